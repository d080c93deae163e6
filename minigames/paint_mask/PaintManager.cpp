/*
 * Applies strokes to a paintable's masks and counts how many mask texels hold the base colour. A
 * stroke blends from the support into the mask, then copies the result back to the support and on
 * to the widened mask, so the three agree again before the next stroke. The geometry comes from
 * the paintable's surface, which initTextures has to build first. For percentages, SetMax records
 * a reference count and GetPercentCovered compares later counts with it; that reference belongs to
 * the manager, so measuring another paintable needs a new SetMax.
 */
#include "minigames/paint_mask/PaintManager.h"

#include "engine/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshFilter.h"
#include "engine/serialization/Register.h"
#include "engine/util/SinglePrecision.h"
#include "minigames/paint_mask/Paintable.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace game {

ENGINE_COMPONENT(PaintManager);

namespace {

/// How much of the colour a texel takes at a fraction of the brush's radius: all of it up to
/// the hardness, then less and less out to the rim.
float Falloff(float fraction, float hardness) {
    hardness = std::clamp(hardness, 0.0f, 1.0f);
    if (fraction <= hardness) return 1.0f;
    // With hardness 0.5, a texel at 0.75 of the radius takes 0.25 / 0.5, half the colour. At
    // hardness 1 the line above has already answered for fractions up to 1, so the zero divisor is
    // not reached inside the brush.
    return std::clamp((1.0f - fraction) / (1.0f - hardness), 0.0f, 1.0f);
}

uint8_t Blend(uint8_t from, uint8_t to, float amount) {
    const float value = static_cast<float>(from) + (static_cast<float>(to) - static_cast<float>(from)) * amount;
    // Adding a half makes the truncating cast round to nearest: 0 to 255 by 0.5 gives 127.5,
    // stored as 128.
    return static_cast<uint8_t>(std::clamp(value + 0.5f, 0.0f, 255.0f));
}

/// Copies the rectangle's rows from one mask into another of the same size.
void CopyRows(std::span<const uint8_t> from, std::span<uint8_t> to, int size, const TexelRect& rect) {
    const size_t width = static_cast<size_t>(rect.xMax - rect.xMin + 1) * 4;
    for (int y = rect.yMin; y <= rect.yMax; ++y) {
        const size_t start = (static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(rect.xMin)) * 4;
        std::memcpy(&to[start], &from[start], width);
    }
}

}  // namespace

void PaintManager::initTextures(Paintable& paintable) {
    PaintableSurface& surface = paintable.Surface();
    // Clearing first means a paintable whose mesh is missing ends up with no covered texels, and
    // paint then ignores it instead of using old geometry.
    surface.Clear();
    const std::string& owner = paintable.gameObject()->name();
    engine::MeshFilter* filter = paintable.gameObject()->GetComponent<engine::MeshFilter>();
    const engine::Mesh* mesh = filter ? filter->mesh() : nullptr;
    if (!mesh) {
        engine::Log::Error("Paintable '{}' has no mesh to paint on", owner);
        return;
    }
    const glm::mat4 localToWorld = paintable.transform()->localToWorldMatrix();
    if (!surface.Build(*mesh, localToWorld, Paintable::TEXTURE_SIZE, paintable.extendsIslandOffset())) {
        engine::Log::Error("Paintable '{}': its mesh '{}' has no texture coordinates over its first triangles; nothing can be painted",
                           owner, mesh->name());
    }
    if (engine::Texture* islands = paintable.getUVIslands()) surface.WriteIslands(*islands);
}

