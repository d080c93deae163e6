/*
 * Keeps one engine's live renderers, lights, shared shape meshes and sprite pictures, and writes
 * frames to PNG. Renderers reach it through a global pointer set on construction, and enter and
 * leave the list as they are enabled and disabled. Each stores its own place in that list, so
 * removal needs no search. Meshes and sprites are made on first request and stay owned here, so
 * the plain pointers handed out must not outlive the module.
 */
#include "engine/render/RenderModule.h"

#include "engine/Log.h"
#include "engine/content/ContentStore.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

#include <system_error>

namespace engine {

namespace {
// The current engine's module. Renderers ask for it thousands of times a frame, so it is kept
// rather than looked up among the engine's modules.
RenderModule* g_current = nullptr;
}  // namespace

RenderModule::RenderModule() { g_current = this; }

RenderModule::~RenderModule() {
    // A module built later may have taken the pointer over; clearing it regardless would cut that
    // one off from its renderers.
    if (g_current == this) g_current = nullptr;
}

RenderModule* RenderModule::Current() { return g_current; }

glm::mat4 RenderModule::WorldMatrix(const Transform& transform) { return transform.localToWorldMatrix(); }

Mesh* RenderModule::Primitive(PrimitiveType type) {
    const auto index = static_cast<size_t>(type);
    // The enum value doubles as the array index. A negative value becomes a huge size_t and fails
    // the same range test.
    if (type == PrimitiveType::None || index >= _primitives.size()) return nullptr;
    if (!_primitives[index]) _primitives[index] = BuildPrimitiveMesh(type);
    return _primitives[index].get();
}

Texture* RenderModule::Sprite(const std::string& id) {
    auto found = _sprites.find(id);
    if (found != _sprites.end()) return found->second.get();
    std::unique_ptr<Texture> texture;
    Engine* engine = Engine::TryCurrent();
    if (engine && id.find("..") == std::string::npos) {
        const std::filesystem::path file = engine->content().FilePath(std::filesystem::path("sprites") / (id + ".png"));
        std::error_code ec;
        if (std::filesystem::is_regular_file(file, ec)) {
            std::string error;
            texture = Texture::Load(file, error);
            if (!texture) Log::Error("Sprite '{}': {}", id, error);
        }
    }
    // A miss is stored as null too, so later calls for that id return without touching the disk.
    return (_sprites[id] = std::move(texture)).get();
}

Light* RenderModule::MainLight() const {
    for (Light* light : _lights) {
        if (light->isActiveAndEnabled()) return light;
    }
    return nullptr;
}

void RenderModule::Register(Renderer& renderer) {
    if (renderer._liveIndex >= 0) return;
    renderer._liveIndex = static_cast<int>(_renderers.size());
    _renderers.push_back(&renderer);
}

void RenderModule::Unregister(Renderer& renderer) {
    const int index = renderer._liveIndex;
    if (index < 0 || static_cast<size_t>(index) >= _renderers.size() || _renderers[static_cast<size_t>(index)] != &renderer) return;
    // The last renderer fills the gap: removing index 1 of 4 moves number 3 to 1 and leaves three.
    // The leaver's index is reset at the end because, when it is itself the last entry, the line
    // before has just written to it.
    Renderer* last = _renderers.back();
    _renderers[static_cast<size_t>(index)] = last;
    last->_liveIndex = index;
    _renderers.pop_back();
    renderer._liveIndex = -1;
}

bool RenderModule::Screenshot(const std::filesystem::path& file, std::string& error, int width, int height) {
    Texture frame;
    if (_frameSource) {
        if (!_frameSource->CaptureFrame(frame, error)) return false;
    } else {
        // One bad dimension drops both: 800 x 0 gives the screen's size.
        if (width <= 0 || height <= 0) {
            width = Screen::width;
            height = Screen::height;
        }
        if (!_offscreen) {
            _offscreen = OffscreenRenderer::Create(width, height, error);
            if (!_offscreen) return false;
        }
        _offscreen->Resize(width, height);
        _offscreen->SetDebugColliders(_debugColliders);
        _offscreen->Render();
        _offscreen->ReadFrame(frame);
    }
    return frame.SavePng(file, error);
}

}  // namespace engine
