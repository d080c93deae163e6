#pragma once

#include "engine/core/Component.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <string_view>
#include <vector>

namespace engine {

/// Position, rotation and scale of a game object, local to its parent. Axes follow the
/// platform: +Y up, +Z forward, +X right; Euler angles are degrees applied Z, then X, then Y,
/// and read back in [0, 360).
class Transform final : public Component {
public:
    glm::vec3 position() const;
    void SetPosition(const glm::vec3& position);
    glm::quat rotation() const;
    void SetRotation(const glm::quat& rotation);
    glm::vec3 eulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    glm::vec3 lossyScale() const;

    const glm::vec3& localPosition() const { return _localPosition; }
    void SetLocalPosition(const glm::vec3& position);
    const glm::quat& localRotation() const { return _localRotation; }
    void SetLocalRotation(const glm::quat& rotation);
    glm::vec3 localEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);
    const glm::vec3& localScale() const { return _localScale; }
    void SetLocalScale(const glm::vec3& scale);
    void SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation);

    glm::vec3 forward() const;
    glm::vec3 right() const;
    glm::vec3 up() const;
    /// Turns the transform so forward points along the direction (nothing for a zero vector).
    void SetForward(const glm::vec3& direction);
    void LookAt(const glm::vec3& target, const glm::vec3& worldUp = {0, 1, 0});
    void Translate(const glm::vec3& delta);  // in world space
    void Rotate(const glm::vec3& eulerDegrees);  // in local space

    glm::mat4 localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const;
    glm::vec3 TransformPoint(const glm::vec3& point) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& point) const;
    glm::vec3 TransformDirection(const glm::vec3& direction) const;
    glm::vec3 InverseTransformDirection(const glm::vec3& direction) const;

    Transform* parent() const { return _parent; }
    /// Re-parents; with worldPositionStays the world pose is kept, otherwise the local one.
    /// A null parent moves the object to its scene's root.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* root() const;
    bool IsChildOf(const Transform* ancestor) const;
    int childCount() const { return static_cast<int>(_children.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& Children() const { return _children; }
    /// The descendant at a "Child/Grandchild" path, or null.
    Transform* Find(std::string_view path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

    /// Bumped on every change of this transform or an ancestor's; physics uses it to notice
    /// transforms moved by code.
    uint64_t Version() const { return _version; }

    static glm::quat FromEuler(const glm::vec3& degrees);
    static glm::vec3 ToEuler(const glm::quat& rotation);

private:
    friend class GameObject;
    friend class Scene;
    friend class Lifecycle;

    void Changed();
    /// The world matrix, rotation and scale, worked out once per version of the transform.
    void RefreshWorld() const;

    glm::vec3 _localPosition{0.0f};
    glm::quat _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 _localScale{1.0f};
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    uint64_t _version = 0;
    // Every change here or above bumps the version (re-parenting too), so a cache made at a
    // version holds until it moves on.
    mutable uint64_t _worldVersion = ~0ull;
    mutable glm::mat4 _localToWorld{1.0f};
    mutable glm::quat _worldRotation{1.0f, 0.0f, 0.0f, 0.0f};
    mutable glm::vec3 _worldScale{1.0f};
};

}  // namespace engine
