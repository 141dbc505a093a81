#pragma once
// Serves the screens' localized texts from the game's localization service, so screens that
// only need "text by table and entry" do not depend on the whole service.
#include "ui/framework/localization/ILocalizationService.h"
#include "ui/framework/screens/ScreenDependencies.h"

namespace Voredude::Localization {

class LocalizedTextSource : public UI::ILocalizedTextSource {
public:
    explicit LocalizedTextSource(ILocalizationService& service) : service_(service) {}

    std::string GetLocalizedString(const std::string& table, const std::string& entry) override {
        return service_.GetLocalizedString(table, entry);
    }
    std::string SelectedLocaleName() const override {
        const auto* locale = service_.SelectedLocale();
        return locale ? locale->name : std::string();
    }
    engine::Signal<>& OnLocaleChanged() override { return service_.OnLocaleChanged(); }

private:
    ILocalizationService& service_;
};

}  // namespace Voredude::Localization
