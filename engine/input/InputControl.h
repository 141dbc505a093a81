#pragma once
// Input devices and their controls. A control is one readable value of a device (a button, an
// axis or a 2D vector) named by a path inside its device ("leftButton", "touch3/position") and
// tagged with usages ("Back"). Controls read the device state in place, so a value read in a
// callback is always the device's current state.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine::input {

enum class ControlType { Button, Axis, Vector2 };

const char* ControlTypeName(ControlType type);
std::optional<ControlType> ParseControlType(std::string_view text);

class InputDevice;

class InputControl {
public:
    InputControl(InputDevice& device, std::string path, ControlType type, const float* value,
                 const Vector2* vector, const Vector2* pointer, std::vector<std::string> usages);

    InputDevice& Device() const { return *device_; }
    // Path inside the device, as bindings name it ("touch0/press").
    const std::string& Path() const { return path_; }
    // "/Touchscreen/touch0/press".
    std::string FullPath() const;
    ControlType Type() const { return type_; }
    const std::vector<std::string>& Usages() const { return usages_; }
    bool HasUsage(std::string_view usage) const;

    // Button and axis controls read as float, vector controls as Vector2; the other reading is
    // a misuse and throws std::logic_error.
    float ReadFloat() const;
    Vector2 ReadVector2() const;
    // How far the control is actuated: |value| or the vector's length.
    float Magnitude() const;
    // Screen position of the pointer this control belongs to (the mouse or one finger), for
    // gestures that must not move too far; empty for keys.
    std::optional<Vector2> PointerPosition() const;

private:
    InputDevice* device_;
    std::string path_;
    ControlType type_;
    const float* value_;
    const Vector2* vector_;
    const Vector2* pointer_;
    std::vector<std::string> usages_;
};

class InputDevice {
public:
    explicit InputDevice(std::string layout) : layout_(std::move(layout)) {}
    virtual ~InputDevice() = default;
    InputDevice(const InputDevice&) = delete;
    InputDevice& operator=(const InputDevice&) = delete;

    // The device kind bindings name in angle brackets ("Mouse" for "<Mouse>/position").
    const std::string& Layout() const { return layout_; }
    const std::vector<std::unique_ptr<InputControl>>& Controls() const { return controls_; }
    // Case-insensitive, like control paths in bindings.
    InputControl* FindControl(std::string_view path) const;

protected:
    InputControl& Add(std::string path, ControlType type, const float* value, const Vector2* vector,
                      const Vector2* pointer = nullptr, std::vector<std::string> usages = {});

private:
    std::string layout_;
    std::vector<std::unique_ptr<InputControl>> controls_;
};

// The mouse. Positions are screen pixels, origin bottom-left, y up. The wheel counts one per notch.
class Mouse : public InputDevice {
public:
    Mouse();
    Vector2 position;
    Vector2 delta;         // movement since the start of the frame
    Vector2 scroll;        // wheel notches since the start of the frame
    float leftButton = 0;  // also the mouse's "press"
};

// Escape and the system back key; both carry the usage "Back".
class Keyboard : public InputDevice {
public:
    Keyboard();
    float escape = 0;
    float back = 0;
};

struct TouchState {
    Vector2 position;
    Vector2 delta;          // movement since the start of the frame
    Vector2 startPosition;  // where the finger came down
    float press = 0;
    float tap = 0;  // 1 for the rest of the frame in which a tap ended
    double startTime = 0;
    bool active = false;       // a finger holds this slot
    bool movedTooFar = false;  // left the tap slop at some point
    int64_t fingerId = 0;
};

// Up to six fingers, each held in a stable slot (touch0..touch5) from the moment it comes down
// until it lifts; a new finger takes the lowest free slot. The primary touch is the finger that
// came down while no other finger was down; it stays primary until it lifts.
class Touchscreen : public InputDevice {
public:
    static constexpr int kMaxTouches = 6;
    Touchscreen();
    std::array<TouchState, kMaxTouches> touches{};
    TouchState primary;    // mirrors the primary finger's slot; keeps its last values
    int primarySlot = -1;  // -1 while there is no primary finger
};

}  // namespace engine::input
