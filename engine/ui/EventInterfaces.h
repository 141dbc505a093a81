#pragma once
// Pointer callbacks. A component that implements one of these receives the event when the
// event system sends it to its object (the nearest object up the hierarchy from the hit that
// has a handler of that kind, as the engine the game was written for does it).
#include "engine/core/Math.h"
#include "engine/scene/Object.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

struct PointerEventData {
    int pointerId = -1;  // -1 the mouse, 0.. touches
    Vector2 position;    // screen point (design pixels, y up)
    Vector2 pressPosition;
    Vector2 delta;                          // since the last event of this pointer
    GameObject* pointerPress = nullptr;     // the object that took the press (down or click handler)
    GameObject* rawPointerPress = nullptr;  // the object that was hit at the press
    GameObject* pointerDrag = nullptr;
    GameObject* pointerEnter = nullptr;
    GameObject* pointerCurrentRaycast = nullptr;  // the top-most object under the pointer now
    bool dragging = false;
    bool eligibleForClick = false;
    bool used = false;
    void Use() { used = true; }
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& data) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& data) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& data) = 0;
};
class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& data) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& data) = 0;
};
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& data) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& data) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& data) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& data) = 0;
};

// Keys an input field reacts to while it holds the keyboard focus.
enum class EditKey { Backspace, Enter, Escape };

}  // namespace engine::ui
