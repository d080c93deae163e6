#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/EngineFixture.h"

#include <glm/glm.hpp>

#include <string>

namespace uitest {

/// A fresh engine with builders for small UIs on a 1920 x 1080 screen. Canvas units are
/// pixels unless a test scales its canvas; a node's anchoredPosition is from the parent's
/// centre by default. The base may be another engine fixture (one that draws offscreen).
template <class Base = testsupport::EngineTest>
class UiWorld : public Base {
protected:
    using Base::Base;

    engine::Canvas* MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
        auto* go = engine::GameObject::Create(name);
        go->AddComponent<engine::RectTransform>();
        auto* canvas = go->AddComponent<engine::Canvas>();
        canvas->SetSortingOrder(sortingOrder);
        return canvas;
    }

    engine::RectTransform* MakeRect(const std::string& name, engine::Component* parent, glm::vec2 position = {0, 0},
                                    glm::vec2 size = {100, 100}) {
        auto* go = engine::GameObject::Create(name);
        go->transform()->SetParent(parent->transform(), false);
        auto* rt = go->AddComponent<engine::RectTransform>();
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(position);
        return rt;
    }

    engine::Image* MakeImage(const std::string& name, engine::Component* parent, glm::vec2 position = {0, 0},
                             glm::vec2 size = {100, 100}) {
        engine::RectTransform* rect = MakeRect(name, parent, position, size);
        return rect->gameObject()->AddComponent<engine::Image>();
    }

    /// A button with an image and a child "Label" text.
    engine::Button* MakeButton(const std::string& name, engine::Component* parent, glm::vec2 position = {0, 0},
                               const std::string& label = "", glm::vec2 size = {200, 80}) {
        engine::Image* image = MakeImage(name, parent, position, size);
        auto* button = image->gameObject()->AddComponent<engine::Button>();
        if (!label.empty()) {
            engine::RectTransform* labelRect = MakeRect("Label", image, {0, 0}, size);
            labelRect->gameObject()->AddComponent<engine::Text>()->SetText(label);
        }
        return button;
    }

    /// Screen position of a node's centre (canvas at scale 1 covering the screen).
    static glm::vec2 Centre(glm::vec2 anchored) { return glm::vec2(960, 540) + anchored; }
};

class UiTest : public UiWorld<> {
protected:
    using UiWorld::UiWorld;
};

}  // namespace uitest
