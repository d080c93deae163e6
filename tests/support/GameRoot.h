#pragma once

#include "core/flags/FlagManager.h"
#include "core/flags/GameFlagData.h"
#include "engine/core/GameObject.h"
#include "engine/core/SharedList.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace testsupport {

/// The game root as the shipped "GAME MANAGER" prefab nests it: "GAME MANAGER" with its
/// GameManager (so it outlives scene loads), and under it one child per manager asked for by
/// type name, named, ordered and furnished (the pools' "Sources", "Effects") as in that prefab.
/// It is built through the content builder and wakes like content. Of the shipped settings a
/// manager keeps the ones the test's content can resolve (plain values, paths inside the
/// root, assets the content has); `fields` adds or replaces them by type:
/// `MakeGameRoot({"FlagManager", "GamePersistence"}, {{"GamePersistence", {{"DataVersion", 2}}}})`.
/// Asking for a manager the prefab does not hold fails the test.
engine::GameObject* MakeGameRoot(const std::vector<std::string>& managers,
                                 const nlohmann::json& fields = nlohmann::json::object());

/// Every manager the shipped prefab holds, in its order: MakeGameRoot(ShippedManagers()) is the
/// shipped root itself.
std::vector<std::string> ShippedManagers();

/// More managers under a root MakeGameRoot made (a second root would be a duplicate GameManager
/// and destroy itself), built the same way, after the ones it holds.
void AddManagers(engine::GameObject* root, const std::vector<std::string>& managers,
                 const nlohmann::json& fields = nlohmann::json::object());

/// A game root with the flag manager (and the other managers asked for), stepped once so the
/// flags made so far have loaded, then bound to the saved records (none: fresh ones), as the
/// save's bind leaves them. For tests of content that reads and writes flags.
game::FlagManager* MakeBoundFlags(const std::vector<std::string>& otherManagers = {},
                                  engine::SharedList<game::GameFlagData> records = {});

}  // namespace testsupport
