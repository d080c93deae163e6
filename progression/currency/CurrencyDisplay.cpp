/*
 * Listens to one currency while enabled and turns each change into a counting label and a pop-up
 * that slides, fades, sounds and bursts particles. The change event runs UpdateCurrency, which
 * asks PopUpEnd for the end point, hands the difference to ShowPopUp and starts the count. The end
 * point is static and shared by the displays, and it is read while the change is handled, so a
 * caller has to set it before altering the balance. Each handled change also restarts the one
 * shared timer that puts the default point back.
 */
#include "progression/currency/CurrencyDisplay.h"

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/serialization/Register.h"
#include "engine/tween/Tweening.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/util/Invariant.h"
#include "engine/util/NumberText.h"
#include "flow/ui/UIManager.h"

#include <cmath>

namespace game {

ENGINE_COMPONENT(CurrencyDisplay);

void CurrencyDisplay::SetLabelPosition(const glm::vec3& position, LabelPositionType type) {
    _labelPosition = position;
    _labelPositionType = type;
}

// Only the type changes; the stored point stays behind, and PopUpEnd does not read it under
// Default.
void CurrencyDisplay::ResetLabelPosition() { _labelPositionType = LabelPositionType::Default; }

// Gains below 6 burst once with one particle per unit. From 6 on, half the gain rounded up bursts
// twice: 7 gives a count of 4 and 2 cycles, so 8 particles in all. Zero and losses give a count of
// 0.
std::pair<int, int> CurrencyDisplay::BurstFor(int change) {
    if (change <= 0) return {0, 1};
    if (change >= kSplitBurstFrom) return {static_cast<int>(std::ceil(change * 0.5)), 2};
    return {change, 1};
}

void CurrencyDisplay::Awake() {
    _uiCanvas = gameObject()->GetComponentInParent<engine::Canvas>();
    if (engine::Text* popUp = _updateLabel.Get()) popUp->SetText("");
}

void CurrencyDisplay::OnEnable() {
    if (IntGameFlag* currency = _currency.Get()) _currencyChanged = currency->Changed.Subscribe(this, [this] { UpdateCurrency(); });
    if (engine::Text* popUp = _updateLabel.Get()) {
        _updateRect = popUp->gameObject()->GetComponent<engine::RectTransform>();
        engine::Transform* parent = popUp->transform()->parent();
        _updateRectParent = parent ? parent->gameObject()->GetComponent<engine::RectTransform>() : nullptr;
    }
    // Keeps the pop-up invisible until ShowPopUp fades it in.
    if (engine::CanvasGroup* group = _updateGroup.Get()) group->SetAlpha(0.0f);
}

void CurrencyDisplay::OnDisable() { _currencyChanged.Reset(); }

void CurrencyDisplay::Start() {
    IntGameFlag* currency = _currency.Get();
    // Written at once, without counting. _previousCurrency stays at -1, so UpdateCurrency still
    // recognises the first change.
    if (engine::Text* label = _label.Get(); label && currency) label->SetText(engine::Invariant::FormatInt(currency->Value()));
}

glm::vec3 CurrencyDisplay::PopUpEnd() const {
    engine::RectTransform* parent = _updateRectParent.Get();
    switch (_labelPositionType) {
    case LabelPositionType::Screen:
        return parent ? parent->transform()->InverseTransformPoint(_labelPosition) : _labelPosition;
    case LabelPositionType::World: {
        UIManager* ui = UIManager::Instance.Get();
        engine::Camera* camera = ui ? ui->UICamera() : nullptr;
        // Stays zero when there is no UI camera or no parent rect, which puts the end at the
        // parent's local origin.
        glm::vec2 local{0.0f};
        if (camera && parent) {
            const glm::vec3 screen = camera->WorldToScreenPoint(_labelPosition);
            engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(parent, {screen.x, screen.y}, local);
        }
        return {local.x, local.y, 0.0f};
    }
    case LabelPositionType::Default: break;
    }
    engine::RectTransform* fallback = _defaultUpdatePosition.Get();
    return fallback ? fallback->transform()->localPosition() : glm::vec3(0.0f);
}

void CurrencyDisplay::UpdateCurrency() {
    IntGameFlag* currency = _currency.Get();
    if (!currency) return;
    const glm::vec3 end = PopUpEnd();
    // A caller's point serves every change within the reset time, then the default again.
    if (_pendingReset) _pendingReset->Kill();
    _pendingReset = engine::Tweening::DelayedCall(_labelPositionResetTime, [] { ResetLabelPosition(); });
    // A negative value means no change has been handled yet: the first one shows no pop-up, and
    // the label counts up from 0.
    if (_previousCurrency < 0) {
        _previousCurrency = 0;
    } else {
        ShowPopUp(currency->Value() - _previousCurrency, end);
    }
    if (engine::Text* label = _label.Get()) {
        engine::Ref<CurrencyDisplay> self(this);
        // The baseline moves only when a count completes, so quick changes add up: going from 10
        // to 15 and on to 18 before the first count ends shows 5 and then 8. The display may be
        // gone by then, hence the check through the Ref.
        engine::Tweening::Count(label, _previousCurrency, currency->Value(), kCountSeconds)->OnComplete([self] {
            CurrencyDisplay* display = self.Get();
            if (display && display->_currency.Get()) display->_previousCurrency = display->_currency->Value();
        });
    }
    engine::Canvas::ForceUpdateCanvases();
}

void CurrencyDisplay::ShowPopUp(int change, const glm::vec3& end) {
    if (engine::Text* popUp = _updateLabel.Get()) popUp->SetText(engine::NumberText::Signed(change));
    engine::CanvasGroup* group = _updateGroup.Get();
    if (group) group->SetAlpha(0.0f);
    engine::RectTransform* rect = _updateRect.Get();
    // Starts above the end point by the label offset, 15 units by default, and slides down to it.
    if (rect) rect->transform()->SetLocalPosition(end + glm::vec3(0.0f, _labelOffset, 0.0f));
    if (SFXDefinition* sound = change > 0 ? _earnSFX.Get() : _spendSFX.Get()) sound->Play();
    BurstParticles(change);

    // The old sequence's kill callback clears _labelTween, so it has to be killed before the new
    // sequence is stored there.
    if (_labelTween) _labelTween->Kill();
    engine::TweenSequencePtr sequence = engine::TweenSequence::Create();
    if (rect) sequence->Insert(0.0f, engine::Tweening::MoveLocal(rect->transform(), end, _labelMoveTime)->SetEase(engine::Ease::Linear));
    if (group) {
        sequence->Insert(0.0f, engine::Tweening::Fade(group, 1.0f, _labelFadeTime));
        // The fade-out begins two fade times before the move ends. With the defaults of 1.0 and
        // 0.2 it runs from 0.6 to 0.8, so the label is gone before it stops moving.
        sequence->Insert(_labelMoveTime - 2.0f * _labelFadeTime, engine::Tweening::Fade(group, 0.0f, _labelFadeTime));
    }
    engine::Ref<CurrencyDisplay> self(this);
    sequence->OnKill([self] {
        if (CurrencyDisplay* display = self.Get()) display->_labelTween.reset();
    });
    _labelTween = sequence;
}

// Rewrites the first burst in place before Play is called. A loss still calls Play, but with a
// burst count of 0.
void CurrencyDisplay::BurstParticles(int change) {
    const auto [count, cycles] = BurstFor(change);
    if (engine::ParticleSystem* particles = _updateParticles.Get()) {
        if (engine::ParticleBurst* burst = particles->GetBurst(0)) {
            burst->count = count;
            burst->cycleCount = cycles;
        }
    }
    if (engine::UiParticles* ui = _uiUpdateParticles.Get()) ui->Play();
}

}  // namespace game
