#pragma once

namespace engine {

/// Something the layout pass asks to place rectangles, parents before children, the
/// horizontal axis first.
class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
};

/// A controller that sizes its own rectangle (runs before the other controllers of its object).
class ILayoutSelfController : public ILayoutController {};

/// A controller that places its children.
class ILayoutGroup : public ILayoutController {};

}  // namespace engine
