/*
 * Holds the settings of the layout components and the interfaces through which a layout pass reads
 * them. Each setter stores its value and then calls MarkLayoutChanged, which marks the owning
 * object, so no setter resizes or moves anything itself. Sizes flow outward through MinSize,
 * PreferredSize and FlexibleSize, which a group answers from its Totals. Placement flows the other
 * way through SetLayout, which handles one axis per call. The settings themselves are handed over
 * by CollectLayoutInputs.
 */
#pragma once
// Layout components: LayoutElement (sizes told by hand), the horizontal, vertical and grid
// layout groups (they size and place their active children), ContentSizeFitter (sizes its own
// rectangle to what its content wants) and AspectRatioFitter. They follow the rules of the
// engine the game was written for, so layouts described for it come out the same.
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/Layout.h"

namespace engine::ui {

// Space kept free on each side. Horizontal and Vertical give what the padding takes from one axis
// in total: left 10 and right 20 make 30.
struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
    float Horizontal() const { return left + right; }
    float Vertical() const { return top + bottom; }
};

// Reports fixed numbers as sizes instead of computing them. It is not a controller, so it
// influences layout only through what others read from it.
class LayoutElement : public Behaviour, public ILayoutElement {
public:
    // The flag is only stored here. The size getters don't look at it, so they go on returning
    // their values while it is on.
    bool IgnoreLayout() const { return ignoreLayout_; }
    void SetIgnoreLayout(bool v) {
        ignoreLayout_ = v;
        MarkLayoutChanged(*this);
    }
    void SetMinWidth(float v) {
        min_.x = v;
        MarkLayoutChanged(*this);
    }
    void SetMinHeight(float v) {
        min_.y = v;
        MarkLayoutChanged(*this);
    }
    void SetPreferredWidth(float v) {
        preferred_.x = v;
        MarkLayoutChanged(*this);
    }
    void SetPreferredHeight(float v) {
        preferred_.y = v;
        MarkLayoutChanged(*this);
    }
    void SetFlexibleWidth(float v) {
        flexible_.x = v;
        MarkLayoutChanged(*this);
    }
    void SetFlexibleHeight(float v) {
        flexible_.y = v;
        MarkLayoutChanged(*this);
    }
    void SetLayoutPriority(int p) {
        priority_ = p;
        MarkLayoutChanged(*this);
    }

    // Returns the stored number as it is, negative values included, so a caller has to handle -1
    // before adding sizes up.
    float MinSize(Axis a) const override { return a == Axis::Horizontal ? min_.x : min_.y; }
    float PreferredSize(Axis a) const override { return a == Axis::Horizontal ? preferred_.x : preferred_.y; }
    float FlexibleSize(Axis a) const override { return a == Axis::Horizontal ? flexible_.x : flexible_.y; }
    int LayoutPriority() const override { return priority_; }
    void CollectLayoutInputs(LayoutInputs& inputs) const override;

private:
    bool ignoreLayout_ = false;
    // Each axis of each size starts at -1 rather than 0, which keeps an untouched field distinct
    // from a size set to zero.
    Vector2 min_{-1, -1}, preferred_{-1, -1}, flexible_{-1, -1};
    int priority_ = 1;
};

// Acts as element and controller at once, which is what lets groups nest: an outer group can ask
// it for its sizes while it lays out its own children. Derived classes supply Totals and
// SetLayout.
class LayoutGroup : public Behaviour, public ILayoutElement, public ILayoutController {
public:
    RectOffset Padding() const { return padding_; }
    void SetPadding(RectOffset p) {
        padding_ = p;
        MarkLayoutChanged(*this);
    }
    TextAnchor ChildAlignment() const { return childAlignment_; }
    void SetChildAlignment(TextAnchor a) {
        childAlignment_ = a;
        MarkLayoutChanged(*this);
    }

    // Each getter runs Totals for the axis and keeps one of the three results. Nothing is stored
    // in between, so the answer follows the current settings, at the cost of a fresh computation
    // per call.
    float MinSize(Axis a) const override { return Totals(a).min; }
    float PreferredSize(Axis a) const override { return Totals(a).preferred; }
    float FlexibleSize(Axis a) const override { return Totals(a).flexible; }

    // Active children with a rectangle that take part in layout, in sibling order.
    std::vector<RectTransform*> RectChildren() const;
    // Its settings (the children's rectangles are gathered with the tree).
    void CollectLayoutInputs(LayoutInputs& inputs) const override;

protected:
    // The three sizes start at zero, so a Totals with nothing to add can return the struct
    // untouched.
    struct Sizes {
        float min = 0, preferred = 0, flexible = 0;
    };
    virtual Sizes Totals(Axis axis) const = 0;
    RectTransform& OwnRect() const;
    float AlignmentOnAxis(Axis axis) const;
    float StartOffset(Axis axis, float requiredSpaceWithoutPadding) const;
    static void SetChildAlongAxis(RectTransform& child, Axis axis, float position, float size);
    static void SetChildAlongAxis(RectTransform& child, Axis axis, float position);

    // Derived classes can reach this field and the alignment directly, but writing them that way
    // skips MarkLayoutChanged. Changes should go through the setters.
    RectOffset padding_;
    TextAnchor childAlignment_ = TextAnchor::UpperLeft;

private:
    mutable RectTransform* rect_ = nullptr;  // its own rectangle, components stay with their object
};

