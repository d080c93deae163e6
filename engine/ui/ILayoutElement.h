#pragma once

namespace engine {

/// What a UI node asks of the layout: minimum, preferred and flexible sizes per axis (a
/// negative value means "no opinion"). Of several elements on one object, the one with the
/// highest priority that has an opinion wins.
class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    /// Called children first before the sizes are read, horizontal pass then vertical pass.
    virtual void CalculateLayoutInputHorizontal() {}
    virtual void CalculateLayoutInputVertical() {}
    virtual float minWidth() const = 0;
    virtual float preferredWidth() const = 0;
    virtual float flexibleWidth() const = 0;
    virtual float minHeight() const = 0;
    virtual float preferredHeight() const = 0;
    virtual float flexibleHeight() const = 0;
    virtual int layoutPriority() const { return 0; }
};

}  // namespace engine
