#pragma once

#include "engine/core/Color.h"
#include "engine/render/Renderer.h"

#include <glm/glm.hpp>

#include <string>

namespace engine {

/// A flat picture in the world, in the object's X-Y plane, facing -Z: a sprite by id (drawn
/// from "sprites/<id>.png" under the content root when there is one, else as a tinted
/// rectangle), a tint, and its size in world units. Unlit, blended, seen from both sides.
class SpriteRenderer final : public Renderer {
public:
    const std::string& sprite() const { return _sprite; }
    void SetSprite(std::string sprite) { _sprite = std::move(sprite); }
    const Color& color() const { return _color; }
    void SetColor(const Color& color) { _color = color; }
    glm::vec2 size() const { return _size; }
    void SetSize(const glm::vec2& size) { _size = size; }

    Bounds bounds() const override;
    void Submit(DrawList& list, const RenderView& view) override;

    template <class F>
    void Fields(F& f) {
        Renderer::Fields(f);
        f("_sprite", _sprite);
        f("_color", _color);
        f("_size", _size);
    }

private:
    glm::mat4 Model() const;

    std::string _sprite;
    Color _color = Color::White();
    glm::vec2 _size{1.0f, 1.0f};
};

}  // namespace engine
