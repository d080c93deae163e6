#pragma once

#include "app/HeadlessScript.h"

namespace app {

/// The headless script's commands for playing a zone: "stick X Y SECONDS" holds the movement
/// stick at a value, "action" taps the action button, "walk-to" and "chase" steer the player
/// to an object, "meter" taps a timing meter in a zone, "dump-objects TAG" prints each object
/// with the tag and its world position.
void RegisterPlayerCommands(HeadlessScript& script);

}  // namespace app
