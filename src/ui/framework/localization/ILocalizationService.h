#pragma once
// The game's text service: lookups by table and entry key with named arguments, to which the
// constants of every registered provider are added; the selected locale and its changes.
#include <string>
#include <vector>

#include "engine/core/Signal.h"
#include "engine/core/TaskFwd.h"
#include "engine/localization/LocalizationSettings.h"
#include "ui/framework/localization/ILocalizationConstantProvider.h"

namespace Voredude::Localization {

using engine::localization::Arguments;

class ILocalizationService {
public:
    virtual ~ILocalizationService() = default;
    virtual engine::Signal<>& OnLocaleChanged() = 0;
    virtual const engine::localization::Locale* SelectedLocale() const = 0;
    virtual engine::Task<> Setup() = 0;
    virtual void ChangeLocale(const engine::localization::Locale* locale) = 0;
    virtual void AddConstantProvider(ILocalizationConstantProvider* provider) = 0;
    virtual void RemoveConstantProvider(ILocalizationConstantProvider* provider) = 0;
    virtual void GetConstants(Arguments& constants) = 0;
    virtual engine::Task<std::string> GetLocalizedStringAsync(std::string table, std::string id,
                                                              Arguments args) = 0;
    virtual engine::Task<std::string> GetLocalizedStringAsync(std::string table, std::string id) = 0;
    virtual std::string GetLocalizedString(const std::string& table, const std::string& id,
                                           const Arguments* args) = 0;
    virtual std::string GetLocalizedString(const std::string& table, const std::string& id) = 0;
    virtual std::string GetLocalizedString(const std::vector<std::string>& tables, const std::string& id) = 0;
};

}  // namespace Voredude::Localization
