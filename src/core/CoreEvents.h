#pragma once
// Events of start-up and core services: confirmation and information requests, lost
// connection, pausing, tutorial pausing, and entering or leaving a pet shop. The signal
// events carry nothing and are sent with DispatchEvent<T>() (no event object).
#include <functional>
#include <string>
#include <utility>

#include "core/KVEvent.h"

namespace Voredude::Events {

// Asks the player to confirm; the callback runs on confirmation.
class ConfirmActionEvent : public PetShopEvent {
public:
    ConfirmActionEvent(std::function<void()> confirmAction, std::string message)
        : ConfirmAction(std::move(confirmAction)), Message(std::move(message)) {}

    std::function<void()> ConfirmAction;
    std::string Message;
};

// Tells the player something by localization entries of "CertainScreenTable";
// OnConfirmAction runs on confirmation when set.
class InformActionEvent : public PetShopEvent {
public:
    InformActionEvent(std::string titleEntry, std::string descriptionEntry, std::string confirmEntry)
        : ConfirmEntry(std::move(confirmEntry)),
          DescriptionEntry(std::move(descriptionEntry)),
          TitleEntry(std::move(titleEntry)) {}

    std::function<void()> OnConfirmAction;
    std::string TitleTable = "CertainScreenTable";
    std::string DescriptionTable = "CertainScreenTable";
    std::string ConfirmEntry;
    std::string DescriptionEntry;
    std::string TitleEntry;
};

class InternetConnectionLostEvent : public PetShopEvent {};
class PauseEvent : public PetShopEvent {};
class UnPauseEvent : public PetShopEvent {};
class TutorialPauseEvent : public PetShopEvent {};
class TutorialUnPauseEvent : public PetShopEvent {};
class PetShopEnteredEvent : public PetShopEvent {};
class PetShopLeftEvent : public PetShopEvent {};

}  // namespace Voredude::Events
