#pragma once

namespace game {

/// The game server's environments.
enum class Env { DEVELOPMENT = 0, PRODUCTION = 1 };

}  // namespace game
