/*
 * Computes and applies the sizes and positions of a rectangle tree. A rebuild walks the subtree
 * twice, parents before children, and runs the live controllers of each node, so a child reads the
 * size its parent has just given it. Groups ask their children for sizes through LayoutUtility,
 * which merges the answers of a node's elements, and write the results back as insets from the
 * parent's left or top edge. A second walk, CollectNode, must mirror what the first one reads: an
 * input it leaves out is a change after which a needed pass could be skipped.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

namespace {
int Index(Axis a) {
    return a == Axis::Horizontal ? 0 : 1;
}
float Get(Vector2 v, Axis a) {
    return a == Axis::Horizontal ? v.x : v.y;
}

// Merges one property over a node's enabled elements. The starting priority of INT_MIN lets the
// first usable answer replace the fallback. With a preferred size of 120 at priority 0 and 80 at
// priority 1 the result is 80, although it is the smaller.
template <typename Getter>
float LayoutProperty(const RectTransform& rect, Getter get, float fallback) {
    float best = fallback;
    int bestPriority = INT_MIN;
    for (auto& [behaviour, e] : rect.Parts().elements) {
        if (!behaviour->Enabled() || behaviour->IsDestroyed()) continue;
        float v = get(*e);
        // Negative means "not given", so the element drops out for this property alone: a priority
        // 1 element that gives only a minimum does not hide a priority 0 element's preferred size.
        if (v < 0) continue;
        int p = e->LayoutPriority();
        if (p > bestPriority) {
            bestPriority = p;
            best = v;
        } else if (p == bestPriority && v > best) {
            best = v;
        }
    }
    return best;
}

bool Live(const Behaviour* b) {
    return b->Enabled() && !b->IsDestroyed();
}

// The inputs of one node and its laid-out subtree, in the order LayoutAxis visits them.
// `placed`: a controller of the parent places this node, so its position is an input too.
// `leafSizes`: take the combined sizes of nodes without a layout group instead of their
// elements' own inputs (dearer to gather, but blind to changes the combination hides).
void CollectNode(const RectTransform& rt, bool placed, bool leafSizes, LayoutInputs& in) {
    const GameObject& go = rt.GetGameObject();
    const NodeParts& parts = rt.Parts();
    // Counted for the caller and not added to the list, so SameAs does not compare it.
    if (parts.canvas) in.CountCanvas();
    in.Add(rt.InstanceId());
    in.Add(rt.AnchorMin());
    in.Add(rt.AnchorMax());
    in.Add(rt.Pivot());
    in.Add(rt.SizeDelta());
    // Destroyed parts count as gone at once, so their removal at the end of the frame
    // changes nothing more.
    for (auto& c : go.Components()) {
        // The identity and the enabled flag go in for every remaining component, so adding,
        // removing, swapping or toggling one changes the list even when its own settings are not
        // read.
        if (c->IsDestroyed()) continue;
        in.Add(c->InstanceId());
        in.Add(c->Enabled());
    }
    // What the layout reads of a node's elements is their combined sizes. For a node without a
    // layout group these can be taken as they stand, so that a change an element with a higher
    // priority hides (a counter's text in a cell of fixed width) needs no pass; a group's
    // sizes come from its children, so there the elements' own inputs are taken.
    bool elementInputs = !leafSizes || parts.hasLayoutGroup;
    // Sizes nobody reads (no group places the node and nothing on it sizes it) are left out:
    // a text's preferred size costs a layout of the text.
    bool sizesRead = placed;
    // A controller that sizes its own node may take that size from the node's elements, as
    // ContentSizeFitter does, so their sizes count even where no group places the node.
    for (auto& c : parts.controllers) sizesRead = sizesRead || (Live(c.behaviour) && c.controlsSelf);
    if (!elementInputs && !sizesRead) {
        // nothing of the elements matters to the layout
    } else if (!elementInputs && !parts.elements.empty()) {
        for (Axis axis : {Axis::Horizontal, Axis::Vertical}) {
            in.Add(LayoutUtility::GetMinSize(rt, axis));
            in.Add(LayoutUtility::GetPreferredSize(rt, axis));
            in.Add(LayoutUtility::GetFlexibleSize(rt, axis));
        }
        // Kept beside the sizes because a parent group leaves such a child out altogether, which
        // moves its siblings.
        in.Add(LayoutUtility::IgnoresLayout(rt));
    } else {
        // Disabled elements add nothing here, in step with LayoutProperty, which passes over them
        // as well.
        for (auto& [behaviour, element] : parts.elements) {
            if (Live(behaviour)) element->CollectLayoutInputs(in);
        }
    }
    // Starts false at each node, so being placed is not inherited: only a live controller of the
    // direct parent that does not size itself makes a child's position an input.
    bool placesChildren = false;
    for (auto& c : parts.controllers) {
        if (!Live(c.behaviour)) continue;
        c.controller->CollectLayoutInputs(in);
        if (!c.controlsSelf)
            placesChildren = true;
        else if (c.controller->MovesSelf())
            placed = true;
    }
    // Layout leaves the positions of other nodes alone (anchor moves are applied on reading),
    // so moving them, as scrolling does, needs no new pass.
    if (placed) {
        go.SetPositionLaidOut();
        in.Add(go.LocalPosition());
    }
    in.Add(uint64_t{0});  // between the components and the children
    // All children are listed before any is descended into. Inactive ones are included, so
    // switching one on or off, or changing the order of siblings, changes the list although
    // inactive subtrees are not walked.
    for (size_t i = 0; i < parts.children.size(); ++i) {
        GameObject* child = parts.children[i];
        if (child->IsDestroyed()) continue;
        in.Add(child->InstanceId());
        in.Add(child->ActiveSelf());
        in.Add(parts.childRects[i] != nullptr);
    }
    for (size_t i = 0; i < parts.children.size(); ++i) {
        GameObject* child = parts.children[i];
        RectTransform* crt = parts.childRects[i];
        if (!crt || !child->ActiveSelf() || child->IsDestroyed()) continue;
        CollectNode(*crt, placesChildren, leafSizes, in);
    }
}

// Lays out one axis of a subtree from the top down. The node's own controllers finish before the
// recursion, so a nested group already sees its final size on this axis when it divides it among
// its children.
void LayoutAxis(RectTransform& rt, Axis axis) {
    rt.Sync(false);
    // Controllers of the node's own size first, then those that place its children. A copy:
    // a controller may add components.
    auto controllers = rt.Parts().controllers;
    // Pass 0 runs the controllers that size their own node, pass 1 the rest. In the other order a
    // group would divide the old size and a fitter would change it afterwards.
    for (int pass = 0; pass < 2; ++pass) {
        for (auto& c : controllers) {
            // Tested again for each controller in both passes, since an earlier SetLayout may have
            // disabled or destroyed a later one in the copied list.
            if (!c.behaviour->Enabled() || c.behaviour->IsDestroyed()) continue;
            if (c.controlsSelf == (pass == 0)) c.controller->SetLayout(axis);
        }
    }
    // Fetched again after the controllers have run, so the walk uses the children as they are now.
    const NodeParts& parts = rt.Parts();
    for (size_t i = 0; i < parts.children.size(); ++i) {
        GameObject* child = parts.children[i];
        RectTransform* crt = parts.childRects[i];
        if (!crt || !child->ActiveSelf() || child->IsDestroyed()) continue;
        LayoutAxis(*crt, axis);
    }
}
}  // namespace

float LayoutUtility::GetMinSize(const RectTransform& rect, Axis axis) {
    return LayoutProperty(
        rect, [axis](const ILayoutElement& e) { return e.MinSize(axis); }, 0);
}

float LayoutUtility::GetPreferredSize(const RectTransform& rect, Axis axis) {
    float preferred = LayoutProperty(
        rect, [axis](const ILayoutElement& e) { return e.PreferredSize(axis); }, 0);
    // Preferred is never below the minimum: a minimum of 50 and a preferred size of 30 give 50.
    // The groups rely on this when they interpolate from minimum to preferred.
    return std::max(GetMinSize(rect, axis), preferred);
}

float LayoutUtility::GetFlexibleSize(const RectTransform& rect, Axis axis) {
    // The element default of -1 is skipped as not given, so a node without any flexible answer
    // gets 0 and takes no share of spare room.
    return LayoutProperty(
        rect, [axis](const ILayoutElement& e) { return e.FlexibleSize(axis); }, 0);
}

bool LayoutUtility::IgnoresLayout(const RectTransform& rect) {
    auto* e = rect.Parts().layoutElement;
    return e && e->Enabled() && !e->IsDestroyed() && e->IgnoreLayout();
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& root) {
    if (!root.GetGameObject().ActiveInHierarchy()) return;
    root.Sync(true);
    // The order matters beyond wrapped text: a flexible grid derives its row count from its width,
    // and an aspect fitter may derive a height from it, so the widths of the whole subtree must be
    // settled first.
    LayoutAxis(root, Axis::Horizontal);
    LayoutAxis(root, Axis::Vertical);
}

void LayoutRebuilder::CollectInputs(const RectTransform& root, LayoutInputs& into, bool leafSizes) {
    into.Clear();
    // Activity is an input because a rebuild of an inactive root does nothing; switching the root
    // on must therefore make the list differ.
    into.Add(root.GetGameObject().ActiveInHierarchy());
    // The root's size comes from above the subtree.
    into.Add(root.Size());
    // The root counts as not placed, so its position enters the list only if one of its own
    // controllers may move it.
    CollectNode(root, false, leafSizes, into);
}

void ILayoutElement::CollectLayoutInputs(LayoutInputs& inputs) const {
    for (Axis axis : {Axis::Horizontal, Axis::Vertical}) {
        inputs.Add(MinSize(axis));
        inputs.Add(PreferredSize(axis));
        inputs.Add(FlexibleSize(axis));
    }
    inputs.Add(LayoutPriority());
}

// Adds the stored settings as they are, with no merging by priority; that happens later, when
// LayoutUtility reads the element.
void LayoutElement::CollectLayoutInputs(LayoutInputs& inputs) const {
    inputs.Add(ignoreLayout_);
    inputs.Add(min_);
    inputs.Add(preferred_);
    inputs.Add(flexible_);
    inputs.Add(priority_);
}

// ---- LayoutGroup ----

void LayoutGroup::CollectLayoutInputs(LayoutInputs& inputs) const {
    inputs.Add(padding_.left);
    inputs.Add(padding_.right);
    inputs.Add(padding_.top);
    inputs.Add(padding_.bottom);
    inputs.Add(childAlignment_);
}

RectTransform& LayoutGroup::OwnRect() const {
    return *RectTransform::Of(GetGameObject(), rect_);
}

// The children a group arranges, in sibling order, which is also the order of placement. A child
// that ignores layout is left out here, but LayoutAxis still descends into it, so its own subtree
// is laid out.
std::vector<RectTransform*> LayoutGroup::RectChildren() const {
    std::vector<RectTransform*> out;
    const NodeParts& parts = OwnRect().Parts();
    for (size_t i = 0; i < parts.children.size(); ++i) {
        GameObject* child = parts.children[i];
        RectTransform* rt = parts.childRects[i];
        if (!rt || !child->ActiveSelf() || child->IsDestroyed()) continue;
        if (!LayoutUtility::IgnoresLayout(*rt)) out.push_back(rt);
    }
    return out;
}

// Turns the anchor into 0, 0.5 or 1 along the axis and depends on the enum's row by row order.
// MiddleRight is 5: 5 % 3 = 2 gives 1 horizontally, 5 / 3 = 1 gives 0.5 vertically.
float LayoutGroup::AlignmentOnAxis(Axis axis) const {
    int a = static_cast<int>(childAlignment_);
    return axis == Axis::Horizontal ? (a % 3) * 0.5f : (a / 3) * 0.5f;
}

// Where content of the given size begins, measured from the left or top edge. In a width of 200
// with padding 10 on both sides, content of 100 leaves a surplus of 80, and centred it starts at
// 10 + 40 = 50. Content that is too large makes the surplus negative, so when centred it sticks
// out equally on both sides.
float LayoutGroup::StartOffset(Axis axis, float requiredWithoutPadding) const {
    float required =
        requiredWithoutPadding + (axis == Axis::Horizontal ? padding_.Horizontal() : padding_.Vertical());
    float available = Get(OwnRect().Size(), axis);
    float surplus = available - required;
    return (axis == Axis::Horizontal ? padding_.left : padding_.top) + surplus * AlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, Axis axis, float position, float size) {
    child.SetInsetAndSizeFromParentEdge(axis == Axis::Horizontal ? Edge::Left : Edge::Top, position, size);
}

// For children whose size the group does not control: the current size delta is passed on as the
// size, so only the position is meant to change.
void LayoutGroup::SetChildAlongAxis(RectTransform& child, Axis axis, float position) {
    SetChildAlongAxis(child, axis, position, Get(child.SizeDelta(), axis));
}

// ---- Horizontal and vertical ----

void HorizontalOrVerticalLayoutGroup::CollectLayoutInputs(LayoutInputs& inputs) const {
    LayoutGroup::CollectLayoutInputs(inputs);
    inputs.Add(vertical_);
    inputs.Add(spacing_);
    for (int i = 0; i < 2; ++i) {
        inputs.Add(forceExpand_[i]);
        inputs.Add(controlSize_[i]);
    }
}

// Sizes of one child as the group sees them. Without size control the child is rigid: minimum and
// preferred are its size delta and its elements are not asked.
void HorizontalOrVerticalLayoutGroup::ChildSizes(RectTransform& child, Axis axis, float& min,
                                                 float& preferred, float& flexible) const {
    int i = Index(axis);
    if (!controlSize_[i]) {
        min = Get(child.SizeDelta(), axis);
        preferred = min;
        flexible = 0;
    } else {
        min = LayoutUtility::GetMinSize(child, axis);
        preferred = LayoutUtility::GetPreferredSize(child, axis);
        flexible = LayoutUtility::GetFlexibleSize(child, axis);
    }
    // Raises the flexible size to at least 1 and keeps larger values. This also applies to a rigid
    // child: its cell then grows while the child keeps its size and is aligned inside the cell.
    if (forceExpand_[i]) flexible = std::max(flexible, 1.0f);
}

LayoutGroup::Sizes HorizontalOrVerticalLayoutGroup::Totals(Axis axis) const {
    float padding = axis == Axis::Horizontal ? padding_.Horizontal() : padding_.Vertical();
    // True on the axis across the stacking direction: horizontal for a vertical group, vertical
    // for a horizontal one. There the largest child decides; along the stacking direction the
    // sizes add up.
    bool alongOther = vertical_ ^ (axis == Axis::Vertical);
    Sizes t{padding, padding, 0};
    auto children = RectChildren();
    for (RectTransform* child : children) {
        float mn, pr, fl;
        ChildSizes(*child, axis, mn, pr, fl);
        if (alongOther) {
            t.min = std::max(mn + padding, t.min);
            t.preferred = std::max(pr + padding, t.preferred);
            t.flexible = std::max(fl, t.flexible);
        } else {
            t.min += mn + spacing_;
            t.preferred += pr + spacing_;
            t.flexible += fl;
        }
    }
    // The loop added a gap after every child, so the last one comes off. Minimums of 30 and 50
    // with spacing 5 and padding 20 give 20 + 35 + 55 - 5 = 105. With no children no gap was
    // added, and the total must stay the padding.
    if (!alongOther && !children.empty()) {
        t.min -= spacing_;
        t.preferred -= spacing_;
    }
    t.preferred = std::max(t.min, t.preferred);
    return t;
}

void HorizontalOrVerticalLayoutGroup::SetLayout(Axis axis) {
    int i = Index(axis);
    float size = Get(OwnRect().Size(), axis);
    bool alongOther = vertical_ ^ (axis == Axis::Vertical);
    float alignment = AlignmentOnAxis(axis);
    auto children = RectChildren();
    if (alongOther) {
        float inner = size - (axis == Axis::Horizontal ? padding_.Horizontal() : padding_.Vertical());
        for (RectTransform* child : children) {
            float mn, pr, fl;
            ChildSizes(*child, axis, mn, pr, fl);
            // The child gets the inner size, but not less than its minimum, nor more than its
            // preferred size unless it is flexible. With inner 180, minimum 40 and preferred 100
            // it gets 100, or 180 when flexible. The inner max keeps the upper bound from falling
            // below the lower one, which std::clamp requires.
            float required = std::clamp(inner, mn, std::max(mn, fl > 0 ? size : pr));
            float start = StartOffset(axis, required);
            if (controlSize_[i]) {
                SetChildAlongAxis(*child, axis, start, required);
            } else {
                float offsetInCell = (required - Get(child->SizeDelta(), axis)) * alignment;
                SetChildAlongAxis(*child, axis, start + offsetInCell);
            }
        }
        return;
    }
    Sizes t = Totals(axis);
    float pos = axis == Axis::Horizontal ? padding_.left : padding_.top;
    float flexibleMultiplier = 0;
    float surplus = size - t.preferred;
    if (surplus > 0) {
        // With nobody to take the spare room, the whole block of children is moved by the
        // alignment. The padding is taken off the total first because StartOffset adds it again.
        if (t.flexible == 0)
            pos = StartOffset(
                axis, t.preferred - (axis == Axis::Horizontal ? padding_.Horizontal() : padding_.Vertical()));
        else if (t.flexible > 0)
            flexibleMultiplier = surplus / t.flexible;
    }
    float minMaxLerp = 0;
    // How far children grow from minimum to preferred: with totals of 100 and 200 and a size of
    // 150 each gets half of its own range. Below the total minimum the factor stays 0 and the
    // children run past the end. Equal totals would divide by zero; 0 serves there, as minimum and
    // preferred agree.
    if (t.min != t.preferred) minMaxLerp = Clamp01((size - t.min) / (t.preferred - t.min));
    for (RectTransform* child : children) {
        float mn, pr, fl;
        ChildSizes(*child, axis, mn, pr, fl);
        // The flexible part is added on top of the preferred size, since the multiplier is above 0
        // only when there is a surplus. A surplus of 90 over flexible sizes 1 and 2 adds 30 and
        // 60.
        float childSize = LerpUnclamped(mn, pr, minMaxLerp) + fl * flexibleMultiplier;
        if (controlSize_[i]) {
            SetChildAlongAxis(*child, axis, pos, childSize);
        } else {
            float offsetInCell = (childSize - Get(child->SizeDelta(), axis)) * alignment;
            SetChildAlongAxis(*child, axis, pos + offsetInCell);
        }
        // Advances by the cell and not by the child's own size, so a rigid child in a stretched
        // cell does not pull the next one closer.
        pos += childSize + spacing_;
    }
}

// ---- Grid ----

void GridLayoutGroup::CollectLayoutInputs(LayoutInputs& inputs) const {
    // No sizes of the children are needed, as the cells have a fixed size; the child count is
    // covered by the child list CollectNode adds.
    LayoutGroup::CollectLayoutInputs(inputs);
    inputs.Add(cellSize_);
    inputs.Add(spacing_);
    inputs.Add(startCorner_);
    inputs.Add(startAxis_);
    inputs.Add(constraint_);
    inputs.Add(constraintCount_);
}

LayoutGroup::Sizes GridLayoutGroup::Totals(Axis axis) const {
    int count = static_cast<int>(RectChildren().size());
    // The width is told without looking at the grid's current size. A flexible grid asks for one
    // column at least and prefers a roughly square shape: 7 children give ceil(2.65) = 3 columns.
    if (axis == Axis::Horizontal) {
        int minColumns, preferredColumns;
        if (constraint_ == Constraint::FixedColumnCount) {
            minColumns = preferredColumns = constraintCount_;
        } else if (constraint_ == Constraint::FixedRowCount) {
            minColumns = preferredColumns =
                static_cast<int>(std::ceil(count / static_cast<float>(constraintCount_) - 0.001f));
        } else {
            minColumns = 1;
            preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
        }
        // Each column brings a cell and a gap, and the surplus gap comes off: 3 columns of 50 with
        // spacing 10 need 180 - 10 = 170, plus the padding.
        float mn = padding_.Horizontal() + (cellSize_.x + spacing_.x) * minColumns - spacing_.x;
        float pr = padding_.Horizontal() + (cellSize_.x + spacing_.x) * preferredColumns - spacing_.x;
        return {mn, pr, -1};
    }
    int minRows;
    if (constraint_ == Constraint::FixedColumnCount) {
        // Rounds up to whole rows: 7 children in 3 columns need 3. The small subtraction keeps a
        // quotient that lands just above a whole number from adding an empty row.
        minRows = static_cast<int>(std::ceil(count / static_cast<float>(constraintCount_) - 0.001f));
    } else if (constraint_ == Constraint::FixedRowCount) {
        minRows = constraintCount_;
    } else {
        // Reads the width the horizontal pass has set, so this answer is only meaningful after
        // that pass.
        float width = OwnRect().Size().x;
        int cellCountX =
            std::max(1, static_cast<int>(std::floor((width - padding_.Horizontal() + spacing_.x + 0.001f) /
                                                    (cellSize_.x + spacing_.x))));
        minRows = static_cast<int>(std::ceil(count / static_cast<float>(cellCountX)));
    }
    float mn = padding_.Vertical() + (cellSize_.y + spacing_.y) * minRows - spacing_.y;
    return {mn, mn, -1};
}

void GridLayoutGroup::SetLayout(Axis axis) {
    auto children = RectChildren();
    int count = static_cast<int>(children.size());
    if (axis == Axis::Horizontal) {
        // Sizes first; positions need both axes and come with the vertical pass.
        for (RectTransform* child : children) {
            // Both anchors lie on one point, so the size delta is the cell's full size, whatever
            // the size of the parent.
            child->SetAnchors({0, 1}, {0, 1});
            child->SetSizeDelta(cellSize_);
        }
        return;
    }
    Vector2 size = OwnRect().Size();
    int cellCountX = 1, cellCountY = 1;
    if (constraint_ == Constraint::FixedColumnCount) {
        cellCountX = constraintCount_;
        // Integer division rounded up: 7 children in 3 columns give 2 + 1 = 3 rows.
        if (count > cellCountX) cellCountY = count / cellCountX + (count % cellCountX > 0 ? 1 : 0);
    } else if (constraint_ == Constraint::FixedRowCount) {
        cellCountY = constraintCount_;
        if (count > cellCountY) cellCountX = count / cellCountY + (count % cellCountY > 0 ? 1 : 0);
    } else {
        // One spacing is added to the room because the last cell needs no gap after it: 230 wide
        // with padding 20, cells of 50 and spacing 10 gives 220 / 60, so 3 columns. A step of zero
        // or less cannot be divided by; INT_MAX then puts all children on one line, and the clamps
        // below bring the count down to the children present.
        cellCountX =
            cellSize_.x + spacing_.x <= 0
                ? INT_MAX
                : std::max(
                      1, static_cast<int>(std::floor((size.x - padding_.Horizontal() + spacing_.x + 0.001f) /
                                                     (cellSize_.x + spacing_.x))));
        cellCountY =
            cellSize_.y + spacing_.y <= 0
                ? INT_MAX
                : std::max(1,
                           static_cast<int>(std::floor((size.y - padding_.Vertical() + spacing_.y + 0.001f) /
                                                       (cellSize_.y + spacing_.y))));
    }
    int cornerX = static_cast<int>(startCorner_) % 2;
    int cornerY = static_cast<int>(startCorner_) / 2;
    int cellsPerMainAxis, actualX, actualY;
    // The counts so far are what fits; the actual ones are limited by the children, so that a
    // half-empty grid is aligned by the cells it uses. With room for 5 columns and 2 children,
    // actualX is 2.
    if (startAxis_ == StartAxis::Horizontal) {
        cellsPerMainAxis = cellCountX;
        actualX = std::clamp(cellCountX, 1, std::max(count, 1));
        actualY = std::clamp(
            cellCountY, 1,
            std::max(1, static_cast<int>(std::ceil(count / static_cast<float>(cellsPerMainAxis)))));
    } else {
        cellsPerMainAxis = cellCountY;
        actualY = std::clamp(cellCountY, 1, std::max(count, 1));
        actualX = std::clamp(
            cellCountX, 1,
            std::max(1, static_cast<int>(std::ceil(count / static_cast<float>(cellsPerMainAxis)))));
    }
    Vector2 required{actualX * cellSize_.x + (actualX - 1) * spacing_.x,
                     actualY * cellSize_.y + (actualY - 1) * spacing_.y};
    Vector2 start{StartOffset(Axis::Horizontal, required.x), StartOffset(Axis::Vertical, required.y)};
    for (int i = 0; i < count; ++i) {
        int px, py;
        // Along the start axis the index wraps after a full line: with 3 cells per line, child 4
        // lands in column 1 of row 1.
        if (startAxis_ == StartAxis::Horizontal) {
            px = i % cellsPerMainAxis;
            py = i / cellsPerMainAxis;
        } else {
            px = i / cellsPerMainAxis;
            py = i % cellsPerMainAxis;
        }
        // Starting from the far side mirrors the index within the used cells: of 3 columns, column
        // 0 becomes 2. The block itself stays where the alignment put it.
        if (cornerX == 1) px = actualX - 1 - px;
        if (cornerY == 1) py = actualY - 1 - py;
        SetChildAlongAxis(*children[i], Axis::Horizontal, start.x + (cellSize_.x + spacing_.x) * px,
                          cellSize_.x);
        SetChildAlongAxis(*children[i], Axis::Vertical, start.y + (cellSize_.y + spacing_.y) * py,
                          cellSize_.y);
    }
}

// ---- Fitters ----

void ContentSizeFitter::CollectLayoutInputs(LayoutInputs& inputs) const {
    // Only the modes are added; the sizes a fit reads come from the node's elements, which
    // CollectNode gathers itself.
    inputs.Add(fit_[0]);
    inputs.Add(fit_[1]);
}

void AspectRatioFitter::CollectLayoutInputs(LayoutInputs& inputs) const {
    inputs.Add(mode_);
    inputs.Add(aspectRatio_);
    // Fitting in (or around) the parent reads the parent's size, which may lie above the tree.
    auto* rt = GetGameObject().GetComponent<RectTransform>();
    RectTransform* parent = rt ? rt->ParentRect() : nullptr;
    inputs.Add(parent ? parent->Size() : Vector2{});
}

void ContentSizeFitter::SetLayout(Axis axis) {
    FitMode mode = fit_[Index(axis)];
    if (mode == FitMode::Unconstrained) return;
    auto* rt = GetGameObject().GetComponent<RectTransform>();
    if (!rt) return;
    // Any mode other than Unconstrained and MinSize takes the preferred size, which already
    // includes the minimum.
    float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(*rt, axis)
                                          : LayoutUtility::GetPreferredSize(*rt, axis);
    rt->SetSizeWithCurrentAnchors(axis, size);
}

void AspectRatioFitter::SetLayout(Axis axis) {
    auto* rt = GetGameObject().GetComponent<RectTransform>();
    if (!rt) return;
    switch (mode_) {
        case AspectMode::None:
            return;
        case AspectMode::WidthControlsHeight:
            // The ratio is width over height, and the height waits for the vertical pass because
            // the width is settled only then: 160 wide at a ratio of 2 gives 80.
            if (axis == Axis::Vertical)
                rt->SetSizeWithCurrentAnchors(Axis::Vertical, rt->Size().x / aspectRatio_);
            return;
        case AspectMode::HeightControlsWidth:
            // The width has to be set in the horizontal pass, so the height used is the one the
            // rectangle has before the vertical pass begins.
            if (axis == Axis::Horizontal)
                rt->SetSizeWithCurrentAnchors(Axis::Horizontal, rt->Size().y * aspectRatio_);
            return;
        case AspectMode::FitInParent:
        case AspectMode::EnvelopeParent: {
            // Both dimensions follow from the parent's size, so they are set together in the
            // horizontal pass and the vertical one has nothing left to do.
            if (axis != Axis::Horizontal) return;
            RectTransform* parent = rt->ParentRect();
            Vector2 parentSize = parent ? parent->Size() : Vector2{};
            // Anchors stretched over the whole parent make the size delta the difference from the
            // parent's size; zero on an axis means as large as the parent.
            rt->SetAnchors({0, 0}, {1, 1});
            rt->Sync(false);
            rt->SetAnchoredPosition({0, 0});
            Vector2 sizeDelta{0, 0};
            // Picks the axis that departs from the parent. For a parent of 200 by 100 and a ratio
            // of 1, fitting sets x to 100 - 200 = -100, giving 100 by 100; enveloping sets y to
            // 200 - 100 = 100, giving 200 by 200.
            if ((parentSize.y * aspectRatio_ < parentSize.x) ^ (mode_ == AspectMode::FitInParent))
                sizeDelta.y = parentSize.x / aspectRatio_ - parentSize.y;
            else
                sizeDelta.x = parentSize.y * aspectRatio_ - parentSize.x;
            rt->SetSizeDelta(sizeDelta);
            return;
        }
    }
}

}  // namespace engine::ui
