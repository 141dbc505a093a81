#pragma once
// Answers the game's questions and notices with the dialog "CertainScreen", as the map's
// interface hub will once it is built: ConfirmActionEvent (its message as the description, its
// action on confirm, after the dialog has returned; cancelling or the back key runs nothing) and
// InformActionEvent (its title, description and confirm texts by entry, its action on confirm).
// Without it nobody would answer, and a player refusing the second-chance offer would be stuck
// in front of it. It listens from Start to OnDestroy.
#include <functional>
#include <string>

#include "engine/core/TaskFwd.h"
#include "engine/scene/Behaviour.h"

namespace Voredude::Events {
class ConfirmActionEvent;
class InformActionEvent;
}  // namespace Voredude::Events

namespace Voredude::UI {

struct ScreenData;

class PlainConfirmationDialog : public engine::Behaviour {
public:
    // Designer field: the dialog's screen asset ("CertainScreen" by default).
    const ScreenData* _certainScreenData = nullptr;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    struct Request {
        std::function<void()> action;
        std::string message;
        std::string titleEntry, descriptionEntry, confirmEntry;
    };
    void HandleConfirmActionRequired(Events::ConfirmActionEvent* e);
    void HandleInformActionRequired(Events::InformActionEvent* e);
    engine::Task<> OpenAsync(Request request);

    bool _listening = false;
};

}  // namespace Voredude::UI
