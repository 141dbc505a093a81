#pragma once
// The records of an action-set description: bindings and control schemes.
#include <string>
#include <string_view>
#include <vector>

namespace engine::input {

class InputDevice;

// One binding of an action to a control path. As a mask (for FindBinding and binding masks) the
// non-empty fields are the ones that must match.
struct InputBinding {
    std::string name;
    std::string id;
    std::string path;          // "<Mouse>/leftButton", "*/{Back}"
    std::string interactions;  // reserved: interactions are set on the action
    std::string processors;    // applied before the action's own processors
    std::string groups;        // binding groups separated by ';' ("Mobile")
    std::string action;        // the action's name in its map
    bool isComposite = false;
    bool isPartOfComposite = false;

    std::vector<std::string> Groups() const;
    bool InGroup(std::string_view group) const;
    static InputBinding MaskByGroup(std::string group);
    // Used as a mask: whether the binding has every field this mask sets. A mask's groups match
    // a binding in any of them. A binding without groups belongs to every scheme and passes any
    // group mask.
    bool Matches(const InputBinding& binding) const;
};

struct InputDeviceRequirement {
    std::string controlPath;  // "<Touchscreen>"
    bool isOptional = false;
    bool isOR = false;
};

struct InputControlScheme {
    std::string name;
    std::string bindingGroup;
    std::vector<InputDeviceRequirement> deviceRequirements;

    // Whether the devices satisfy every required (non-optional) device of the scheme; an
    // "OR" requirement is satisfied together with the one before it.
    bool SupportsDevices(const std::vector<InputDevice*>& devices) const;
};

}  // namespace engine::input
