#pragma once

#include "engine/json/JsonWriter.h"
#include "engine/serialization/ReadContext.h"

#include <nlohmann/json.hpp>

#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

/// A set of the 32 object layers, one bit each (layer n is 1 << n). Content writes a mask as
/// a number, a layer name, or a list of layer names.
struct LayerMask {
    int value = 0;

    LayerMask() = default;
    LayerMask(int mask) : value(mask) {}
    operator int() const { return value; }
    bool Contains(int layer) const { return layer >= 0 && layer < 32 && (value & (1 << layer)) != 0; }

    /// The mask of the named layers; unknown names are logged and left out.
    static int GetMask(std::initializer_list<std::string_view> names);
    /// The layer's name, or "" when it has none.
    static std::string LayerToName(int layer);
    /// The layer of that name, or -1.
    static int NameToLayer(std::string_view name);
    /// Names a layer for this run (physics.json in the content root names them at start).
    static void SetLayerName(int layer, std::string name);
};

void ReadField(const nlohmann::json& j, LayerMask& mask, ReadContext& ctx, std::string_view field);
void WriteField(JsonWriter& w, const LayerMask& mask);

}  // namespace engine
