/*
 * Turns each ConfirmActionEvent into an open confirmation dialog. Start finds the dialog asset and
 * subscribes, the handler passes the event's action and message to a task, and the task opens the
 * screen and hands both over.
 */
#include "ui/launcher/PlainConfirmationDialog.h"

#include <utility>

#include "core/CoreEvents.h"
#include "core/GameServices.h"
#include "core/IEventManager.h"
#include "engine/core/Log.h"
#include "ui/framework/screens/CertainScreen.h"
#include "ui/framework/screens/FrameworkScreenScenes.h"
#include "ui/framework/screens/IUIService.h"
#include "ui/framework/screens/ScreenData.h"

namespace Voredude::UI::Launcher {

using ServiceLocator::GameServices;

void PlainConfirmationDialog::Start() {
    // A designer's asset wins; the default is loaded only when the field is empty.
    if (!_certainScreenData)
        _certainScreenData = ScreenData::Load(Screens::FrameworkScreenScenes::CertainScreenAsset);
    auto* bus = GameServices::GetService<IEventManager>();
    if (!bus) return;
    bus->AddEventListener<Events::ConfirmActionEvent>(this,
                                                      &PlainConfirmationDialog::HandleConfirmActionRequired);
    _listening = true;
}

void PlainConfirmationDialog::OnDestroy() {
    // Reads and clears the flag in one step, so the listener is removed once, and not at all if
    // Start found no bus.
    if (!std::exchange(_listening, false)) return;
    if (auto* bus = GameServices::GetService<IEventManager>())
        bus->RemoveEventListener<Events::ConfirmActionEvent>(
            this, &PlainConfirmationDialog::HandleConfirmActionRequired);
}

void PlainConfirmationDialog::HandleConfirmActionRequired(Events::ConfirmActionEvent* e) {
    if (!e) return;
    // Copied out because the task may still be running when the event is gone.
    std::function<void()> action = e->ConfirmAction;
    std::string message = e->Message;
    StartTask([this, action, message] { return OpenAsync(action, message); }).Forget();
}

// The parameters are taken by value so that the coroutine holds its own copies across the
// co_await.
engine::Task<> PlainConfirmationDialog::OpenAsync(std::function<void()> confirmAction, std::string message) {
    auto* ui = GameServices::GetService<IUIService>();
    if (!ui || !_certainScreenData) {
        engine::Log::Error("[PlainConfirmationDialog] No screen service or dialog asset to ask: " + message);
        co_return;
    }
    auto* dialog = co_await ui->OpenScreenAsync<Screens::CertainScreen>(_certainScreenData, true, false);
    if (!dialog) {
        engine::Log::Error("[PlainConfirmationDialog] The confirmation dialog did not open: " + message);
        co_return;
    }
    dialog->RegisterToConfirmCallback(std::move(confirmAction));
    dialog->SetDescriptionText(message);
}

}  // namespace Voredude::UI::Launcher
