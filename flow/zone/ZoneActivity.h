#pragma once

#include "core/save/UniqueKey.h"
#include "engine/content/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/events/AuthoredEvent.h"
#include "flow/zone/ZoneActivityData.h"
#include "flow/zone/ZoneActivityInfo.h"

namespace game {

/// One small open-world task of a zone (a throw challenge, a race, a trivia stand): its group
/// switches it on or off for the rotation, it shows its tutorial the first time the player
/// walks in, and its controller reports it done. An activity without a description or a
/// requirement flag counts as unavailable (logged once).
class ZoneActivity : public engine::Component {
public:
    /// The saved state of one activity in its group's rotation, in a header of its own.
    using Data = ZoneActivityData;
    static constexpr const char* kTutorialButton = "Resume";

    /// Raised with the activity when it is done.
    engine::AuthoredEvent<ZoneActivity*> OnCompleted;

    UniqueKey* Key() const { return _key.Get(); }
    ZoneActivityInfo* Info() const { return _info.Get(); }
    bool IgnoreRequirement() const { return _ignoreRequirement; }
    /// The authored mark only; the rotation's completion lives in the zone's saved record.
    bool Completed() const { return _completed; }
    /// The description's requirement flag is true.
    bool RequirementMet() const;

    /// Live exactly when the record is active and not completed and the requirement is met.
    void Init(const Data& data);
    /// Reports the activity done.
    void SetCompleted();
    /// Sends the zone-activity analytics event with the outcome, then reports it done.
    void SetCompleted(bool success);

    void Awake() override;
    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("Key", _key);
        f("OnCompleted", OnCompleted);
        f("Info", _info);
        f("IgnoreRequirement", _ignoreRequirement);
        f("Completed", _completed);
    }
    template <class M>
    static void Methods(M& m) {
        Component::Methods(m);
        m("SetCompleted", static_cast<void (ZoneActivity::*)(bool)>(&ZoneActivity::SetCompleted));
    }

private:
    engine::Ref<UniqueKey> _key;
    engine::AssetRef<ZoneActivityInfo> _info;
    bool _ignoreRequirement = false;
    bool _completed = false;
    mutable bool _reportedMissing = false;
};

}  // namespace game
