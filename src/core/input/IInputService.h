#pragma once
// The process-wide input actions, with one switch for all input (an advertisement on screen
// turns it off).
namespace Voredude::Input {

class VoredudeInputActions;

class IInputService {
public:
    virtual ~IInputService() = default;
    virtual VoredudeInputActions& InputActions() const = 0;
    // On: every map and action of the set; off: none of them.
    virtual void SetEnabled(bool isEnabled) = 0;
};

}  // namespace Voredude::Input
