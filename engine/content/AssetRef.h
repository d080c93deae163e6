/*
 * Ties an asset's key to the loaded asset: reading a field takes the key, loads through the
 * content store and checks the kind, while writing puts out the key alone.
 */
#pragma once

#include "engine/content/Asset.h"
#include "engine/core/Ref.h"
#include "engine/serialization/ReadContext.h"

#include <nlohmann/json.hpp>

#include <string>

namespace engine {

class JsonWriter;

namespace detail {
Asset* LoadAssetForField(const std::string& key, ReadContext& ctx, std::string_view field);
void WriteKey(JsonWriter& w, const std::string& key);
}  // namespace detail

/// An authored reference to an asset by key, loaded when the referring content loads.
template <class T>
class AssetRef {
public:
    AssetRef() = default;
    // The cast reaches Asset's own Key() even where T declares another.
    AssetRef(T* asset) : _asset(asset), _key(asset ? static_cast<const Asset*>(asset)->Key() : std::string()) {}

    T* Get() const { return _asset.Get(); }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    const std::string& Key() const { return _key; }

    friend void ReadField(const nlohmann::json& j, AssetRef& ref, ReadContext& ctx, std::string_view field) {
        if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) {
            ref = AssetRef();
            return;
        }
        // A value of the wrong JSON type leaves the reference as it was.
        if (!j.is_string()) {
            ctx.Error(field, "expected an asset key");
            return;
        }
        // The key stays even if the load fails or the kind is wrong, so WriteField still writes it
        // back.
        ref._key = j.get<std::string>();
        Asset* asset = detail::LoadAssetForField(ref._key, ctx, field);
        T* typed = dynamic_cast<T*>(asset);
        // LoadAssetForField has already reported a null asset.
        if (asset && !typed) ctx.Error(field, "asset '" + ref._key + "' is a " + asset->TypeName() + ", not the kind expected");
        ref._asset = typed;
    }
    friend void WriteField(JsonWriter& w, const AssetRef& ref) { detail::WriteKey(w, ref._key); }

private:
    Ref<T> _asset;
    std::string _key;
};

}  // namespace engine
