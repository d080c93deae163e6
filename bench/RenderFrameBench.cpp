// What the renderer does on the CPU each frame, before anything reaches the GPU: building one
// frame's draw lists from a busy zone (2,000 prop renderers over 10 materials, 20 dressed rigs
// of 67 bones with five skinned parts each, 10 guards' view cones rebuilt), and the vertex
// skinning of those rigs on its own.
#include "engine/camera/Camera.h"
#include "engine/content/ContentStore.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/DrawList.h"
#include "engine/render/FrameBuilder.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"

#include <benchmark/benchmark.h>
#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <vector>

using namespace engine;

namespace {

constexpr int kProps = 2000;
constexpr int kMaterials = 10;
constexpr int kRigs = 20;
constexpr int kBones = 67;
constexpr int kParts = 5;
constexpr int kPartVertices = 400;
constexpr int kCones = 10;
constexpr int kConeRays = 91;  // a 90 degree cone at one ray a degree

/// A part of kPartVertices vertices in rings up the rig, each vertex shared by two bones.
Mesh* MakePart(int part, const std::vector<glm::vec3>& bonePositions) {
    auto* mesh = ContentStore::Instance().CreateAsset<Mesh>("Part " + std::to_string(part));
    std::vector<glm::vec3> vertices(kPartVertices);
    std::vector<BoneWeight> weights(kPartVertices);
    std::vector<int> triangles;
    for (int v = 0; v < kPartVertices; ++v) {
        const int bone = (part * 13 + v / 8) % kBones;
        const float a = static_cast<float>(v % 8) * 0.785f;
        vertices[v] = bonePositions[bone] + glm::vec3(std::cos(a) * 0.1f, 0.0f, std::sin(a) * 0.1f);
        weights[v] = BoneWeight{{bone, (bone + 1) % kBones, 0, 0}, {0.7f, 0.3f, 0.0f, 0.0f}};
    }
    for (int v = 0; v + 9 < kPartVertices; ++v) triangles.insert(triangles.end(), {v, v + 8, v + 1, v + 1, v + 8, v + 9});
    std::vector<glm::mat4> bindposes(kBones);
    for (int b = 0; b < kBones; ++b) bindposes[b] = glm::translate(glm::mat4(1.0f), -bonePositions[b]);
    mesh->SetVertices(vertices);
    mesh->SetTriangles(triangles);
    mesh->RecalculateNormals();
    mesh->SetBoneWeights(weights);
    mesh->SetBindposes(bindposes);
    return mesh;
}

/// The zone: a camera looking over a 50 x 40 field of props, the rigs and the cones.
struct Zone {
    Engine engine;
    std::vector<Transform*> bones;  // every rig's, for the animation each frame
    std::vector<SkinnedMeshRenderer*> parts;
    std::vector<Mesh*> cones;
    Camera* camera = nullptr;

    Zone() {
        GameObject* eye = GameObject::Create("Main Camera");
        eye->SetTag("MainCamera");
        eye->transform()->SetPosition({50, 40, -30});
        eye->transform()->SetEulerAngles({45, 0, 0});
        camera = eye->AddComponent<Camera>();
        std::vector<Material*> materials;
        for (int m = 0; m < kMaterials; ++m) materials.push_back(ContentStore::Instance().CreateAsset<Material>("M" + std::to_string(m)));
        const PrimitiveType shapes[] = {PrimitiveType::Cube, PrimitiveType::Sphere, PrimitiveType::Cylinder, PrimitiveType::Capsule};
        for (int i = 0; i < kProps; ++i) {
            GameObject* prop = GameObject::Create("Prop");
            prop->transform()->SetPosition({static_cast<float>(i % 50) * 2.0f, 0.5f, static_cast<float>(i / 50) * 2.0f});
            prop->AddComponent<MeshFilter>()->SetPrimitive(shapes[i % 4]);
            prop->AddComponent<MeshRenderer>()->SetSharedMaterial(materials[static_cast<size_t>(i % kMaterials)]);
        }
        std::vector<glm::vec3> bonePositions;
        for (int b = 0; b < kBones; ++b) bonePositions.emplace_back(0.0f, 0.5f + 0.03f * static_cast<float>(b % 8), 0.0f);
        std::vector<Mesh*> partMeshes;
        for (int p = 0; p < kParts; ++p) partMeshes.push_back(MakePart(p, bonePositions));
        for (int r = 0; r < kRigs; ++r) AddRig(r, partMeshes, materials);
        for (int c = 0; c < kCones; ++c) {
            GameObject* guard = GameObject::Create("Guard");
            guard->transform()->SetPosition({10.0f + 8.0f * static_cast<float>(c), 0.1f, 40.0f});
            guard->AddComponent<MeshFilter>()->SetMesh(cones.emplace_back(ContentStore::Instance().CreateAsset<Mesh>("View Mesh")));
            guard->AddComponent<MeshRenderer>()->SetSharedMaterial(materials[0]);
        }
    }

