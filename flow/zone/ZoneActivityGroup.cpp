/*
 * Keeps one record per activity and uses it to rotate which activities are on. UpdateFromData does
 * the work in a fixed order: key the saved records, add missing ones, retire the live ones if the
 * period is over, pick new ones, then switch the objects. The keyed records and the saved list
 * share the same objects, so a completion reported later by an activity's event reaches the save
 * without a copy.
 */
#include "flow/zone/ZoneActivityGroup.h"

#include "engine/Log.h"
#include "engine/core/GameObject.h"
#include "engine/serialization/Register.h"
#include "engine/util/Clock.h"
#include "engine/util/Random.h"
#include "engine/util/RandomOrder.h"

#include <algorithm>

namespace game {

ENGINE_COMPONENT(ZoneActivityGroup);

void ZoneActivityGroup::Awake() {
    if (!_key.Get()) _key = gameObject()->GetComponent<UniqueKey>();
}

void ZoneActivityGroup::OnEnable() {
    // Enabling can happen repeatedly; a second pass would add the completion listeners again.
    if (_collected) return;
    _collected = true;
    if (_populateActivitiesFromChildren) {
        _activities.clear();
        for (ZoneActivity* activity : gameObject()->GetComponentsInChildren<ZoneActivity>()) _activities.emplace_back(activity);
    }
    for (const auto& ref : _activities) {
        if (ZoneActivity* activity = ref.Get()) {
            activity->OnCompleted.AddListener(this, [this](ZoneActivity* done) { OnActivityCompleted(done); });
        }
    }
}

std::string ZoneActivityGroup::KeyOf(const ZoneActivity& activity) {
    const UniqueKey* key = activity.Key();
    return key ? key->Id() : std::string();
}

ZoneActivity* ZoneActivityGroup::ActivityWithKey(const std::string& key) const {
    for (const auto& ref : _activities) {
        if (ZoneActivity* activity = ref.Get(); activity && KeyOf(*activity) == key) return activity;
    }
    return nullptr;
}

bool ZoneActivityGroup::Available(const ZoneActivityData& record) const {
    if (record.Active || record.Completed) return false;
    ZoneActivity* activity = ActivityWithKey(record.Key);
    // A record whose activity is no longer in the group stays in the map but cannot be picked.
    return activity && activity->RequirementMet();
}

std::vector<std::shared_ptr<ZoneActivityData>> ZoneActivityGroup::PickLive(int count) const {
    std::vector<std::shared_ptr<ZoneActivityData>> eligible;
    for (const auto& record : _activityDataByKey.Values()) {
        if (Available(*record)) eligible.push_back(record);
    }
    eligible = engine::RandomOrder::Shuffle(std::move(eligible));
    // A negative count is taken as zero before the cast, which would otherwise turn it into a huge
    // size.
    if (eligible.size() > static_cast<size_t>(std::max(count, 0))) eligible.resize(static_cast<size_t>(std::max(count, 0)));
    return eligible;
}

void ZoneActivityGroup::UpdateFromData(Data& data) {
    const int64_t now = engine::Clock::UnixSeconds();
    // The comparison is strict: with a roll at 1000 and a reset of 1800, 2800 keeps the rotation
    // and 2801 re-rolls.
    const bool reroll = data.ActivityPopulationTimestamp + _activityResetSeconds < now;
    if (reroll) data.ActivityPopulationTimestamp = now;
    _activityDataByKey.Assign(data.Activities);
    for (const auto& ref : _activities) {
        ZoneActivity* activity = ref.Get();
        if (!activity) continue;
        const std::string key = KeyOf(*activity);
        auto record = _activityDataByKey.Find(key);
        if (!record) {
            // Starts inactive, so an activity added in mid-period stays off until a re-roll picks
            // it.
            record = std::make_shared<ZoneActivityData>(ZoneActivityData{key, false, false});
            _activityDataByKey.Add(record);
            data.Activities.Add(record);  // saved at the next save, wherever it is made
        }
        if (reroll && record->Active) {
            // A live activity left unfinished is retired like a finished one.
            record->Completed = true;
            record->Active = false;
        }
    }
    if (reroll) {
        // An authored range without a whole number in it has at least its minimum.
        const int least = std::max(_minActiveActivityCount, 0);
        // The upper bound is exclusive: 1 and 3 give one or two live activities, while 2 and 2
        // raise the bound to 3 and give two.
        const int beyond = std::max(_maxActiveActivityCount, least + 1);
        const int live = engine::Random::Range(least, beyond);
        auto picks = PickLive(live);
        if (static_cast<int>(picks.size()) < least) {
            // Starts a new cycle. With four activities and two per roll, the third roll finds all
            // four completed, clears them and picks again. Unmet requirements can still leave
            // fewer than the minimum.
            for (const auto& record : _activityDataByKey.Values()) record->Completed = record->Active = false;
            picks = PickLive(live);
        }
        for (const auto& record : picks) record->Active = true;
    }
    // A separate pass, because the picks above must be final before any object is switched.
    for (const auto& ref : _activities) {
        if (ZoneActivity* activity = ref.Get()) {
            if (auto record = _activityDataByKey.Find(KeyOf(*activity))) activity->Init(*record);
        }
    }
}

void ZoneActivityGroup::Init(std::shared_ptr<Data> data) {
    _currentData = std::move(data);
    if (_currentData) UpdateFromData(*_currentData);
}

void ZoneActivityGroup::Save() {
    if (_currentData) _currentData->Activities = _activityDataByKey.ToList();
}

void ZoneActivityGroup::OnActivityCompleted(ZoneActivity* activity) {
    if (!activity) return;
    // Active stays set; Init turns the object off because Completed is set too.
    if (auto record = _activityDataByKey.Find(KeyOf(*activity))) record->Completed = true;
}

}  // namespace game
