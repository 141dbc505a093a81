#pragma once
// A rectangle node of the UI, laid out against its parent's rectangle as in the engine the game
// was written for: anchors (min/max, 0..1 of the parent), a pivot (0..1 of itself), a size delta
// (its size minus the anchors' span) and an anchored position (its pivot relative to the anchor
// point). Units are design pixels; y points up.
//
// Position lives in the object's transform (local position = pivot relative to the parent's
// pivot), so transform tweens and world positions work on UI objects as on any object. The
// anchored position is kept fixed when the parent's rectangle changes: the node moves with its
// anchors, applied on the next read or layout pass.
//
// Layout ignores rotation (hit tests use the unrotated rectangle); drawing turns a graphic by its
// object's rotation about its pivot.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace engine::ui {

class Canvas;
class CanvasGroup;
class Graphic;
class ILayoutController;
class ILayoutElement;
class LayoutElement;
class Mask;
class RectTransform;

enum class Axis { Horizontal = 0, Vertical = 1 };
enum class Edge { Left, Right, Top, Bottom };

// What a UI node's object holds, sorted by role once instead of searched for on every visit.
// Refreshed when the object's components or children change (compared by instance id, which
// is never reused, so a freed and reallocated component cannot pass for the old one).
struct NodeParts {
    struct Element {
        Behaviour* behaviour;
        ILayoutElement* element;
    };
    struct Controller {
        Behaviour* behaviour;
        ILayoutController* controller;
        bool controlsSelf;
    };
    std::vector<uint64_t> componentIds, childIds;
    std::vector<Element> elements;
    std::vector<Controller> controllers;
    std::vector<Graphic*> graphics;
    CanvasGroup* group = nullptr;
    Mask* mask = nullptr;
    Canvas* canvas = nullptr;
    LayoutElement* layoutElement = nullptr;
    bool hasLayoutGroup = false;  // one of the elements is a layout group
    std::vector<GameObject*> children;
    std::vector<RectTransform*> childRects;  // null for a child without a rectangle
};

class RectTransform : public Behaviour {
public:
    static RectTransform* Of(const GameObject* object);
    // The object's rectangle through a cache that is checked against its components by address
    // (so a rectangle that was removed is never dereferenced).
    static RectTransform* Of(const GameObject& object, RectTransform*& cache);

    Vector2 AnchorMin() const { return anchorMin_; }
    void SetAnchorMin(Vector2 v) { Set(anchorMin_, v); }
    Vector2 AnchorMax() const { return anchorMax_; }
    void SetAnchorMax(Vector2 v) { Set(anchorMax_, v); }
    void SetAnchors(Vector2 min, Vector2 max) {
        Set(anchorMin_, min);
        Set(anchorMax_, max);
    }
    Vector2 Pivot() const { return pivot_; }
    void SetPivot(Vector2 v) { Set(pivot_, v); }
    Vector2 SizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vector2 v) { Set(sizeDelta_, v); }
    Vector2 AnchoredPosition() const;
    void SetAnchoredPosition(Vector2 p);
    // Lower-left and upper-right corners relative to the lower-left and upper-right anchors.
    Vector2 OffsetMin() const;
    void SetOffsetMin(Vector2 v);
    Vector2 OffsetMax() const;
    void SetOffsetMax(Vector2 v);
    // Anchors 0..1 and zero offsets: fills the parent.
    void Stretch();

    // The rectangle's size, and the rectangle itself relative to the pivot (local units).
    Vector2 Size() const;
    Rect GetRect() const;
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    // Transform, after applying pending anchor moves.
    Vector3 LocalPosition() const;
    void SetLocalPosition(Vector3 p);
    Vector3 Position() const;  // world (design space for screen canvases)
    void SetPosition(Vector3 world);

    // World corners: bottom-left, top-left, top-right, bottom-right.
    void GetWorldCorners(Vector3 corners[4]) const;
    // Axis-aligned world rectangle (x, y is the bottom-left).
    Rect WorldRect() const;
    bool ContainsScreenPoint(Vector2 screenPoint) const;
    // A screen point in the rectangle's local space (relative to the pivot, unscaled).
    Vector2 ScreenToLocalPoint(Vector2 screenPoint) const;

    RectTransform* ParentRect() const;
    // Applies pending anchor moves of this node (parents first when `chain`).
    void Sync(bool chain = true) const;
    // The node's components by role and its children's rectangles.
    const NodeParts& Parts() const;

protected:
    void Awake() override { Sync(false); }

private:
    Vector2 AnchorReference() const;
    // A setting the layout reads: a change (to the bit, as the layout's inputs compare) marks
    // the object for its canvas.
    void Set(Vector2& field, Vector2 value) {
        if (std::memcmp(&field, &value, sizeof value) == 0) return;
        field = value;
        MarkLayoutChanged();
    }
    void MarkLayoutChanged();

    Vector2 anchorMin_{0.5f, 0.5f}, anchorMax_{0.5f, 0.5f}, pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100, 100};
    mutable Vector2 cachedReference_{};
    mutable const GameObject* cachedParent_ = nullptr;
    mutable bool initialized_ = false;
    mutable NodeParts parts_;
    mutable const GameObject* parentRectOwner_ = nullptr;
    mutable RectTransform* parentRect_ = nullptr;
};

// Marks the behaviour's object for its canvas's layout: a setting the layout reads changed.
void MarkLayoutChanged(const Behaviour& behaviour);

// A new UI object (GameObject with a RectTransform) under a parent, or at the root of a scene.
RectTransform* CreateRect(std::string name, GameObject* parent);
RectTransform* CreateRect(std::string name, Scene& scene);

}  // namespace engine::ui
