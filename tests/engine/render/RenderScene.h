/*
 * Gives rendering tests a set of plain colours and a fixture that puts cameras, materials and
 * shapes into the engine's world. A material has to be made before the shape that wears it,
 * because Shape takes the pointer. The helpers return what they made, so a test can go on changing
 * it.
 */
#pragma once

#include "engine/camera/Camera.h"
#include "engine/content/ContentStore.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "support/OffscreenFixture.h"

#include <string>

namespace rendertest {

// Channels of exactly 0 or 1 survive storage in 8-bit pixels without rounding.
inline const engine::Color kRed{1, 0, 0, 1};
inline const engine::Color kGreen{0, 1, 0, 1};
inline const engine::Color kBlue{0, 0, 1, 1};
/// What a frame shows where nothing is drawn.
inline const engine::Color kSky{0.53f, 0.71f, 0.86f, 1.0f};

/// Builders of tiny worlds for offscreen pixel checks: a main camera at the origin looking
/// along +Z, unlit materials, shapes.
class RenderScene : public testsupport::OffscreenTest {
protected:
    using OffscreenTest::OffscreenTest;

    // Pass false for main to get a further camera without the MainCamera tag.
    engine::Camera* MainCamera(const glm::vec3& position = {0, 0, 0}, const glm::vec3& euler = {0, 0, 0}, bool main = true) {
        auto* go = engine::GameObject::Create(main ? "Main Camera" : "Other Camera");
        if (main) go->SetTag("MainCamera");
        go->transform()->SetPosition(position);
        go->transform()->SetEulerAngles(euler);
        return go->AddComponent<engine::Camera>();
    }

    // The counter gives each material a name of its own, starting with "Unlit 1". A queue above
    // 2500 makes the material blend.
    engine::Material* Unlit(const engine::Color& color, int queue = engine::Material::kGeometryQueue) {
        auto* m = engine::ContentStore::Instance().CreateAsset<engine::Material>("Unlit " + std::to_string(++_materials));
        m->SetShader("Unlit");
        m->SetColor(color);
        m->SetRenderQueue(queue);
        return m;
    }

    // The material is set as shared, so shapes given the same pointer change colour together.
    engine::MeshRenderer* Shape(engine::PrimitiveType type, const glm::vec3& position, engine::Material* material,
                                const glm::vec3& scale = {1, 1, 1}) {
        auto* go = engine::GameObject::Create("Shape");
        go->transform()->SetPosition(position);
        go->transform()->SetLocalScale(scale);
        go->AddComponent<engine::MeshFilter>()->SetPrimitive(type);
        auto* renderer = go->AddComponent<engine::MeshRenderer>();
        renderer->SetSharedMaterial(material);
        return renderer;
    }

    int _materials = 0;
};

}  // namespace rendertest
