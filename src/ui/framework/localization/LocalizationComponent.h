#pragma once
// The self-localizing label: puts the localized text of its entry on the text element of its
// object (through the service, so named constants apply) and follows locale changes. Until the
// localization service is registered it looks again every frame.
#include "engine/core/Signal.h"
#include "engine/localization/LocalizedString.h"
#include "engine/scene/Behaviour.h"
#include "ui/framework/localization/ILocalizationService.h"
#include "ui/framework/localization/ITextSink.h"

namespace Voredude::Localization {

class LocalizationComponent : public engine::Behaviour {
public:
    // Designer field.
    engine::localization::LocalizedString _stringReference;

    // Points the reference at a table and entry by name, then updates the text.
    void SetTableReference(const std::string& table, const std::string& tableEntry);
    // The package whose tables the reference is checked against (the process-wide one by default).
    void SetPackage(engine::localization::LocalizationSettings* package) { package_ = package; }
    bool HasService() const { return _localizationService != nullptr; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void UpdateText();

    ILocalizationService* _localizationService = nullptr;
    ITextSink* _textComponent = nullptr;
    engine::localization::LocalizationSettings* package_ =
        &engine::localization::LocalizationSettings::Instance();
    engine::ScopedConnection localeConnection_;
};

}  // namespace Voredude::Localization
