/*
 * Looks up the actions of one map and switches them as a group. The map keeps no enabled flag of
 * its own: enabling and disabling go to each action in turn, and the enabled state is worked out
 * from the actions whenever it is asked for.
 */
#include "engine/input/InputActionMap.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "engine/core/StringCompare.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputProcessor.h"

namespace engine::input {

namespace {
using engine::EqualsIgnoreCase;
}  // namespace

InputActionMap::InputActionMap(InputActionAsset& asset, std::string name, std::string id)
    : asset_(&asset), name_(std::move(name)), id_(std::move(id)) {}

InputActionMap::~InputActionMap() = default;

InputAction* InputActionMap::FindAction(std::string_view nameOrId, bool throwIfNotFound) const {
    for (auto& a : actions_) {
        // Names ignore case while ids must match exactly. The empty-id test keeps an empty lookup
        // from matching an action just because it has no id.
        if (EqualsIgnoreCase(a->Name(), nameOrId) || (!a->Id().empty() && a->Id() == nameOrId))
            return a.get();
    }
    if (throwIfNotFound) {
        throw std::out_of_range("no action \"" + std::string(nameOrId) + "\" in the action map \"" + name_ +
                                "\"");
    }
    return nullptr;
}

void InputActionMap::Enable() {
    for (auto& a : actions_) a->Enable();
}

void InputActionMap::Disable() {
    for (auto& a : actions_) a->Disable();
}

bool InputActionMap::Enabled() const {
    return std::any_of(actions_.begin(), actions_.end(), [](auto& a) { return a->Enabled(); });
}

}  // namespace engine::input
