/*
 * Draws lists of items, debug lines and UI with a single shader program, switching its features by
 * uniforms. Meshes and textures are copied to the GPU the first time they are drawn and again when
 * their version moves; the copies are found by address and checked by object handle. Lines and UI
 * share one set of stream buffers, refilled for each use. A frame runs from BeginFrame through the
 * draw calls to EndFrame, which frees the copies of objects that are gone. Everything here, the
 * destructor included, needs the GL context to be current.
 */
#include "engine/render/internal/GlDevice.h"

#include "engine/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cstddef>
#include <optional>

namespace engine::internal {

namespace {

// The attribute locations are those VertexLayout sets up. Normals get a matrix of their own and
// may leave with any length, as the fragment shader normalises them after interpolation.
constexpr const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProjection * (uModel * vec4(aPosition, 1.0));
}
)";

// A negative uReveal turns the decal test off. Otherwise the distance from the picture's centre is
// doubled to give 1 at the middle of an edge: at uv (0.75, 0.5) it is 0.5, so the pixel shows once
// uReveal reaches 0.5. The corners lie at about 1.41 and stay hidden at 1. The mask scales only
// the colour, not the alpha. Back faces turn their normal round, so both sides of a surface are
// lit; which side is the front follows from glFrontFace.
constexpr const char* kFragmentShader = R"(#version 330 core
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform vec4 uColor;
uniform sampler2D uBaseMap;
uniform sampler2D uMask;
uniform bool uHasMask;
uniform float uReveal;
uniform bool uLit;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec4 fragColor;
void main() {
    vec4 color = uColor * vColor * texture(uBaseMap, vUv);
    if (uHasMask) color.rgb *= texture(uMask, vUv).rgb;
    // A decal shows out to the revealed fraction of its radius.
    if (uReveal >= 0.0 && length(vUv - vec2(0.5)) * 2.0 > uReveal) discard;
    if (uLit) {
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing) n = -n;
        float diffuse = max(dot(n, -uLightDirection), 0.0);
        color.rgb *= uAmbient + uLightColor * diffuse;
    }
    fragColor = color;
}
)";

// Twelve packed floats, 48 bytes: position at 0, normal at 12, uv at 24, colour at 32. Every draw
// uses this one layout, so a new field needs an attribute in VertexLayout and an input in the
// shader.
struct Vertex {
    float position[3];
    float normal[3];
    float uv[2];
    float color[4];
};

/// Whether a shader compiled or a program linked; the driver's log goes into error when not.
template <class GetStatus, class GetLog>
bool Succeeded(GLuint id, GLenum status, GetStatus getStatus, GetLog getLog, const char* what, std::string& error) {
    GLint done = 0;
    getStatus(id, status, &done);
    if (done) return true;
    // Zeroed, so a driver that writes no log leaves just the label; a longer log is cut to fit.
    char log[1024] = {};
    getLog(id, sizeof log, nullptr, log);
    error = std::string(what) + log;
    return false;
}

// Returns 0 on failure, with the shader already deleted, so a caller has nothing to free.
unsigned Compile(GLenum kind, const char* source, std::string& error) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    if (Succeeded(shader, GL_COMPILE_STATUS, glGetShaderiv, glGetShaderInfoLog, "shader did not compile: ", error)) return shader;
    glDeleteShader(shader);
    return 0;
}

// The vertex array object records the buffer bound to GL_ARRAY_BUFFER at each pointer call, so
// both must be bound before this runs. After that, binding the vertex array alone brings the
// layout back.
void VertexLayout() {
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, color)));
}

Vertex MakeVertex(const glm::vec3& p, const glm::vec3& n, const glm::vec2& uv, const Color& c) {
    return {{p.x, p.y, p.z}, {n.x, n.y, n.z}, {uv.x, uv.y}, {c.r, c.g, c.b, c.a}};
}

}  // namespace

GlDevice::GlDevice() {
    // On failure the reason stays in _error and no other GL object is made.
    if (!BuildProgram()) return;
    // One white texel stands in for a missing texture: multiplying by it leaves the colour as it
    // was, so the shader needs no branch.
    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &_white);
    glBindTexture(GL_TEXTURE_2D, _white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // GL's default minifying filter wants mipmaps; with a single level the texture would count as
    // incomplete and sample black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glGenVertexArrays(1, &_streamVao);
    glGenBuffers(1, &_streamVbo);
    glGenBuffers(1, &_streamEbo);
    glBindVertexArray(_streamVao);
    glBindBuffer(GL_ARRAY_BUFFER, _streamVbo);
    // The index buffer binding belongs to the vertex array, so it is made while _streamVao is
    // bound, and unbinding the array does not lose it.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _streamEbo);
    VertexLayout();
    glBindVertexArray(0);
}

