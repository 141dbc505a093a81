#pragma once

namespace Voredude::Utilities {

// One state of a state machine. States are made and owned by the machine's owner and reused.
class IState {
public:
    virtual ~IState() = default;
    // The state becomes current.
    virtual void Enter() = 0;
    // The state stops being current.
    virtual void Exit() = 0;
    // One frame in this state; deltaTime in seconds.
    virtual void Tick(float deltaTime) = 0;
};

}  // namespace Voredude::Utilities
