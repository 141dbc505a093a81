#pragma once
// A set of action maps and control schemes built from a JSON description:
//
// { "name": "...",
//   "maps": [ { "name": "Idle", "id": "...",
//               "actions": [ { "name": "Pan", "type": "Button", "id": "...",
//                              "expectedControlType": "Button", "processors": "OneMinus",
//                              "interactions": "", "initialStateCheck": false } ],
//               "bindings": [ { "name": "", "id": "...", "path": "<Mouse>/leftButton",
//                               "interactions": "", "processors": "", "groups": "Desktop",
//                               "action": "Pan", "isComposite": false,
//                               "isPartOfComposite": false } ] } ],
//   "controlSchemes": [ { "name": "Mobile", "bindingGroup": "Mobile",
//                         "devices": [ { "devicePath": "<Touchscreen>", "isOptional": false,
//                                        "isOR": false } ] } ] }
//
// Action types are "Value", "Button" and "PassThrough"; expected control types "Button", "Axis"
// and "Vector2". Processors are names registered with InputProcessors; the one interaction is
// "Tap" (parameters duration and slop). Composite bindings are not supported.
//
// The asset reads the devices of the input system that is current when it is built (or, if
// there is none yet, when an action is first enabled).
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputActionMap.h"
#include "engine/input/InputBinding.h"

namespace engine::input {

class InputSystem;

class InputActionAsset {
public:
    // Throws std::invalid_argument for a description that is not valid JSON, names an unknown
    // action type, control type, processor or interaction, or binds to a missing action.
    static std::unique_ptr<InputActionAsset> FromJson(std::string_view json);
    ~InputActionAsset();
    InputActionAsset(const InputActionAsset&) = delete;
    InputActionAsset& operator=(const InputActionAsset&) = delete;

    const std::string& Name() const { return name_; }
    const std::vector<std::unique_ptr<InputActionMap>>& ActionMaps() const { return maps_; }
    InputActionMap* FindActionMap(std::string_view nameOrId, bool throwIfNotFound = false) const;
    // "Map/Action", a bare action name (first map that has it) or an action id.
    InputAction* FindAction(std::string_view nameOrId, bool throwIfNotFound = false) const;
    std::vector<InputAction*> Actions() const;
    std::vector<InputBinding> Bindings() const;
    bool Contains(const InputAction* action) const;
    // Index of the first binding that matches the mask within its action's bindings, and that
    // action; -1 and null when nothing matches.
    int FindBinding(const InputBinding& mask, InputAction*& action) const;

    const std::vector<InputControlScheme>& ControlSchemes() const { return schemes_; }
    int FindControlSchemeIndex(std::string_view name) const;

    void Enable();
    void Disable();
    bool Enabled() const;

    // Only bindings that match the mask take part (none: all of them).
    const std::optional<InputBinding>& BindingMask() const { return bindingMask_; }
    void SetBindingMask(std::optional<InputBinding> mask);
    // Only controls of these devices take part (none: every device).
    const std::optional<std::vector<InputDevice*>>& Devices() const { return devices_; }
    void SetDevices(std::optional<std::vector<InputDevice*>> devices);

    InputSystem* System() const { return system_; }

private:
    friend class InputSystem;
    friend class InputAction;
    InputActionAsset() = default;

    void AttachIfNeeded();
    void Resolve();
    void Detach();  // the input system goes away
    bool BindingLive(const InputBinding& binding, const InputControl& control) const;
    void RefreshLiveBindings();

    std::string name_;
    std::vector<std::unique_ptr<InputActionMap>> maps_;
    std::vector<InputControlScheme> schemes_;
    std::optional<InputBinding> bindingMask_;
    std::optional<std::vector<InputDevice*>> devices_;
    InputSystem* system_ = nullptr;
};

}  // namespace engine::input
