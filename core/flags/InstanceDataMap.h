#pragma once

#include <string>
#include <unordered_map>
#include <vector>

namespace game {

/// The value of an instance flag: records by instance id, enumerated in insertion order (the
/// order of the stored text).
template <class I>
class InstanceDataMap {
public:
    size_t size() const { return _entries.size(); }
    bool empty() const { return _entries.empty(); }
    auto begin() const { return _entries.begin(); }
    auto end() const { return _entries.end(); }

    I* Find(const std::string& id) {
        auto it = _index.find(id);
        return it == _index.end() ? nullptr : &_entries[it->second];
    }
    /// Adds the record under its InstanceID; false (and nothing added) when the id is taken.
    bool Add(I record) {
        if (_index.count(record.InstanceID)) return false;
        _index.emplace(record.InstanceID, _entries.size());
        _entries.push_back(std::move(record));
        return true;
    }

private:
    std::vector<I> _entries;
    std::unordered_map<std::string, size_t> _index;
};

}  // namespace game
