/*
 * Hooks the button on the same object to the full data reset, logging an error when the button or
 * the persistence singleton is absent.
 */
#include "core/save/ClearDataButton.h"

#include "core/save/GamePersistence.h"
#include "engine/Log.h"
#include "engine/core/GameObject.h"
#include "engine/serialization/Register.h"
#include "engine/ui/Button.h"

namespace game {

ENGINE_COMPONENT(ClearDataButton);

void ClearDataButton::Start() {
    _button = gameObject()->GetComponent<engine::Button>();
    if (!_button) {
        engine::Log::Error("ClearDataButton on '{}' has no Button on its object", gameObject()->Path());
        return;
    }
    _button->onClick.AddListener(this, [this] { ClearData(); });
}

void ClearDataButton::ClearData() const {
    if (GamePersistence* persistence = GamePersistence::Instance.Get()) {
        // Erases all stored preferences, not just the save, and ends by quitting the application.
        persistence->DeleteGameData();
        return;
    }
    engine::Log::Error("The data reset was asked for, but no GamePersistence is running");
}

}  // namespace game
