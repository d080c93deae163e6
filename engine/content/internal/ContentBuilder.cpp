/*
 * Turns JSON nodes into game objects by recursion. A plain node becomes an object, then its
 * components, then its children; a node with a "prefab" key builds the named prefab's document and
 * lays the placing document's changes over the result. A ReadContext made for each object carries
 * the file, the holder and the scope of its paths, so what a placing document adds is read in that
 * document's scope. Problems are logged and counted, and the build goes on without the faulty
 * part. Components to leave out wait in _finalSteps until the caller runs FinishBuild.
 */
#include "engine/content/internal/ContentBuilder.h"

#include "engine/Log.h"
#include "engine/content/ContentStore.h"
#include "engine/core/Engine.h"
#include "engine/core/internal/Lifecycle.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/serialization/FieldCodec.h"
#include "engine/serialization/internal/TypeRegistry.h"
#include "engine/util/LogExcerpt.h"

#include <algorithm>

namespace engine {

namespace {

// Prefabs that place each other in a loop would never end.
constexpr int kMaxPrefabDepth = 32;

// The keys a plain node may carry without a warning. A new node key has to be listed here as well
// as read, or BuildNode reports it as ignored.
const char* const kNodeKeys[] = {"name", "tag", "layer", "active", "position", "rotation", "scale", "static",
                                 "components", "removeComponents", "children", "prefab", "overrides", "comment"};

}  // namespace

// Errors that field readers count in the returned context are not in _errors yet; whoever asked
// for the context adds them once, after reading. A null scopeRoot is passed on as it is, while a
// missing root scene falls back to the scene being built.
ReadContext ContentBuilder::Context(const std::string& file, GameObject* holder, Scene& scene, Transform* scopeRoot) {
    ReadContext ctx;
    ctx.file = file;
    ctx.content = &_store;
    ctx.links = &_links;
    ctx.holder = holder;
    ctx.scopeRoot = scopeRoot;
    ctx.scopeScene = &scene;
    ctx.rootScene = _rootScene ? _rootScene : &scene;
    ctx.rootPathsUnchecked = _rootPathsUnchecked;
    return ctx;
}

// For problems found by the builder itself, which go straight into _errors. Nothing is thrown: the
// caller decides what to skip and carries on, so one load can report many mistakes.
void ContentBuilder::Error(const std::string& file, const std::string& where, const std::string& message) {
    ++_errors;
    Log::Error("{}: {}: {}", file, LogExcerpt(where), LogExcerpt(message));
}

// Returns null when the entry is not an object or its prefab instance cannot be built. A child
// that fails this way is simply absent: the parent ignores the result and goes on with the next
// child.
GameObject* ContentBuilder::BuildNode(const nlohmann::json& node, Scene& scene, Transform* parent,
                                      const std::string& file, Transform* scopeRoot, bool isPrefabRoot) {
    if (!node.is_object()) {
        Error(file, parent ? parent->gameObject()->Path() : "(root)", "an object entry must be a JSON object");
        return nullptr;
    }
    if (node.contains("prefab")) return BuildPrefabInstance(node, scene, parent, file, scopeRoot);

    // The name is read with the other properties, so a name of the wrong kind is reported
    // like any other field.
    GameObject* go = GameObject::Create("GameObject", &scene);
    // Parented before the properties are applied, as position, rotation and scale are set as local
    // values under this parent.
    if (parent) go->transform()->SetParent(parent, false);
    // Has to happen before the context is made and the children are built, since both take
    // scopeRoot. Paths inside a prefab then start at its own root wherever the instance is placed.
    if (isPrefabRoot) scopeRoot = go->transform();

    ReadContext ctx = Context(file, go, scene, scopeRoot);
    for (auto it = node.begin(); it != node.end(); ++it) {
        if (std::find(std::begin(kNodeKeys), std::end(kNodeKeys), it.key()) == std::end(kNodeKeys))
            Log::Warn("{}: {}: unknown key '{}' ignored", file, LogExcerpt(ctx.ObjectPath()), LogExcerpt(it.key()));
    }
    ApplyObjectProperties(*go, node, ctx);
    if (auto it = node.find("components"); it != node.end()) AddComponents(*go, *it, ctx);
    if (auto it = node.find("children"); it != node.end()) {
        if (!it->is_array()) {
            Error(file, ctx.ObjectPath(), "'children' must be a list");
        } else {
            for (const auto& child : *it) BuildNode(child, scene, go->transform(), file, scopeRoot);
        }
    }
    // Covers only the object's own properties. AddComponents counts in copies of ctx, and the
    // nested BuildNode calls have added their errors themselves.
    _errors += ctx.errors;
    return go;
}

// Shared by plain nodes, prefab instances and single overrides. Only keys that are present are
// touched, and each value starts out as the object's current one, so an instance that gives just a
// position keeps the prefab's rotation, scale and name.
void ContentBuilder::ApplyObjectProperties(GameObject& go, const nlohmann::json& node, ReadContext& ctx) {
    if (auto it = node.find("name"); it != node.end()) {
        std::string name = go.name();
        ReadValue(*it, name, ctx, "name");
        go.SetName(name);
    }
    if (auto it = node.find("tag"); it != node.end()) {
        std::string tag = go.tag();
        ReadValue(*it, tag, ctx, "tag");
        go.SetTag(tag);
    }
    if (auto it = node.find("layer"); it != node.end()) {
        int layer = go.layer();
        ReadValue(*it, layer, ctx, "layer");
        go.SetLayer(layer);
    }
    Transform* t = go.transform();
    if (auto it = node.find("position"); it != node.end()) {
        glm::vec3 p = t->localPosition();
        ReadValue(*it, p, ctx, "position");
        t->SetLocalPosition(p);
    }
    if (auto it = node.find("rotation"); it != node.end()) {
        glm::vec3 euler = t->localEulerAngles();
        ReadValue(*it, euler, ctx, "rotation");
        t->SetLocalEulerAngles(euler);
    }
    if (auto it = node.find("scale"); it != node.end()) {
        glm::vec3 s = t->localScale();
        ReadValue(*it, s, ctx, "scale");
        t->SetLocalScale(s);
    }
    if (auto it = node.find("static"); it != node.end()) {
        bool isStatic = go.isStatic();
        ReadValue(*it, isStatic, ctx, "static");
        go.SetStatic(isStatic);
    }
    if (auto it = node.find("active"); it != node.end()) {
        bool active = go.activeSelf();
        ReadValue(*it, active, ctx, "active");
        go.SetActive(active);
    }
}

// Adds the components in list order, each with its fields filled before the next one is added. A
// bad entry is reported and skipped, and the rest of the list is still read.
void ContentBuilder::AddComponents(GameObject& go, const nlohmann::json& list, ReadContext& ctx) {
    if (!list.is_array()) {
        Error(ctx.file, ctx.ObjectPath(), "'components' must be a list");
        return;
    }
    for (const auto& entry : list) {
        auto type = entry.is_object() ? entry.find("type") : entry.end();
        // The order of these tests matters: type may be dereferenced only once the entry is known
        // to be an object that has the key.
        if (!entry.is_object() || type == entry.end() || !type->is_string() || type->get_ref<const std::string&>().empty()) {
            const bool wrongKind = entry.is_object() && type != entry.end() && !type->is_string();
            Error(ctx.file, ctx.ObjectPath(),
                  wrongKind ? std::string("a component's \"type\" must be a text, not ") + detail::JsonTypeName(*type)
                            : std::string("a component entry needs a \"type\""));
            continue;
        }
        const std::string& typeName = type->get_ref<const std::string&>();
        const TypeInfo* info = TypeRegistry::FindComponent(typeName);
        if (!info) {
            Error(ctx.file, ctx.ObjectPath(), "unknown component type '" + typeName + "'; the component is left out");
            continue;
        }
        // An object already has its Transform, so an entry of that type fills the existing one
        // instead of adding a second.
        Component* component = typeName == "Transform" ? go.transform() : info->addComponent(go);
        // A copy for each component, with its own name for messages and a count from zero.
        // Counting in ctx itself would add the same errors again with each later component.
        ReadContext fieldCtx = ctx;
        fieldCtx.errors = 0;
        fieldCtx.component = typeName;
        if (auto it = entry.find("enabled"); it != entry.end()) {
            bool enabled = true;
            ReadValue(*it, enabled, fieldCtx, "enabled");
            component->SetEnabled(enabled);
        }
        ReadObjectFields(*component, entry, fieldCtx, true);
        _errors += fieldCtx.errors;
    }
}

// Reading comes first and the check for unknown keys after it, so a misspelt field costs a warning
// but not the other fields, and does not raise the error count. An object whose type is not
// registered is left as it is.
void ContentBuilder::ReadObjectFields(Object& object, const nlohmann::json& fields, ReadContext& ctx, bool warnUnknown) {
    const TypeInfo* type = TypeRegistry::Of(object);
    if (!type) return;
    type->readFields(object, fields, ctx);
    if (!warnUnknown) return;
    std::vector<std::string> known = type->fieldNames(object);
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        const std::string& key = it.key();
        // Keys that may stand beside the fields without being fields themselves; "type" and
        // "enabled", for example, are handled by AddComponents.
        if (key == "type" || key == "enabled" || key == "labels" || key == "name" || key == "key" || key == "comment")
            continue;
        if (std::find(known.begin(), known.end(), key) == known.end())
            Log::Warn("{}: {}: {} has no field '{}'; ignored", ctx.file, LogExcerpt(ctx.ObjectPath()), type->name, LogExcerpt(key));
    }
}

