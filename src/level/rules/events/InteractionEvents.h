#pragma once
// Workers, stations and taps on the event bus. Events marked "type" carry no object.
#include <typeindex>
#include <utility>
#include <vector>

#include "core/KVEvent.h"
#include "level/rules/events/GameplayForward.h"

namespace Voredude::Gameplay::Events {

// A tap of the level or idle player gave an order to the interactable.
class InteractionPerformedEvent : public PetShopEvent {
public:
    explicit InteractionPerformedEvent(Gameplay::IInteractable* interactable) : _interactable(interactable) {}
    Gameplay::IInteractable* Interactable() const { return _interactable; }

private:
    Gameplay::IInteractable* _interactable;
};

// Tutorial steps restrict taps to interactables of the listed classes, and lift that again.
class RestrictInteractionEvent : public PetShopEvent {
public:
    explicit RestrictInteractionEvent(std::vector<std::type_index> types) : _types(std::move(types)) {}
    const std::vector<std::type_index>& Types() const { return _types; }

private:
    std::vector<std::type_index> _types;
};

class UnrestrictInteractionEvent : public PetShopEvent {
public:
    explicit UnrestrictInteractionEvent(std::vector<std::type_index> types) : _types(std::move(types)) {}
    const std::vector<std::type_index>& Types() const { return _types; }

private:
    std::vector<std::type_index> _types;
};

// A worker became confused (type).
class ActionBlockedEvent : public PetShopEvent {};
// A check-in or shop request began (type).
class CheckInRequestedEvent : public PetShopEvent {};
// A check-in completed (type).
class CheckInFinishedEvent : public PetShopEvent {};
// A cleaning task completed.
class CleaningTaskCompletedEvent : public PetShopEvent {};

// A worker was equipped at a utility locker.
class EquippingTaskCompletedEvent : public PetShopEvent {
public:
    explicit EquippingTaskCompletedEvent(Gameplay::IEquipment* equipment) : _equipment(equipment) {}
    Gameplay::IEquipment* Equipment() const { return _equipment; }

private:
    Gameplay::IEquipment* _equipment;
};

// The clean-station booster's particles ended (type).
class CleanStationBoosterAnimationFinishedEvent : public PetShopEvent {};

// Declared for the floating feedback; nothing raises or hears it.
class GameplayFeedbackUIEvent : public PetShopEvent {
public:
    explicit GameplayFeedbackUIEvent(UI::GameplayFeedbackUI* gameplayFeedbackUI)
        : _gameplayFeedbackUI(gameplayFeedbackUI) {}
    UI::GameplayFeedbackUI* GameplayFeedbackUI() const { return _gameplayFeedbackUI; }

private:
    UI::GameplayFeedbackUI* _gameplayFeedbackUI;
};

}  // namespace Voredude::Gameplay::Events
