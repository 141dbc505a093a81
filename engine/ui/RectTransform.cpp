/*
 * Works out where a UI rectangle lies from its anchors, pivot and size delta. Sizes are computed
 * on demand by climbing through the parents, while the position is stored in the object's
 * transform. The link between the two is cachedReference_, the anchor point last applied: Sync
 * compares it with the current one and shifts the transform by the difference. Methods that read
 * or write the position therefore call Sync first.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Mask.h"

namespace engine::ui {

namespace {
Vector2 Mul(Vector2 a, Vector2 b) {
    return {a.x * b.x, a.y * b.y};
}
// Returns a reference, so callers can assign to one axis and leave the other alone.
float& At(Vector2& v, Axis a) {
    return a == Axis::Horizontal ? v.x : v.y;
}
}  // namespace

RectTransform* RectTransform::Of(const GameObject* object) {
    return object ? object->GetComponent<RectTransform>() : nullptr;
}

RectTransform* RectTransform::Of(const GameObject& object, RectTransform*& cache) {
    if (cache) {
        for (auto& c : object.Components()) {
            // The address is compared before IsDestroyed is called, so a pointer to a freed
            // component is never followed. Keep the two tests in this order.
            if (c.get() == cache && !cache->IsDestroyed()) return cache;
        }
    }
    cache = object.GetComponent<RectTransform>();
    return cache;
}

// Returns null at the root and below an object without a rectangle. The cached pointer is used
// only while the parent is the same object and still lists that component.
RectTransform* RectTransform::ParentRect() const {
    GameObject* p = GetGameObject().Parent();
    if (!p) return nullptr;
    if (p == parentRectOwner_ && parentRect_) {
        // Still one of the parent's components (compared by address, never dereferenced first).
        for (auto& c : p->Components()) {
            if (c.get() == parentRect_)
                return parentRect_->IsDestroyed() ? p->GetComponent<RectTransform>() : parentRect_;
        }
    }
    parentRectOwner_ = p;
    parentRect_ = p->GetComponent<RectTransform>();
    return parentRect_;
}

void RectTransform::MarkLayoutChanged() {
    ui::MarkLayoutChanged(*this);
}

void MarkLayoutChanged(const Behaviour& behaviour) {
    // A behaviour without an object is skipped, so settings can be changed before it is attached.
    if (GameObject* owner = behaviour.TryGetGameObject()) owner->MarkLayoutChanged();
}

// Compares ids in order, so swapping two siblings also causes a rebuild. The sizes are compared
// first, which keeps the indexing in the loops within range. A rebuild replaces the contents
// behind the returned reference, so don't keep pointers into it across changes.
const NodeParts& RectTransform::Parts() const {
    const GameObject& go = GetGameObject();
    auto& comps = go.Components();
    bool same = parts_.componentIds.size() == comps.size() && parts_.childIds.size() == go.ChildCount();
    for (size_t i = 0; same && i < comps.size(); ++i) same = parts_.componentIds[i] == comps[i]->InstanceId();
    for (size_t i = 0; same && i < go.ChildCount(); ++i)
        same = parts_.childIds[i] == go.GetChild(i)->InstanceId();
    if (same) return parts_;
    NodeParts p;
    for (auto& c : comps) {
        Behaviour* b = c.get();
        p.componentIds.push_back(b->InstanceId());
        // These tests are independent, not alternatives: a layout group is an element and a
        // controller and has to appear in both lists.
        if (auto* e = b->As<ILayoutElement>()) {
            p.elements.push_back({b, e});
            p.hasLayoutGroup = p.hasLayoutGroup || b->As<LayoutGroup>();
        }
        if (auto* lc = b->As<ILayoutController>()) p.controllers.push_back({b, lc, lc->ControlsSelf()});
        if (auto* g = b->As<Graphic>()) p.graphics.push_back(g);
        // For the single-slot roles the first component in order wins.
        if (!p.group) p.group = b->As<CanvasGroup>();
        if (!p.mask) p.mask = b->As<Mask>();
        if (!p.canvas) p.canvas = b->As<Canvas>();
        if (!p.layoutElement) p.layoutElement = b->As<LayoutElement>();
    }
    for (size_t i = 0; i < go.ChildCount(); ++i) {
        GameObject* child = go.GetChild(i);
        p.childIds.push_back(child->InstanceId());
        p.children.push_back(child);
        // A null is stored too, so that childRects[i] always belongs to children[i].
        p.childRects.push_back(child->GetComponent<RectTransform>());
    }
    parts_ = std::move(p);
    return parts_;
}

// The anchors' share of the parent plus the size delta. With a parent 800 wide, anchors 0 to 1 and
// a delta of -20, the width is 780. With equal anchors the share is zero and the delta is the
// size.
Vector2 RectTransform::Size() const {
    RectTransform* parent = ParentRect();
    if (!parent) return sizeDelta_;
    return Mul(parent->Size(), anchorMax_ - anchorMin_) + sizeDelta_;
}

Rect RectTransform::GetRect() const {
    Vector2 s = Size();
    return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

// The anchor point measured from the parent's pivot. When the anchors are apart, the node's own
// pivot picks the point between them: parent width 800 with pivot 0.5, anchors 0 to 1 and own
// pivot 0.25 give -400 + 200 = -200.
Vector2 RectTransform::AnchorReference() const {
    RectTransform* parent = ParentRect();
    if (!parent) return {};
    Vector2 ps = parent->Size();
    Vector2 pp = parent->Pivot();
    Vector2 anchor{anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x,
                   anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y};
    return Vector2{-pp.x * ps.x, -pp.y * ps.y} + Mul(ps, anchor);
}

void RectTransform::Sync(bool chain) const {
    if (chain) {
        if (RectTransform* parent = ParentRect()) parent->Sync(true);
    }
    GameObject& go = GetGameObject();
    Vector2 reference = AnchorReference();
    if (!initialized_) {
        // A new node sits at its anchor point, as the engine it stands in for does it.
        initialized_ = true;
        cachedParent_ = go.Parent();
        cachedReference_ = reference;
        Vector3 lp = go.LocalPosition();
        go.SetLocalPosition({reference.x, reference.y, lp.z});
        return;
    }
    if (go.Parent() != cachedParent_) {
        // Reparented: the transform already says where it is; read the anchored position from it.
        cachedParent_ = go.Parent();
        cachedReference_ = reference;
        return;
    }
    // Moves the node with its anchor. If a parent with a centred pivot grows from 800 to 1000, a
    // left anchor goes from -400 to -500; a local x of -390 becomes -490 and the anchored position
    // stays 10.
    if (reference != cachedReference_) {
        Vector3 lp = go.LocalPosition();
        lp.x += reference.x - cachedReference_.x;
        lp.y += reference.y - cachedReference_.y;
        go.SetLocalPosition(lp);
        cachedReference_ = reference;
    }
}

Vector2 RectTransform::AnchoredPosition() const {
    // Syncing this node alone is enough, as the reference depends on the parent's size and pivot
    // but not on its position.
    Sync(false);
    Vector3 lp = GetGameObject().LocalPosition();
    return Vector2{lp.x, lp.y} - cachedReference_;
}

void RectTransform::SetAnchoredPosition(Vector2 p) {
    Sync(false);
    Vector3 lp = GetGameObject().LocalPosition();
    GetGameObject().SetLocalPosition({cachedReference_.x + p.x, cachedReference_.y + p.y, lp.z});
}

// With anchored position 10, size delta 100 and pivot 0.5, this gives 10 - 50 = -40, and OffsetMax
// gives 60.
Vector2 RectTransform::OffsetMin() const {
    return AnchoredPosition() - Mul(sizeDelta_, pivot_);
}

Vector2 RectTransform::OffsetMax() const {
    return AnchoredPosition() + Mul(sizeDelta_, Vector2{1, 1} - pivot_);
}

void RectTransform::SetOffsetMin(Vector2 v) {
    MarkLayoutChanged();
    // Both old values must be read before sizeDelta_ changes, since OffsetMin is derived from it.
    // Moving the minimum from -40 to -60 makes the offset -20, the delta 120 and the anchored
    // position 0, so the maximum stays at 60.
    Vector2 offset = v - OffsetMin();
    Vector2 ap = AnchoredPosition();
    sizeDelta_ -= offset;
    SetAnchoredPosition(ap + Mul(offset, Vector2{1, 1} - pivot_));
}

void RectTransform::SetOffsetMax(Vector2 v) {
    MarkLayoutChanged();
    Vector2 offset = v - OffsetMax();
    Vector2 ap = AnchoredPosition();
    sizeDelta_ += offset;
    // Weighted by the pivot, the mirror of SetOffsetMin, so that this time the lower-left corner
    // stays put.
    SetAnchoredPosition(ap + Mul(offset, pivot_));
}

void RectTransform::Stretch() {
    MarkLayoutChanged();
    anchorMin_ = {0, 0};
    anchorMax_ = {1, 1};
    Sync(false);
    sizeDelta_ = {0, 0};
    SetAnchoredPosition({0, 0});
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    MarkLayoutChanged();
    RectTransform* parent = ParentRect();
    Vector2 parentSize = parent ? parent->Size() : Vector2{};
    float span = axis == Axis::Horizontal ? anchorMax_.x - anchorMin_.x : anchorMax_.y - anchorMin_.y;
    float ps = axis == Axis::Horizontal ? parentSize.x : parentSize.y;
    // The inverse of Size: for a width of 500 in a parent of 800 with an anchor span of 0.5, the
    // delta is 500 - 400 = 100. The anchored position is kept, so the rectangle grows around its
    // pivot.
    At(sizeDelta_, axis) = size - ps * span;
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    MarkLayoutChanged();
    Axis axis = (edge == Edge::Left || edge == Edge::Right) ? Axis::Horizontal : Axis::Vertical;
    bool end = edge == Edge::Top || edge == Edge::Right;
    float anchor = end ? 1.0f : 0.0f;
    // Both anchors go to the same edge, so from here on the size on this axis no longer follows
    // the parent.
    At(anchorMin_, axis) = anchor;
    At(anchorMax_, axis) = anchor;
    Sync(false);
    Vector2 ap = AnchoredPosition();
    Vector2 sd = sizeDelta_;
    At(sd, axis) = size;
    sizeDelta_ = sd;
    float pivot = axis == Axis::Horizontal ? pivot_.x : pivot_.y;
    // Places the pivot so that the near side lies `inset` inside the edge. Size 100, pivot 0.5 and
    // inset 10 give 60 from the left edge or -60 from the right one. The other axis keeps its
    // value.
    At(ap, axis) = end ? -inset - (1 - pivot) * size : inset + size * pivot;
    // The anchors moved: take the new reference before placing.
    Sync(false);
    SetAnchoredPosition(ap);
}

Vector3 RectTransform::LocalPosition() const {
    Sync(false);
    return GetGameObject().LocalPosition();
}

void RectTransform::SetLocalPosition(Vector3 p) {
    // Applies a pending anchor move first; otherwise the next Sync would add it on top of the new
    // position.
    Sync(false);
    GetGameObject().SetLocalPosition(p);
}

Vector3 RectTransform::Position() const {
    // A world position depends on the ancestors too, so their pending moves are applied first.
    Sync(true);
    return GetGameObject().Position();
}

void RectTransform::SetPosition(Vector3 world) {
    Sync(true);
    GetGameObject().SetPosition(world);
}

void RectTransform::GetWorldCorners(Vector3 corners[4]) const {
    Vector3 pos = Position();
    Vector3 scale = GetGameObject().LossyScale();
    Rect r = GetRect();
    const Vector2 local[4] = {
        {r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
    for (int i = 0; i < 4; ++i)
        corners[i] = {pos.x + local[i].x * scale.x, pos.y + local[i].y * scale.y, pos.z};
}

Rect RectTransform::WorldRect() const {
    Vector3 pos = Position();
    Vector3 scale = GetGameObject().LossyScale();
    Rect r = GetRect();
    float x0 = pos.x + r.xMin() * scale.x, x1 = pos.x + r.xMax() * scale.x;
    float y0 = pos.y + r.yMin() * scale.y, y1 = pos.y + r.yMax() * scale.y;
    // Under a negative scale the edges swap; taking the minimum and the absolute difference keeps
    // x, y at the lower left and the size positive.
    return {std::min(x0, x1), std::min(y0, y1), std::fabs(x1 - x0), std::fabs(y1 - y0)};
}

bool RectTransform::ContainsScreenPoint(Vector2 p) const {
    Rect r = WorldRect();
    // The edges count as inside, so a point on a shared border lies in both rectangles.
    return p.x >= r.xMin() && p.x <= r.xMax() && p.y >= r.yMin() && p.y <= r.yMax();
}

Vector2 RectTransform::ScreenToLocalPoint(Vector2 p) const {
    Vector3 pos = Position();
    Vector3 scale = GetGameObject().LossyScale();
    // A scale near zero gives 0 on that axis instead of an infinite coordinate.
    auto div = [](float a, float b) { return std::fabs(b) < kEpsilon ? 0.0f : a / b; };
    return {div(p.x - pos.x, scale.x), div(p.y - pos.y, scale.y)};
}

RectTransform* CreateRect(std::string name, GameObject* parent) {
    GameObject* go = GameObject::Create(std::move(name), parent);
    auto* rt = go->AddComponent<RectTransform>();
    // Puts the node on its anchor point before the caller gets it. Awake calls the same Sync; a
    // repeat finds the reference unchanged and does nothing.
    rt->Sync(false);
    return rt;
}

RectTransform* CreateRect(std::string name, Scene& scene) {
    GameObject* go = GameObject::Create(std::move(name), scene);
    auto* rt = go->AddComponent<RectTransform>();
    rt->Sync(false);
    return rt;
}

}  // namespace engine::ui