// Works in layers: the prefab's own document first, then the placing node's properties, overrides,
// added components and added children. Each later layer sees what the earlier ones built, so
// changing the order changes the outcome.
GameObject* ContentBuilder::BuildPrefabInstance(const nlohmann::json& node, Scene& scene, Transform* parent,
                                                const std::string& file, Transform* outerScope) {
    const nlohmann::json& prefab = node["prefab"];
    const std::string key = prefab.is_string() ? prefab.get<std::string>() : std::string();
    // Only messages need the place; a deep chain of instances would pay for each one's path.
    auto where = [&] {
        // The last part is the node's name if it has one, otherwise the prefab key, otherwise the
        // raw JSON of a "prefab" value that is not a text.
        auto name = node.find("name");
        return (parent ? parent->gameObject()->Path() + "/" : std::string()) +
               (name != node.end() && name->is_string() ? name->get<std::string>() : prefab.is_string() ? key : prefab.dump());
    };
    if (!prefab.is_string()) {
        Error(file, where(), std::string("\"prefab\" must be a text naming a prefab, not ") + detail::JsonTypeName(prefab) +
                                 "; the instance is left out");
        return nullptr;
    }
    std::filesystem::path prefabFile;
    // The document is still being walked while prefabs nested in it ask the store for theirs, so
    // the pointer has to stay valid across further PrefabDocument calls.
    const nlohmann::json* document = _store.PrefabDocument(key, &prefabFile);
    if (!document) {
        Error(file, where(), "unknown prefab '" + key + "'; the instance is left out");
        return nullptr;
    }
    // Counts prefabs being built inside one another, not instances in total: the outermost is
    // built at depth 0, the 32nd level at depth 31, and a 33rd is refused. Siblings do not add up,
    // as the depth drops again after each one.
    if (_depth >= kMaxPrefabDepth) {
        Error(file, where(), "prefabs nest deeper than " + std::to_string(kMaxPrefabDepth) + " (a prefab that places itself?)");
        return nullptr;
    }
    ++_depth;
    // Messages from inside name the prefab's file, not the placing one. The scope can be null
    // because the root node becomes the scope itself.
    GameObject* root = BuildNode(*document, scene, parent, prefabFile.string(), nullptr, true);
    --_depth;
    if (!root) return nullptr;

    // A second context for the same root, now with the placing document's file and scope: what
    // follows was written there, and its paths are meant from there.
    ReadContext ctx = Context(file, root, scene, outerScope);
    // Applied over the prefab's values, so the node wins: a prefab root at [0, 0, 0] placed with
    // "position": [3, 0, 0] ends up at [3, 0, 0].
    ApplyObjectProperties(*root, node, ctx);
    _errors += ctx.errors;
    // Components of the prefab's root the placing document leaves out (a runner scene's player
    // moves with its own mover, not the walking one), gone once the links are in, before anything wakes.
    if (auto it = node.find("removeComponents"); it != node.end()) RemoveComponents(*root, *it, ctx);
    if (auto it = node.find("overrides"); it != node.end()) {
        if (!it->is_object()) {
            Error(file, where(), "'overrides' must be an object");
        } else {
            // Taken in sorted key order, as the JSON library keeps objects, not in the order
            // written. The node's added components and children do not exist yet, so overrides
            // reach only what the prefab built, including components queued for removal.
            for (auto o = it->begin(); o != it->end(); ++o) ApplyOverride(*root, o.key(), o.value(), ctx);
        }
    }
    // Components the placing document adds to the instance's root (a minigame's own controller
    // on a shared body), after the prefab's own; their links also read from the placing document.
    if (auto it = node.find("components"); it != node.end()) {
        // The property errors were added to _errors above; without the reset the sum after
        // AddComponents would count them a second time.
        ctx.errors = 0;
        AddComponents(*root, *it, ctx);
        _errors += ctx.errors;
    }
    // Children the placing document adds under the instance (a minigame's gear on the player);
    // their links read from the placing document, not from inside the prefab.
    if (auto it = node.find("children"); it != node.end()) {
        if (!it->is_array()) {
            Error(file, where(), "'children' must be a list");
        } else {
            for (const auto& child : *it) BuildNode(child, scene, root->transform(), file, outerScope);
        }
    }
    return root;
}

