/*
 * Creates the four masks on start, shows the widened one through the renderer's material and has
 * the paint manager build the surface geometry.
 */
#include "minigames/paint_mask/Paintable.h"

#include "engine/core/GameObject.h"
#include "engine/serialization/Register.h"
#include "minigames/paint_mask/PaintManager.h"

#include <string>

namespace game {

ENGINE_COMPONENT(Paintable);

namespace {

std::unique_ptr<engine::Texture> MakeMask(const std::string& owner, const char* role) {
    // Masks begin fully transparent, so nothing is painted until the first stroke.
    auto texture = std::make_unique<engine::Texture>(Paintable::TEXTURE_SIZE, Paintable::TEXTURE_SIZE, engine::Color::Clear());
    texture->SetName(owner + " " + role);
    texture->SetFilterMode(engine::FilterMode::Bilinear);
    texture->SetWrapMode(engine::TextureWrapMode::Clamp);
    return texture;
}

}  // namespace

void Paintable::Start() {
    const std::string& owner = gameObject()->name();
    _maskRenderTexture = MakeMask(owner, "Mask");
    _extendIslandsRenderTexture = MakeMask(owner, "Extend");
    _uvIslandsRenderTexture = MakeMask(owner, "UV Islands");
    _supportTexture = MakeMask(owner, "Support");
    _rend = gameObject()->GetComponent<engine::Renderer>();
    if (engine::Renderer* renderer = _rend.Get()) {
        // The material is handed a plain pointer; the texture stays owned by this component.
        // Without a renderer or material, the masks still exist and can be painted.
        if (engine::Material* material = renderer->material()) material->SetTexture(kMaskTextureProperty, _extendIslandsRenderTexture.get());
    }
    // This comes last because initTextures writes into the island mask made above.
    PaintManager::instance()->initTextures(*this);
}

}  // namespace game
