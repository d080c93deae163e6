#pragma once

#include "core/audio/SFXDefinition.h"
#include "core/flags/BoolGameFlag.h"
#include "core/flags/IntGameFlag.h"
#include "engine/content/Asset.h"
#include "engine/content/AssetRef.h"
#include "flow/scenes/SceneRef.h"
#include "flow/scenes/SceneType.h"
#include "flow/tutorial/TutorialStep.h"
#include "progression/quests/Quest.h"
#include "progression/rewards/LootTable.h"
#include "progression/rewards/RewardTargets.h"

#include <cstdint>
#include <string>
#include <vector>

namespace game {

/// The description of one scene of the game (the start-up scene aside): its kind, its scene
/// file, its unlock, score and travel flags, its zone, music, rewards and tutorial pages. Its
/// asset name is its key; nothing writes it while the game runs.
class SceneInfo : public engine::Asset {
public:
    SceneInfo();

    game::SceneType SceneType() const { return _sceneType; }
    const SceneRef& SceneAsset() const { return _sceneAsset; }
    /// The scene's engine name.
    const std::string& Scene() const { return _scene; }
    int32_t Order() const { return _order; }
    /// The unlock flag itself; none means always unlocked.
    BoolGameFlag* RequirementMet() const { return _requirementFlag.Get(); }
    /// No unlock flag, or it is true.
    bool Unlocked() const;
    IntGameFlag* ScoreFlag() const { return _scoreFlag.Get(); }
    BoolGameFlag* TravelFlag() const { return _travelFlag.Get(); }
    game::Quest* CompletionistQuest() const { return _completionistQuest.Get(); }
    /// The authored name, or the asset name when that is empty or blank.
    std::string DisplayName() const;
    const std::string& PreviewImage() const { return _previewImage; }
    SceneInfo* Zone() const { return _zone.Get(); }
    SFXDefinition* Music() const { return _music.Get(); }
    game::RewardTargets* RewardTargets() const { return _rewardTargets.Get(); }
    LootTable* Loot() const { return _loot.Get(); }
    bool EnableTutorial() const { return _enableTutorial; }
    const std::vector<TutorialStep>& TutorialSteps() const { return _tutorialSteps; }

    bool IsZone() const { return _sceneType == game::SceneType::Zone; }
    bool IsMinigame() const;

    template <class F>
    void Fields(F& f) {
        Asset::Fields(f);
        f("SceneType", _sceneType);
        f("SceneAsset", _sceneAsset);
        f("Scene", _scene);
        f("Order", _order);
        f("_requirementFlag", _requirementFlag);
        f("ScoreFlag", _scoreFlag);
        f("TravelFlag", _travelFlag);
        f("CompletionistQuest", _completionistQuest);
        f("_displayName", _displayName);
        f("PreviewImage", _previewImage);
        f("Zone", _zone);
        f("Music", _music);
        f("RewardTargets", _rewardTargets);
        f("Loot", _loot);
        f("EnableTutorial", _enableTutorial);
        f("TutorialSteps", _tutorialSteps);
    }

private:
    game::SceneType _sceneType = game::SceneType::Zone;
    SceneRef _sceneAsset;
    std::string _scene;
    int32_t _order = 0;
    engine::AssetRef<BoolGameFlag> _requirementFlag;
    engine::AssetRef<IntGameFlag> _scoreFlag;
    engine::AssetRef<BoolGameFlag> _travelFlag;
    engine::AssetRef<game::Quest> _completionistQuest;
    std::string _displayName;
    std::string _previewImage;
    engine::AssetRef<SceneInfo> _zone;
    engine::AssetRef<SFXDefinition> _music;
    engine::AssetRef<game::RewardTargets> _rewardTargets;
    engine::AssetRef<LootTable> _loot;
    bool _enableTutorial = false;
    std::vector<TutorialStep> _tutorialSteps;
};

}  // namespace game