void ContentBuilder::FinishBuild() {
    // Links into a left-out component's fields are pending until every link is resolved.
    std::vector<std::function<void()>> steps;
    // Swapped out first, so a second call finds nothing to run and a step that queued another
    // would not disturb the loop.
    steps.swap(_finalSteps);
    for (auto& step : steps) step();
}

// Looks the components up now but destroys them only in FinishBuild. As this runs before the
// node's own components are added, naming a type that the node also adds takes out the prefab's
// component, not the new one.
void ContentBuilder::RemoveComponents(GameObject& root, const nlohmann::json& list, ReadContext& ctx) {
    if (!list.is_array()) {
        Error(ctx.file, root.Path(), "'removeComponents' must be a list of component type names");
        return;
    }
    for (const auto& entry : list) {
        const std::string typeName = entry.is_string() ? entry.get<std::string>() : std::string();
        // A Transform cannot be left out; asking for it is reported like a component that is not
        // there.
        Component* component = typeName.empty() || typeName == "Transform" ? nullptr : detail::FindComponentByTypeName(root, typeName);
        if (!component) {
            Error(ctx.file, root.Path(), "'removeComponents': the instance's root has no component '" + entry.dump() + "' to leave out");
            continue;
        }
        // Held as a Ref and checked again when the step runs, because the component may be gone by
        // then, for instance if the list names it twice.
        Ref<Component> leftOut = component;
        _finalSteps.push_back([leftOut] {
            if (Component* c = leftOut.Get()) Engine::Current().lifecycle().DestroyUnwoken(c);
        });
    }
}

