#pragma once
// Turns presses of up to six fingers (or the mouse button) into one notification carrying the
// screen position of the press: each press action is paired with the position action of the
// same finger, and whenever a press is performed the pair reports the paired position.
// The actions belong to the input service; a selection input never enables or disables them.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Signal.h"
#include "engine/input/InputAction.h"

namespace Voredude::Input {

class SelectionInput {
public:
    // The screen position of the press, in pixels, as the position action reports it.
    using SelectionHandler = std::function<void(engine::Vector2)>;

    class SelectionAction {
    public:
        // Hooks itself to the press action's performed notification at once.
        SelectionAction(engine::input::InputAction* selectionAction,
                        engine::input::InputAction* positionAction);
        ~SelectionAction();
        SelectionAction(const SelectionAction&) = delete;
        SelectionAction& operator=(const SelectionAction&) = delete;

        engine::Signal<engine::Vector2> OnSelected;

        // Unhooks from the press action and forgets both actions.
        void Dispose();

    private:
        void HandlePerformed();
        engine::input::InputAction* _selectionAction;
        engine::input::InputAction* _positionAction;
        engine::Connection performed_;
    };

    // A handler added to every pair; Remove takes it off all of them again.
    class Subscription {
    public:
        void Remove();

    private:
        friend class SelectionInput;
        std::vector<engine::Connection> connections_;
    };

    // As many pairs as the shorter list holds, pairing entries of equal index.
    SelectionInput(const std::vector<engine::input::InputAction*>& selectionActions,
                   const std::vector<engine::input::InputAction*>& positionActions);
    ~SelectionInput();
    SelectionInput(const SelectionInput&) = delete;
    SelectionInput& operator=(const SelectionInput&) = delete;

    // OnSelected: one handler hears all fingers.
    Subscription AddOnSelected(SelectionHandler handler);
    void RemoveOnSelected(Subscription& subscription) { subscription.Remove(); }

    // Every pair unhooks itself; handlers stay attached but are no longer called.
    void Dispose();

    size_t PairCount() const { return _touchActions.size(); }

private:
    std::vector<std::unique_ptr<SelectionAction>> _touchActions;
};

}  // namespace Voredude::Input
