#pragma once

#include "engine/animation/Animator.h"
#include "engine/content/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/events/Subscription.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "flow/ui/ViewConfig.h"
#include "progression/rewards/Reward.h"

#include <deque>

namespace game {

/// The unlock pop-up: shows, one after another, every claimed reward that announces its
/// unlock; rewards unlocked while it is up wait their turn, and one already waiting is not
/// queued again.
class ItemUnlockView : public engine::Component {
public:
    static constexpr const char* kContinueTrigger = "Continue";

    /// Queues a reward that shows its unlock; the first one in an empty queue shows at once.
    void AddReward(Reward* reward);
    /// Shows one reward that announces its unlock.
    void Bind(Reward* reward);
    /// The continue button: the next reward, or the pop-up closes.
    void Hide();

    /// The rewards waiting, the one on show first.
    const std::deque<engine::Ref<Reward>>& rewards() const { return _rewards; }

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("_image", _image);
        f("_nameLabel", _nameLabel);
        f("_descriptionLabel", _descriptionLabel);
        f("_button", _button);
        f("_rayAnimator", _rayAnimator);
        f("_config", _config);
    }
    template <class M>
    static void Methods(M& m) {
        Component::Methods(m);
        m("Hide", &ItemUnlockView::Hide);
    }

private:
    void Continue();

    engine::Ref<engine::Image> _image;
    engine::Ref<engine::Text> _nameLabel;
    engine::Ref<engine::Text> _descriptionLabel;
    engine::Ref<engine::Button> _button;
    engine::Ref<engine::Animator> _rayAnimator;
    engine::AssetRef<ViewConfig> _config;
    std::deque<engine::Ref<Reward>> _rewards;
    engine::Subscription _unlocked;
};

}  // namespace game
