#pragma once
// The process-wide registry of currencies: every CurrencyType asset of the bundle "currencies"
// in bundle order, a map by id, and the conversion asset "CurrencyData". Loaded on first use.
// A bundle that cannot be read, or two currencies of one id, are data errors: they are logged
// and the registry keeps what it could read.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "economy/currencies/CurrencyData.h"
#include "economy/currencies/CurrencyType.h"

namespace Voredude::Currencies {

class CurrencyProvider {
public:
    static constexpr const char* BundleName = "currencies";
    static constexpr const char* CurrencyDataAssetName = "CurrencyData";

    static const std::vector<const CurrencyType*>& CurrencyTypes();
    static const std::map<std::string, const CurrencyType*>& CurrencyMap();
    static const std::map<std::string, const CurrencyType*>& CurrencyTypesMap() { return CurrencyMap(); }
    static const CurrencyData& GetCurrencyData();
    // The currency of the id, or nullptr.
    static const CurrencyType* Find(const std::string& id);

    // Registers the bundle's asset types ("CurrencyType", "CurrencyData"); done by the first use.
    static void RegisterAssetTypes();
    // Forgets what was loaded, so the next use reads the bundle again (tests).
    static void ResetForTesting();
};

}  // namespace Voredude::Currencies
