/*
 * Turns confirm and inform events from the bus into one shared dialog screen. Both handlers pack
 * what they need into a Request and start OpenAsync, which opens the screen and then fills it in.
 * An empty field in the request means that the dialog's own setting stays. Listening runs from
 * Start to OnDestroy, with _listening recording whether there is anything to remove.
 */
#include "ui/idle/PlainConfirmationDialog.h"

#include <utility>

#include "core/CoreEvents.h"
#include "core/GameServices.h"
#include "core/IEventManager.h"
#include "engine/core/Log.h"
#include "ui/framework/screens/CertainScreen.h"
#include "ui/framework/screens/FrameworkScreenScenes.h"
#include "ui/framework/screens/IUIService.h"
#include "ui/framework/screens/ScreenData.h"
#include "ui/framework/screens/ScreenDependencies.h"

namespace Voredude::UI {

using ServiceLocator::GameServices;

void PlainConfirmationDialog::Start() {
    // An asset assigned in the designer wins; the framework's own dialog is loaded only when none
    // is set.
    if (!_certainScreenData)
        _certainScreenData = ScreenData::Load(Screens::FrameworkScreenScenes::CertainScreenAsset);
    auto* bus = GameServices::GetService<IEventManager>();
    if (!bus) return;
    bus->AddEventListener<Events::ConfirmActionEvent>(this,
                                                      &PlainConfirmationDialog::HandleConfirmActionRequired);
    bus->AddEventListener<Events::InformActionEvent>(this,
                                                     &PlainConfirmationDialog::HandleInformActionRequired);
    _listening = true;
}

void PlainConfirmationDialog::OnDestroy() {
    // Listeners are removed only if Start got as far as adding them, and only once, as the
    // exchange clears the flag.
    if (!std::exchange(_listening, false)) return;
    if (auto* bus = GameServices::GetService<IEventManager>()) {
        bus->RemoveEventListener<Events::ConfirmActionEvent>(
            this, &PlainConfirmationDialog::HandleConfirmActionRequired);
        bus->RemoveEventListener<Events::InformActionEvent>(
            this, &PlainConfirmationDialog::HandleInformActionRequired);
    }
}

void PlainConfirmationDialog::HandleConfirmActionRequired(Events::ConfirmActionEvent* e) {
    if (!e) return;
    // The event's contents are copied because the dialog opens asynchronously and may need them
    // after this handler has returned. The empty entries leave title, confirm label and cancel
    // button as they are.
    Request request{e->ConfirmAction, e->Message, {}, {}, {}};
    StartTask([this, request] { return OpenAsync(request); }).Forget();
}

void PlainConfirmationDialog::HandleInformActionRequired(Events::InformActionEvent* e) {
    if (!e) return;
    std::string description;
    if (auto* texts = GameServices::GetService<ILocalizedTextSource>())
        description = texts->GetLocalizedString(e->DescriptionTable, e->DescriptionEntry);
    // Without a text source or a translation the entry key itself is shown, so the notice is never
    // blank as long as it has a key.
    if (description.empty()) description = e->DescriptionEntry;
    // A notice has only its confirm button, which closes it.
    std::function<void()> action = e->OnConfirmAction ? e->OnConfirmAction : [] {};
    // The action is never empty here: a notice without a callback gets one that does nothing, so
    // OpenAsync registers it like any other.
    Request request{action, description, e->TitleEntry, e->DescriptionEntry, e->ConfirmEntry};
    StartTask([this, request] { return OpenAsync(request); }).Forget();
}

engine::Task<> PlainConfirmationDialog::OpenAsync(Request request) {
    auto* ui = GameServices::GetService<IUIService>();
    if (!ui || !_certainScreenData) {
        // The action is not run when the dialog can't be shown; an unasked question never counts
        // as confirmed.
        engine::Log::Error("[PlainConfirmationDialog] No screen service or dialog asset to ask: " +
                           request.message);
        co_return;
    }
    auto* dialog = co_await ui->OpenScreenAsync<Screens::CertainScreen>(_certainScreenData, true, false);
    if (!dialog) {
        engine::Log::Error("[PlainConfirmationDialog] The confirmation dialog did not open: " +
                           request.message);
        co_return;
    }
    // Only the action is moved out; the request's texts are still read below.
    if (request.action) dialog->RegisterToConfirmCallback(std::move(request.action));
    // A title entry marks a notice, which has nothing to cancel. Confirm requests come with an
    // empty one and keep both buttons.
    if (!request.titleEntry.empty()) {
        dialog->SetTitleEntry(request.titleEntry);
        dialog->HideCancelButton();
    }
    if (!request.confirmEntry.empty()) dialog->SetConfirmEntry(request.confirmEntry);
    dialog->SetDescriptionText(request.message);
}

}  // namespace Voredude::UI
