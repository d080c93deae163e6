/*
 * Converts a scene reference to and from its JSON string, checking the name against the build list
 * when content is at hand.
 */
#include "flow/scenes/SceneRef.h"

#include "engine/content/ContentStore.h"
#include "engine/json/JsonWriter.h"

namespace game {

void ReadField(const nlohmann::json& j, SceneRef& ref, engine::ReadContext& ctx, std::string_view field) {
    if (j.is_null()) {
        ref = SceneRef();
        return;
    }
    if (!j.is_string()) {
        ctx.Error(field, "expected a scene name");
        return;
    }
    // Assigned before the check, so an unknown name is reported yet stays in ref.
    ref = SceneRef(j.get<std::string>());
    if (ref.IsSet() && ctx.content && !ctx.content->HasScene(ref.Key()))
        ctx.Error(field, "no scene '" + ref.Key() + "' in the build list");
}

void WriteField(engine::JsonWriter& w, const SceneRef& ref) { w.String(ref.Key()); }

}  // namespace game