GlDevice::~GlDevice() {
    for (auto& [mesh, gpu] : _meshes) {
        glDeleteVertexArrays(1, &gpu.vao);
        glDeleteBuffers(1, &gpu.vbo);
        glDeleteBuffers(1, &gpu.ebo);
    }
    for (auto& [texture, gpu] : _textures) glDeleteTextures(1, &gpu.id);
    if (_streamVao) glDeleteVertexArrays(1, &_streamVao);
    if (_streamVbo) glDeleteBuffers(1, &_streamVbo);
    if (_streamEbo) glDeleteBuffers(1, &_streamEbo);
    if (_white) glDeleteTextures(1, &_white);
    if (_program) glDeleteProgram(_program);
}

bool GlDevice::BuildProgram() {
    GLuint vertex = Compile(GL_VERTEX_SHADER, kVertexShader, _error);
    // Not compiled when the vertex shader failed, so _error keeps the first reason.
    GLuint fragment = vertex ? Compile(GL_FRAGMENT_SHADER, kFragmentShader, _error) : 0;
    if (!fragment) {
        if (vertex) glDeleteShader(vertex);
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // An attached shader is only marked here; it goes when the program does, so this is right
    // whether or not the link worked.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    if (!Succeeded(program, GL_LINK_STATUS, glGetProgramiv, glGetProgramInfoLog, "shaders did not link: ", _error)) {
        glDeleteProgram(program);
        return false;
    }
    _program = program;
    _uModel = glGetUniformLocation(program, "uModel");
    _uViewProjection = glGetUniformLocation(program, "uViewProjection");
    _uNormalMatrix = glGetUniformLocation(program, "uNormalMatrix");
    _uColor = glGetUniformLocation(program, "uColor");
    _uBaseMap = glGetUniformLocation(program, "uBaseMap");
    _uMask = glGetUniformLocation(program, "uMask");
    _uHasMask = glGetUniformLocation(program, "uHasMask");
    _uReveal = glGetUniformLocation(program, "uReveal");
    _uLit = glGetUniformLocation(program, "uLit");
    _uLightDirection = glGetUniformLocation(program, "uLightDirection");
    _uLightColor = glGetUniformLocation(program, "uLightColor");
    _uAmbient = glGetUniformLocation(program, "uAmbient");
    glUseProgram(program);
    // Samplers hold texture unit numbers: base map on unit 0, mask on unit 1, as SetSurface binds
    // them. They stay with the program, so once is enough, but the program has to be in use.
    glUniform1i(_uBaseMap, 0);
    glUniform1i(_uMask, 1);
    return true;
}

void GlDevice::BeginFrame(unsigned framebuffer, int width, int height, const Color& background) {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, width, height);
    // glClear obeys the scissor box and the depth mask. The transparent pass leaves depth writes
    // off, so without these two lines the depth of the last frame could survive the clear.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(background.r, background.g, background.b, background.a);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glUseProgram(_program);
}

// Returns the mesh's GPU copy, filled again only when needed. The map is keyed by address, and a
// new mesh may be given the address of a dead one, so the handle must match as well as the
// version.
const GlDevice::GpuMesh* GlDevice::Upload(const Mesh& mesh) {
    GpuMesh& gpu = _meshes[&mesh];
    if (gpu.vao != 0 && gpu.owner == mesh.Handle() && gpu.version == mesh.version()) return &gpu;
    if (gpu.vao == 0) {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vbo);
        glGenBuffers(1, &gpu.ebo);
        glBindVertexArray(gpu.vao);
        glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ebo);
        VertexLayout();
    }
    gpu.owner = mesh.Handle();
    gpu.version = mesh.version();
    const auto& positions = mesh.vertices();
    const auto& normals = mesh.normals();
    const auto& uv = mesh.uv();
    const auto& colors = mesh.colors();
    std::vector<Vertex> vertices(positions.size());
    for (size_t i = 0; i < positions.size(); ++i) {
        // Normals, uvs and colours may be shorter than the positions: missing ones become straight
        // up, (0, 0) and white, which leaves the tint unchanged.
        vertices[i] = MakeVertex(positions[i], i < normals.size() ? normals[i] : glm::vec3(0, 1, 0),
                                 i < uv.size() ? uv[i] : glm::vec2(0.0f), i < colors.size() ? colors[i] : Color::White());
    }
    std::vector<uint32_t> indices;
    gpu.subMeshes.clear();
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        const auto& sub = mesh.GetTriangles(s);
        // Sub-meshes are laid end to end in one index buffer, each kept as its first index and
        // count: sizes 6 and 3 give (0, 6) and (6, 3).
        gpu.subMeshes.emplace_back(static_cast<int>(indices.size()), static_cast<int>(sub.size()));
        indices.insert(indices.end(), sub.begin(), sub.end());
    }
    // Bound before the index upload, which writes to the element buffer of whichever vertex array
    // is current.
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(), GL_DYNAMIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_DYNAMIC_DRAW);
    ++_stats.meshUploads;
    return &gpu;
}

