#pragma once
// Layout contracts. A layout element tells its sizes (min, preferred, flexible) per axis; a
// layout controller sets sizes and positions (its own, or its children's). The layout pass of a
// canvas runs the horizontal axis for the whole tree first, then the vertical one, so wrapped
// text knows its width before it tells its height.
#include "engine/ui/RectTransform.h"

namespace engine::ui {

// Nine places in a rectangle, as used by layout groups (child alignment) and text.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    // A negative value means "not given".
    virtual float MinSize(Axis) const { return 0; }
    virtual float PreferredSize(Axis) const { return 0; }
    virtual float FlexibleSize(Axis) const { return -1; }
    // Elements of a higher priority on the same object win (LayoutElement has 1, others 0).
    virtual int LayoutPriority() const { return 0; }
};

class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    virtual void SetLayout(Axis axis) = 0;
    // Controllers that size their own rectangle run before those that place children.
    virtual bool ControlsSelf() const { return false; }
};

// What the layout elements of an object say, combined as the engine the game was written for
// combines them (highest priority wins, largest value among equals).
struct LayoutUtility {
    static float GetMinSize(const RectTransform& rect, Axis axis);
    static float GetPreferredSize(const RectTransform& rect, Axis axis);
    static float GetFlexibleSize(const RectTransform& rect, Axis axis);
    static bool IgnoresLayout(const RectTransform& rect);
};

struct LayoutRebuilder {
    // Lays out the subtree now: layout controllers, then anchor moves.
    static void ForceRebuildLayoutImmediate(RectTransform& root);
};

}  // namespace engine::ui
