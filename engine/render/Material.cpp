/*
 * Stores a material's shader name, render queue and named floats, colours and textures, reads and
 * writes the named values as JSON objects, and hands out numbers for property names. Looking up a
 * missing name returns a default instead of failing. The setters and CopyPropertiesFromMaterial
 * raise _version even when the value stays the same. The name table is shared by the whole process
 * and guarded by a mutex, while the materials have no lock of their own.
 */
#include "engine/render/Material.h"

#include "engine/Log.h"
#include "engine/content/AssetRef.h"
#include "engine/json/JsonWriter.h"
#include "engine/serialization/FieldCodec.h"
#include "engine/serialization/Register.h"

#include <mutex>
#include <vector>

namespace engine {

ENGINE_ASSET(Material);

namespace {

// Merges into what values already holds: null changes nothing, any other non-object reports an
// error, and names absent from the JSON keep their value. Errors in an entry are reported under
// the field and the key joined by a dot.
template <class V, class ReadOne>
void ReadNamed(const nlohmann::json& j, NamedValues<V>& values, ReadContext& ctx, std::string_view field, ReadOne readOne) {
    if (!j.is_object()) {
        if (!j.is_null()) ctx.Error(field, "expected an object of named values");
        return;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        // A fresh value for each entry, so one that cannot be read does not inherit the previous
        // entry's.
        V value{};
        readOne(it.value(), value, std::string(field) + "." + it.key());
        values.values[it.key()] = value;
    }
}

template <class V, class WriteOne>
void WriteNamed(JsonWriter& w, const NamedValues<V>& values, WriteOne writeOne) {
    w.BeginObject();
    for (const auto& [name, value] : values.values) {
        w.Key(name);
        writeOne(value);
    }
    w.EndObject();
}

}  // namespace

void ReadField(const nlohmann::json& j, NamedValues<float>& values, ReadContext& ctx, std::string_view field) {
    ReadNamed(j, values, ctx, field, [&](const nlohmann::json& v, float& out, const std::string& name) { ReadValue(v, out, ctx, name); });
}

void WriteField(JsonWriter& w, const NamedValues<float>& values) {
    WriteNamed(w, values, [&](float value) { w.Float(value); });
}

void ReadField(const nlohmann::json& j, NamedValues<Color>& values, ReadContext& ctx, std::string_view field) {
    ReadNamed(j, values, ctx, field, [&](const nlohmann::json& v, Color& out, const std::string& name) { ReadField(v, out, ctx, name); });
}

void WriteField(JsonWriter& w, const NamedValues<Color>& values) {
    WriteNamed(w, values, [&](const Color& value) { WriteField(w, value); });
}

void ReadField(const nlohmann::json& j, NamedValues<Ref<Texture>>& values, ReadContext& ctx,
               std::string_view field) {
    ReadNamed(j, values, ctx, field, [&](const nlohmann::json& v, Ref<Texture>& out, const std::string& name) {
        if (!v.is_string()) {
            ctx.Error(name, "expected a texture key");
            return;
        }
        Asset* asset = detail::LoadAssetForField(v.get<std::string>(), ctx, name);
        auto* texture = dynamic_cast<Texture*>(asset);
        // No asset at all adds no error at this point; that case and a wrong type both store null.
        if (asset && !texture) ctx.Error(name, "asset '" + v.get<std::string>() + "' is not a texture");
        out = texture;
    });
}

void WriteField(JsonWriter& w, const NamedValues<Ref<Texture>>& values) {
    WriteNamed(w, values, [&](const Ref<Texture>& value) {
        if (Texture* texture = value.Get()) {
            w.String(texture->Key());
        } else {
            w.Null();
        }
    });
}

Material::Material() = default;

Material::Material(std::string shader) : _shader(std::move(shader)) {}

void Material::SetShader(std::string shader) {
    _shader = std::move(shader);
    ++_version;
}

void Material::SetRenderQueue(int queue) {
    _renderQueue = queue;
    ++_version;
}

bool Material::HasProperty(std::string_view name) const {
    return _floats.values.contains(name) || _colors.values.contains(name) || _textures.values.contains(name);
}

// Zero stands for a missing name as well; HasProperty tells the two apart.
float Material::GetFloat(std::string_view name) const {
    const float* value = _floats.Find(name);
    return value ? *value : 0.0f;
}

void Material::SetFloat(std::string_view name, float value) {
    _floats.Set(name, value);
    ++_version;
}

Color Material::GetColor(std::string_view name) const {
    const Color* value = _colors.Find(name);
    return value ? *value : Color::Black();
}

void Material::SetColor(std::string_view name, const Color& value) {
    _colors.Set(name, value);
    ++_version;
}

Texture* Material::GetTexture(std::string_view name) const {
    const Ref<Texture>* value = _textures.Find(name);
    return value ? value->Get() : nullptr;
}

void Material::SetTexture(std::string_view name, Texture* texture) {
    _textures.Set(name, Ref<Texture>(texture));
    ++_version;
}

// Falls back to white, while GetColor with the same name would give black.
Color Material::color() const {
    const Color* value = _colors.Find("_BaseColor");
    return value ? *value : Color::White();
}

// Replaces the maps whole, so properties that the other material lacks are dropped; the name
// stays. The version counts on from this material's own number, because the other's could equal an
// earlier one and hide the change.
void Material::CopyPropertiesFromMaterial(const Material& other) {
    _shader = other._shader;
    _renderQueue = other._renderQueue;
    _floats = other._floats;
    _colors = other._colors;
    _textures = other._textures;
    ++_version;
}

std::unique_ptr<Material> Material::Instantiate() const {
    auto copy = std::make_unique<Material>();
    copy->SetName(name() + " (Instance)");
    copy->CopyPropertiesFromMaterial(*this);
    return copy;
}

namespace {

// names[i] holds the name with id i and ids maps it back, so both must grow together.
struct PropertyNames {
    std::mutex mutex;
    std::map<std::string, int, std::less<>> ids;
    std::vector<std::string> names;
};

PropertyNames& Names() {
    // Built on the first call, so PropertyToID also works from the initialisers of statics in
    // other files.
    static PropertyNames names;
    return names;
}

}  // namespace

int Shader::PropertyToID(std::string_view name) {
    PropertyNames& table = Names();
    // Held over both the lookup and the insert; otherwise two threads could give one name two ids.
    // Ids count up from 0 in the order names are first asked for, so they can differ between runs
    // and should not be saved.
    std::lock_guard lock(table.mutex);
    if (auto it = table.ids.find(name); it != table.ids.end()) return it->second;
    int id = static_cast<int>(table.names.size());
    table.names.emplace_back(name);
    table.ids.emplace(std::string(name), id);
    return id;
}

const std::string& Shader::PropertyName(int id) {
    // Static because a reference to it is returned for ids that were never given out.
    static const std::string kNone;
    PropertyNames& table = Names();
    std::lock_guard lock(table.mutex);
    return id >= 0 && static_cast<size_t>(id) < table.names.size() ? table.names[static_cast<size_t>(id)] : kNone;
}

}  // namespace engine
