#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace engine {

/// The sun: a directional light shining along its object's forward axis, with the ambient
/// light the scene is filled with. The first enabled one lights the frame; without one a
/// default sun from above does.
class Light final : public Component {
public:
    ~Light() override;

    const Color& color() const { return _color; }
    void SetColor(const Color& color) { _color = color; }
    float intensity() const { return _intensity; }
    void SetIntensity(float intensity) { _intensity = intensity; }
    const Color& ambient() const { return _ambient; }
    void SetAmbient(const Color& ambient) { _ambient = ambient; }

    void OnEnable() override;
    void OnDisable() override;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("_color", _color);
        f("_intensity", _intensity);
        f("_ambient", _ambient);
    }

private:
    Color _color{1.0f, 0.97f, 0.92f, 1.0f};
    float _intensity = 1.0f;
    Color _ambient{0.42f, 0.45f, 0.5f, 1.0f};
};

}  // namespace engine
