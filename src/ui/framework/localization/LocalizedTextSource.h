#pragma once
// Serves the screens' localized texts from the game's localization service, so screens that
// only need "text by table and entry" do not depend on the whole service. The service answers
// a missing entry with its key; this view answers it with an empty text, logging the
// localized label's "Table '...' not found" error, so a label keeps its designer text.
#include "engine/core/Log.h"
#include "engine/localization/LocalizationSettings.h"
#include "ui/framework/localization/ILocalizationService.h"
#include "ui/framework/screens/ScreenDependencies.h"

namespace Voredude::Localization {

class LocalizedTextSource : public UI::ILocalizedTextSource {
public:
    explicit LocalizedTextSource(ILocalizationService& service,
                                 engine::localization::LocalizationSettings& package =
                                     engine::localization::LocalizationSettings::Instance())
        : service_(service), package_(package) {}

    std::string GetLocalizedString(const std::string& table, const std::string& entry) override {
        if (!package_.GetEntry(table, entry, service_.SelectedLocale())) {
            engine::Log::Error("Table '" + table + "' not found");
            return {};
        }
        return service_.GetLocalizedString(table, entry);
    }
    std::string GetFormattedString(const std::string& table, const std::string& entry,
                                   const engine::localization::Arguments& arguments) override {
        if (!package_.GetEntry(table, entry, service_.SelectedLocale())) {
            engine::Log::Error("Table '" + table + "' not found");
            return {};
        }
        return service_.GetLocalizedString(table, entry, &arguments);
    }
    std::string SelectedLocaleName() const override {
        const auto* locale = service_.SelectedLocale();
        return locale ? locale->name : std::string();
    }
    engine::Signal<>& OnLocaleChanged() override { return service_.OnLocaleChanged(); }

private:
    ILocalizationService& service_;
    engine::localization::LocalizationSettings& package_;
};

}  // namespace Voredude::Localization
