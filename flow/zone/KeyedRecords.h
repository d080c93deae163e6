#pragma once

#include "engine/core/SharedList.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace game {

/// Saved records of a zone by their Key, in the order they were added (the first record of a
/// key wins). The records are the very objects of the saved lists.
template <class T>
class KeyedRecords {
public:
    using Record = std::shared_ptr<T>;

    /// The records of the list, keyed; a later record with a key already taken is left out.
    void Assign(const engine::SharedList<T>& list) {
        _records.clear();
        for (const Record& record : list) {
            if (record && !Find(record->Key)) _records.push_back(record);
        }
    }
    Record Find(const std::string& key) const {
        for (const Record& record : _records) {
            if (record->Key == key) return record;
        }
        return nullptr;
    }
    void Add(Record record) { _records.push_back(std::move(record)); }
    const std::vector<Record>& Values() const { return _records; }
    /// A new list of the records, in order.
    engine::SharedList<T> ToList() const {
        engine::SharedList<T> list;
        for (const Record& record : _records) list.Add(record);
        return list;
    }

private:
    std::vector<Record> _records;
};

}  // namespace game
