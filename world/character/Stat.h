#pragma once

#include "engine/content/Asset.h"

namespace game {

/// A designer value shared by several objects through one asset; the typed kinds hold it.
class Stat : public engine::Asset {};

}  // namespace game
