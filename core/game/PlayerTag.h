#pragma once

namespace game {

/// The tag of the player's object: trigger volumes react to colliders that carry it, and the
/// scene load finds the player by it.
inline constexpr const char* kPlayerTag = "Player";

}  // namespace game
