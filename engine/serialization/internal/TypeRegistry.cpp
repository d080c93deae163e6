/*
 * Keeps one table of type descriptions, searchable by registered name or by C++ type. Registration
 * macros fill in a TypeInfo and pass it to Add, which completes the component factory and indexes
 * the entry both ways. GameObject has a separate, hand-built description that name lookup returns
 * without consulting the table.
 */
#include "engine/serialization/internal/TypeRegistry.h"
#include "engine/serialization/Register.h"

#include "engine/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <unordered_map>

namespace engine {

namespace {

struct Registry {
    std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> byName;
    std::unordered_map<std::type_index, TypeInfo*> byType;
};

// A function-local static is built on first use, so registrations from static initialisers in
// other .cpp files work in whatever order they run.
Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

}  // namespace

ENGINE_COMPONENT(Transform);

const MethodInfo* TypeInfo::FindMethod(std::string_view method) const {
    auto it = methods.find(method);
    return it == methods.end() ? nullptr : &it->second;
}

TypeInfo& TypeRegistry::Add(TypeInfo info) {
    Registry& registry = TheRegistry();
    if (info.isComponent && !info.addComponent) {
        // The values are copied into the closure because info is moved away below; a reference to
        // it would dangle by the time a component is added.
        info.addComponent = [create = info.createComponent, hooks = info.componentHooks,
                             order = info.componentStartOrder](GameObject& go) {
            // The raw pointer is taken before ownership passes to the object, since component is
            // null after the move.
            std::unique_ptr<Component> component = create();
            Component* raw = component.get();
            go.AttachComponent(std::move(component), hooks, order);
            return raw;
        };
    }
    if (registry.byName.count(info.name)) Log::Error("Type '{}' is registered twice; the later one wins", info.name);
    auto owned = std::make_unique<TypeInfo>(std::move(info));
    // Moving the unique_ptr into the map does not move the TypeInfo itself, so this pointer stays
    // valid for byType and the return.
    TypeInfo* raw = owned.get();
    registry.byType[raw->type] = raw;
    registry.byName[raw->name] = std::move(owned);
    return *raw;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
    if (name == "GameObject") return &GameObjectType();
    auto& byName = TheRegistry().byName;
    auto it = byName.find(name);
    return it == byName.end() ? nullptr : it->second.get();
}

// Also null for "GameObject", which Find knows but which is not flagged as a component.
const TypeInfo* TypeRegistry::FindComponent(std::string_view name) {
    const TypeInfo* type = Find(name);
    return type && type->isComponent ? type : nullptr;
}

const TypeInfo* TypeRegistry::FindAsset(std::string_view name) {
    const TypeInfo* type = Find(name);
    return type && type->createAsset ? type : nullptr;
}

const TypeInfo* TypeRegistry::Of(const Object& object) { return Of(typeid(object)); }

// The match is exact: a class that is not registered itself gives null, even when its base is.
const TypeInfo* TypeRegistry::Of(std::type_index type) {
    auto& byType = TheRegistry().byType;
    auto it = byType.find(type);
    return it == byType.end() ? nullptr : it->second;
}

const TypeInfo& TypeRegistry::GameObjectType() {
    static const TypeInfo info = [] {
        TypeInfo t;
        t.name = "GameObject";
        t.type = typeid(GameObject);
        t.isInstance = [](const Object& o) { return dynamic_cast<const GameObject*>(&o) != nullptr; };
        MethodInfo setActive;
        setActive.name = "SetActive";
        setActive.arity = 1;
        setActive.parameters = typeid(std::tuple<bool>);
        // The argument is read once, at binding: [true] gives a call that always passes true. With
        // no argument the error is reported and the returned call passes false.
        setActive.bindConstants = [](const nlohmann::json& args, ReadContext& ctx) -> std::function<void(Object&)> {
            bool value = false;
            if (args.is_array() && !args.empty()) {
                ReadValue(args[0], value, ctx, "args[0]");
            } else {
                ctx.Error("args", "expected 1 argument");
            }
            return [value](Object& o) { static_cast<GameObject&>(o).SetActive(value); };
        };
        // The void pointer carries no type, so the caller must pass a std::tuple<bool>, as
        // declared in parameters.
        setActive.callWithTuple = [](Object& o, const void* tuple) {
            static_cast<GameObject&>(o).SetActive(std::get<0>(*static_cast<const std::tuple<bool>*>(tuple)));
        };
        t.methods["SetActive"] = std::move(setActive);
        return t;
    }();
    return info;
}

}  // namespace engine
