#pragma once

namespace game {

/// How the point where the next currency pop-up ends is given.
enum class LabelPositionType {
    /// The display's own default point.
    Default = 0,
    /// A point in the 3D world, projected through the UI camera.
    World = 1,
    /// The position of a UI element, as its transform reports it.
    Screen = 2,
};

}  // namespace game
