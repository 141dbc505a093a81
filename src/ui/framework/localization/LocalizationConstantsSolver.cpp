/*
 * Holds the two walks over the provider list: one fills a lookup's arguments, the other passes on
 * a locale change. Both follow list order, but only the first skips repeated providers.
 */
#include "ui/framework/localization/LocalizationConstantsSolver.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace Voredude::Localization {

void LocalizationConstantsSolver::Remove(ILocalizationConstantProvider* provider) {
    // An unlisted provider is ignored. Removing A from A, B, A leaves B, A, so B's values now win
    // over A's.
    auto it = std::find(_constantProviders.begin(), _constantProviders.end(), provider);
    if (it != _constantProviders.end()) _constantProviders.erase(it);
}

void LocalizationConstantsSolver::SolveConstants(engine::localization::Arguments& arguments) {
    // The same provider listed twice has nothing new to add the second time.
    std::vector<ILocalizationConstantProvider*> seen;
    for (ILocalizationConstantProvider* provider : _constantProviders) {
        if (std::find(seen.begin(), seen.end(), provider) != seen.end()) continue;
        seen.push_back(provider);
        for (const auto& [name, value] : provider->GetConstants()) {
            // With x = 1 already in the arguments and x = 2 from a provider, emplace fails and x
            // stays 1.
            if (arguments.emplace(name, value).second) continue;
            if (reported_.insert(name).second) {
                engine::Log::Warning(
                    "[Localization] The name '" + name +
                    "' is given twice (as an argument or by two constant providers); the first "
                    "value is used");
            }
        }
    }
}

void LocalizationConstantsSolver::HandleLocaleChanged(const engine::localization::Locale& locale) {
    // A copy is walked, so a handler may add or remove providers without invalidating this loop.
    // One removed meanwhile is still called and must stay alive until then.
    auto providers = _constantProviders;
    for (ILocalizationConstantProvider* provider : providers) provider->HandleLocaleChanged(locale);
}

}  // namespace Voredude::Localization
