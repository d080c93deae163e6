/*
 * Fills a DrawList for one camera view: clears it, takes the light, lets renderers outside the
 * preview worlds submit their items, adds collider boxes on request and sorts last, once
 * everything is in. The preview test stands twice, in InPreviewWorld for single objects and
 * inlined in Build's loop; both must agree, or the overlay and the picture would show different
 * worlds. Without a render module the list comes back with nothing to draw.
 */
#include "engine/render/FrameBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/render/Light.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {

// The indexes of each pair differ in one bit, by 1 along x, 2 along y and 4 along z, so callers
// must fill the corners in that bit order or edges turn into diagonals.
void AddBox(DrawList& list, const glm::vec3 (&c)[8], const Color& color) {
    // Corners by bits: x, y, z of each is the low or the high side.
    static constexpr int kEdges[12][2] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 2}, {1, 3},
                                          {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    for (const auto& e : kEdges) list.debugLines.push_back({c[e[0]], c[e[1]], color});
}

}  // namespace

bool FrameBuilder::InPreviewWorld(const GameObject& object) {
    if (object.scene() && object.scene()->name() == kSimulationScene) return true;
    PhysicsModule* physics = PhysicsModule::Current();
    return physics && physics->InHandSteppedWorld(object);
}

void FrameBuilder::Build(const RenderView& view, DrawList& list, const Options& options) {
    list.Clear();
    RenderModule* module = RenderModule::Current();
    if (!module) return;
    if (Light* sun = module->MainLight()) {
        list.light.direction = sun->transform()->forward();
        list.light.color = sun->color();
        list.light.intensity = sun->intensity();
        list.light.ambient = sun->ambient();
    } else {
        // Clear leaves the light alone, so without this reset a reused list would stay lit by a
        // light that has gone.
        list.light = LightSettings{};
    }
    // Looked up once a frame, not once a renderer: previews are rare, renderers are many.
    PhysicsModule* physics = PhysicsModule::Current();
    const Scene* lastScene = nullptr;
    bool lastIsPreview = false;
    for (Renderer* renderer : module->Renderers()) {
        const GameObject& go = *renderer->gameObject();
        // The name is compared only when the scene changes from one renderer to the next; an
        // object without a scene counts as not being in the preview scene.
        if (go.scene() != lastScene) {
            lastScene = go.scene();
            lastIsPreview = lastScene && lastScene->name() == kSimulationScene;
        }
        if (lastIsPreview || (physics && physics->InHandSteppedWorld(go))) continue;
        renderer->Submit(list, view);
    }
    if (options.debugColliders) AddColliderBoxes(list);
    list.Sort();
}

void FrameBuilder::AddColliderBoxes(DrawList& list) {
    for (Scene* scene : SceneManager::Instance().LoadedScenes()) {
        for (GameObject* go : scene->AllObjects()) {
            // A prop's model is often a child of the object that collides: that one draws.
            if (!go->activeInHierarchy() || go->GetComponentInChildren<Renderer>() || InPreviewWorld(*go)) continue;
            for (Collider* collider : go->GetComponents<Collider>()) {
                if (!collider->enabled()) continue;
                const Color color = collider->isTrigger() ? Color{1.0f, 0.85f, 0.1f, 1.0f} : Color{0.2f, 1.0f, 0.3f, 1.0f};
                glm::vec3 corners[8];
                if (auto* box = dynamic_cast<BoxCollider*>(collider)) {
                    // The object's matrix carries the box along with its pose; index 5 (bits x and
                    // z) gives the sign (0.5, -0.5, 0.5).
                    const glm::mat4 m = go->transform()->localToWorldMatrix();
                    for (int i = 0; i < 8; ++i) {
                        glm::vec3 sign((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f);
                        corners[i] = glm::vec3(m * glm::vec4(box->center() + sign * box->size(), 1.0f));
                    }
                } else {
                    // Other shapes show as a box along the world axes; extents are half sizes,
                    // hence the factor 1 here against 0.5 above.
                    const Bounds b = collider->bounds();
                    for (int i = 0; i < 8; ++i) {
                        corners[i] = b.center + glm::vec3((i & 1) ? 1 : -1, (i & 2) ? 1 : -1, (i & 4) ? 1 : -1) * b.extents;
                    }
                }
                AddBox(list, corners, color);
            }
        }
    }
}

}  // namespace engine
