#pragma once
// The game's text service over the engine's localization package. Start-up creates it, awaits
// Setup, adds the constant providers of "Common" and "Boosters" and registers it under
// ILocalizationService.
//
// The chosen locale is the save module LocalizationSaveData. The service reaches it through its
// save-data source, a function asked at every use: start-up answers with the module of the save
// service's current save, so a cloud copy taken over later is the one written.
#include <functional>
#include <memory>
#include <vector>

#include "ui/framework/localization/ILocalizationService.h"
#include "ui/framework/localization/LocalizationConstantsSolver.h"
#include "ui/framework/localization/LocalizationSaveData.h"

namespace Voredude::Localization {

class LocalizationService : public ILocalizationService {
public:
    using SaveDataSource = std::function<LocalizationSaveData*()>;

    explicit LocalizationService(engine::localization::LocalizationSettings& package =
                                     engine::localization::LocalizationSettings::Instance(),
                                 SaveDataSource saveData = nullptr);

    engine::Signal<>& OnLocaleChanged() override { return onLocaleChanged_; }
    const engine::localization::Locale* SelectedLocale() const override { return package_.SelectedLocale(); }
    // Follows the package's locale changes and restores the saved locale (none, or a code that
    // names no available locale: the package's start-up choice).
    engine::Task<> Setup() override;
    void ChangeLocale(const engine::localization::Locale* locale) override;
    void AddConstantProvider(ILocalizationConstantProvider* provider) override;
    void RemoveConstantProvider(ILocalizationConstantProvider* provider) override;
    void GetConstants(Arguments& constants) override;
    engine::Task<std::string> GetLocalizedStringAsync(std::string table, std::string id,
                                                      Arguments args) override;
    engine::Task<std::string> GetLocalizedStringAsync(std::string table, std::string id) override;
    std::string GetLocalizedString(const std::string& table, const std::string& id,
                                   const Arguments* args) override;
    std::string GetLocalizedString(const std::string& table, const std::string& id) override;
    std::string GetLocalizedString(const std::vector<std::string>& tables, const std::string& id) override;

    engine::localization::LocalizationSettings& Package() const { return package_; }
    void SetSaveDataSource(SaveDataSource source) { saveDataSource_ = std::move(source); }

private:
    // A pool of argument dictionaries, so that lookups do not allocate.
    std::unique_ptr<Arguments> TakeDictionary();
    void ReturnDictionary(std::unique_ptr<Arguments> dictionary);
    std::string Lookup(const std::string& table, const std::string& id, const Arguments* args);

    engine::localization::LocalizationSettings& package_;
    SaveDataSource saveDataSource_;
    engine::Signal<> onLocaleChanged_;
    std::vector<std::unique_ptr<Arguments>> _dictionaryPool;
    std::unique_ptr<LocalizationConstantsSolver> _solver = std::make_unique<LocalizationConstantsSolver>();
    engine::ScopedConnection localeConnection_;
};

}  // namespace Voredude::Localization
