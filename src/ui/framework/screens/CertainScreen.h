#pragma once
// The confirmation dialog: a title, a description, a confirm and a cancel button, all texts
// given as a localization table and entry. Both buttons first return from the dialog (the
// service pops and disposes it, which resets it); the callbacks the opener registered run after
// that in the same click, because a click runs on the listener list as it was when it began.
// The back key returns too and runs no callback.
#include <functional>
#include <string>

#include "engine/core/Signal.h"
#include "engine/ui/UiEvent.h"
#include "ui/framework/screens/UIScreen.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

namespace Voredude::UI::Screens {

class CertainScreen : public UIScreen {
public:
    using EntryEvent = engine::Signal<const std::string& /*table*/, const std::string& /*entry*/>;
    using ListenerId = engine::ui::UiEvent<>::ListenerId;

    static constexpr const char* _defaultTableKey = "CertainScreenTable";
    static constexpr const char* _defaultTitleEntry = "title";
    static constexpr const char* _defaultConfirmEntry = "yes_button";
    static constexpr const char* _defaultCancelEntry = "no_button";
    static constexpr const char* _defaultDescriptionEntry = "unique_offer";

    void Setup() override;
    // Raises OnDisposed, then puts the dialog back to its defaults.
    void Dispose() override;

    // OnConfirm / OnCancel: subscribing adds a click listener to the button.
    ListenerId AddOnConfirm(std::function<void()> handler);
    void RemoveOnConfirm(ListenerId id);
    ListenerId AddOnCancel(std::function<void()> handler);
    void RemoveOnCancel(ListenerId id);
    // With no callback: an error line, nothing subscribed.
    void RegisterToConfirmCallback(std::function<void()> confirmCallback);
    void RegisterToCancelCallback(std::function<void()> cancelCallback);

    // The description itself, bypassing localization.
    std::string DescriptionText() const;
    void SetDescriptionText(const std::string& text);

    void SetLocalizationTable(const std::string& table) { _currentLocalizationTable = table; }
    const std::string& CurrentLocalizationTable() const { return _currentLocalizationTable; }
    void SetTitleEntry(const std::string& entry);
    void SetDescriptionEntry(const std::string& entry);
    void SetConfirmEntry(const std::string& entry);
    void SetCancelEntry(const std::string& entry);
    void SetTextEntries(const std::string& titleEntry, const std::string& descriptionEntry,
                        const std::string& confirmEntry, const std::string& cancelEntry);
    void HideCancelButton();

    // Designer fields. Buttons:
    engine::ui::Text* _titleText = nullptr;
    engine::ui::Button* _cancelButton = nullptr;
    engine::ui::Button* _confirmButton = nullptr;
    engine::ui::Text* _descriptionText = nullptr;
    // Localization Events: wired to the localized labels of the matching texts.
    EntryEvent OnChangeDescriptionEntry;
    EntryEvent OnChangeConfirmButtonEntry;
    EntryEvent OnChangeCancelButtonEntry;
    EntryEvent OnChangeTitleEntry;

private:
    void Reset();
    std::string _currentLocalizationTable;
};

}  // namespace Voredude::UI::Screens
