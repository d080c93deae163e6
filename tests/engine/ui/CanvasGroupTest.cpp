/*
 * Checks how nested canvas groups combine for an object beneath them. The fixture nests an outer
 * group, an inner group and a plain leaf, and the tests change the groups' settings and ask the
 * static queries about the leaf. Alpha is multiplied along the way up, while the two flags must be
 * on in each group that counts.
 */
#include "engine/ui/CanvasGroup.h"
#include "UiTestWorld.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class CanvasGroupTest : public uitest::UiTest {
protected:
    CanvasGroupTest() {
        Canvas* canvas = MakeCanvas();
        outer = MakeRect("Outer", canvas)->gameObject()->AddComponent<CanvasGroup>();
        inner = MakeRect("Inner", outer)->gameObject()->AddComponent<CanvasGroup>();
        leaf = MakeRect("Leaf", inner)->gameObject();
    }

    CanvasGroup* outer;
    CanvasGroup* inner;
    GameObject* leaf;
};

TEST_F(CanvasGroupTest, AlphaMultipliesDownTheTree) {
    outer->SetAlpha(0.5f);
    inner->SetAlpha(0.5f);
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(leaf), 0.25f);
    inner->SetIgnoreParentGroups(true);
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(leaf), 0.5f);
    // Disabling drops the inner alpha and its ignore setting together. The leaf then gets the
    // outer 0.5; with the ignore still in force it would get 1.
    inner->SetEnabled(false);  // a disabled group counts for nothing
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(leaf), 0.5f);
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(outer->gameObject()), 0.5f);
}

TEST_F(CanvasGroupTest, InteractableAndBlocksRaycastsAreAndedDownTheTree) {
    struct Case {
        const char* name;
        bool outerFlag, innerFlag, innerIgnoresParents;
        bool expected;
    };
    // In the last case the inner group cuts off its ancestors, so the outer flag no longer
    // matters.
    const Case cases[] = {
        {"both on", true, true, false, true},
        {"an ancestor off", false, true, false, false},
        {"the nearest off", true, false, false, false},
        {"an ancestor off, ignored", false, true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        outer->SetInteractable(c.outerFlag);
        inner->SetInteractable(c.innerFlag);
        outer->SetBlocksRaycasts(c.outerFlag);
        inner->SetBlocksRaycasts(c.innerFlag);
        inner->SetIgnoreParentGroups(c.innerIgnoresParents);
        EXPECT_EQ(CanvasGroup::InteractableInHierarchy(leaf), c.expected);
        EXPECT_EQ(CanvasGroup::BlocksRaycastsInHierarchy(leaf), c.expected);
    }
}

}  // namespace
