#pragma once
// A state machine over a fixed list of state objects owned by its owner. Failures inside a
// state are logged and swallowed, so one faulty state never stops the frame loop.
#include <concepts>
#include <string>
#include <vector>

#include "core/IState.h"
#include "core/TypeName.h"
#include "engine/core/Log.h"
#include "engine/core/Signal.h"

namespace Voredude::Utilities {

template <typename T>
requires std::derived_from<T, IState>
class StateMachine {
public:
    // StateChangeHandler(previous, current); previous is nullptr on the first switch.
    engine::Signal<T*, T*> OnStateChanged;

    // The machine keeps a reference to the owner's very list (no copy): it must outlive the
    // machine, and states listed later are found too.
    explicit StateMachine(std::vector<T*>& states) : _states(states) {}
    StateMachine(const StateMachine&) = delete;
    StateMachine& operator=(const StateMachine&) = delete;

    T* State() const { return _state; }

    // A switch asked for while another is under way (from a state's Enter or Exit, or from a
    // listener of OnStateChanged) waits until that one has been entered and announced, and then
    // follows it; the latest such request wins. So the listeners always hear the switches in the
    // order they happened and the last one they hear names the state that is current.
    void SetState(T* state) {
        if (_switching) {
            _pending = state;
            _hasPending = true;
            return;
        }
        _switching = true;
        Switch(state);
        // A state that keeps asking for the next one (a loop of states) is stopped here.
        for (int chained = 0; _hasPending; ++chained) {
            T* next = _pending;
            _pending = nullptr;
            _hasPending = false;
            if (chained == MaxChainedSwitches) {
                engine::Log::Error("Failed to set state of '" + TypeName<T>() + "' to '" +
                                   (next ? TypeNameOf(*next) : std::string("null")) + "': more than " +
                                   std::to_string(MaxChainedSwitches) + " switches in a row");
                break;
            }
            Switch(next);
        }
        _switching = false;
    }

    // Whether a switch asked for during the current one is still to follow: the state a
    // listener hears of is then about to be left again.
    bool HasPendingSwitch() const { return _hasPending; }

    template <typename TState>
    void SetState() {
        TState* found = GetState<TState>();
        if (found == nullptr) {
            engine::Log::Error("State '" + TypeName<TState>() + "' not found");
            return;
        }
        T* state = dynamic_cast<T*>(found);
        if (state == nullptr) {
            engine::Log::Error("State '" + TypeName<TState>() + "' is incompatible with state machine of '" +
                               TypeName<T>() + "'");
            return;
        }
        SetState(state);
    }

    // The first listed state that is a TState (that class or a subclass), or nullptr.
    template <typename TState>
    TState* GetState() const {
        for (T* state : _states) {
            if (auto* match = dynamic_cast<TState*>(state)) return match;
        }
        return nullptr;
    }

    void Tick(float deltaTime) {
        T* state = _state;
        if (state == nullptr) return;
        try {
            state->Tick(deltaTime);
        } catch (...) {
            // The state stays current and is ticked again next frame.
            engine::Log::Error("Failed to update state '" + TypeNameOf(*state) + "'. Reason:\n\n" +
                               engine::DescribeCurrentException());
        }
    }

private:
    static constexpr int MaxChainedSwitches = 32;

    void Switch(T* state) {
        if (_state != nullptr && _state == state) return;
        T* previous = _state;
        if (previous != nullptr) {
            try {
                previous->Exit();
            } catch (...) {
                LogSetStateFailure(state);
                return;
            }
        }
        _state = state;
        try {
            if (state != nullptr) state->Enter();
            OnStateChanged.Emit(previous, state);
        } catch (...) {
            LogSetStateFailure(state);
        }
    }

    void LogSetStateFailure(T* requested) {
        engine::Log::Error("Failed to set state of '" + TypeName<T>() + "' to '" +
                           (requested ? TypeNameOf(*requested) : std::string("null")) + "'. Reason:\n\n" +
                           engine::DescribeCurrentException());
    }

    std::vector<T*>& _states;
    T* _state = nullptr;
    bool _switching = false;
    bool _hasPending = false;
    T* _pending = nullptr;
};

}  // namespace Voredude::Utilities