// Serves rows and columns with the same code; the direction is given at construction and has no
// setter. The two-entry arrays hold width at 0 and height at 1, matching the values of Axis.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float Spacing() const { return spacing_; }
    void SetSpacing(float s) {
        spacing_ = s;
        MarkLayoutChanged(*this);
    }
    bool ChildForceExpandWidth() const { return forceExpand_[0]; }
    void SetChildForceExpandWidth(bool v) {
        forceExpand_[0] = v;
        MarkLayoutChanged(*this);
    }
    bool ChildForceExpandHeight() const { return forceExpand_[1]; }
    void SetChildForceExpandHeight(bool v) {
        forceExpand_[1] = v;
        MarkLayoutChanged(*this);
    }
    bool ChildControlWidth() const { return controlSize_[0]; }
    void SetChildControlWidth(bool v) {
        controlSize_[0] = v;
        MarkLayoutChanged(*this);
    }
    bool ChildControlHeight() const { return controlSize_[1]; }
    void SetChildControlHeight(bool v) {
        controlSize_[1] = v;
        MarkLayoutChanged(*this);
    }

    void SetLayout(Axis axis) override;
    void CollectLayoutInputs(LayoutInputs& inputs) const override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}
    Sizes Totals(Axis axis) const override;

private:
    // Hands back its three results through the reference parameters, for one child on one axis.
    void ChildSizes(RectTransform& child, Axis axis, float& min, float& preferred, float& flexible) const;
    bool vertical_;
    float spacing_ = 0;
    // Both arrays start as true on both axes, so a new group expands and controls its children
    // until told otherwise.
    bool forceExpand_[2] = {true, true};
    bool controlSize_[2] = {true, true};
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

class GridLayoutGroup : public LayoutGroup {
public:
    // The values can be split into two bits: 1 means right and 2 means lower, so LowerRight is 1 +
    // 2 = 3. Keep the numbers if the list is ever reordered.
    enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
    enum class StartAxis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vector2 CellSize() const { return cellSize_; }
    void SetCellSize(Vector2 s) {
        cellSize_ = s;
        MarkLayoutChanged(*this);
    }
    Vector2 Spacing() const { return spacing_; }
    void SetSpacing(Vector2 s) {
        spacing_ = s;
        MarkLayoutChanged(*this);
    }
    Corner StartCorner() const { return startCorner_; }
    void SetStartCorner(Corner c) {
        startCorner_ = c;
        MarkLayoutChanged(*this);
    }
    StartAxis GetStartAxis() const { return startAxis_; }
    void SetStartAxis(StartAxis a) {
        startAxis_ = a;
        MarkLayoutChanged(*this);
    }
    Constraint GetConstraint() const { return constraint_; }
    void SetConstraint(Constraint c) {
        constraint_ = c;
        MarkLayoutChanged(*this);
    }
    int ConstraintCount() const { return constraintCount_; }
    void SetConstraintCount(int n) {
        // Raises anything below 1 to 1, so 0 and -3 both become 1 and the count can be used as a
        // divisor.
        constraintCount_ = n < 1 ? 1 : n;
        MarkLayoutChanged(*this);
    }

    void SetLayout(Axis axis) override;
    void CollectLayoutInputs(LayoutInputs& inputs) const override;

protected:
    Sizes Totals(Axis axis) const override;

private:
    Vector2 cellSize_{100, 100};
    Vector2 spacing_{0, 0};
    Corner startCorner_ = Corner::UpperLeft;
    StartAxis startAxis_ = StartAxis::Horizontal;
    Constraint constraint_ = Constraint::Flexible;
    // Kept whatever the constraint is, so going to Flexible and back finds the same count again.
    int constraintCount_ = 2;
};

// A controller but not an element: it reports no sizes of its own. Each axis has its own mode, and
// both start unconstrained.
class ContentSizeFitter : public Behaviour, public ILayoutController {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };
    FitMode HorizontalFit() const { return fit_[0]; }
    void SetHorizontalFit(FitMode m) {
        fit_[0] = m;
        MarkLayoutChanged(*this);
    }
    FitMode VerticalFit() const { return fit_[1]; }
    void SetVerticalFit(FitMode m) {
        fit_[1] = m;
        MarkLayoutChanged(*this);
    }

    void SetLayout(Axis axis) override;
    // RectTransform::Parts stores this answer and asks again only when it rebuilds its lists. It
    // therefore has to stay constant for the component's life and must not depend on the fit
    // modes.
    bool ControlsSelf() const override { return true; }
    void CollectLayoutInputs(LayoutInputs& inputs) const override;
    // Overridden here because a fitter changes its size and not its place; AspectRatioFitter keeps
    // the interface's own answer.
    bool MovesSelf() const override { return false; }

private:
    FitMode fit_[2] = {FitMode::Unconstrained, FitMode::Unconstrained};
};

class AspectRatioFitter : public Behaviour, public ILayoutController {
public:
    enum class AspectMode { None, WidthControlsHeight, HeightControlsWidth, FitInParent, EnvelopeParent };
    AspectMode Mode() const { return mode_; }
    void SetMode(AspectMode m) {
        mode_ = m;
        MarkLayoutChanged(*this);
    }
    float AspectRatio() const { return aspectRatio_; }  // width over height
    void SetAspectRatio(float r) {
        // Holds the ratio at 0.001 or more. Zero, negative values and NaN all fail the comparison
        // and become 0.001, so dividing a width by the ratio stays finite.
        aspectRatio_ = r > 0.001f ? r : 0.001f;
        MarkLayoutChanged(*this);
    }

    void SetLayout(Axis axis) override;
    bool ControlsSelf() const override { return true; }
    void CollectLayoutInputs(LayoutInputs& inputs) const override;

private:
    AspectMode mode_ = AspectMode::None;
    float aspectRatio_ = 1;
};

}  // namespace engine::ui
