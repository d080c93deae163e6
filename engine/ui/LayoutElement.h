/*
 * Stores layout sizes set by hand for one node and reports them through the ILayoutElement
 * getters. The size setters share one private Set, which compares before it stores and asks for a
 * rebuild only on a difference. The two calculate steps keep their empty defaults, because the
 * answers are the stored values themselves.
 */
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/ILayoutElement.h"

namespace engine {

/// Authored layout sizes that override what the node's own elements ask (priority 1 by
/// default); -1 leaves a size to the others. ignoreLayout takes the node out of its parent's
/// layout group.
class LayoutElement final : public Component, public ILayoutElement {
public:
    // LayoutGroup honours this only while the component is active and enabled; one such element on
    // an object is enough to leave it out.
    bool ignoreLayout() const { return _ignoreLayout; }
    void SetIgnoreLayout(bool ignore);
    // Passing -1 withdraws the opinion again, whereas 0 is an opinion and asks for no width.
    void SetMinWidth(float v) { Set(_minWidth, v); }
    void SetMinHeight(float v) { Set(_minHeight, v); }
    void SetPreferredWidth(float v) { Set(_preferredWidth, v); }
    void SetPreferredHeight(float v) { Set(_preferredHeight, v); }
    void SetFlexibleWidth(float v) { Set(_flexibleWidth, v); }
    void SetFlexibleHeight(float v) { Set(_flexibleHeight, v); }
    void SetLayoutPriority(int priority);

    float minWidth() const override { return _minWidth; }
    float preferredWidth() const override { return _preferredWidth; }
    float flexibleWidth() const override { return _flexibleWidth; }
    float minHeight() const override { return _minHeight; }
    float preferredHeight() const override { return _preferredHeight; }
    float flexibleHeight() const override { return _flexibleHeight; }
    int layoutPriority() const override { return _layoutPriority; }

    void OnEnable() override;
    void OnDisable() override;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("_ignoreLayout", _ignoreLayout);
        f("_minWidth", _minWidth);
        f("_minHeight", _minHeight);
        f("_preferredWidth", _preferredWidth);
        f("_preferredHeight", _preferredHeight);
        f("_flexibleWidth", _flexibleWidth);
        f("_flexibleHeight", _flexibleHeight);
        f("_layoutPriority", _layoutPriority);
    }

private:
    // Takes the member by reference so that all six size setters share the same compare, store and
    // notify steps.
    void Set(float& field, float value);
    void Changed();

    bool _ignoreLayout = false;
    float _minWidth = -1.0f;
    float _minHeight = -1.0f;
    float _preferredWidth = -1.0f;
    float _preferredHeight = -1.0f;
    float _flexibleWidth = -1.0f;
    float _flexibleHeight = -1.0f;
    // One above the interface's default of 0, so authored sizes win over elements that keep that
    // default.
    int _layoutPriority = 1;
};

}  // namespace engine
