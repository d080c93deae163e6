#pragma once

#include "core/singletons/PersistentSingleton.h"

namespace game {

/// The screen registry: the second persistent root of the running game. Its views are its
/// children in authored content.
class UIManager : public PersistentSingleton<UIManager> {};

}  // namespace game
