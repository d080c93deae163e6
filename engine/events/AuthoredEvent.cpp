/*
 * Turns JSON lists of designer-wired calls into AuthoredCall records, each bound to an object and
 * to a method looked up by name on its type. Asset targets are bound while reading; scene targets
 * are queued on the load's links and bound when those run. An entry whose object or method is not
 * found keeps an empty target, which Invoke skips.
 */
#include "engine/events/AuthoredEvent.h"

#include "engine/content/Asset.h"
#include "engine/core/GameObject.h"
#include "engine/json/JsonWriter.h"
#include "engine/serialization/FieldCodec.h"
#include "engine/serialization/internal/TypeRegistry.h"

namespace engine::detail {

namespace {

// Binds a call once its target exists: the method is looked up on the target's type.
void Bind(AuthoredCall& call, Object* target, const std::string& methodName, const nlohmann::json& args,
          ReadContext& ctx, std::string_view field, std::type_index parameters) {
    if (!target) return;
    const TypeInfo* type =
        dynamic_cast<GameObject*>(target) ? &TypeRegistry::GameObjectType() : TypeRegistry::Of(*target);
    const MethodInfo* method = type ? type->FindMethod(methodName) : nullptr;
    if (!method) {
        ctx.Error(field, "'" + call.description + "': " + (type ? type->name : std::string("the target")) +
                             " has no method '" + methodName + "'");
        return;
    }
    // Set only once the method is known, so a failed lookup leaves the call inert.
    call.target = target;
    call.method = method;
    if (call.dynamic) {
        if (method->parameters != parameters)
            ctx.Error(field, "'" + call.description + "' takes other arguments than the event passes");
        return;
    }
    // Constant arguments are converted here, at load, so that invoking only runs the stored
    // function.
    call.bound = method->bindConstants(args, ctx);
}

}  // namespace

void ReadAuthoredCalls(const nlohmann::json& j, std::vector<AuthoredCall>& calls, ReadContext& ctx,
                       std::string_view field, std::type_index parameters) {
    calls.clear();
    if (j.is_null()) return;
    if (!j.is_array()) {
        ctx.Error(field, "expected a list of calls");
        return;
    }
    // Sized once up front because queued links keep pointers to these elements. Growing, clearing
    // or moving them before the links have run would leave those pointers dangling.
    calls.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
        const auto& entry = j[i];
        std::string where = std::string(field) + "[" + std::to_string(i) + "]";
        // Each part is read as a field, so one of the wrong kind is reported rather than thrown.
        auto read = [&](const char* key, auto& value) {
            if (auto it = entry.find(key); it != entry.end()) ReadValue(*it, value, ctx, where + "." + key);
        };
        std::string methodName;
        if (entry.is_object()) read("method", methodName);
        if (methodName.empty()) {
            ctx.Error(where, "a call needs a \"method\"");
            // The blank slot stays, so indexes match the JSON list and GetPersistentEventCount
            // includes it.
            continue;
        }
        AuthoredCall& call = calls[i];
        read("dynamic", call.dynamic);
        nlohmann::json args = entry.contains("args") ? entry["args"] : nlohmann::json::array();
        if (entry.contains("asset")) {
            std::string key;
            read("asset", key);
            // Set before Bind, which quotes it in errors; GetPersistentMethodName later takes the
            // part after the last dot.
            call.description = key + "." + methodName;
            Bind(call, LoadAssetForField(key, ctx, where), methodName, args, ctx, where, parameters);
            continue;
        }
        std::string target;
        read("target", target);
        call.description = target + "." + methodName;
        if (!ctx.links) {
            ctx.Error(where, "calls on scene objects cannot be read here");
            continue;
        }
        // Splits at the last colon: "Canvas/Button:Image" gives path "Canvas/Button" and type
        // "Image". Without a colon the call targets the GameObject itself.
        size_t colon = target.rfind(':');
        std::string path = colon == std::string::npos ? target : target.substr(0, colon);
        std::string typeName = colon == std::string::npos ? std::string() : target.substr(colon + 1);
        // The queued callback can run after this function has returned, so it holds its own copy
        // of the context instead of a reference.
        ReadContext where2 = ctx;
        AuthoredCall* slot = &call;
        ctx.links->Add([where2, path, typeName, methodName, args, slot, where, parameters]() mutable {
            if (where2.LeavesUnchecked(path)) return;
            GameObject* go = where2.FindObject(path);
            if (!go) {
                where2.Error(where, "no object at '" + path + "'");
                return;
            }
            Object* object = go;
            if (!typeName.empty()) {
                object = FindComponentByTypeName(*go, typeName);
                if (!object) {
                    where2.Error(where, "'" + path + "' has no " + typeName + " component");
                    return;
                }
            }
            Bind(*slot, object, methodName, args, where2, where, parameters);
        });
    }
}

// The tuple arrives untyped, so it must be the std::tuple of decayed event arguments that Invoke
// builds. Returns false when no method was bound.
bool CallDynamic(const AuthoredCall& call, Object& target, const void* tuple) {
    if (!call.method) return false;
    call.method->callWithTuple(target, tuple);
    return true;
}

// Writes just the descriptions, without arguments or the dynamic flag; ReadAuthoredCalls takes
// objects, not these strings.
void WriteAuthoredCalls(JsonWriter& w, const std::vector<AuthoredCall>& calls) {
    w.BeginArray();
    for (const auto& call : calls) w.String(call.description);
    w.EndArray();
}

}  // namespace engine::detail
