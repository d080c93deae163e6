#pragma once

#include "engine/core/Color.h"
#include "engine/render/OffscreenRenderer.h"
#include "support/EngineFixture.h"

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace testsupport {

/// Why this machine cannot draw offscreen at all: Mesa's EGL driver or its software
/// rasteriser is not installed (scripts/setup installs both). Nothing when they are there.
std::optional<std::string> MissingGlDriver();

/// A fresh engine and an offscreen renderer (a small square picture unless a test asks for
/// another size); the screen is made the picture's size, so screen-space UI lands pixel for
/// pixel. Without the driver the test is skipped, saying why; with it, any failure to draw
/// fails the test.
class OffscreenTest : public EngineTest {
protected:
    static constexpr int kSize = 64;

    explicit OffscreenTest(engine::Engine::Options options = {}, int width = kSize, int height = kSize);
    void SetUp() override;

    /// Draws the current frame and reads a pixel (origin lower left) as 0..255 channels.
    glm::ivec4 Rendered(int x, int y);
    glm::ivec4 RenderedCentre() { return Rendered(_width / 2, _height / 2); }

    std::unique_ptr<engine::OffscreenRenderer> _renderer;
    int _width;
    int _height;
};

/// A colour as 0..255 channels.
glm::ivec4 Bytes(const engine::Color& color);
/// Channels within 2 of each other.
::testing::AssertionResult Near(const glm::ivec4& actual, const engine::Color& expected, int tolerance = 2);

}  // namespace testsupport
