#pragma once

#include "engine/core/ComponentHooks.h"
#include "engine/core/Object.h"
#include "engine/serialization/FieldCodec.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <typeindex>

namespace engine {

class Asset;
class Component;
class GameObject;

/// A method content may call from an authored event: bound once with constant arguments, or
/// called with the raising event's own arguments.
struct MethodInfo {
    std::string name;
    size_t arity = 0;
    std::type_index parameters = typeid(void);  // std::tuple of the decayed parameter types
    std::function<std::function<void(Object&)>(const nlohmann::json& args, ReadContext& ctx)> bindConstants;
    std::function<void(Object&, const void* tuple)> callWithTuple;
};

/// What the engine knows of a registered component or asset type.
struct TypeInfo {
    std::string name;
    bool isComponent = false;
    std::type_index type = typeid(void);
    /// Adds a new component of the type to the object (components only).
    std::function<Component*(GameObject&)> addComponent;
    /// Makes one, with its per-frame hooks; the registry turns it into addComponent.
    std::function<std::unique_ptr<Component>()> createComponent;
    uint32_t componentHooks = kHookNone;
    int componentStartOrder = 0;
    std::function<std::unique_ptr<Asset>()> createAsset;
    std::function<void(Object&, const nlohmann::json&, ReadContext&)> readFields;
    std::function<void(Object&, JsonWriter&)> writeFields;
    std::function<bool(const Object&)> isInstance;
    std::function<std::vector<std::string>(Object&)> fieldNames;
    std::map<std::string, MethodInfo, std::less<>> methods;

    const MethodInfo* FindMethod(std::string_view method) const;
};

/// Component and asset types by name, registered from one line in each type's .cpp (see
/// engine/serialization/Register.h). Engine-internal: game code registers through Register.h and
/// never looks types up itself.
class TypeRegistry {
public:
    template <class T>
    static bool RegisterComponent(const char* name);
    template <class T>
    static bool RegisterAsset(const char* name);

    static const TypeInfo* Find(std::string_view name);
    static const TypeInfo* FindComponent(std::string_view name);
    static const TypeInfo* FindAsset(std::string_view name);
    /// The registered type of an object (its most derived registered type), or null.
    static const TypeInfo* Of(const Object& object);
    /// The registered type of a C++ type, or null.
    static const TypeInfo* Of(std::type_index type);
    static const TypeInfo& GameObjectType();

private:
    static TypeInfo& Add(TypeInfo info);
};

namespace detail {

template <class T>
struct MethodCollector {
    TypeInfo& info;

    template <class C, class R, class... P>
    void operator()(std::string_view name, R (C::*method)(P...)) {
        Add<C, P...>(name, [method](Object& target, std::decay_t<P>&... args) {
            (static_cast<T&>(target).*method)(args...);
        });
    }
    template <class C, class R, class... P>
    void operator()(std::string_view name, R (C::*method)(P...) const) {
        Add<C, P...>(name, [method](Object& target, std::decay_t<P>&... args) {
            (static_cast<const T&>(target).*method)(args...);
        });
    }

private:
    template <class C, class... P, class Call>
    void Add(std::string_view name, Call call) {
        using Tuple = std::tuple<std::decay_t<P>...>;
        MethodInfo m;
        m.name = std::string(name);
        m.arity = sizeof...(P);
        m.parameters = typeid(Tuple);
        m.bindConstants = [call](const nlohmann::json& args, ReadContext& ctx) -> std::function<void(Object&)> {
            auto values = std::make_shared<Tuple>();
            ReadArguments(args, *values, ctx, std::index_sequence_for<P...>{});
            return [call, values](Object& target) {
                std::apply([&](auto&... a) { call(target, a...); }, *values);
            };
        };
        m.callWithTuple = [call](Object& target, const void* tuple) {
            Tuple copy = *static_cast<const Tuple*>(tuple);
            std::apply([&](auto&... a) { call(target, a...); }, copy);
        };
        info.methods[m.name] = std::move(m);
    }

    template <class Tuple, size_t... I>
    static void ReadArguments(const nlohmann::json& args, Tuple& values, ReadContext& ctx, std::index_sequence<I...>) {
        if (!args.is_array() || args.size() < sizeof...(I)) {
            if (sizeof...(I) > 0) ctx.Error("args", "expected " + std::to_string(sizeof...(I)) + " arguments");
            return;
        }
        (ReadValue(args[I], std::get<I>(values), ctx, "args[" + std::to_string(I) + "]"), ...);
    }
};

struct FieldNameCollector {
    std::vector<std::string> names;
    template <class V>
    void operator()(std::string_view key, V&, std::string_view alias = {}) {
        names.emplace_back(key);
        if (!alias.empty()) names.emplace_back(alias);
    }
};

template <class T>
TypeInfo MakeTypeInfo(const char* name) {
    TypeInfo info;
    info.name = name;
    info.type = typeid(T);
    info.readFields = [](Object& object, const nlohmann::json& json, ReadContext& ctx) {
        JsonFieldReader reader(json, ctx);
        static_cast<T&>(object).Fields(reader);
    };
    info.writeFields = [](Object& object, JsonWriter& writer) {
        JsonFieldWriter fields(writer);
        static_cast<T&>(object).Fields(fields);
    };
    info.isInstance = [](const Object& object) { return dynamic_cast<const T*>(&object) != nullptr; };
    info.fieldNames = [](Object& object) {
        FieldNameCollector names;
        static_cast<T&>(object).Fields(names);
        return std::move(names.names);
    };
    MethodCollector<T> collector{info};
    T::Methods(collector);
    return info;
}

}  // namespace detail

template <class T>
bool TypeRegistry::RegisterComponent(const char* name) {
    TypeInfo info = detail::MakeTypeInfo<T>(name);
    info.isComponent = true;
    // Made here, attached by the registry: a registering .cpp needs no GameObject.
    info.createComponent = []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
    info.componentHooks = HooksOf<T>();
    info.componentStartOrder = StartOrderOf<T>();
    Add(std::move(info));
    return true;
}

template <class T>
bool TypeRegistry::RegisterAsset(const char* name) {
    TypeInfo info = detail::MakeTypeInfo<T>(name);
    info.createAsset = []() -> std::unique_ptr<Asset> { return std::make_unique<T>(); };
    Add(std::move(info));
    return true;
}

}  // namespace engine
