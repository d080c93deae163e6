#pragma once

namespace engine {

class RectTransform;

/// The layout pass. Changes mark a node; the mark climbs to the top of the chain of layout
/// groups above it, and that root is rebuilt once at the next layout pass (the UI layout
/// module runs it every frame before presentation) or at once on ForceRebuildLayoutImmediate.
/// A rebuild computes layout inputs children first and places rectangles parents first, the
/// horizontal axis before the vertical one. Marks made by the pass itself are ignored.
class LayoutRebuilder {
public:
    static void MarkLayoutForRebuild(RectTransform* rect);
    static void ForceRebuildLayoutImmediate(RectTransform* root);
    /// Rebuilds every marked root (and roots whose group's children changed).
    static void RebuildPending();
    static bool IsRebuilding();
    /// Forgets pending marks (a fresh engine).
    static void Reset();
};

}  // namespace engine
