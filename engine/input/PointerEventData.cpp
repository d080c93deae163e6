/*
 * Fills pointer data from a JSON object, reporting a malformed object or position to the read
 * context and leaving the affected fields as they were.
 */
#include "engine/input/PointerEventData.h"

#include "engine/serialization/ReadContext.h"

#include <nlohmann/json.hpp>

namespace engine {

void ReadField(const nlohmann::json& j, PointerEventData& data, ReadContext& ctx, std::string_view field) {
    if (!j.is_object()) {
        ctx.Error(field, "expected pointer data like {\"position\": [x, y]}");
        return;
    }
    if (auto position = j.find("position"); position != j.end()) {
        if (position->is_array() && position->size() == 2 && (*position)[0].is_number() && (*position)[1].is_number()) {
            data.position = {(*position)[0].get<float>(), (*position)[1].get<float>()};
            // The press starts where the pointer is: [40, 25] gives both positions (40, 25), so a
            // handler measuring from the press finds no movement.
            data.pressPosition = data.position;
        } else {
            ctx.Error(field, "'position' must be two numbers");
        }
    }
    if (auto id = j.find("pointerId"); id != j.end() && id->is_number_integer()) data.pointerId = id->get<int>();
}

}  // namespace engine
