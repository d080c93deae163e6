/*
 * Decides whether an activity object is on, from its saved record and its requirement flag, and
 * raises an event when the activity is done. Init applies the record at a bind, and Start can
 * switch the object off on its own. The trigger handler shows the tutorial once, guarded by a
 * saved flag.
 */
#include "flow/zone/ZoneActivity.h"

#include "core/analytics/AnalyticsManager.h"
#include "core/game/PlayerTag.h"
#include "engine/Log.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/serialization/Register.h"
#include "flow/tutorial/TutorialManager.h"

namespace game {

ENGINE_COMPONENT(ZoneActivity);

void ZoneActivity::Awake() {
    if (!_key.Get()) _key = gameObject()->GetComponent<UniqueKey>();
}

void ZoneActivity::Start() {
    // Switches off but never on, so it cannot revive an activity that Init left off.
    if (!_ignoreRequirement && !RequirementMet()) gameObject()->SetActive(false);
}

bool ZoneActivity::RequirementMet() const {
    ZoneActivityInfo* info = _info.Get();
    BoolGameFlag* requirement = info ? info->RequirementFlag() : nullptr;
    if (!requirement) {
        // The check runs repeatedly during binds and re-rolls, so the error is logged once per
        // object.
        if (!_reportedMissing) {
            engine::Log::Error("The zone activity '{}' has no {}; it is never available", gameObject()->Path(),
                               info ? "RequirementFlag in its Info" : "Info");
            _reportedMissing = true;
        }
        return false;
    }
    return requirement->Value();
}

void ZoneActivity::Init(const Data& data) {
    gameObject()->SetActive(data.Active && !data.Completed && RequirementMet());
}

void ZoneActivity::SetCompleted() { OnCompleted.Invoke(this); }

void ZoneActivity::SetCompleted(bool success) {
    if (ZoneActivityInfo* info = _info.Get()) AnalyticsManager::ZoneActivityCompleteEvent(*info, success);
    SetCompleted();
}

void ZoneActivity::OnTriggerEnter(engine::Collider& other) {
    if (!other.CompareTag(kPlayerTag)) return;
    ZoneActivityInfo* info = _info.Get();
    BoolGameFlag* seen = info ? info->SeenTutorial() : nullptr;
    // Without a flag to remember it, the tutorial would return at every entry, so none is shown.
    if (!seen || seen->Value()) return;
    if (TutorialManager* tutorial = TutorialManager::Instance.Get()) {
        tutorial->Show(info->DisplayName(), info->TutorialSteps(), kTutorialButton);
    }
    seen->Set(true);
}

}  // namespace game
