/*
 * Shows a tooltip for a set time and fades it out again, keeping its box and arrow clamped
 * meanwhile. Show starts the fader, the hide timer and both clamps; Hide stops them, and Freeze
 * blocks hiding. MessageTooltip adds a localized text that it looks up from a stored table, entry
 * and arguments.
 */
#include "ui/framework/tooltips/Tooltip.h"

#include "core/GameServices.h"
#include "core/utilities/CollectionExtensions.h"
#include "engine/ui/Text.h"
#include "ui/framework/localization/ILocalizationService.h"
#include "ui/framework/tooltips/ClampRectComponent.h"
#include "ui/framework/widgets/transitions/UIFader.h"

namespace Voredude::UI {

void Tooltip::Awake() {
    if (_uiFader)
        faderFinished_ = _uiFader->OnFinished().Connect([this](bool shown) {
            // The fader reports false once it has faded out, so OnHidden follows the end of the
            // fade, not the call to Hide.
            if (!shown) OnHidden.Emit();
        });
}

void Tooltip::OnDestroy() {
    // The timer and the fader connection both hold callbacks into this object, so they end with
    // it.
    _sequence.Kill();
    faderFinished_.Disconnect();
}

void Tooltip::Show() {
    if (_uiFader) _uiFader->Show();
    // One self-hide at a time: a show restarts the wait, so an earlier timer cannot cut the
    // later showing short.
    _sequence.Kill();
    // A frozen tooltip gets no timer and stays up after being shown.
    if (!_fadePaused) {
        _sequence = engine::tween::NewSequence()
                        .AppendInterval(_tooltipDuration)
                        .AppendCallback([this] { Hide(); })
                        .SetUpdate(true)
                        .SetLink(&GetGameObject());
    }
    if (_clampComponent) _clampComponent->StartClampingAsync();
    if (_clampArrowComponent) _clampArrowComponent->StartClampingAsync();
    OnShown.Emit();
}

void Tooltip::Hide() {
    // After Freeze this returns at once, which leaves the fader and the clamps running.
    if (_fadePaused) return;
    _sequence.Kill();
    if (_uiFader) _uiFader->Hide();
    if (_clampComponent) _clampComponent->StopClamping();
    if (_clampArrowComponent) _clampArrowComponent->StopClamping();
}

void Tooltip::Freeze() {
    _sequence.Kill();
    _fadePaused = true;
}

void Tooltip::SetClampTransform(engine::ui::RectTransform* rect) {
    if (_clampComponent) _clampComponent->SetClampTransform(rect);
}

void MessageTooltip::SetMessage(std::string table, std::string entry,
                                const std::map<std::string, std::string>* args) {
    _localizationTable = std::move(table);
    _localizationTableEntry = std::move(entry);
    // Arguments of an earlier message go even when none are passed, so they cannot leak into the
    // new text.
    _localizationTableArgs.clear();
    if (args) Utilities::DictionaryExtensions::AddRange(_localizationTableArgs, *args);
    _initialized = true;
    Refresh();
}

void MessageTooltip::Refresh() {
    if (!_initialized || !_message) return;
    auto* localization = ServiceLocator::GameServices::GetService<Localization::ILocalizationService>();
    if (!localization) return;
    Localization::Arguments args;
    for (auto& [k, v] : _localizationTableArgs) args[k] = v;
    _message->SetText(localization->GetLocalizedString(_localizationTable, _localizationTableEntry, &args));
}

void MessageTooltip::Interact() {
    Show();
    // Looks the text up again, since SetMessage may have run before a localization service was
    // registered.
    Refresh();
}

}  // namespace Voredude::UI
