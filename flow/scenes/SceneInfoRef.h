#pragma once

#include "engine/content/AssetRef.h"
#include "flow/scenes/SceneInfo.h"

namespace game {

/// A typed reference to one scene description in the content, by key.
using SceneInfoRef = engine::AssetRef<SceneInfo>;

}  // namespace game
