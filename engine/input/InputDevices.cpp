/*
 * Builds the mouse, keyboard and touchscreen as lists of named controls that point straight at the
 * device's own fields. Each device constructor registers its controls through Add, and a later
 * read follows the stored pointer, so writing a field such as leftButton changes what its controls
 * return without any copying. Those pointers hold because a device owns its controls and cannot be
 * copied.
 */
#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "engine/core/StringCompare.h"
#include "engine/input/InputControl.h"

namespace engine::input {

namespace {
using engine::EqualsIgnoreCase;
}  // namespace

const char* ControlTypeName(ControlType type) {
    switch (type) {
        case ControlType::Button:
            return "Button";
        case ControlType::Axis:
            return "Axis";
        case ControlType::Vector2:
            return "Vector2";
    }
    return "?";
}

std::optional<ControlType> ParseControlType(std::string_view text) {
    for (ControlType t : {ControlType::Button, ControlType::Axis, ControlType::Vector2}) {
        // Comparing against ControlTypeName keeps parsing and printing on one spelling: "axis"
        // gives Axis, while unknown or empty text gives nullopt.
        if (EqualsIgnoreCase(text, ControlTypeName(t))) return t;
    }
    return std::nullopt;
}

InputControl::InputControl(InputDevice& device, std::string path, ControlType type, const float* value,
                           const Vector2* vector, const Vector2* pointer, std::vector<std::string> usages)
    : device_(&device),
      path_(std::move(path)),
      type_(type),
      value_(value),
      vector_(vector),
      pointer_(pointer),
      usages_(std::move(usages)) {}

std::string InputControl::FullPath() const {
    return "/" + device_->Layout() + "/" + path_;
}

bool InputControl::HasUsage(std::string_view usage) const {
    return std::any_of(usages_.begin(), usages_.end(),
                       [&](const std::string& u) { return EqualsIgnoreCase(u, usage); });
}

float InputControl::ReadFloat() const {
    if (!value_) throw std::logic_error("the control " + FullPath() + " holds a Vector2, not a float");
    return *value_;
}

Vector2 InputControl::ReadVector2() const {
    if (!vector_) throw std::logic_error("the control " + FullPath() + " holds a float, not a Vector2");
    return *vector_;
}

float InputControl::Magnitude() const {
    // Chooses by the pointer that is set, not by type_: a vector of (3, 4) gives 5, an axis at -2
    // gives 2.
    return vector_ ? vector_->Magnitude() : std::fabs(*value_);
}

std::optional<Vector2> InputControl::PointerPosition() const {
    if (!pointer_) return std::nullopt;
    return *pointer_;
}

InputControl* InputDevice::FindControl(std::string_view path) const {
    for (auto& c : controls_) {
        if (EqualsIgnoreCase(c->Path(), path)) return c.get();
    }
    return nullptr;
}

InputControl& InputDevice::Add(std::string path, ControlType type, const float* value, const Vector2* vector,
                               const Vector2* pointer, std::vector<std::string> usages) {
    // Each control is allocated on its own, so the returned reference and pointers from
    // FindControl stay valid when the vector grows.
    controls_.push_back(std::make_unique<InputControl>(*this, std::move(path), type, value, vector, pointer,
                                                       std::move(usages)));
    return *controls_.back();
}

Mouse::Mouse() : InputDevice("Mouse") {
    Add("position", ControlType::Vector2, nullptr, &position);
    Add("delta", ControlType::Vector2, nullptr, &delta);
    Add("scroll", ControlType::Vector2, nullptr, &scroll);
    // These axes alias the components of the vector above: a scroll of (0, 1) reads as 1 on
    // "scroll/y".
    Add("scroll/x", ControlType::Axis, &scroll.x, nullptr);
    Add("scroll/y", ControlType::Axis, &scroll.y, nullptr);
    // Both names read the same field. Passing &position is what gives the button a pointer
    // position.
    Add("leftButton", ControlType::Button, &leftButton, nullptr, &position);
    Add("press", ControlType::Button, &leftButton, nullptr, &position);
}

Keyboard::Keyboard() : InputDevice("Keyboard") {
    // A lookup by the usage "Back" matches both keys, but "Cancel" matches escape alone.
    Add("escape", ControlType::Button, &escape, nullptr, nullptr, {"Back", "Cancel"});
    Add("back", ControlType::Button, &back, nullptr, nullptr, {"Back"});
}

Touchscreen::Touchscreen() : InputDevice("Touchscreen") {
    // The state must come in by reference, since the controls keep the addresses of its fields; a
    // copy would leave them dangling after the call.
    auto addTouch = [this](const std::string& prefix, TouchState& t) {
        Add(prefix + "position", ControlType::Vector2, nullptr, &t.position);
        Add(prefix + "delta", ControlType::Vector2, nullptr, &t.delta);
        Add(prefix + "startPosition", ControlType::Vector2, nullptr, &t.startPosition);
        Add(prefix + "press", ControlType::Button, &t.press, nullptr, &t.position);
        Add(prefix + "tap", ControlType::Button, &t.tap, nullptr, &t.position);
    };
    // The screen's own position, delta and press are those of the primary touch.
    addTouch("", primary);
    addTouch("primaryTouch/", primary);
    // The slots sit in a fixed-size array, so their addresses last as long as the device. Slot 3
    // yields paths such as "touch3/position".
    for (int i = 0; i < kMaxTouches; ++i) addTouch("touch" + std::to_string(i) + "/", touches[i]);
}

}  // namespace engine::input
