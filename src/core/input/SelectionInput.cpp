/*
 * Links press actions to position actions and passes each performed press on as a screen position.
 * The constructor builds the pairs, each listening to its press action; when that fires, the pair
 * reads its position action and emits OnSelected to the handlers that AddOnSelected connected.
 * Dispose cuts the pairs off from the actions.
 */
#include "core/input/SelectionInput.h"

#include <algorithm>

namespace Voredude::Input {

SelectionInput::SelectionAction::SelectionAction(engine::input::InputAction* selectionAction,
                                                 engine::input::InputAction* positionAction)
    : _selectionAction(selectionAction), _positionAction(positionAction) {
    if (_selectionAction) {
        // The lambda holds this, so the pair must stay at one address; it cannot be copied and
        // lives behind a unique_ptr.
        performed_ = _selectionAction->Performed.Connect(
            [this](const engine::input::InputAction::CallbackContext&) { HandlePerformed(); });
    }
}

SelectionInput::SelectionAction::~SelectionAction() {
    Dispose();
}

void SelectionInput::SelectionAction::Dispose() {
    performed_.Disconnect();
    _selectionAction = nullptr;
    _positionAction = nullptr;
}

void SelectionInput::SelectionAction::HandlePerformed() {
    if (!_positionAction) return;
    OnSelected.Emit(_positionAction->ReadValue<engine::Vector2>());
}

void SelectionInput::Subscription::Remove() {
    for (auto& c : connections_) c.Disconnect();
    connections_.clear();
}

SelectionInput::SelectionInput(const std::vector<engine::input::InputAction*>& selectionActions,
                               const std::vector<engine::input::InputAction*>& positionActions) {
    // Extra entries of the longer list are ignored: 6 presses and 5 positions make 5 pairs.
    size_t count = std::min(selectionActions.size(), positionActions.size());
    for (size_t i = 0; i < count; ++i) {
        _touchActions.push_back(std::make_unique<SelectionAction>(selectionActions[i], positionActions[i]));
    }
}

SelectionInput::~SelectionInput() {
    Dispose();
}

SelectionInput::Subscription SelectionInput::AddOnSelected(SelectionHandler handler) {
    Subscription subscription;
    for (auto& pair : _touchActions) subscription.connections_.push_back(pair->OnSelected.Connect(handler));
    return subscription;
}

void SelectionInput::Dispose() {
    for (auto& pair : _touchActions) pair->Dispose();
}

}  // namespace Voredude::Input
