/*
 * Puts an entry's localized text on the object's text element, first when the localization service
 * turns up and again at each locale change. Start finds the element at once, but its task may need
 * several frames to get the service. UpdateText is the single path to the element. It checks the
 * reference, the table name and the entry in turn, and a failed check leaves the shown text alone.
 */
#include "ui/framework/localization/LocalizationComponent.h"

#include "core/GameServices.h"
#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "engine/scene/GameObject.h"
#include "ui/framework/localization/UiTextSink.h"

namespace Voredude::Localization {

using ServiceLocator::GameServices;

void LocalizationComponent::Start() {
    _textComponent = FindTextSink(GetGameObject());
    StartTask([this]() -> engine::Task<> {
        auto* service = GameServices::GetService<ILocalizationService>();
        while (!service) {
            co_await engine::NextFrame();
            service = GameServices::GetService<ILocalizationService>();
        }
        _localizationService = service;
        // The signal reports later changes only, so the current locale's text needs the direct
        // call below.
        localeConnection_ = service->OnLocaleChanged().Connect([this] { UpdateText(); });
        UpdateText();
    }).Forget();
}

void LocalizationComponent::OnDestroy() {
    localeConnection_.Disconnect();
}

void LocalizationComponent::SetTableReference(const std::string& table, const std::string& tableEntry) {
    _stringReference.table = engine::localization::TableReference::ByName(table);
    _stringReference.entry = tableEntry;
    UpdateText();
}

void LocalizationComponent::UpdateText() {
    std::string invalid = _stringReference.table.Validate();
    if (!invalid.empty()) {
        engine::Log::Error(invalid);
        return;
    }
    // No error here: SetTableReference may run before the service is found. The stored reference
    // is then shown by the update that ends Start's task.
    if (!_localizationService || !package_) return;
    auto tableName = package_->ResolveTableName(_stringReference.table);
    if (!tableName) {
        engine::Log::Error("Table '" + _stringReference.table.guid + "' not found");
        return;
    }
    // Serves as an existence check only; the text comes from the service, which adds the
    // constants.
    const std::string* entry =
        package_->GetEntry(*tableName, _stringReference.entry, _localizationService->SelectedLocale(),
                           _stringReference.fallback);
    if (!entry) {
        engine::Log::Error("Table '" + *tableName + "' not found");
        return;
    }
    if (_textComponent)
        _textComponent->SetText(_localizationService->GetLocalizedString(*tableName, _stringReference.entry));
}

}  // namespace Voredude::Localization
