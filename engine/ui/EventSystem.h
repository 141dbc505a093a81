#pragma once
// Pointer input for the UI: the ray cast of every canvas at a screen point (top-most first) and
// the dispatch of pointer down, up, click, enter, exit and drags to the handlers of the objects
// hit. The window feeds it mouse and touch input (SdlPointerInput); tests call Press, Release,
// Click and Drag with design-space points, which go through the same ray cast.
//
// Ray cast order: canvases by sorting order (later-raised first among equals), then the draw
// order inside a canvas (later siblings and children above their parents). A hit needs an
// active, enabled graphic with raycastTarget, inside every Mask above it, with no CanvasGroup
// above it that stops blocking raycasts, on a canvas with an enabled GraphicRaycaster.
#include <map>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Signal.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventInterfaces.h"

namespace engine::ui {

class InputField;

class EventSystem {
public:
    static constexpr int kMousePointer = -1;

    // The one event system of the process.
    static EventSystem& Current();

    std::vector<RaycastResult> RaycastAll(Vector2 screenPoint) const;
    bool IsPointerOverUI(Vector2 screenPoint) const { return !RaycastAll(screenPoint).empty(); }
    // Components of a kind on the objects hit at a point (and their ancestors), top-most first.
    template <typename T>
    std::vector<T*> FindComponentsInUI(Vector2 screenPoint) const {
        std::vector<T*> out;
        for (auto& hit : RaycastAll(screenPoint)) {
            for (GameObject* o = hit.gameObject; o; o = o->Parent()) {
                if (auto* t = o->GetComponent<T>()) {
                    if (std::find(out.begin(), out.end(), t) == out.end()) out.push_back(t);
                    break;
                }
            }
        }
        return out;
    }

    void PointerDown(Vector2 screenPoint, int pointerId = kMousePointer);
    void PointerMove(Vector2 screenPoint, int pointerId = kMousePointer);
    void PointerUp(Vector2 screenPoint, int pointerId = kMousePointer);

    // Headless input: a press, a release, both, or a press-move-release in steps.
    void Press(Vector2 p, int pointerId = 0) { PointerDown(p, pointerId); }
    void Release(Vector2 p, int pointerId = 0) { PointerUp(p, pointerId); }
    void Click(Vector2 p, int pointerId = 0);
    void Drag(Vector2 from, Vector2 to, int steps = 8, int pointerId = 0);

    bool IsPointerDown(int pointerId) const;
    // Movement (design pixels) before a press turns into a drag.
    float DragThreshold() const { return dragThreshold_; }
    void SetDragThreshold(float t) { dragThreshold_ = t; }
    // Forgets every pointer's state (objects it pointed at get no further events) and the
    // keyboard focus.
    void Reset();

    // Keyboard input: the one input field that holds the focus (taken by a click on it, given up
    // by enter, escape, a press anywhere else or the field going away) gets the typed text and
    // the edit keys. The window sends what SDL reports (SdlTextInput); headless runs and tests
    // call the same two functions.
    void TextEntered(std::string_view utf8);
    void EditKeyPressed(EditKey key);
    InputField* TextFocus() const;
    // Called by the fields themselves.
    void SetTextFocus(InputField* field);
    void ClearTextFocus(InputField* field);
    // Raised with true when a field takes the focus and false when none holds it any more (the
    // window starts and stops the platform's text input on it).
    Signal<bool> TextFocusChanged;

private:
    struct Pointer {
        PointerEventData data;
        Ref<GameObject> press, rawPress, drag, enter;
        bool down = false;
    };
    Pointer& Get(int id);
    void Refresh(Pointer& p);
    void UpdateHover(Pointer& p, GameObject* hit);
    float dragThreshold_ = 10;
    std::map<int, Pointer> pointers_;
    Ref<InputField> textFocus_;
    InputField* focusedField_ = nullptr;  // identity only (never called through)
};

// The nearest object from `start` upwards with an active, enabled handler of kind T; null if none.
template <typename T>
GameObject* GetEventHandler(GameObject* start) {
    for (GameObject* o = start; o; o = o->Parent()) {
        if (o->IsDestroyed()) continue;
        for (auto& c : o->Components()) {
            if (!c->IsDestroyed() && c->IsActiveAndEnabled() && c->template As<T>()) return o;
        }
    }
    return nullptr;
}

}  // namespace engine::ui
