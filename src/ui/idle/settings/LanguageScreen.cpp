/*
 * Shows which language is selected and switches it on a press. Setup wires the buttons and writes
 * their labels, then UpdateButtons derives their state from the localization service. A press goes
 * through ChangeLanguage, which changes the locale, refreshes the buttons and announces the
 * change. Listener ids are kept in the same order as the buttons, and Unwire depends on that
 * pairing.
 */
#include "ui/idle/settings/LanguageScreen.h"

#include "core/GameServices.h"
#include "core/IEventManager.h"
#include "engine/core/Log.h"
#include "engine/localization/LocalizationSettings.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "idle/events/IdleEvents.h"
#include "ui/framework/localization/ILocalizationService.h"

namespace Voredude::Idle::UI {

using ServiceLocator::GameServices;

void LanguageScreen::Setup() {
    UIScreen::Setup();
    _localizationService = GameServices::GetService<Localization::ILocalizationService>();
    SetUseBackKeyToReturn(true);
    // A repeated Setup keeps the existing listeners, so one press never triggers two changes.
    if (listeners_.empty()) {
        for (const auto& entry : _localeButtons) {
            const std::string code = entry._locale;
            // An entry without a button still stores a 0, which keeps index i of the ids matched
            // to index i of the buttons.
            listeners_.push_back(
                entry._button ? entry._button->OnClick().AddListener([this, code] { ChangeLanguage(code); })
                              : 0);
        }
    }
    const auto& settings = engine::localization::LocalizationSettings::Instance();
    for (const auto& entry : _localeButtons) {
        const auto* locale = settings.GetLocale(entry._locale);
        // A code unknown to the settings is shown as the label itself.
        if (entry._label) entry._label->SetText(locale ? locale->name : entry._locale);
    }
    UpdateButtons();
}

void LanguageScreen::UpdateButtons() {
    // With no service or no selection, no code matches: all present buttons are pressable and the
    // check mark stays where it is.
    const auto* selected = _localizationService ? _localizationService->SelectedLocale() : nullptr;
    for (const auto& entry : _localeButtons) {
        if (!entry._button) continue;
        const bool isSelected = selected && selected->code == entry._locale;
        entry._button->SetInteractable(!isSelected);
        // The mark takes its designed place inside the selected button.
        if (isSelected && _checkmark) _checkmark->SetParent(&entry._button->GetGameObject(), false);
    }
    SetVisibility(Voredude::UI::VisibilityState::Interactable);
}

void LanguageScreen::ChangeLanguage(const std::string& code) {
    if (!_localizationService) return;
    const auto* locale = engine::localization::LocalizationSettings::Instance().GetLocale(code);
    if (!locale) {
        engine::Log::Error("[LanguageScreen] The language '" + code + "' is not one of the game's");
        return;
    }
    _localizationService->ChangeLocale(locale);
    // The refresh reads the selection back from the service, so it has to follow the locale
    // change.
    UpdateButtons();
    // The idle player's name constant follows the language (a signal: no event object).
    if (auto* events = GameServices::GetService<IEventManager>())
        events->DispatchEvent<Events::PlayerNameSetEvent>();
}

void LanguageScreen::Unwire() {
    // Runs from both Dispose and OnDestroy; the second run finds an empty list. The destroyed
    // check covers buttons that went before the screen.
    for (size_t i = 0; i < listeners_.size() && i < _localeButtons.size(); ++i) {
        auto* button = _localeButtons[i]._button;
        if (listeners_[i] && button && !button->IsDestroyed())
            button->OnClick().RemoveListener(listeners_[i]);
    }
    listeners_.clear();
}

void LanguageScreen::Dispose() {
    Unwire();
    UIScreen::Dispose();
}

void LanguageScreen::OnDestroy() {
    Unwire();
}

}  // namespace Voredude::Idle::UI