// Returns the GL texture for a picture, sending what changed. An upload binds it to the active
// texture unit, so the caller selects the unit before calling.
unsigned GlDevice::Bind(const Texture* texture) {
    if (!texture || texture->width() == 0 || texture->height() == 0) return _white;
    GpuTexture& gpu = _textures[texture];
    const bool sameStorage = gpu.id != 0 && gpu.owner == texture->Handle();
    if (sameStorage && gpu.version == texture->version()) return gpu.id;
    const int width = texture->width(), height = texture->height();
    std::optional<Texture::RowBand> rows;
    // A band of rows can be patched in only where this same texture already has storage of this
    // size. It must be asked for before gpu.version is overwritten below, since that is the
    // version the GPU holds.
    if (sameStorage && gpu.width == width && gpu.height == height) rows = texture->ChangedRowsSince(gpu.version);
    if (gpu.id == 0) glGenTextures(1, &gpu.id);
    gpu.owner = texture->Handle();
    gpu.version = texture->version();
    gpu.width = width;
    gpu.height = height;
    glBindTexture(GL_TEXTURE_2D, gpu.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    ++_stats.textureUploads;
    if (rows) {
        if (rows->end > rows->first) {
            // Rows are packed at four bytes a pixel: in a texture 256 wide, row 10 starts at byte
            // 10240.
            const size_t offset = static_cast<size_t>(rows->first) * static_cast<size_t>(width) * 4;
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, rows->first, width, rows->end - rows->first, GL_RGBA, GL_UNSIGNED_BYTE,
                            texture->pixels().data() + offset);
            _stats.textureRowsUploaded += static_cast<uint64_t>(rows->end - rows->first);
        }
        return gpu.id;
    }
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, texture->pixels().data());
    _stats.textureRowsUploaded += static_cast<uint64_t>(height);
    // Filter and wrap are set on this path only, which is why a change of either counts as a
    // change of the whole texture.
    const GLint filter = texture->filterMode() == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    const GLint wrap = texture->wrapMode() == TextureWrapMode::Clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    return gpu.id;
}

void GlDevice::SetSurface(const Surface& surface) {
    glUniform4f(_uColor, surface.color.r, surface.color.g, surface.color.b, surface.color.a);
    // The unit is chosen before Bind runs, as Bind may upload through it. The mask goes first so
    // that unit 0 is left active.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, Bind(surface.mask));
    // With no mask, unit 1 holds the white texel and the flag skips the multiply.
    glUniform1i(_uHasMask, surface.mask != nullptr);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, Bind(surface.baseMap));
    glUniform1f(_uReveal, surface.reveal);
    glUniform1i(_uLit, surface.lit);
}

void GlDevice::SetMatrices(const glm::mat4& model, const glm::mat4& viewProjection) {
    glUniformMatrix4fv(_uModel, 1, GL_FALSE, glm::value_ptr(model));
    glUniformMatrix4fv(_uViewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    // The inverse transpose keeps normals at right angles to a surface under uneven scale: with a
    // scale of (2, 1, 1) a normal's x is halved, not doubled.
    const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(model)));
    glUniformMatrix3fv(_uNormalMatrix, 1, GL_FALSE, glm::value_ptr(normal));
}