// Takes the context by value, since it is pointed at another object below and the caller goes on
// using its own for the next override.
void ContentBuilder::ApplyOverride(GameObject& root, const std::string& key, const nlohmann::json& value, ReadContext ctx) {
    // "Path/To/Child:Component._field"; an empty path is the instance root.
    size_t colon = key.rfind(':');
    // The dot is searched from the last colon on, so dots in object names do no harm.
    // "Arm/Hand.L:Light._range" has its colon at 10 and the dot at 16, which gives the path
    // "Arm/Hand.L", the component "Light" and the field "_range".
    size_t dot = key.find('.', colon == std::string::npos ? 0 : colon);
    if (colon == std::string::npos || dot == std::string::npos) {
        Error(ctx.file, root.Path(), "override '" + key + "' must read Path:Component.field");
        return;
    }
    std::string path = key.substr(0, colon);
    std::string componentName = key.substr(colon + 1, dot - colon - 1);
    std::string field = key.substr(dot + 1);
    Transform* target = path.empty() ? root.transform() : root.transform()->Find(path);
    if (!target) {
        Error(ctx.file, root.Path(), "override '" + key + "': no object '" + path + "' in the instance");
        return;
    }
    GameObject& go = *target->gameObject();
    ctx.holder = &go;
    ctx.objectPath.clear();
    // Wrapped as an object with one key, so the readers used for whole nodes and components serve
    // a single value too.
    nlohmann::json single = nlohmann::json::object({{field, value}});
    // Both names lead to the same reader, so "GameObject.position" and "Transform.position" mean
    // the same.
    if (componentName == "GameObject" || componentName == "Transform") {
        ApplyObjectProperties(go, single, ctx);
        _errors += ctx.errors;
        return;
    }
    Component* component = detail::FindComponentByTypeName(go, componentName);
    if (!component) {
        Error(ctx.file, ctx.ObjectPath(), "override '" + key + "': no " + componentName + " component");
        return;
    }
    ctx.component = componentName;
    const TypeInfo* type = TypeRegistry::Of(*component);
    std::vector<std::string> known = type ? type->fieldNames(*component) : std::vector<std::string>{};
    // Stricter than for a component entry: an unknown field is an error here, not a warning. With
    // the field known to exist, ReadObjectFields is told not to check again.
    if (std::find(known.begin(), known.end(), field) == known.end()) {
        Error(ctx.file, ctx.ObjectPath(), "override '" + key + "': " + componentName + " has no field '" + field + "'");
        return;
    }
    ReadObjectFields(*component, single, ctx, false);
    _errors += ctx.errors;
}

}  // namespace engine
