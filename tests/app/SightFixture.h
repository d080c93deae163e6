#pragma once

#include "RestartFixture.h"

#include "engine/camera/Camera.h"
#include "engine/platform/Screen.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UiDriver.h"
#include "support/OffscreenFixture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace apptest {

/// A rectangle on screen in pixels, origin at the lower left.
struct ScreenBox {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};

    bool Overlaps(const ScreenBox& other) const {
        return min.x < other.max.x && other.min.x < max.x && min.y < other.max.y && other.min.y < max.y;
    }
    glm::ivec2 At(float u, float v) const {
        return {static_cast<int>(min.x + (max.x - min.x) * u), static_cast<int>(min.y + (max.y - min.y) * v)};
    }
};

/// What the player saw as the game quit: the frame as drawn and where the looked-at UI
/// nodes were (a node that was not drawn has no box).
struct Sight {
    engine::Texture frame;
    std::map<std::string, ScreenBox> boxes;

    glm::ivec4 At(glm::ivec2 pixel) const { return testsupport::Bytes(frame.GetPixel(pixel.x, pixel.y)); }
    bool Drawn(const std::string& path) const { return boxes.count(path) > 0; }
};

/// How far apart two colours read, as the web's contrast ratio (1 to 21).
inline double Contrast(const glm::ivec4& a, const glm::ivec4& b) {
    auto luminance = [](const glm::ivec4& c) {
        auto channel = [](int v) {
            const double s = v / 255.0;
            return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

/// Launches of the shipped game that look, as they quit, at the frame the player sees. Skipped
/// where the machine cannot draw offscreen.
class SightTest : public RestartTest {
protected:
    void SetUp() override {
        if (auto missing = testsupport::MissingGlDriver()) GTEST_SKIP() << "Cannot draw offscreen here: " << *missing;
    }

    /// As the next launch quits: draws its frame and measures the UI nodes at these paths (as
    /// the headless script names them), then runs `more` while the game still stands.
    void LookAtQuit(std::vector<std::string> paths, std::function<void()> more = {}) {
        AtQuit([this, paths = std::move(paths), more = std::move(more)] {
            std::string error;
            auto renderer = engine::OffscreenRenderer::Create(engine::Screen::width, engine::Screen::height, error);
            ASSERT_TRUE(renderer) << error;
            renderer->Render();
            renderer->ReadFrame(seen.frame);
            engine::UiDriver driver;
            for (const std::string& path : paths) {
                engine::GameObject* node = driver.Find(path);
                auto* rect = node ? node->GetComponent<engine::RectTransform>() : nullptr;
                std::array<glm::vec2, 4> corners;
                if (!rect || !node->activeInHierarchy() || engine::CanvasGroup::EffectiveAlpha(node) <= 0.0f ||
                    !engine::RectTransformUtility::ScreenCorners(rect, corners)) {
                    continue;
                }
                seen.boxes[path] = {corners[0], corners[2]};
            }
            if (more) more();
        });
    }

    /// Whether a point of the world is inside the main camera's picture, in front of it.
    static bool InFrame(const glm::vec3& world) {
        engine::Camera* camera = engine::Camera::main();
        if (!camera) return false;
        const glm::vec3 p = camera->WorldToViewportPoint(world);
        return p.z > 0.0f && p.x > 0.0f && p.x < 1.0f && p.y > 0.0f && p.y < 1.0f;
    }

    Sight seen;
};

}  // namespace apptest
