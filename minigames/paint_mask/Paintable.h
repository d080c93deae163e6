#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "minigames/paint_mask/PaintableSurface.h"

#include <memory>

namespace game {

/// A surface that brushes paint into: four masks laid over its texture coordinates, made at
/// its first frame. The mask is what is painted and counted, the support holds the previous
/// stroke for the brush to read, the island map marks which texels the mesh covers, and the
/// widened mask, what the surface's material shows, repeats the islands' borders a little past
/// them so no seam shows. The masks stay, painted, until the surface is destroyed, whether it
/// is switched off meanwhile or not.
class Paintable : public engine::Component {
public:
    static constexpr int TEXTURE_SIZE = 1024;
    static constexpr const char* kMaskTextureProperty = "_MaskTexture";

    engine::Texture* getMask() const { return _maskRenderTexture.get(); }
    engine::Texture* getUVIslands() const { return _uvIslandsRenderTexture.get(); }
    engine::Texture* getExtend() const { return _extendIslandsRenderTexture.get(); }
    engine::Texture* getSupport() const { return _supportTexture.get(); }
    engine::Renderer* getRenderer() const { return _rend.Get(); }
    float extendsIslandOffset() const { return _extendsIslandOffset; }
    /// The covered texels and their world points, written by the paint manager.
    PaintableSurface& Surface() { return _surface; }
    const PaintableSurface& Surface() const { return _surface; }
    /// Whether its masks have been made (at its first frame).
    bool HasTextures() const { return _maskRenderTexture != nullptr; }

    void Start() override;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("extendsIslandOffset", _extendsIslandOffset);
    }

private:
    float _extendsIslandOffset = 1.0f;
    std::unique_ptr<engine::Texture> _extendIslandsRenderTexture;
    std::unique_ptr<engine::Texture> _uvIslandsRenderTexture;
    std::unique_ptr<engine::Texture> _maskRenderTexture;
    std::unique_ptr<engine::Texture> _supportTexture;
    engine::Ref<engine::Renderer> _rend;
    PaintableSurface _surface;
};

}  // namespace game
