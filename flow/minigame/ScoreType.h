#pragma once

namespace game {

/// How a score pop-up looks: a gain, a loss, or a doubled gain during a streak.
enum class ScoreType { Add = 0, Subtract = 1, Bonus = 2 };

}  // namespace game
