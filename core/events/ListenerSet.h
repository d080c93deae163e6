#pragma once

#include "engine/core/Object.h"

#include <algorithm>
#include <vector>

namespace game {

/// The listeners of one event channel: each at most once, walked over a snapshot so a listener
/// that registers or leaves during a raise does not disturb it. A listener that is an engine
/// object and has been destroyed is skipped.
template <class Listener>
class ListenerSet {
public:
    bool Add(Listener* listener) {
        if (Contains(listener)) return false;
        auto* object = dynamic_cast<engine::Object*>(listener);
        _entries.push_back({listener, object ? object->Handle() : engine::ObjectHandle{}, object != nullptr});
        return true;
    }
    void Remove(Listener* listener) {
        std::erase_if(_entries, [&](const Entry& e) { return e.listener == listener; });
    }
    bool Contains(Listener* listener) const {
        return std::any_of(_entries.begin(), _entries.end(), [&](const Entry& e) { return e.listener == listener; });
    }
    bool Empty() const { return _entries.empty(); }
    size_t Size() const { return _entries.size(); }
    void Clear() { _entries.clear(); }

    template <class Fn>
    void ForEach(Fn fn) const {
        std::vector<Entry> snapshot = _entries;
        for (const Entry& e : snapshot) {
            if (e.isObject && !engine::Object::Resolve(e.handle)) continue;
            fn(*e.listener);
        }
    }

private:
    struct Entry {
        Listener* listener;
        engine::ObjectHandle handle;
        bool isObject;
    };
    std::vector<Entry> _entries;
};

}  // namespace game
