/*
 * Turns calls for mouse, touch and key input into InputEvent records and hands them to an input
 * system's queue. Each method fills in the fields its kind of event needs, leaves the rest at
 * their defaults and passes the record through Queue, which looks up the target system anew for
 * each event.
 */
#include "engine/input/InputInjector.h"

#include <stdexcept>

#include "engine/input/InputSystem.h"

namespace engine::input {

InputInjector::InputInjector(InputSystem* system) : system_(system) {}

InputSystem& InputInjector::System() const {
    // Resolved per call rather than in the constructor, so an injector made without a system can
    // exist before there is a current one and follows later changes of it.
    InputSystem* system = system_ ? system_ : InputSystem::Current();
    if (!system) throw std::logic_error("there is no input system to inject into");
    return *system;
}

void InputInjector::Queue(InputEvent e) const {
    System().QueueEvent(e);
}

void InputInjector::MouseMove(Vector2 screen) {
    InputEvent e;
    e.kind = InputEvent::Kind::MouseMove;
    e.position = screen;
    Queue(e);
}

void InputInjector::MousePress(Vector2 screen) {
    // The move is queued first, so one press makes two events with the same position: MouseMove,
    // then MouseButton.
    MouseMove(screen);
    InputEvent e;
    e.kind = InputEvent::Kind::MouseButton;
    e.position = screen;
    e.down = true;
    Queue(e);
}

void InputInjector::MouseRelease(Vector2 screen) {
    MouseMove(screen);
    InputEvent e;
    e.kind = InputEvent::Kind::MouseButton;
    e.position = screen;
    e.down = false;
    Queue(e);
}

void InputInjector::MouseScroll(float y) {
    InputEvent e;
    e.kind = InputEvent::Kind::MouseScroll;
    e.scroll = {0, y};
    Queue(e);
}

void InputInjector::TouchPress(int64_t fingerId, Vector2 screen) {
    InputEvent e;
    e.kind = InputEvent::Kind::TouchDown;
    e.fingerId = fingerId;
    e.position = screen;
    Queue(e);
}

void InputInjector::TouchMove(int64_t fingerId, Vector2 screen) {
    InputEvent e;
    e.kind = InputEvent::Kind::TouchMove;
    e.fingerId = fingerId;
    e.position = screen;
    Queue(e);
}

void InputInjector::TouchRelease(int64_t fingerId, Vector2 screen) {
    InputEvent e;
    e.kind = InputEvent::Kind::TouchUp;
    e.fingerId = fingerId;
    e.position = screen;
    Queue(e);
}

void InputInjector::KeyDown(Key key) {
    InputEvent e;
    e.kind = InputEvent::Kind::KeyDown;
    e.key = key;
    Queue(e);
}

void InputInjector::KeyUp(Key key) {
    InputEvent e;
    e.kind = InputEvent::Kind::KeyUp;
    e.key = key;
    Queue(e);
}

}  // namespace engine::input
