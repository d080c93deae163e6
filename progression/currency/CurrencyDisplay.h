#pragma once

#include "core/audio/SFXDefinition.h"
#include "core/flags/IntGameFlag.h"
#include "engine/content/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/events/Subscription.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSequence.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiParticles.h"
#include "progression/currency/LabelPositionType.h"

#include <glm/vec3.hpp>

namespace game {

/// The HUD counter of one currency: the balance counts to each new value and a signed pop-up
/// with a burst of particles shows the change. Every display shares where its next pop-up
/// ends, so whoever pays out (a chest, a reward chip) can make the pop-up start from itself;
/// that point holds for every change within half a second, then falls back to the default.
class CurrencyDisplay : public engine::Component {
public:
    static constexpr float kCountSeconds = 0.5f;
    /// A gain this big bursts half as many particles, twice.
    static constexpr int kSplitBurstFrom = 6;

    static void SetLabelPosition(const glm::vec3& position, LabelPositionType type);
    /// Back to each display's own default point.
    static void ResetLabelPosition();
    static const glm::vec3& LabelPosition() { return _labelPosition; }
    static LabelPositionType CurrentLabelPositionType() { return _labelPositionType; }

    /// The particles of a change d: (count, cycles) of the first burst.
    static std::pair<int, int> BurstFor(int change);

    IntGameFlag* Currency() const { return _currency.Get(); }
    int PreviousCurrency() const { return _previousCurrency; }

    void UpdateCurrency();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("_currency", _currency);
        f("_label", _label);
        f("_updateLabel", _updateLabel);
        f("_updateGroup", _updateGroup);
        f("_updateParticles", _updateParticles);
        f("_uiUpdateParticles", _uiUpdateParticles);
        f("_earnSFX", _earnSFX);
        f("_spendSFX", _spendSFX);
        f("_labelOffset", _labelOffset);
        f("_labelMoveTime", _labelMoveTime);
        f("_labelFadeTime", _labelFadeTime);
        f("_labelPositionResetTime", _labelPositionResetTime);
        f("_defaultUpdatePosition", _defaultUpdatePosition);
    }

private:
    /// Where the pop-up ends, in its parent's space.
    glm::vec3 PopUpEnd() const;
    void ShowPopUp(int change, const glm::vec3& end);
    void BurstParticles(int change);

    engine::AssetRef<IntGameFlag> _currency;
    engine::Ref<engine::Text> _label;
    engine::Ref<engine::Text> _updateLabel;
    engine::Ref<engine::CanvasGroup> _updateGroup;
    engine::Ref<engine::ParticleSystem> _updateParticles;
    engine::Ref<engine::UiParticles> _uiUpdateParticles;
    engine::AssetRef<SFXDefinition> _earnSFX;
    engine::AssetRef<SFXDefinition> _spendSFX;
    float _labelOffset = 15.0f;
    float _labelMoveTime = 1.0f;
    float _labelFadeTime = 0.2f;
    float _labelPositionResetTime = 0.5f;
    engine::Ref<engine::RectTransform> _defaultUpdatePosition;

    engine::Ref<engine::RectTransform> _updateRect;
    engine::Ref<engine::RectTransform> _updateRectParent;
    int _previousCurrency = -1;
    engine::TweenSequencePtr _labelTween;
    engine::Ref<engine::Canvas> _uiCanvas;
    engine::Subscription _currencyChanged;

    static inline glm::vec3 _labelPosition{0.0f};
    static inline LabelPositionType _labelPositionType = LabelPositionType::Default;
    static inline engine::TweenPtr _pendingReset;
};

}  // namespace game
