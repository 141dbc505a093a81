#pragma once
// Mirrors a character's logic state machine into its animator: every logic state class maps to
// one marked animator state, and each state change sets "State" to that marker's index and
// fires "ChangeState"; the animator's own transitions then take it there.
#include <map>
#include <stdexcept>
#include <string>

#include "core/IHasStates.h"
#include "core/StateMachine.h"
#include "core/TypeName.h"
#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Signal.h"
#include "engine/scene/Behaviour.h"
#include "ui/framework/characters/ReplicatedAnimationState.h"

namespace Voredude::Gameplay::View {

template <typename T>
class StateMachineReplicator : public engine::Behaviour {
public:
    engine::animation::Animator* Animator() const { return _animator; }

    // Builds the map from the animator's markers, follows the machine and shows its current
    // state at once. Two markers for one class are an authoring error (std::logic_error).
    void Setup(Utilities::StateMachine<T>& stateMachine) {
        _statesMap.clear();
        setUp_ = true;
        if (_animator) {
            for (auto* marker : _animator->template GetBehaviours<ReplicatedAnimationState>()) {
                if (!_statesMap.emplace(marker->StateType(), marker).second)
                    throw std::logic_error("An item with the same key has already been added. Key: " +
                                           marker->StateType());
            }
        }
        // Followed until this view goes away, so a machine that outlives its view never calls
        // into a destroyed one.
        subscription_ = stateMachine.OnStateChanged.Connect(
            [this](T* previous, T* current) { HandleStateChanged(previous, current); });
        if (stateMachine.State() != nullptr) HandleStateChanged(nullptr, stateMachine.State());
    }

    // The animator's "State" holds the marker's index.
    bool IsAtState(const ReplicatedAnimationState& state) const {
        return _animator && _animator->GetInteger(StateMachineReplicatorConstants::StateParameterName) ==
                                state.TransitionIndex();
    }

    // Designer field.
    engine::animation::Animator* _animator = nullptr;

protected:
    void Start() override {
        if (setUp_) return;
        if (auto* owner = this->template GetComponent<IHasStates<T>>()) Setup(owner->StateMachine());
    }

    virtual void HandleStateChanged(T* /*previous*/, T* current) {
        if (current == nullptr || _animator == nullptr) return;
        auto it = _statesMap.find(TypeFullNameOf(*current));
        if (it == _statesMap.end()) it = _statesMap.find(TypeNameOf(*current));
        if (it == _statesMap.end()) {
            engine::Log::Error("State machine '" + _animator->ControllerName() + "' doesn't have any '" +
                               "ReplicatedAnimationState" + "' for type '" + TypeNameOf(*current) + "'");
            return;
        }
        _animator->SetInteger(StateMachineReplicatorConstants::StateParameterName,
                              it->second->TransitionIndex());
        _animator->SetTrigger(StateMachineReplicatorConstants::ChangeStateParameterName);
    }

private:
    std::map<std::string, ReplicatedAnimationState*> _statesMap;
    engine::ScopedConnection subscription_;
    bool setUp_ = false;
};

}  // namespace Voredude::Gameplay::View
