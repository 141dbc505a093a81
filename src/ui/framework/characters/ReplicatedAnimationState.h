#pragma once
// Marks an animator state with the logic state class it stands for, and the value of "State"
// that leads the animator into it. Authored in the character kind's animator data:
// {"type": "ReplicatedAnimationState", "stateType": "Walking", "transitionIndex": 1}.
#include <string>

#include "engine/animation/Animator.h"

namespace Voredude::Gameplay::View {

struct StateMachineReplicatorConstants {
    static constexpr const char* StateParameterName = "State";
    static constexpr const char* ChangeStateParameterName = "ChangeState";
};

class ReplicatedAnimationState : public engine::animation::StateMachineBehaviour {
public:
    // The logic state's class name (bare, or with its namespaces).
    const std::string& StateType() const { return _stateType; }
    int TransitionIndex() const { return _transitionIndex; }
    void Setup(std::string type) { _stateType = std::move(type); }
    void SetTransitionIndex(int transitionIndex) { _transitionIndex = transitionIndex; }

private:
    std::string _stateType;
    int _transitionIndex = -1;
};

// Adds the kit's behaviours to the animator's registry ("ReplicatedAnimationState" and the
// movement behaviours of every character kind). Safe to call more than once.
void RegisterCharacterKitBehaviours();

}  // namespace Voredude::Gameplay::View
