#pragma once

#include "engine/core/Color.h"
#include "engine/render/Renderer.h"

#include <glm/glm.hpp>

#include <memory>
#include <vector>

namespace engine {

class Mesh;

/// A line through points (a throw's predicted flight), drawn as a flat ribbon turned towards
/// the camera, its width and colour running from the first point to the last. Points are in
/// world space unless useWorldSpace is off (then in the object's space). Unlit.
class LineRenderer final : public Renderer {
public:
    LineRenderer();
    ~LineRenderer() override;

    int positionCount() const { return static_cast<int>(_positions.size()); }
    /// Grows with points at the origin or drops the last ones.
    void SetPositionCount(int count);
    glm::vec3 GetPosition(int index) const;
    void SetPosition(int index, const glm::vec3& position);
    void SetPositions(const std::vector<glm::vec3>& positions);
    const std::vector<glm::vec3>& positions() const { return _positions; }
    bool useWorldSpace() const { return _useWorldSpace; }
    void SetUseWorldSpace(bool world) { _useWorldSpace = world; }
    float startWidth() const { return _startWidth; }
    void SetStartWidth(float width) { _startWidth = width; }
    float endWidth() const { return _endWidth; }
    void SetEndWidth(float width) { _endWidth = width; }
    /// Sets both ends' width.
    void SetWidth(float width) { _startWidth = _endWidth = width; }
    const Color& startColor() const { return _startColor; }
    void SetStartColor(const Color& color) { _startColor = color; }
    const Color& endColor() const { return _endColor; }
    void SetEndColor(const Color& color) { _endColor = color; }
    /// Sets both ends' colour.
    void SetColor(const Color& color) { _startColor = _endColor = color; }

    Bounds bounds() const override;
    void Submit(DrawList& list, const RenderView& view) override;

    template <class F>
    void Fields(F& f) {
        Renderer::Fields(f);
        f("_positions", _positions);
        f("_useWorldSpace", _useWorldSpace);
        f("_startWidth", _startWidth);
        f("_endWidth", _endWidth);
        f("_startColor", _startColor);
        f("_endColor", _endColor);
    }

private:
    glm::vec3 WorldPoint(size_t index) const;

    std::vector<glm::vec3> _positions;
    bool _useWorldSpace = true;
    float _startWidth = 0.1f;
    float _endWidth = 0.1f;
    Color _startColor = Color::White();
    Color _endColor = Color::White();
    std::unique_ptr<Mesh> _ribbon;
};

}  // namespace engine
