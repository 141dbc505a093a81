#pragma once
// Merges the constants of every provider, in the order they were added, into a lookup's
// arguments. A name that is already there (a caller's argument or an earlier provider's
// constant) keeps its first value, and one warning per name is logged, so one clash never
// breaks every lookup.
#include <set>
#include <string>
#include <vector>

#include "ui/framework/localization/ILocalizationConstantProvider.h"

namespace Voredude::Localization {

class LocalizationConstantsSolver {
public:
    // Adding the same provider twice lists it twice; removing takes its first occurrence out.
    void Add(ILocalizationConstantProvider* provider) { _constantProviders.push_back(provider); }
    void Remove(ILocalizationConstantProvider* provider);
    void SolveConstants(engine::localization::Arguments& arguments);
    void HandleLocaleChanged(const engine::localization::Locale& locale);
    const std::vector<ILocalizationConstantProvider*>& Providers() const { return _constantProviders; }

private:
    std::vector<ILocalizationConstantProvider*> _constantProviders;
    std::set<std::string> reported_;
};

}  // namespace Voredude::Localization
