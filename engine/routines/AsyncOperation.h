#pragma once

#include <memory>
#include <string>

namespace engine {

/// Something that finishes later (a content load, a scene load, an HTTP request, a tween).
/// Routines can co_await it; it is asked each frame until done.
class AsyncOperation {
public:
    virtual ~AsyncOperation() = default;
    virtual bool IsDone() const = 0;
    /// 0..1; 1 once done.
    virtual float Progress() const { return IsDone() ? 1.0f : 0.0f; }
    /// True once done without error.
    virtual bool Succeeded() const { return IsDone() && Error().empty(); }
    virtual std::string Error() const { return {}; }
};

}  // namespace engine
