// A 1024 x 1024 paint mask with one band of rows painted each frame, drawn offscreen (OpenGL
// 3.3 through EGL, Mesa's software rasteriser here): the frame sends the band alone. Beside it
// the same frame when the whole mask changes, which is what every change cost before.
// Target: the banded frame under 1 ms.
#include "engine/camera/Camera.h"
#include "engine/content/ContentStore.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/render/Texture.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>

using namespace engine;

namespace {

constexpr int kMaskSize = 1024;

/// A lawn showing the mask, seen by the main camera, drawn into a small picture so the frame
/// costs little besides the upload.
struct Lawn {
    Engine engine;
    Texture* mask = nullptr;
    std::unique_ptr<OffscreenRenderer> renderer;

    Lawn() {
        std::string error;
        renderer = OffscreenRenderer::Create(32, 32, error);
        if (!renderer) {
            std::cerr << "no offscreen OpenGL: " << error << "\n";
            std::exit(1);
        }
        GameObject* eye = GameObject::Create("Main Camera");
        eye->SetTag("MainCamera");
        eye->AddComponent<Camera>();
        mask = ContentStore::Instance().CreateAsset<Texture>("Mask");
        mask->Reinitialize(kMaskSize, kMaskSize, Color::White());
        auto* material = ContentStore::Instance().CreateAsset<Material>("Lawn");
        material->SetTexture("_MaskTexture", mask);
        GameObject* lawn = GameObject::Create("Lawn");
        lawn->transform()->SetPosition({0, 0, 3});
        lawn->transform()->SetLocalScale({4, 4, 1});
        lawn->AddComponent<MeshFilter>()->SetPrimitive(PrimitiveType::Quad);
        lawn->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
        renderer->Render();  // the first upload is whole
    }

    /// A brush stroke: `rows` rows from `first` painted a shade, written in place.
    void Paint(int first, int rows, uint8_t shade) {
        std::span<uint8_t> bytes = mask->MutablePixels();
        std::memset(bytes.data() + static_cast<size_t>(first) * kMaskSize * 4, shade, static_cast<size_t>(rows) * kMaskSize * 4);
        mask->MarkRowsChanged(first, rows);
    }
};

void BM_FrameWithABandOfTheMaskPainted(benchmark::State& state) {
    Lawn lawn;
    const int rows = static_cast<int>(state.range(0));
    const uint64_t sentBefore = lawn.renderer->textureRowsUploaded();
    int frame = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++frame;
        lawn.Paint((frame * 37) % (kMaskSize - rows), rows, static_cast<uint8_t>(frame));
        state.ResumeTiming();
        lawn.renderer->Render();
    }
    state.counters["rows_sent_per_frame"] =
        static_cast<double>(lawn.renderer->textureRowsUploaded() - sentBefore) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FrameWithABandOfTheMaskPainted)->Arg(16)->Arg(64)->Unit(benchmark::kMicrosecond);

void BM_FrameWithTheWholeMaskReplaced(benchmark::State& state) {
    Lawn lawn;
    std::vector<uint8_t> pixels(lawn.mask->pixels().begin(), lawn.mask->pixels().end());
    int frame = 0;
    for (auto _ : state) {
        state.PauseTiming();
        pixels[static_cast<size_t>(++frame % kMaskSize) * 4] ^= 0xff;
        lawn.mask->SetPixels(pixels);
        state.ResumeTiming();
        lawn.renderer->Render();
    }
}
BENCHMARK(BM_FrameWithTheWholeMaskReplaced)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
