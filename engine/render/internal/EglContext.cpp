/*
 * Opens an OpenGL context that needs no window or display server. Create goes through EGL in a
 * fixed order (library, extension, display, API, context, make current) and stops at the first
 * step that fails, with a message in error. No surface is ever bound, so drawing has to go to
 * framebuffer objects.
 */
#include "engine/render/internal/EglContext.h"

#include <epoxy/egl.h>

#include <fmt/format.h>

namespace engine::internal {

namespace {

// Gives, for example, "eglInitialize failed (EGL error 0x3001)"; hex is how the EGL headers list
// the codes.
std::string EglError(const char* step) { return fmt::format("{} failed (EGL error 0x{:x})", step, eglGetError()); }

}  // namespace

std::unique_ptr<EglContext> EglContext::Create(std::string& error) {
    if (!epoxy_has_egl()) {
        error = "no EGL library (install libegl1 and libegl-mesa0)";
        return nullptr;
    }
    // Asked without a display because this is a client extension: it has to be known before a
    // display can be had.
    if (!epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless")) {
        error = "EGL has no surfaceless platform (install libegl-mesa0)";
        return nullptr;
    }
    EGLDisplay display = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY) {
        error = EglError("eglGetPlatformDisplay");
        return nullptr;
    }
    EGLint major = 0, minor = 0;
    if (!eglInitialize(display, &major, &minor)) {
        error = EglError("eglInitialize") + " (install libegl-mesa0 and libgl1-mesa-dri)";
        return nullptr;
    }
    // Owned from here on, so each early return below runs the destructor, which copes with a
    // context not made yet. The constructor is private, which rules out make_unique.
    auto context = std::unique_ptr<EglContext>(new EglContext());
    context->_display = display;
    // EGL makes OpenGL ES contexts unless told otherwise, so this has to come before
    // eglCreateContext.
    if (!eglBindAPI(EGL_OPENGL_API)) {
        error = EglError("eglBindAPI");
        return nullptr;
    }
    const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3, EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                 EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
    // The surface type is named because EGL otherwise looks for configs that can draw to windows.
    const EGLint wanted[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
    EGLConfig config = EGL_NO_CONFIG_KHR;
    EGLint found = 0;
    // Without a matching config the context is asked for with none, which does for one that never
    // has a surface.
    if (!eglChooseConfig(display, wanted, &config, 1, &found) || found == 0) config = EGL_NO_CONFIG_KHR;
    EGLContext made = eglCreateContext(display, config, EGL_NO_CONTEXT, attributes);
    if (made == EGL_NO_CONTEXT) {
        error = EglError("eglCreateContext (OpenGL 3.3 core)");
        return nullptr;
    }
    context->_context = made;
    context->MakeCurrent();
    // MakeCurrent reports nothing, so success is read from the context that is current afterwards.
    if (eglGetCurrentContext() != made) {
        error = EglError("eglMakeCurrent");
        return nullptr;
    }
    return context;
}

void EglContext::MakeCurrent() {
    if (eglGetCurrentContext() != _context) eglMakeCurrent(_display, EGL_NO_SURFACE, EGL_NO_SURFACE, _context);
}

EglContext::~EglContext() {
    if (!_display) return;
    // Released first: EGL puts off destroying a context for as long as it is current.
    eglMakeCurrent(_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (_context) eglDestroyContext(_display, _context);
    // The display stays initialised for the rest of the process (a later context takes it up
    // again): terminating it unloads the driver, which leaves allocations nobody can free.
    eglReleaseThread();
}

}  // namespace engine::internal
