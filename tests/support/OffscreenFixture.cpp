/*
 * Draws into an offscreen picture and turns its pixels into whole-number channels that a test can
 * compare. SetUp tries the renderer first and looks for the driver only if that fails, to choose
 * between skipping and failing. Drawn and expected colours go through the same conversion, so both
 * are rounded alike.
 */
#include "support/OffscreenFixture.h"

#include "engine/platform/Screen.h"

#include <dlfcn.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace testsupport {

std::optional<std::string> MissingGlDriver() {
    // The driver stays loaded for the rest of the test: when EGL is shut down (SDL does when a
    // window closes) it would be unloaded, and what it keeps until exit would show as leaks of
    // no known library, which the LeakSanitizer suppressions could not name.
    void* egl = dlopen("libEGL_mesa.so.0", RTLD_LAZY | RTLD_LOCAL | RTLD_NODELETE);
    if (!egl) return "no Mesa EGL driver (libEGL_mesa.so.0; the package libegl-mesa0, which scripts/setup installs)";
    // RTLD_NODELETE keeps the library mapped, so this only gives back the handle.
    dlclose(egl);
    std::vector<std::filesystem::path> folders = {"/usr/lib/x86_64-linux-gnu/dri", "/usr/lib/aarch64-linux-gnu/dri",
                                                  "/usr/lib64/dri", "/usr/lib/dri"};
    // Put in front, so a folder set in the environment is searched before the usual ones.
    if (const char* custom = std::getenv("LIBGL_DRIVERS_PATH")) folders.insert(folders.begin(), custom);
    for (const auto& folder : folders) {
        std::error_code ec;
        // With the error code, a folder that cannot be examined counts as lacking the file instead
        // of throwing.
        if (!std::filesystem::exists(folder / "swrast_dri.so", ec)) continue;
        if (void* rasteriser = dlopen((folder / "swrast_dri.so").c_str(), RTLD_LAZY | RTLD_LOCAL | RTLD_NODELETE)) dlclose(rasteriser);
        return std::nullopt;
    }
    return "no Mesa software rasteriser (swrast_dri.so; the package libgl1-mesa-dri, which scripts/setup installs)";
}

OffscreenTest::OffscreenTest(engine::Engine::Options options, int width, int height)
    : EngineTest(std::move(options)), _width(width), _height(height) {
    engine::Screen::SetResolution(width, height);
}

void OffscreenTest::SetUp() {
    std::string error;
    _renderer = engine::OffscreenRenderer::Create(_width, _height, error);
    if (_renderer) return;
    if (auto missing = MissingGlDriver()) GTEST_SKIP() << "Cannot draw offscreen here: " << *missing;
    FAIL() << "Offscreen drawing failed although the driver is installed: " << error;
}

glm::ivec4 Bytes(const engine::Color& c) {
    // Rounds to the nearest: 0.5 gives 127.5 and so 128, where a plain cast would give 127. Values
    // outside 0..1 are not clamped.
    auto byte = [](float v) { return static_cast<int>(std::lround(v * 255.0f)); };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

glm::ivec4 OffscreenTest::Rendered(int x, int y) {
    // Every call draws again, so reading two pixels renders twice.
    _renderer->Render();
    return Bytes(_renderer->Pixel(x, y));
}

::testing::AssertionResult Near(const glm::ivec4& actual, const engine::Color& expected, int tolerance) {
    const glm::ivec4 want = Bytes(expected);
    // Only red, green and blue are compared; alpha is left out. The tolerance is inclusive:
    // against 128 with 2, 130 passes and 131 fails.
    for (int i = 0; i < 3; ++i) {
        if (std::abs(actual[i] - want[i]) > tolerance) {
            return ::testing::AssertionFailure() << "pixel (" << actual.r << ", " << actual.g << ", " << actual.b << ") is not ("
                                                 << want.r << ", " << want.g << ", " << want.b << ") within " << tolerance;
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace testsupport
