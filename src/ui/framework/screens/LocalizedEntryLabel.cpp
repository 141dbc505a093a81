/*
 * Writes a localized string into a text component and writes it again when the locale changes.
 * Awake and SetTableReference may run in either order: both look for the text and end in Refresh,
 * which does nothing until source, text and entry are all there.
 */
#include "ui/framework/screens/LocalizedEntryLabel.h"

#include "core/GameServices.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "ui/framework/screens/ScreenDependencies.h"

namespace Voredude::UI {

void LocalizedEntryLabel::Awake() {
    if (!_text) _text = GetComponent<engine::ui::Text>();
    // A reference set while the object was still inactive (a scene builder's) shows now.
    Refresh();
}

void LocalizedEntryLabel::OnDestroy() {
    // Drops the callback, which captures this object.
    localeChanged_.Disconnect();
}

void LocalizedEntryLabel::SetTableReference(const std::string& table, const std::string& entry) {
    table_ = table;
    entry_ = entry;
    if (!_text) _text = GetComponent<engine::ui::Text>();
    auto* source = ServiceLocator::GameServices::GetService<ILocalizedTextSource>();
    // Connected once; later calls only change the keys that the connected Refresh reads.
    if (source && !localeChanged_.Connected()) {
        localeChanged_ = source->OnLocaleChanged().Connect([this] { Refresh(); });
    }
    Refresh();
}

void LocalizedEntryLabel::Refresh() {
    auto* source = ServiceLocator::GameServices::GetService<ILocalizedTextSource>();
    if (!source || !_text || entry_.empty()) return;
    std::string text = source->GetLocalizedString(table_, entry_);
    if (!text.empty()) _text->SetText(std::move(text));
}

}  // namespace Voredude::UI