// Draws the items in the order given, so transparent ones must come already sorted. They are
// tested against depth but do not write it, or a near one drawn early would hide those behind it.
void GlDevice::DrawItems(const std::vector<DrawItem>& items, bool transparent) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(transparent ? GL_FALSE : GL_TRUE);
    if (transparent) {
        glEnable(GL_BLEND);
        // Alpha has factors of its own so that the target's coverage adds up: 0.5 over an opaque 1
        // gives 0.5 + 1 * 0.5 = 1. With the colour factors it would drop to 0.75 and leave the
        // frame see-through there.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glDisable(GL_BLEND);
    }
    // Surfaces are wound clockwise seen from the front.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    for (const DrawItem& item : items) {
        if (!item.mesh) continue;
        const GpuMesh* gpu = Upload(*item.mesh);
        // An item may name a sub-mesh its mesh does not have; it is skipped.
        if (item.subMesh < 0 || static_cast<size_t>(item.subMesh) >= gpu->subMeshes.size()) continue;
        const auto [first, count] = gpu->subMeshes[static_cast<size_t>(item.subMesh)];
        if (count == 0) continue;
        Surface surface;
        if (const Material* m = item.material) {
            const Color c = m->color();
            surface.color = {c.r * item.tint.r, c.g * item.tint.g, c.b * item.tint.b, c.a * item.tint.a};
            // The item's own texture wins over the material's, so a sprite can use a shared
            // material.
            surface.baseMap = item.texture ? item.texture : m->mainTexture();
            surface.mask = m->GetTexture("_MaskTexture");
            // Held at 0 or above because the shader takes a negative value as no reveal test,
            // which would show the whole decal.
            if (m->HasProperty("_PercentRevealed")) surface.reveal = std::max(m->GetFloat("_PercentRevealed"), 0.0f);
            surface.lit = !item.unlit && m->shader() != "Unlit";
        } else {
            // Without a material a surface shows light grey (tinted for sprites and particles).
            const Color grey = item.unlit ? Color::White() : Color{0.8f, 0.8f, 0.8f, 1.0f};
            surface.color = {grey.r * item.tint.r, grey.g * item.tint.g, grey.b * item.tint.b, item.tint.a};
            surface.baseMap = item.texture;
            surface.lit = !item.unlit;
        }
        if (item.twoSided) {
            glDisable(GL_CULL_FACE);
        } else {
            glEnable(GL_CULL_FACE);
        }
        SetSurface(surface);
        SetMatrices(item.model, _viewProjection);
        glBindVertexArray(gpu->vao);
        // GL wants the start as a byte offset into the index buffer: first index 6 is byte 24.
        glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, reinterpret_cast<void*>(static_cast<uintptr_t>(first) * sizeof(uint32_t)));
        ++_stats.draws;
    }
    // Left off for the lines and UI that follow, which have no winding to rely on.
    glDisable(GL_CULL_FACE);
}

// Opaque items go first to fill the depth buffer that transparent ones are tested against; debug
// lines come last, over both.
void GlDevice::DrawWorld(const DrawList& list, const RenderView& view) {
    _viewProjection = view.viewProjection;
    glUseProgram(_program);
    // The shader takes the dot product with this direction as it stands, so a longer vector would
    // brighten the light.
    const glm::vec3 direction = glm::normalize(list.light.direction);
    glUniform3f(_uLightDirection, direction.x, direction.y, direction.z);
    const Color& lc = list.light.color;
    glUniform3f(_uLightColor, lc.r * list.light.intensity, lc.g * list.light.intensity, lc.b * list.light.intensity);
    glUniform3f(_uAmbient, list.light.ambient.r, list.light.ambient.g, list.light.ambient.b);
    DrawItems(list.opaque, false);
    DrawItems(list.transparent, true);
    if (!list.debugLines.empty()) DrawLines(list.debugLines, view.viewProjection);
}

// Each line becomes two vertices already in world space, hence the identity model matrix, and all
// of them go out in one draw without indices.
void GlDevice::DrawLines(const std::vector<DebugLine>& lines, const glm::mat4& viewProjection) {
    std::vector<Vertex> vertices;
    vertices.reserve(lines.size() * 2);
    for (const DebugLine& line : lines) {
        vertices.push_back(MakeVertex(line.from, glm::vec3(0, 1, 0), glm::vec2(0.0f), line.color));
        vertices.push_back(MakeVertex(line.to, glm::vec3(0, 1, 0), glm::vec2(0.0f), line.color));
    }
    // The overlay shows through walls: it is there to find what cannot be seen.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    // White base, no texture, no mask, reveal off and unlit, so the colour of the vertices comes
    // through unchanged.
    SetSurface(Surface{Color::White(), nullptr, nullptr, -1.0f, false});
    SetMatrices(glm::mat4(1.0f), viewProjection);
    glBindVertexArray(_streamVao);
    glBindBuffer(GL_ARRAY_BUFFER, _streamVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(vertices.size()));
    ++_stats.draws;
}

