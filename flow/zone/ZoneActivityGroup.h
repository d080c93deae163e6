#pragma once

#include "core/save/UniqueKey.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "flow/zone/KeyedRecords.h"
#include "flow/zone/ZoneActivity.h"
#include "flow/zone/ZoneActivityGroupData.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace game {

/// Rotates which of its zone activities are live: at the first bind of a zone after more than
/// activityResetSeconds have passed since the last roll, the live ones are retired and a
/// fresh min..max−1 of the available ones are picked at random; once too few are left, a new
/// cycle through all of them starts. Its saved record lives in the zone's record.
class ZoneActivityGroup : public engine::Component {
public:
    /// The saved state of one group, in a header of its own.
    using Data = ZoneActivityGroupData;

    UniqueKey* Key() const { return _key.Get(); }
    const std::vector<engine::Ref<ZoneActivity>>& Activities() const { return _activities; }
    const std::shared_ptr<Data>& CurrentData() const { return _currentData; }
    /// The group's bound record (set by the zone content before UpdateFromData).
    void SetCurrentData(std::shared_ptr<Data> data) { _currentData = std::move(data); }

    /// Re-rolls when the rotation has run out, then switches every activity from its record.
    /// Records made for new activities go into the group's record at once.
    void UpdateFromData(Data& data);
    /// Binds the record, then UpdateFromData.
    void Init(std::shared_ptr<Data> data);
    /// The bound record's activities := the records by key, as a new list.
    void Save();
    /// Marks the activity's record completed; it goes off at the next bind of the zone.
    void OnActivityCompleted(ZoneActivity* activity);

    void Awake() override;
    void OnEnable() override;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("Key", _key);
        f("populateActivitiesFromChildren", _populateActivitiesFromChildren);
        f("activities", _activities);
        f("minActiveActivityCount", _minActiveActivityCount);
        f("maxActiveActivityCount", _maxActiveActivityCount);
        f("activityResetSeconds", _activityResetSeconds);
    }

private:
    std::vector<std::shared_ptr<ZoneActivityData>> PickLive(int count) const;
    bool Available(const ZoneActivityData& record) const;
    ZoneActivity* ActivityWithKey(const std::string& key) const;
    static std::string KeyOf(const ZoneActivity& activity);

    engine::Ref<UniqueKey> _key;
    bool _populateActivitiesFromChildren = true;
    std::vector<engine::Ref<ZoneActivity>> _activities;
    int _minActiveActivityCount = 1;
    int _maxActiveActivityCount = 3;
    int _activityResetSeconds = 1800;

    std::shared_ptr<Data> _currentData;
    KeyedRecords<ZoneActivityData> _activityDataByKey;
    bool _collected = false;
};

}  // namespace game
