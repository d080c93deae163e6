#pragma once

#include "engine/content/Asset.h"
#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/render/Texture.h"
#include "engine/serialization/ReadContext.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class JsonWriter;

/// Values by name, as a material's content writes them:
///   "floats": {"_PercentRevealed": 0}, "colors": {"_BaseColor": "#FF8040"},
///   "textures": {"_BaseMap": "textures/Grass"}
template <class V>
struct NamedValues {
    std::map<std::string, V, std::less<>> values;

    const V* Find(std::string_view name) const {
        auto it = values.find(name);
        return it == values.end() ? nullptr : &it->second;
    }
    void Set(std::string_view name, const V& value) {
        auto it = values.find(name);
        if (it == values.end()) {
            values.emplace(std::string(name), value);
        } else {
            it->second = value;
        }
    }
};
void ReadField(const nlohmann::json& j, NamedValues<float>& values, ReadContext& ctx, std::string_view field);
void WriteField(JsonWriter& w, const NamedValues<float>& values);
void ReadField(const nlohmann::json& j, NamedValues<Color>& values, ReadContext& ctx, std::string_view field);
void WriteField(JsonWriter& w, const NamedValues<Color>& values);
void ReadField(const nlohmann::json& j, NamedValues<Ref<Texture>>& values, ReadContext& ctx, std::string_view field);
void WriteField(JsonWriter& w, const NamedValues<Ref<Texture>>& values);

/// How a surface is drawn: a named built-in shader and the named values it reads. The shaders:
/// "Lit" (the default: one directional light with ambient) and "Unlit" (the colour as it is),
/// both reading "_BaseColor" times "_BaseMap"; "_MaskTexture" multiplies the surface by a mask
/// laid over its texture coordinates (a lawn showing its paint mask), and "_PercentRevealed"
/// shows a decal only within that fraction of its radius. A render queue above 2500 (the last
/// opaque one; 3000 is the usual see-through one) blends with what is behind, drawn far to near. Materials compare by identity: a renderer's own instance (see
/// Renderer::material) is another material than the shared one it was copied from.
class Material : public Asset {
public:
    static constexpr int kGeometryQueue = 2000;
    static constexpr int kTransparentQueue = 3000;

    Material();
    explicit Material(std::string shader);

    const std::string& shader() const { return _shader; }
    void SetShader(std::string shader);
    int renderQueue() const { return _renderQueue; }
    void SetRenderQueue(int queue);
    bool transparent() const { return _renderQueue > 2500; }

    /// Whether a value of that name is set, of any kind.
    bool HasProperty(std::string_view name) const;
    /// 0, black or null when unset.
    float GetFloat(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    Color GetColor(std::string_view name) const;
    void SetColor(std::string_view name, const Color& value);
    Texture* GetTexture(std::string_view name) const;
    void SetTexture(std::string_view name, Texture* texture);

    /// "_BaseColor" (white when unset) and "_BaseMap".
    Color color() const;
    void SetColor(const Color& color) { SetColor("_BaseColor", color); }
    Texture* mainTexture() const { return GetTexture("_BaseMap"); }
    void SetMainTexture(Texture* texture) { SetTexture("_BaseMap", texture); }

    /// Takes the other material's shader, queue and values.
    void CopyPropertiesFromMaterial(const Material& other);
    /// A copy owned by the caller, named "<name> (Instance)".
    std::unique_ptr<Material> Instantiate() const;

    /// Bumped by every change.
    uint64_t version() const { return _version; }

    template <class F>
    void Fields(F& f) {
        f("shader", _shader);
        f("renderQueue", _renderQueue);
        f("floats", _floats);
        f("colors", _colors);
        f("textures", _textures);
    }

private:
    std::string _shader = "Lit";
    int _renderQueue = kGeometryQueue;
    NamedValues<float> _floats;
    NamedValues<Color> _colors;
    NamedValues<Ref<Texture>> _textures;
    uint64_t _version = 1;
};

/// Numbers for property names, so code that sets a value every frame can name it once.
struct Shader {
    static int PropertyToID(std::string_view name);
    /// The name behind a number (empty for one never handed out).
    static const std::string& PropertyName(int id);
};

}  // namespace engine
