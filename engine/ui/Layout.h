#pragma once
// Layout contracts. A layout element tells its sizes (min, preferred, flexible) per axis; a
// layout controller sets sizes and positions (its own, or its children's). The layout pass of a
// canvas runs the horizontal axis for the whole tree first, then the vertical one, so wrapped
// text knows its width before it tells its height.
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

#include "engine/ui/RectTransform.h"

namespace engine::ui {

// Everything a canvas's layout pass reads, gathered into one list of numbers: a pass is skipped
// while the list is the same as it was right after the previous pass. Parts whose inputs cannot
// be told mark the list unknown, and then the pass always runs.
class LayoutInputs {
public:
    void Clear() {
        values_.clear();
        unknown_ = false;
        canvases_ = 0;
    }
    template <typename T>
    void Add(T value) {
        if constexpr (std::is_same_v<T, float>) {
            uint32_t bits;
            std::memcpy(&bits, &value, sizeof bits);
            values_.push_back(bits);
        } else if constexpr (std::is_same_v<T, Vector2>) {
            Add(value.x);
            Add(value.y);
        } else if constexpr (std::is_same_v<T, Vector3>) {
            Add(value.x);
            Add(value.y);
            Add(value.z);
        } else if constexpr (std::is_pointer_v<T>) {
            values_.push_back(reinterpret_cast<uintptr_t>(value));
        } else {
            static_assert(std::is_integral_v<T> || std::is_enum_v<T>, "numbers, vectors and pointers");
            values_.push_back(static_cast<uint64_t>(value));
        }
    }
    void MarkUnknown() { unknown_ = true; }
    bool Unknown() const { return unknown_; }
    // How many nodes of the tree hold a canvas (the root's own included): one below the root
    // lays out a part of the tree too.
    void CountCanvas() { ++canvases_; }
    int CanvasCount() const { return canvases_; }
    size_t Size() const { return values_.size(); }
    // Equal lists of known inputs.
    bool SameAs(const LayoutInputs& other) const {
        return !unknown_ && !other.unknown_ && values_ == other.values_;
    }
    void Swap(LayoutInputs& other) {
        values_.swap(other.values_);
        std::swap(unknown_, other.unknown_);
        std::swap(canvases_, other.canvases_);
    }

private:
    std::vector<uint64_t> values_;
    bool unknown_ = false;
    int canvases_ = 0;
};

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
    // Adds what the sizes above depend on, besides the rectangles of the tree. By default the
    // sizes themselves; elements whose sizes come from their children add their own settings.
    virtual void CollectLayoutInputs(LayoutInputs& inputs) const;
};

class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    virtual void SetLayout(Axis axis) = 0;
    // Controllers that size their own rectangle run before those that place children.
    virtual bool ControlsSelf() const { return false; }
    // Adds the settings SetLayout reads besides the rectangles of the tree. By default the
    // inputs are unknown, and a canvas holding the controller lays out on every update.
    virtual void CollectLayoutInputs(LayoutInputs& inputs) const { inputs.MarkUnknown(); }
    // Whether SetLayout may move its own object (not only size it); then the object's position
    // is an input of the layout too. True by default.
    virtual bool MovesSelf() const { return true; }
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
    // What a layout pass of the subtree would read (see LayoutInputs); replaces `into`. By
    // default the elements' own settings (a text's version, say); with `leafSizes` the combined
    // sizes of the nodes without a layout group, which are dearer to gather but stay the same
    // when a change is hidden by an element of higher priority.
    static void CollectInputs(const RectTransform& root, LayoutInputs& into, bool leafSizes = false);
};

}  // namespace engine::ui
