#pragma once
#include "core/StateMachine.h"

namespace Voredude {

// Something driven by a state machine over states of class T.
template <typename T>
class IHasStates {
public:
    virtual ~IHasStates() = default;
    virtual ::Voredude::Utilities::StateMachine<T>& StateMachine() = 0;
};

}  // namespace Voredude
