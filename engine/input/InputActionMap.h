#pragma once
// A named group of actions with their bindings, switched on and off together.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputAction.h"
#include "engine/input/InputBinding.h"

namespace engine::input {

class InputActionAsset;

class InputActionMap {
public:
    InputActionMap(InputActionAsset& asset, std::string name, std::string id);
    ~InputActionMap();
    InputActionMap(const InputActionMap&) = delete;
    InputActionMap& operator=(const InputActionMap&) = delete;

    const std::string& Name() const { return name_; }
    const std::string& Id() const { return id_; }
    InputActionAsset& Asset() const { return *asset_; }

    const std::vector<std::unique_ptr<InputAction>>& Actions() const { return actions_; }
    const std::vector<InputBinding>& Bindings() const { return bindings_; }
    // By name (case-insensitive) or id; throws std::out_of_range when asked to.
    InputAction* FindAction(std::string_view nameOrId, bool throwIfNotFound = false) const;

    void Enable();
    void Disable();
    // True while any of its actions is enabled.
    bool Enabled() const;

private:
    friend class InputActionAsset;
    InputActionAsset* asset_;
    std::string name_, id_;
    std::vector<std::unique_ptr<InputAction>> actions_;
    std::vector<InputBinding> bindings_;
    std::vector<std::vector<std::unique_ptr<InputProcessor>>> bindingProcessors_;  // parallel to bindings_
};

}  // namespace engine::input
