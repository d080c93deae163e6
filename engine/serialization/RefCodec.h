#pragma once

#include "engine/content/AssetRef.h"
#include "engine/core/Ref.h"
#include "engine/serialization/ReadContext.h"

#include <nlohmann/json.hpp>

#include <string>
#include <type_traits>

namespace engine {

class Component;
class GameObject;
class JsonWriter;
struct TypeInfo;

namespace detail {
/// The component of the object that matches a registered type name, or null.
Component* FindComponentByTypeName(GameObject& object, std::string_view typeName);
void WriteNull(JsonWriter& w);
/// The first live component of the object that passes the test, or null.
Component* FindComponentWhere(GameObject& object, bool (*matches)(const Component&));
/// The object's component of type T (of the registered type named, when one is), found
/// without this header needing GameObject.
template <class T>
T* ComponentOf(GameObject& object, std::string_view typeName) {
    if (!typeName.empty()) return dynamic_cast<T*>(FindComponentByTypeName(object, typeName));
    return dynamic_cast<T*>(
        FindComponentWhere(object, [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; }));
}
}  // namespace detail

/// A reference field reads "Path/To/Object" or "Path/To/Object:ComponentType" (paths from
/// the scene's roots, or from the prefab root inside a prefab; "./Child" from the object
/// itself; "/Path" from the played scene's roots, even inside a prefab) and resolves once
/// every object of the load exists. A reference to an asset type
/// reads the asset's key.
template <class T>
void ReadField(const nlohmann::json& j, Ref<T>& ref, ReadContext& ctx, std::string_view field) {
    if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) {
        ref.Reset();
        return;
    }
    if (!j.is_string()) {
        ctx.Error(field, "expected a reference path");
        return;
    }
    std::string text = j.get<std::string>();
    if constexpr (std::is_base_of_v<Asset, T>) {
        Asset* asset = detail::LoadAssetForField(text, ctx, field);
        T* typed = dynamic_cast<T*>(asset);
        if (asset && !typed) ctx.Error(field, "asset '" + text + "' is a " + asset->TypeName() + ", not the kind expected");
        ref = typed;
    } else {
        if (!ctx.links) {
            ctx.Error(field, "object references cannot be read here");
            return;
        }
        size_t colon = text.rfind(':');
        std::string path = colon == std::string::npos ? text : text.substr(0, colon);
        std::string typeName = colon == std::string::npos ? std::string() : text.substr(colon + 1);
        ReadContext where = ctx;
        where.links = nullptr;
        std::string fieldName(field);
        Ref<T>* target = &ref;
        ctx.links->Add([where, path, typeName, fieldName, target]() mutable {
            if (where.LeavesUnchecked(path)) return;
            GameObject* go = where.FindObject(path);
            if (!go) {
                where.Error(fieldName, "no object at '" + path + "'");
                return;
            }
            if constexpr (std::is_same_v<T, GameObject>) {
                *target = go;
            } else {
                T* found = detail::ComponentOf<T>(*go, typeName);
                if (!found) where.Error(fieldName, "'" + path + "' has no " + (typeName.empty() ? "matching" : typeName) + " component");
                *target = found;
            }
        });
    }
}

template <class T>
void WriteField(JsonWriter& w, const Ref<T>& ref) {
    if constexpr (std::is_base_of_v<Asset, T>) {
        if (T* asset = ref.Get()) {
            detail::WriteKey(w, static_cast<const Asset*>(asset)->Key());
            return;
        }
    }
    detail::WriteNull(w);
}

}  // namespace engine
