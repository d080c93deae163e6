#pragma once

#include "engine/core/Component.h"
#include "engine/navigation/NavMeshBuildInput.h"
#include "engine/serialization/EnumNames.h"

#include <glm/glm.hpp>

#include <cstdint>

namespace engine {

enum class NavMeshObstacleShape { Capsule = 0, Box = 1 };

/// A volume cut out of the nav-mesh while it is enabled: an upright cylinder (capsule) or a
/// box turned with its object. Enabling, disabling or moving it rebuilds the mesh around it
/// in the next navigation phase. Obstacles that do not carve leave the mesh alone.
class NavMeshObstacle : public Component {
public:
    NavMeshObstacleShape shape() const { return _shape; }
    void SetShape(NavMeshObstacleShape shape);
    const glm::vec3& center() const { return _center; }
    void SetCenter(const glm::vec3& center);
    const glm::vec3& size() const { return _size; }
    void SetSize(const glm::vec3& size);
    float radius() const { return _radius; }
    void SetRadius(float radius);
    float height() const { return _height; }
    void SetHeight(float height);
    bool carving() const { return _carve; }
    void SetCarving(bool carve);

    /// The cut as it stands now.
    NavMeshCarve Carve() const;

    void OnEnable() override;
    void OnDisable() override;

    template <class F>
    void Fields(F& f) {
        f("_shape", _shape);
        f("_center", _center);
        f("_size", _size);
        f("_radius", _radius);
        f("_height", _height);
        f("_carve", _carve);
    }

private:
    friend class NavigationModule;

    void Changed();

    NavMeshObstacleShape _shape = NavMeshObstacleShape::Box;
    glm::vec3 _center{0.0f};
    glm::vec3 _size{1.0f};
    float _radius = 0.5f;
    float _height = 2.0f;
    bool _carve = true;
    // What the mesh was last cut with, so a move rebuilds both the old and the new place.
    Bounds _carved;
    bool _hasCarved = false;
    uint64_t _version = ~0ull;
};

template <>
inline constexpr auto kEnumNames<NavMeshObstacleShape> = std::array<std::string_view, 2>{"Capsule", "Box"};

}  // namespace engine
