/*
 * Translates between layer names and bit masks, with the names held by the current PhysicsModule.
 * Without a module a lookup gives -1 or an empty string, and naming a layer does nothing.
 * ReadField takes several forms, but WriteField writes the number, so a written mask does not
 * depend on layer names.
 */
#include "engine/physics/LayerMask.h"

#include "engine/Log.h"
#include "engine/physics/PhysicsModule.h"

namespace engine {

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    int mask = 0;
    for (std::string_view name : names) {
        int layer = NameToLayer(name);
        if (layer < 0) {
            Log::Error("Layer mask: no layer is named '{}'", name);
            continue;
        }
        // Layers 0 and 3 give 1 | 8 = 9. Negative layers were skipped above, as shifting by them
        // is undefined.
        mask |= 1 << layer;
    }
    return mask;
}

std::string LayerMask::LayerToName(int layer) {
    PhysicsModule* physics = PhysicsModule::Current();
    return physics ? physics->LayerName(layer) : std::string();
}

int LayerMask::NameToLayer(std::string_view name) {
    PhysicsModule* physics = PhysicsModule::Current();
    return physics ? physics->LayerByName(name) : -1;
}

void LayerMask::SetLayerName(int layer, std::string name) {
    if (PhysicsModule* physics = PhysicsModule::Current()) physics->SetLayerName(layer, std::move(name));
}

void ReadField(const nlohmann::json& j, LayerMask& mask, ReadContext& ctx, std::string_view field) {
    auto layerBit = [&](const nlohmann::json& name) {
        int layer = name.is_string() ? LayerMask::NameToLayer(name.get<std::string>()) : -1;
        if (layer < 0) ctx.Error(field, "no layer is named " + name.dump());
        // An unknown name adds no bit, so the other names in a list still count.
        return layer < 0 ? 0 : 1 << layer;
    };
    if (j.is_number_integer()) {
        // Going through 64 bits lets content write all layers as 4294967295, which becomes -1
        // here.
        mask.value = static_cast<int>(j.get<int64_t>());
    } else if (j.is_string()) {
        mask.value = layerBit(j);
    } else if (j.is_array()) {
        mask.value = 0;
        for (const auto& name : j) mask.value |= layerBit(name);
    } else {
        // The mask keeps its earlier value in this case.
        ctx.Error(field, "expected a layer mask (a number, a layer name or a list of names)");
    }
}

void WriteField(JsonWriter& w, const LayerMask& mask) { w.Int(mask.value); }

}  // namespace engine