void PaintManager::paint(Paintable& paintable, const glm::vec3& pos, float radius, float hardness, float strength,
                         std::optional<engine::Color> color) {
    engine::Texture* mask = paintable.getMask();
    engine::Texture* support = paintable.getSupport();
    engine::Texture* widened = paintable.getExtend();
    const PaintableSurface& surface = paintable.Surface();
    // Strokes are dropped silently until the masks exist and the surface has covered texels.
    if (!mask || !support || !widened || surface.islandTexelCount() == 0) return;

    const std::array<uint8_t, 4> target = engine::Texture::Encode(color.value_or(kDefaultPaint));
    const int size = surface.size();
    std::span<const uint8_t> before = support->pixels();
    std::span<uint8_t> after = mask->MutablePixels();
    const float opacity = std::clamp(strength, 0.0f, 1.0f);
    const float hard = std::clamp(hardness, 0.0f, 1.0f) * radius;
    const float hard2 = hard * hard;
    const TexelRect touched = surface.ForEachTexelWithin(pos, radius, [&](uint32_t texel, float distance2) {
        const size_t at = static_cast<size_t>(texel) * 4;
        // Comparing squared distances spares the square root in the solid core. With radius 2 and
        // hardness 0.5 the core ends at a squared distance of 1; a texel at 2.25 is 1.5 away, a
        // fraction of 0.75, and takes half the opacity.
        const float amount = distance2 <= hard2 ? opacity : Falloff(std::sqrt(distance2) / radius, hardness) * opacity;
        if (amount >= 1.0f) {
            // Full coverage stores the encoded bytes themselves, which AnalyseImage needs since it
            // matches texels exactly.
            std::memcpy(&after[at], target.data(), 4);
        } else if (amount > 0.0f) {
            for (size_t channel = 0; channel < 4; ++channel) after[at + channel] = Blend(before[at + channel], target[channel], amount);
        }
    });
    if (touched.empty()) return;
    // This has to follow the blending: the support is the source of the next stroke, and without
    // the copy that stroke would blend from outdated colours.
    CopyRows(mask->pixels(), support->MutablePixels(), size, touched);
    surface.Widen(mask->pixels(), widened->MutablePixels(), touched);
    // Only the stroke's rows go to the GPU; the widened copy reaches a little further.
    const int rows = touched.yMax - touched.yMin + 1;
    const int reach = surface.widenReach();
    mask->MarkRowsChanged(touched.yMin, rows);
    support->MarkRowsChanged(touched.yMin, rows);
    widened->MarkRowsChanged(touched.yMin - reach, rows + 2 * reach);
}

int PaintManager::AnalyseImage(const engine::Texture& rt) const {
    const std::array<uint8_t, 4> base = engine::Texture::Encode(_baseColor);
    uint32_t wanted = 0;
    // The four channel bytes are packed into one integer so that a texel is matched with a single
    // comparison; a difference of 1 in any channel, alpha included, makes it not count.
    std::memcpy(&wanted, base.data(), 4);
    std::span<const uint8_t> pixels = rt.pixels();
    int count = 0;
    for (size_t at = 0; at + 4 <= pixels.size(); at += 4) {
        uint32_t texel = 0;
        std::memcpy(&texel, &pixels[at], 4);
        count += texel == wanted ? 1 : 0;
    }
    return count;
}

void PaintManager::SetMax(Paintable& paintable) {
    engine::Texture* mask = paintable.getMask();
    // A missing mask leaves the reference at 0, which GetPercentCovered reports as 100.
    _maxPaint = mask ? static_cast<float>(AnalyseImage(*mask)) : 0.0f;
    _noReferenceLogged = false;
}

float PaintManager::GetPercentCovered(Paintable& paintable) {
    engine::Texture* mask = paintable.getMask();
    if (!(_maxPaint > 0.0f) || !mask) {
        // No whole to measure against: call it untouched, so nothing scores.
        if (!_noReferenceLogged) {
            engine::Log::Error("Paint manager '{}': '{}' has no reference count; it counts as fully covered",
                               gameObject()->name(), paintable.gameObject()->name());
            // Measurements can repeat often, so the error is logged once until SetMax arms it
            // again.
            _noReferenceLogged = true;
        }
        return 100.0f;
    }
    const float count = static_cast<float>(AnalyseImage(*mask));
    const float value = count / _maxPaint * 100.0f;
    // With a reference of 800, a count of 100 is 12.5 percent and becomes 12, while 108 is 13.5
    // and becomes 14.
    return engine::SinglePrecision::RoundHalfToEven(value);
}

}  // namespace game
