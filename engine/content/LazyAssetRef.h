#pragma once

#include "engine/content/Asset.h"
#include "engine/core/Ref.h"
#include "engine/serialization/ReadContext.h"

#include <nlohmann/json.hpp>

#include <string>

namespace engine {

class JsonWriter;

namespace detail {
bool HasAssetForField(const std::string& key, ReadContext& ctx, std::string_view field);
Asset* LoadAssetOnFirstUse(const std::string& key);
void ReportWrongAssetKind(const std::string& key, const Asset& asset);
void WriteKey(JsonWriter& w, const std::string& key);
}  // namespace detail

/// An authored reference to an asset by key that loads the asset the first time it is asked
/// for rather than with the content that refers to it, and keeps it from then on. Reading the
/// field only checks that the key names an asset. A key whose asset fails to load (or is
/// another kind) logs once and reads as null.
template <class T>
class LazyAssetRef {
public:
    LazyAssetRef() = default;
    explicit LazyAssetRef(std::string key) : _key(std::move(key)) {}

    /// Loads the asset on the first call (a synchronous wait), then returns the kept one.
    T* Get() const {
        if (!_asked && !_key.empty()) {
            _asked = true;
            Asset* asset = detail::LoadAssetOnFirstUse(_key);
            _asset = dynamic_cast<T*>(asset);
            if (asset && !_asset.Get()) detail::ReportWrongAssetKind(_key, *asset);
        }
        return _asset.Get();
    }
    T* operator->() const { return Get(); }
    /// Whether a key is set; does not load.
    bool IsSet() const { return !_key.empty(); }
    /// Whether the asset has been loaded through this reference.
    bool IsLoaded() const { return _asset.Get() != nullptr; }
    const std::string& Key() const { return _key; }

    friend void ReadField(const nlohmann::json& j, LazyAssetRef& ref, ReadContext& ctx, std::string_view field) {
        ref = LazyAssetRef();
        if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) return;
        if (!j.is_string()) {
            ctx.Error(field, "expected an asset key");
            return;
        }
        std::string key = j.get<std::string>();
        if (detail::HasAssetForField(key, ctx, field)) ref._key = std::move(key);
    }
    friend void WriteField(JsonWriter& w, const LazyAssetRef& ref) { detail::WriteKey(w, ref._key); }

private:
    std::string _key;
    mutable Ref<T> _asset;
    mutable bool _asked = false;
};

}  // namespace engine
