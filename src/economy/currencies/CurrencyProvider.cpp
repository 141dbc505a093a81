/*
 * Loads the currency assets once, indexes them by id and hands out pointers and references into
 * that one registry. The accessors go through Loaded, which fills the registry on the first call
 * and returns it as it is afterwards. Rates are resolved last because they need the finished id
 * map.
 */
#include "economy/currencies/CurrencyProvider.h"

#include <nlohmann/json.hpp>

#include "content/BundleResources.h"
#include "engine/bundles/AssetBundle.h"
#include "engine/bundles/AssetTypeRegistry.h"
#include "engine/core/Log.h"

namespace Voredude::Currencies {

namespace {

// The shared pointers in assets own the currencies; types, map and the resolved rates hold raw
// pointers to them, so assets must live as long as any of those are used.
struct Registry {
    bool loaded = false;
    std::vector<std::shared_ptr<CurrencyType>> assets;
    std::shared_ptr<CurrencyData> data;
    std::vector<const CurrencyType*> types;
    std::map<std::string, const CurrencyType*> map;
};

Registry& State() {
    static Registry registry;
    return registry;
}

Registry& Loaded() {
    auto& state = State();
    if (state.loaded) return state;
    // Set before the work starts, so a failed load is not repeated on every access and a nested
    // call does not start a second one.
    state.loaded = true;
    // The loads below need the JSON factories of both types in place.
    CurrencyProvider::RegisterAssetTypes();
    using ZizivodiVuruv::AssetBundleSimplified::BundleResources;
    // If only the second load throws, the currencies from the first are kept and data stays null
    // for the fallback below.
    try {
        state.assets = BundleResources::LoadAllAssets<CurrencyType>(CurrencyProvider::BundleName);
        state.data = BundleResources::LoadAsset<CurrencyData>(CurrencyProvider::BundleName,
                                                              CurrencyProvider::CurrencyDataAssetName);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("Couldn't load the currencies: ") + e.what());
    }
    for (const auto& asset : state.assets) {
        // emplace does not overwrite, so the first asset keeps the id. The duplicate stays owned
        // by assets but appears in neither the list nor the map.
        if (!state.map.emplace(asset->Id(), asset.get()).second) {
            engine::Log::Error("Currency id '" + asset->Id() + "' is used by two currencies; '" +
                               asset->Name() + "' is left out");
            continue;
        }
        state.types.push_back(asset.get());
    }
    if (!state.data) {
        engine::Log::Error(std::string("[CurrencyProvider] No \"") + CurrencyProvider::CurrencyDataAssetName +
                           "\" in the bundle; conversions use rate 1");
        // An empty asset keeps the pointer valid for the resolve step and for GetCurrencyData,
        // which dereferences it unchecked.
        state.data = std::make_shared<CurrencyData>();
    }
    state.data->ResolveCurrencies([&state](const std::string& id) -> const CurrencyType* {
        auto it = state.map.find(id);
        return it == state.map.end() ? nullptr : it->second;
    });
    return state;
}

}  // namespace

void CurrencyProvider::RegisterAssetTypes() {
    engine::RegisterJsonAssetType<CurrencyType>(
        "CurrencyType", [](const nlohmann::json& j) { return CurrencyType::FromJson(j); });
    engine::RegisterJsonAssetType<CurrencyData>(
        "CurrencyData", [](const nlohmann::json& j) { return CurrencyData::FromJson(j); });
}

const std::vector<const CurrencyType*>& CurrencyProvider::CurrencyTypes() {
    return Loaded().types;
}

const std::map<std::string, const CurrencyType*>& CurrencyProvider::CurrencyMap() {
    return Loaded().map;
}

const CurrencyData& CurrencyProvider::GetCurrencyData() {
    return *Loaded().data;
}

const CurrencyType* CurrencyProvider::Find(const std::string& id) {
    const auto& map = CurrencyMap();
    auto it = map.find(id);
    return it == map.end() ? nullptr : it->second;
}

void CurrencyProvider::ResetForTesting() {
    // Assets read before the reset (gifts and prices kept by the bundle cache) still point at
    // the types they were resolved against: those types are kept alive, only forgotten.
    static std::vector<Registry> retired;
    // Moving the registry transfers ownership without moving the currency objects, so raw pointers
    // to them stay valid.
    retired.push_back(std::move(State()));
    // The move leaves the loaded flag true; without a fresh Registry the next use would see an
    // empty one as loaded. References obtained earlier from CurrencyTypes or CurrencyMap see this
    // emptied registry too.
    State() = Registry{};
}

}  // namespace Voredude::Currencies
