#pragma once

#include <memory>
#include <string>

namespace engine::internal {

/// An OpenGL 3.3 core context with no window (EGL's surfaceless platform, Mesa's software
/// rasteriser on a machine without a GPU): what offscreen frames and tests draw with.
class EglContext {
public:
    /// Made current on success; null with the reason otherwise.
    static std::unique_ptr<EglContext> Create(std::string& error);
    ~EglContext();
    EglContext(const EglContext&) = delete;
    EglContext& operator=(const EglContext&) = delete;

    void MakeCurrent();

private:
    EglContext() = default;
    void* _display = nullptr;
    void* _context = nullptr;
};

}  // namespace engine::internal
