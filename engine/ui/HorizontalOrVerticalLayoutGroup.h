#pragma once

#include "engine/ui/LayoutGroup.h"

namespace engine {

/// A row or a column of children with spacing. With control child size a child gets its
/// layout size (minimum to preferred as room allows, plus its share of the rest by flexible
/// size); otherwise it keeps its own size and only moves. Force expand gives every child a
/// flexible size of at least 1 along that axis.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing() const { return _spacing; }
    void SetSpacing(float spacing);
    bool childForceExpandWidth() const { return _childForceExpandWidth; }
    void SetChildForceExpandWidth(bool expand);
    bool childForceExpandHeight() const { return _childForceExpandHeight; }
    void SetChildForceExpandHeight(bool expand);
    bool childControlWidth() const { return _childControlWidth; }
    void SetChildControlWidth(bool control);
    bool childControlHeight() const { return _childControlHeight; }
    void SetChildControlHeight(bool control);

    template <class F>
    void Fields(F& f) {
        LayoutGroup::Fields(f);
        f("_spacing", _spacing);
        f("_childForceExpandWidth", _childForceExpandWidth);
        f("_childForceExpandHeight", _childForceExpandHeight);
        f("_childControlWidth", _childControlWidth);
        f("_childControlHeight", _childControlHeight);
    }

protected:
    void CalcAlongAxis(int axis, bool isVertical);
    void SetChildrenAlongAxis(int axis, bool isVertical);

private:
    struct ChildSizes {
        float min, preferred, flexible;
    };
    ChildSizes GetChildSizes(RectTransform* child, int axis, bool controlSize, bool forceExpand) const;
    void Set(bool& field, bool value);

    float _spacing = 0.0f;
    bool _childForceExpandWidth = true;
    bool _childForceExpandHeight = true;
    bool _childControlWidth = true;
    bool _childControlHeight = true;
};

}  // namespace engine
