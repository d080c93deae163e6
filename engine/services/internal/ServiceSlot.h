#pragma once

#include <memory>
#include <mutex>
#include <utility>

namespace engine::detail {

/// The one backend of a service, made on first use (the local default) or put in place by
/// tests. Safe to reach from any thread; the old backend is released outside the lock, so a
/// worker it joins may still reach the slot.
template <class Service>
class ServiceSlot {
public:
    using Factory = std::shared_ptr<Service> (*)();

    explicit ServiceSlot(Factory makeDefault) : _makeDefault(makeDefault) {}

    Service& Get() {
        std::lock_guard lock(_mutex);
        if (!_service) _service = _makeDefault();
        return *_service;
    }

    /// Null puts the default back (made again on next use).
    void Set(std::shared_ptr<Service> service) {
        std::shared_ptr<Service> previous;
        {
            std::lock_guard lock(_mutex);
            previous = std::exchange(_service, std::move(service));
        }
    }

private:
    std::mutex _mutex;
    std::shared_ptr<Service> _service;
    Factory _makeDefault;
};

}  // namespace engine::detail