    void AddRig(int r, const std::vector<Mesh*>& partMeshes, const std::vector<Material*>& materials) {
        GameObject* root = GameObject::Create("Rig");
        root->transform()->SetPosition({5.0f * static_cast<float>(r), 0.0f, 20.0f});
        // A spine of eight bones with limbs of up to six hanging off it, 67 in all.
        std::vector<Transform*> rig;
        for (int b = 0; b < kBones; ++b) {
            GameObject* bone = GameObject::Create("Bone " + std::to_string(b));
            const int limb = (b - 8) / 6, link = (b - 8) % 6;
            Transform* parent = b == 0    ? root->transform()
                                : b < 8   ? rig.back()
                                : link == 0 ? rig[static_cast<size_t>(limb % 8)]
                                            : rig.back();
            bone->transform()->SetParent(parent, false);
            bone->transform()->SetLocalPosition({0.0f, 0.03f, 0.0f});
            rig.push_back(bone->transform());
        }
        bones.insert(bones.end(), rig.begin(), rig.end());
        for (int p = 0; p < kParts; ++p) {
            GameObject* go = GameObject::Create("Part");
            go->transform()->SetParent(root->transform(), false);
            auto* part = go->AddComponent<SkinnedMeshRenderer>();
            part->SetSharedMesh(partMeshes[static_cast<size_t>(p)]);
            part->SetBones(rig);
            part->SetRootBone(rig.front());
            part->SetSharedMaterial(materials[static_cast<size_t>(p)]);
            parts.push_back(part);
        }
    }

    /// One frame of animation: every bone turns a little.
    void Animate(int frame) {
        const float angle = 10.0f * std::sin(static_cast<float>(frame) * 0.1f);
        for (Transform* bone : bones) bone->SetLocalEulerAngles({angle, 0.0f, 0.0f});
    }

    /// One frame of the guards' cones: a fan of kConeRays points, rebuilt from scratch.
    void RebuildCones(int frame) {
        std::vector<glm::vec3> vertices(kConeRays + 1);
        std::vector<int> triangles;
        triangles.reserve((kConeRays - 1) * 3);
        for (int i = 0; i + 1 < kConeRays; ++i) triangles.insert(triangles.end(), {0, i + 1, i + 2});
        for (Mesh* cone : cones) {
            vertices[0] = glm::vec3(0.0f);
            for (int i = 0; i < kConeRays; ++i) {
                const float a = glm::radians(-45.0f + static_cast<float>(i) + static_cast<float>(frame % 7));
                const float reach = 6.0f - static_cast<float>((i + frame) % 5) * 0.3f;
                vertices[static_cast<size_t>(i) + 1] = glm::vec3(std::sin(a), 0.0f, std::cos(a)) * reach;
            }
            cone->Clear();
            cone->SetVertices(vertices);
            cone->SetTriangles(triangles);
            cone->RecalculateNormals();
        }
    }
};

// The rigs' animation (bones turned by code) is left out of both timings: it is not the renderer's.
void BM_BuildFrameDrawLists(benchmark::State& state) {
    Zone zone;
    DrawList list;
    const RenderView view = RenderView::Of(*zone.camera, 1920, 1080);
    int frame = 0;
    for (auto _ : state) {
        state.PauseTiming();
        zone.Animate(++frame);
        state.ResumeTiming();
        zone.RebuildCones(frame);
        FrameBuilder::Build(view, list);
        benchmark::DoNotOptimize(list.opaque.data());
    }
    state.counters["draws"] = static_cast<double>(list.size());
    state.SetLabel("2,000 props, 20 rigs x 5 skinned parts (animated), 10 cones rebuilt");
}
BENCHMARK(BM_BuildFrameDrawLists)->Unit(benchmark::kMicrosecond);

void BM_SkinRigs(benchmark::State& state) {
    Zone zone;
    int frame = 0;
    for (auto _ : state) {
        state.PauseTiming();
        zone.Animate(++frame);
        state.ResumeTiming();
        for (SkinnedMeshRenderer* part : zone.parts) benchmark::DoNotOptimize(part->SkinnedMesh());
    }
    state.SetItemsProcessed(state.iterations() * kRigs * kParts * kPartVertices);
    state.SetLabel("20 rigs x 67 bones x 5 parts of 400 vertices; items = vertices");
}
BENCHMARK(BM_SkinRigs)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
