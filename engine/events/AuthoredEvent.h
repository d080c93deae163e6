#pragma once

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/serialization/ReadContext.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <typeindex>
#include <vector>

namespace engine {

class JsonWriter;
struct MethodInfo;

namespace detail {

/// One designer-wired call: a target object and a method its type exposes.
struct AuthoredCall {
    Ref<Object> target;
    std::string description;  // "Path:Type.Method", for errors
    std::function<void(Object&)> bound;  // constant arguments
    const MethodInfo* method = nullptr;  // called with the event's own arguments when dynamic
    bool dynamic = false;
};

/// Reads the calls of an authored event and queues their binding until the load's links
/// resolve. `parameters` is the event's argument tuple type (for dynamic calls).
void ReadAuthoredCalls(const nlohmann::json& j, std::vector<AuthoredCall>& calls, ReadContext& ctx,
                       std::string_view field, std::type_index parameters);
bool CallDynamic(const AuthoredCall& call, Object& target, const void* tuple);
void WriteAuthoredCalls(JsonWriter& w, const std::vector<AuthoredCall>& calls);

}  // namespace detail

/// A designer hook (button click, trigger, timeline, animation event): authored calls from
/// content, then run-time listeners. RemoveAllListeners clears only the run-time ones.
template <class... Args>
class AuthoredEvent {
public:
    using Listener = std::function<void(Args...)>;
    using ListenerId = uint64_t;

    ListenerId AddListener(Listener listener) { return Add(std::move(listener), nullptr); }
    /// The listener is skipped once its owner is destroyed.
    ListenerId AddListener(const Object* owner, Listener listener) { return Add(std::move(listener), owner); }
    void RemoveListener(ListenerId id) {
        auto next = std::make_shared<List>(*_listeners);
        std::erase_if(*next, [&](const Entry& e) { return e.id == id; });
        _listeners = std::move(next);
    }
    void RemoveAllListeners() { _listeners = std::make_shared<const List>(); }
    size_t ListenerCount() const { return _listeners->size(); }
    size_t GetPersistentEventCount() const { return _calls.size(); }
    /// The method name of an authored call ("" past the end), so a component can tell whether
    /// content already wired it.
    std::string GetPersistentMethodName(size_t index) const {
        if (index >= _calls.size()) return {};
        const std::string& description = _calls[index].description;
        size_t dot = description.rfind('.');
        return dot == std::string::npos ? description : description.substr(dot + 1);
    }

    void Invoke(Args... args) const {
        auto calls = _calls;  // a call may rewire the event it belongs to
        for (const auto& call : calls) {
            Object* target = call.target.Get();
            if (!target) continue;
            if (call.dynamic) {
                std::tuple<std::decay_t<Args>...> tuple(args...);
                detail::CallDynamic(call, *target, &tuple);
            } else if (call.bound) {
                call.bound(*target);
            }
        }
        auto listeners = _listeners;
        for (const auto& entry : *listeners) {
            if (entry.hasOwner && !Object::Resolve(entry.owner)) continue;
            entry.listener(args...);
        }
    }

    friend void ReadField(const nlohmann::json& j, AuthoredEvent& e, ReadContext& ctx, std::string_view field) {
        detail::ReadAuthoredCalls(j, e._calls, ctx, field, typeid(std::tuple<std::decay_t<Args>...>));
    }
    friend void WriteField(JsonWriter& w, const AuthoredEvent& e) { detail::WriteAuthoredCalls(w, e._calls); }

private:
    struct Entry {
        ListenerId id;
        Listener listener;
        ObjectHandle owner;
        bool hasOwner;
    };
    using List = std::vector<Entry>;

    ListenerId Add(Listener listener, const Object* owner) {
        auto next = std::make_shared<List>(*_listeners);
        ListenerId id = ++_nextId;
        next->push_back({id, std::move(listener), owner ? owner->Handle() : ObjectHandle{}, owner != nullptr});
        _listeners = std::move(next);
        return id;
    }

    std::vector<detail::AuthoredCall> _calls;
    std::shared_ptr<const List> _listeners = std::make_shared<const List>();
    ListenerId _nextId = 0;
};

}  // namespace engine
