#pragma once

#include "engine/core/Color.h"
#include "engine/render/Texture.h"
#include "minigames/paint_mask/SingleAccessPoint.h"

#include <glm/glm.hpp>

#include <optional>

namespace game {

class Paintable;

/// The scene's painter of masks and counter of their colour, all on the CPU: a stroke blends a
/// colour into the texels whose surface point lies within a radius of a world position, reading
/// what the last stroke left; a count takes the mask texels that show `BaseColor` exactly.
/// The mower measures its lawn with it: the count right after the lawn is painted over in
/// `BaseColor` is the whole, and the share still showing it is what is left to mow.
class PaintManager : public SingleAccessPoint<PaintManager> {
public:
    /// What a stroke without a colour paints.
    static constexpr engine::Color kDefaultPaint{1.0f, 0.0f, 0.0f, 1.0f};

    const engine::Color& BaseColor() const { return _baseColor; }
    float MaxPaint() const { return _maxPaint; }

    /// Works out the paintable's islands, their world points and its island map, from the mesh
    /// beside it as it stands now.
    void initTextures(Paintable& paintable);
    /// One stroke at a world position: texels within the radius take the colour, fully up to
    /// `hardness` of the radius and fading out past it, by `strength`. The support and widened
    /// masks follow over the touched texels; each touched mask moves its version once.
    void paint(Paintable& paintable, const glm::vec3& pos, float radius, float hardness, float strength,
               std::optional<engine::Color> color = std::nullopt);
    /// How many texels of the picture show `BaseColor`, compared in 8 bits a channel.
    int AnalyseImage(const engine::Texture& rt) const;
    /// The count of the paintable's mask becomes what stands for 100 percent.
    void SetMax(Paintable& paintable);
    /// The count of the paintable's mask as a whole percentage of the reference (halves go to
    /// the even neighbour); 100 while the reference is 0, which leaves nothing to mow.
    float GetPercentCovered(Paintable& paintable);

    template <class F>
    void Fields(F& f) {
        SingleAccessPoint::Fields(f);
        f("BaseColor", _baseColor);
    }

private:
    engine::Color _baseColor = engine::Color::White();
    float _maxPaint = 0.0f;
    bool _noReferenceLogged = false;
};

}  // namespace game
