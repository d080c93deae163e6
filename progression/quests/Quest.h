#pragma once

#include "engine/content/Asset.h"

namespace game {

/// A quest: ordered steps of flag objectives with a kind and a saved record. Scene
/// descriptions name the quest completed once every challenge of their scene is done.
class Quest : public engine::Asset {};

}  // namespace game
