/*
 * Rebuilds a drop-down's options from given names, or logs an error and changes nothing without a
 * drop-down.
 */
#include "core/server/DataSelector.h"

#include "engine/Log.h"
#include "engine/core/GameObject.h"
#include "engine/serialization/Register.h"

namespace game {

ENGINE_COMPONENT(DataSelector);

void DataSelector::Bind(const std::vector<std::string>& names) {
    engine::Dropdown* dropdown = _dropdown.Get();
    if (!dropdown) {
        engine::Log::Error("DataSelector on '{}' has no Dropdown set", gameObject()->Path());
        return;
    }
    // Names "Hat" and "Coat" give "ALL", "Hat", "Coat": a name's option index is one past its
    // position.
    std::vector<std::string> options{kAll};
    options.insert(options.end(), names.begin(), names.end());
    dropdown->ClearOptions();
    dropdown->AddOptions(options);
}

}  // namespace game
