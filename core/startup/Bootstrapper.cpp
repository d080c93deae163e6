/*
 * Makes sure the game and UI managers exist, either from a hook at engine start or when the
 * start-up flow calls Initialize. Both routes share the same existence checks, so a root that is
 * already there isn't created twice.
 */
#include "core/startup/Bootstrapper.h"

#include "core/game/GameManager.h"
#include "engine/Log.h"
#include "engine/content/ContentStore.h"
#include "engine/core/Engine.h"
#include "engine/core/Find.h"
#include "engine/core/Scene.h"
#include "flow/ui/UIManager.h"

namespace game {

namespace {

// Registers the hook during static initialization; the comma expression only gives the constant a
// value to hold.
[[maybe_unused]] const bool kInjected = (engine::Engine::RegisterBootHook(&Bootstrapper::Inject), true);

void CreateRoot(const char* key) {
    engine::Log::Info("Creating {}", key);
    auto operation = engine::ContentStore::Instance().InstantiateAsync(key);
    // Blocks until the root exists, so the game manager's creation ends before the UI manager's
    // begins.
    if (!operation->WaitForCompletion()) engine::Log::Error("Could not create '{}': {}", key, operation->Error());
}

}  // namespace

void Bootstrapper::Initialize() {
    if (!engine::FindObjectOfType<GameManager>()) CreateRoot("GAME MANAGER");
    if (!engine::FindObjectOfType<UIManager>()) CreateRoot("UI MANAGER");
}

void Bootstrapper::Inject() {
    const std::string& scene = engine::SceneManager::Instance().GetActiveScene()->name();
    if (!scene.starts_with("Startup")) Initialize();
}

}  // namespace game
