#pragma once
// Owns the game's one action set, enabled from the start.
#include <memory>

#include "core/input/IInputService.h"
#include "core/input/VoredudeInputActions.h"

namespace Voredude::Input {

class InputService : public IInputService {
public:
    // Builds the action set (the custom processors must be registered) and enables both maps.
    InputService();
    ~InputService() override;

    VoredudeInputActions& InputActions() const override { return *inputActions_; }
    void SetEnabled(bool isEnabled) override;

private:
    std::unique_ptr<VoredudeInputActions> inputActions_;
};

}  // namespace Voredude::Input
