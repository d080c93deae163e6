#pragma once

#include "engine/content/AssetRef.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/events/Subscription.h"
#include "flow/ui/widgets/ProgressBar.h"
#include "progression/quest_views/ChallengeContainer.h"
#include "progression/quest_views/QuestSectionView.h"

#include <string>
#include <utility>
#include <vector>

namespace game {

class SceneInfo;

/// The challenges tab: every challenge grouped by where it is played ("Miscellaneous" for
/// those of the headquarters, then each zone with its places nested inside), with a bar of
/// all challenges done.
class ChallengeSectionView : public QuestSectionView {
public:
    static constexpr const char* kHeadquarters = "Prankel HQ";
    static constexpr const char* kMiscellaneous = "Miscellaneous";

    ProgressBar* TotalProgress() const { return _totalProgressBar.Get(); }
    ChallengeContainer* MiscellaneousGroup() const { return _achievementsContainer.Get(); }
    /// The top-level groups in order, "Miscellaneous" first.
    std::vector<ChallengeContainer*> Groups() const;

    void Bind() override;
    void Refresh() override;
    void UpdatedChallenge();

    void OnEnable() override;
    void OnDisable() override;

    template <class F>
    void Fields(F& f) {
        QuestSectionView::Fields(f);
        f("_totalProgressBar", _totalProgressBar);
        f("_container", _container);
        f("_groupTemplate", _groupTemplate);
    }

private:
    using Section = std::pair<engine::AssetRef<SceneInfo>, std::vector<engine::AssetRef<Quest>>>;
    ChallengeContainer* MakeGroup(const std::string& name, const std::vector<engine::AssetRef<Quest>>& quests);
    int CompletedCount() const;

    engine::Ref<ProgressBar> _totalProgressBar;
    engine::Ref<engine::Transform> _container;
    /// The group prefab.
    std::string _groupTemplate;
    /// By location, in the order first seen.
    std::vector<Section> _sections;
    std::vector<engine::AssetRef<Quest>> _miscellaneousChallenges;
    std::vector<engine::AssetRef<Quest>> _allChallenges;
    engine::Ref<ChallengeContainer> _achievementsContainer;
    std::vector<engine::Ref<ChallengeContainer>> _groups;

    engine::Subscription _dataBound;
    std::vector<engine::Subscription> _challengeChanged;
};

}  // namespace game
