#pragma once
// Answers ConfirmActionEvent with the confirmation dialog (scene "CertainScreen"), as the map's
// interface hub will once it is built: the dialog opens additive over what is shown, its
// description is the event's message, and its confirm button runs the event's action (after
// the dialog has returned). Cancelling, or the back key, runs nothing. Without it nobody would
// answer the question, and a player refusing the second-chance offer would be stuck in front of
// it. It listens from Start to OnDestroy.
#include <functional>
#include <string>

#include "engine/core/Task.h"
#include "engine/scene/Behaviour.h"

namespace Voredude::Events {
class ConfirmActionEvent;
}

namespace Voredude::UI {
struct ScreenData;
}

namespace Voredude::UI::Launcher {

class PlainConfirmationDialog : public engine::Behaviour {
public:
    // Designer field: the dialog's screen asset ("CertainScreen" by default).
    const ScreenData* _certainScreenData = nullptr;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void HandleConfirmActionRequired(Events::ConfirmActionEvent* e);
    engine::Task<> OpenAsync(std::function<void()> confirmAction, std::string message);

    bool _listening = false;
};

}  // namespace Voredude::UI::Launcher
