#pragma once

#include "app/HeadlessScript.h"

namespace app {

/// The headless script's quest commands: "dump-quests" prints every quest the quest manager
/// keeps with its kind, its step and its marks; "expect-quest NAME STEP" fails unless that
/// quest has STEP steps done ("done" once it is completed).
void RegisterQuestCommands(HeadlessScript& script);

}  // namespace app
