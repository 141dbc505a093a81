/*
 * Runs a yes/no dialog by putting its reactions on the click events of two buttons. Setup must
 * come first, since it adds the listeners that return from the screen; the opener then adds its
 * own callbacks behind them. Texts travel another way: the entry setters emit a table and an entry
 * on signals, and the labels connected to those signals follow. Dispose ends both through Reset,
 * which clears the listeners and emits the default entries.
 */
#include "ui/framework/screens/CertainScreen.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace Voredude::UI::Screens {

void CertainScreen::Setup() {
    SetVisibility(VisibilityState::Interactable);
    SetUseBackKeyToReturn(true);
    // Reset leaves this field alone, so a table chosen for an earlier use is dropped here.
    _currentLocalizationTable = _defaultTableKey;
    // First in both lists, so the dialog has left before the opener's callbacks run.
    if (_cancelButton) _cancelButton->OnClick().AddListener([this] { Return(); });
    if (_confirmButton) _confirmButton->OnClick().AddListener([this] { Return(); });
}

void CertainScreen::Dispose() {
    UIScreen::Dispose();
    // Takes the two Return listeners away as well, so Setup has to run again before the buttons
    // can leave the screen.
    Reset();
}

CertainScreen::ListenerId CertainScreen::AddOnConfirm(std::function<void()> handler) {
    // An id of 0 is returned when there is no button; the handler is then dropped and never runs.
    return _confirmButton ? _confirmButton->OnClick().AddListener(std::move(handler)) : 0;
}
void CertainScreen::RemoveOnConfirm(ListenerId id) {
    if (_confirmButton) _confirmButton->OnClick().RemoveListener(id);
}
CertainScreen::ListenerId CertainScreen::AddOnCancel(std::function<void()> handler) {
    return _cancelButton ? _cancelButton->OnClick().AddListener(std::move(handler)) : 0;
}
void CertainScreen::RemoveOnCancel(ListenerId id) {
    if (_cancelButton) _cancelButton->OnClick().RemoveListener(id);
}

void CertainScreen::RegisterToConfirmCallback(std::function<void()> confirmCallback) {
    if (!confirmCallback) {
        engine::Log::Error("[CertainScreen] Trying to RegisterToConfirmCallback with null confirmCallback");
        return;
    }
    // The listener id is discarded, so a callback added this way stays until Reset removes all
    // listeners.
    AddOnConfirm(std::move(confirmCallback));
}

void CertainScreen::RegisterToCancelCallback(std::function<void()> cancelCallback) {
    if (!cancelCallback) {
        engine::Log::Error("[CertainScreen] Trying to RegisterToCancelCallback with null cancelCallback");
        return;
    }
    AddOnCancel(std::move(cancelCallback));
}

std::string CertainScreen::DescriptionText() const {
    return _descriptionText ? _descriptionText->GetText() : "";
}
void CertainScreen::SetDescriptionText(const std::string& text) {
    if (_descriptionText) _descriptionText->SetText(text);
}

void CertainScreen::SetTitleEntry(const std::string& entry) {
    // Sends the table current at this moment. A later SetLocalizationTable does not resend, so the
    // table has to be chosen before the entries.
    OnChangeTitleEntry.Emit(_currentLocalizationTable, entry);
}
void CertainScreen::SetDescriptionEntry(const std::string& entry) {
    OnChangeDescriptionEntry.Emit(_currentLocalizationTable, entry);
}
void CertainScreen::SetConfirmEntry(const std::string& entry) {
    OnChangeConfirmButtonEntry.Emit(_currentLocalizationTable, entry);
}
void CertainScreen::SetCancelEntry(const std::string& entry) {
    OnChangeCancelButtonEntry.Emit(_currentLocalizationTable, entry);
}

void CertainScreen::SetTextEntries(const std::string& titleEntry, const std::string& descriptionEntry,
                                   const std::string& confirmEntry, const std::string& cancelEntry) {
    SetTitleEntry(titleEntry);
    SetDescriptionEntry(descriptionEntry);
    SetConfirmEntry(confirmEntry);
    SetCancelEntry(cancelEntry);
}

void CertainScreen::HideCancelButton() {
    // Lasts until Reset shows the button again.
    if (_cancelButton) _cancelButton->GetGameObject().SetActive(false);
}

void CertainScreen::Reset() {
    if (_cancelButton) _cancelButton->OnClick().RemoveAllListeners();
    if (_confirmButton) _confirmButton->OnClick().RemoveAllListeners();
    if (_cancelButton) _cancelButton->GetGameObject().SetActive(true);
    // The default entries belong to the default table, so the table the opener chose is not used
    // here.
    const std::string table = _defaultTableKey;
    OnChangeTitleEntry.Emit(table, _defaultTitleEntry);
    OnChangeDescriptionEntry.Emit(table, _defaultDescriptionEntry);
    OnChangeConfirmButtonEntry.Emit(table, _defaultConfirmEntry);
    OnChangeCancelButtonEntry.Emit(table, _defaultCancelEntry);
}

}  // namespace Voredude::UI::Screens
