/*
 * Creates the action set, enables it at once, and later switches the whole set on or off through
 * one call.
 */
#include "core/input/InputService.h"

namespace Voredude::Input {

InputService::InputService() : inputActions_(std::make_unique<VoredudeInputActions>()) {
    inputActions_->Enable();
}

InputService::~InputService() = default;

void InputService::SetEnabled(bool isEnabled) {
    if (isEnabled) {
        inputActions_->Enable();
    } else {
        inputActions_->Disable();
    }
}

}  // namespace Voredude::Input