// Replaces the stream buffers' contents with this geometry. glBufferData gives fresh storage, so
// draws already issued from the old contents are not disturbed. The vertex array is bound first
// because the index upload goes to its element buffer.
void GlDevice::StreamUi(const UiGeometry& ui) {
    std::vector<Vertex> vertices(ui.vertices.size());
    for (size_t i = 0; i < ui.vertices.size(); ++i) {
        const UiVertex& v = ui.vertices[i];
        vertices[i] = MakeVertex(v.position, glm::vec3(0, 0, -1), v.uv, v.color);
    }
    glBindVertexArray(_streamVao);
    glBindBuffer(GL_ARRAY_BUFFER, _streamVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(ui.indices.size() * sizeof(uint32_t)), ui.indices.data(),
                 GL_STREAM_DRAW);
}

// Uploads the geometry once, then draws each batch as a range of its indices with its own texture
// and clip. Depth state is the caller's to set. The clip holds x, y, width and height in screen
// pixels, and the scales turn them into framebuffer pixels: x 100 and width 50 at scale 2 become
// 200 and 100.
void GlDevice::DrawUi(const UiGeometry& ui, const glm::mat4& viewProjection, bool scissorInScreen, float scaleX, float scaleY) {
    if (ui.indices.empty()) return;
    glUseProgram(_program);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    StreamUi(ui);
    SetMatrices(glm::mat4(1.0f), viewProjection);
    for (const UiBatch& batch : ui.batches) {
        if (batch.indexCount == 0) continue;
        if (batch.clipped && scissorInScreen) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(static_cast<GLint>(batch.clip.x * scaleX), static_cast<GLint>(batch.clip.y * scaleY),
                      static_cast<GLsizei>(std::max(batch.clip.z * scaleX, 0.0f)),
                      static_cast<GLsizei>(std::max(batch.clip.w * scaleY, 0.0f)));
        } else {
            // Also needed after a clipped batch, whose box would otherwise cut this one.
            glDisable(GL_SCISSOR_TEST);
        }
        SetSurface(Surface{Color::White(), batch.texture, nullptr, -1.0f, false});
        glBindVertexArray(_streamVao);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<uintptr_t>(batch.firstIndex) * sizeof(uint32_t)));
        ++_stats.draws;
    }
    glDisable(GL_SCISSOR_TEST);
}

// Depth is tested, so walls hide the UI, but not written, so its overlapping layers do not reject
// one another. Clips are ignored, as a scissor box is in screen pixels and these vertices are in
// the world.
void GlDevice::DrawWorldUi(const UiGeometry& ui, const RenderView& view) {
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    DrawUi(ui, view.viewProjection, false, 1.0f, 1.0f);
    glDepthMask(GL_TRUE);
}

void GlDevice::DrawScreenUi(const UiGeometry& ui, int screenWidth, int screenHeight) {
    // The sizes are divisors below, so an empty screen draws nothing.
    if (screenWidth <= 0 || screenHeight <= 0) return;
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    glDisable(GL_DEPTH_TEST);
    // Maps screen pixels to the whole viewport with the origin at the bottom left, the same corner
    // glScissor counts from, so clips need scaling but no flip.
    const glm::mat4 pixels = glm::ortho(0.0f, static_cast<float>(screenWidth), 0.0f, static_cast<float>(screenHeight), -1.0f, 1.0f);
    DrawUi(ui, pixels, true, static_cast<float>(viewport[2]) / static_cast<float>(screenWidth),
           static_cast<float>(viewport[3]) / static_cast<float>(screenHeight));
}

// Frees the GPU copies whose object no longer exists. The map keys may point at freed memory by
// now, so they are not followed: the stored handle is resolved instead. Running it each frame
// keeps the maps from growing as meshes and textures come and go.
void GlDevice::EndFrame() {
    glBindVertexArray(0);
    for (auto it = _meshes.begin(); it != _meshes.end();) {
        if (!Object::Resolve(it->second.owner)) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ebo);
            // erase returns the next entry, so the loop steps forward only when it keeps one.
            it = _meshes.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = _textures.begin(); it != _textures.end();) {
        if (!Object::Resolve(it->second.owner)) {
            glDeleteTextures(1, &it->second.id);
            it = _textures.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine::internal
