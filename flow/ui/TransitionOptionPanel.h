#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/events/Subscription.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <vector>

namespace game {

class Quest;
class SceneInfo;
class SceneTransitionTrigger;

/// One entry of the travel menu: a scene's name and thumbnail, how much of its challenges are
/// done, a lock over a scene not unlocked yet, a banner on the scene the player is in and an
/// icon where the story goes next. Tapping an unlocked entry of another scene starts the trip.
class TransitionOptionPanel : public engine::Component {
public:
    SceneInfo* Scene() const { return _sceneInfo.Get(); }
    engine::Button* TransitionButton() const { return _transitionButton.Get(); }

    /// Fills the entry for a scene the door leads to.
    void Bind(SceneTransitionTrigger* door, SceneInfo* scene);
    /// A counted challenge changed: the percentage again.
    void UpdateProgress();
    /// The location click: from the zone being left to the scene chosen.
    void FireLocationAnalytics(SceneInfo* scene);

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("_sceneName", _sceneName);
        f("_thumbnail", _thumbnail);
        f("_transitionButton", _transitionButton);
        f("_progressText", _progressText);
        f("_progressContainer", _progressContainer);
        f("_storyQuestIcon", _storyQuestIcon);
        f("_lockedOverlay", _lockedOverlay);
        f("_youAreHereBanner", _youAreHereBanner);
        f("_progressCompleteColor", _progressCompleteColor);
    }

private:
    void CollectChallenges(const SceneInfo& scene);
    /// Shows the rounded percentage and returns it.
    int ShowPercent(float percent);
    void CompleteCompletionist() const;
    static void SetActive(const engine::Ref<engine::GameObject>& object, bool active);

    engine::Ref<engine::Text> _sceneName;
    engine::Ref<engine::Image> _thumbnail;
    engine::Ref<engine::Button> _transitionButton;
    engine::Ref<engine::Text> _progressText;
    engine::Ref<engine::GameObject> _progressContainer;
    engine::Ref<engine::GameObject> _storyQuestIcon;
    engine::Ref<engine::GameObject> _lockedOverlay;
    engine::Ref<engine::GameObject> _youAreHereBanner;
    engine::Color _progressCompleteColor = engine::Color::White();
    std::vector<engine::Ref<Quest>> _zoneChallenges;
    engine::Ref<SceneInfo> _sceneInfo;
    // Subscriptions to counted challenges stay after a rebind, as they always have.
    std::vector<engine::Subscription> _challengeSubscriptions;
};

}  // namespace game
