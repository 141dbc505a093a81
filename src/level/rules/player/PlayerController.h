#pragma once
// Turns the player's taps into worker orders. A tap over the interface goes to the tooltips; a
// tap in the shop picks what lies under it (clients first, then pets, then the rest; a client
// stands for the station serving it), keeps to a tutorial's restriction, and gives the first
// candidate some worker can act on to the first such worker. It also wires the courier's
// release and cancel buttons. Lives on the level player's object, beside a Selector.
#include <memory>
#include <typeindex>
#include <vector>

#include "core/input/SelectionInput.h"
#include "engine/core/Math.h"
#include "engine/core/Signal.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "level/rules/player/SelectionSorter.h"

namespace Voredude::Input {
class IInputService;
}
namespace Voredude::Gameplay {
class IInteractable;
class Selector;
}  // namespace Voredude::Gameplay
namespace Voredude::Gameplay::Workers {
class Worker;
class Courier;
}  // namespace Voredude::Gameplay::Workers
namespace Voredude::Gameplay::Events {
class RestrictInteractionEvent;
class UnrestrictInteractionEvent;
class BlockOrdersCancelEvent;
class UnBlockOrdersCancelEvent;
}  // namespace Voredude::Gameplay::Events

namespace Voredude::Gameplay::Playing {

class ICourierReleaseView;
class ICourierCancelView;

class PlayerController : public engine::Behaviour {
public:
    // A tap hit nothing that can be ordered.
    engine::Signal<> OnTouchMiss;

    static const SelectionSorter& Sorter();

    ~PlayerController() override;

    // Either button and the input service may be none.
    void Setup(const std::vector<Workers::Worker*>& workers, ICourierReleaseView* courierReleaseView,
               ICourierCancelView* courierCancelView, Input::IInputService* inputService);
    // Undoes Setup; safe to call twice.
    void Dispose();

    bool IsSelectionRestricted() const { return !_restrictedTypes.empty(); }
    const std::vector<std::type_index>& RestrictedTypes() const { return _restrictedTypes; }

protected:
    void OnDestroy() override { Dispose(); }

private:
    void HandleSelected(engine::Vector2 screenPosition);
    bool PassesRestriction(IInteractable* candidate) const;
    bool TryGiveOrder(IInteractable* candidate);
    Workers::Worker* ChooseWorker(IInteractable* candidate) const;
    void FollowCourier(Workers::Courier* courier);
    void HandleRestrict(Events::RestrictInteractionEvent* restrictEvent);
    void HandleUnrestrict(Events::UnrestrictInteractionEvent* unrestrictEvent);
    void HandleBlockCancel(Events::BlockOrdersCancelEvent*);
    void HandleUnblockCancel(Events::UnBlockOrdersCancelEvent*);
    void HandleRelease();
    void HandleCancel();

    Selector* _selector = nullptr;
    std::unique_ptr<Input::SelectionInput> _selectionInput;
    Input::SelectionInput::Subscription _selectedSubscription;
    std::vector<IInteractable*> _candidates;
    std::vector<std::type_index> _restrictedTypes;
    std::vector<Workers::Worker*> _workers;
    Workers::Courier* _courier = nullptr;
    // The two views may be scene objects of the interface, which can go before the level
    // player does (at exit the whole scene goes at once): they are reached only while alive.
    ICourierReleaseView* ReleaseView() const;
    ICourierCancelView* CancelView() const;
    ICourierReleaseView* _releaseView = nullptr;
    ICourierCancelView* _cancelView = nullptr;
    std::shared_ptr<engine::Object::Life> _releaseLife;
    std::shared_ptr<engine::Object::Life> _cancelLife;
    engine::ScopedConnection _releaseClicked;
    engine::ScopedConnection _cancelClicked;
    engine::ScopedConnection _carriedChanged;
    engine::ScopedConnection _canReleaseChanged;
    engine::ScopedConnection _ordersChanged;
    bool _listening = false;
};

}  // namespace Voredude::Gameplay::Playing
