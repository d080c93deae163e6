/*
 * Turns the component into one draw item a frame, a unit quad stretched to the size and placed by
 * the object's world matrix. The culling box comes from that same matrix, so the two cannot drift
 * apart.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/Transform.h"
#include "engine/render/DrawList.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderModule.h"
#include "engine/serialization/Register.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

ENGINE_COMPONENT(SpriteRenderer);

// The size is the rightmost factor, so it stretches the quad in the object's own X-Y plane before
// the object's scale, rotation and position act on it.
glm::mat4 SpriteRenderer::Model() const {
    return RenderModule::WorldMatrix(*transform()) * glm::scale(glm::mat4(1.0f), glm::vec3(_size, 1.0f));
}

Bounds SpriteRenderer::bounds() const {
    return TransformBounds(Bounds(glm::vec3(0.0f), glm::vec3(1.0f, 1.0f, 0.0f)), Model());
}

void SpriteRenderer::Submit(DrawList& list, const RenderView& view) {
    RenderModule* module = RenderModule::Current();
    if (!module || _color.a <= 0.0f) return;
    const Bounds box = bounds();
    if (!view.Sees(box)) return;
    DrawItem item;
    item.mesh = module->Primitive(PrimitiveType::Quad);
    item.model = Model();
    item.material = sharedMaterial();
    item.tint = _color;
    // With no sprite id the texture stays null, and the tint alone colours the quad unless the
    // material brings a texture.
    item.texture = _sprite.empty() ? nullptr : module->Sprite(_sprite);
    item.twoSided = true;
    item.unlit = true;
    item.depth = view.Depth(box.center);
    list.AddTransparent(item);
}

}  // namespace engine
