/*
 * Turns the lives' JSON into a LivesData and fetches it from its asset bundle. Load registers the
 * asset type, with FromJson as its parser, and then takes the bundle's first asset. FromJson
 * throws at the first field of a wrong kind or range, so a half-read object is not returned.
 */
#include "idle/lives/LivesData.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "content/BundleResources.h"
#include "economy/currencies/CurrencyProvider.h"
#include "engine/bundles/AssetTypeRegistry.h"

namespace Voredude::Idle::Lives {

namespace {

int Whole(const nlohmann::json& data, const char* field, int fallback, int min, int max) {
    auto it = data.find(field);
    if (it == data.end()) return fallback;
    // The range is tested as long long before the value is narrowed to int, so 5000000000 is
    // refused instead of wrapping. A number written as 5.0 is a float to the JSON library and is
    // refused too.
    if (!it->is_number_integer() || it->get<long long>() < min || it->get<long long>() > max)
        throw std::runtime_error(std::string("LivesData: '") + field + "' must be a whole number from " +
                                 std::to_string(min) + " to " + std::to_string(max));
    return it->get<int>();
}

}  // namespace

std::shared_ptr<LivesData> LivesData::FromJson(const nlohmann::json& data) {
    if (!data.is_object()) throw std::runtime_error("LivesData: the asset must be a JSON object");
    auto lives = std::make_shared<LivesData>();
    // A maximum of 0 would leave no life to play with; a period of 0 would divide by zero.
    lives->_maxLives = Whole(data, "maxLives", 5, 1, 1000);
    lives->_minutesTillLifeGiven =
        Whole(data, "minutesTillLifeGiven", DefaultMinutesTillLifeGiven, 1, 100000);
    lives->_livesBundleCount = Whole(data, "livesBundleCount", 0, 0, 1000);
    if (auto it = data.find("livesBundleCost"); it != data.end()) {
        if (!it->is_array())
            throw std::runtime_error(
                "LivesData: 'livesBundleCost' must be a list of { \"currency\", \"amount\" }");
        std::vector<Currencies::Cost::Data> cost;
        for (const auto& entry : *it) {
            // The order of these tests matters: a const JSON object must not be indexed with a key
            // it lacks, so each contains comes before its lookup.
            if (!entry.is_object() || !entry.contains("currency") || !entry["currency"].is_string() ||
                !entry.contains("amount") || !entry["amount"].is_number_integer() ||
                entry["amount"].get<long long>() < 0)
                throw std::runtime_error(
                    "LivesData: 'livesBundleCost' entries need a \"currency\" text and a whole \"amount\" "
                    "from 0");
            const auto id = entry["currency"].get<std::string>();
            // The cost entry holds the currency by pointer, so CurrencyProvider must know the
            // currencies before this data is read; one unknown id fails the whole asset.
            const auto* currency = Currencies::CurrencyProvider::Find(id);
            if (!currency)
                throw std::runtime_error("LivesData: 'livesBundleCost' names the unknown currency '" + id +
                                         "'");
            cost.push_back({currency, entry["amount"].get<int>()});
        }
        lives->_livesBundleCost.SetCost(std::move(cost));
    }
    return lives;
}

void LivesData::RegisterAssetType() {
    // Load comes through here on every call; this test makes the repeats do nothing.
    if (engine::AssetTypeRegistry::Contains(AssetType)) return;
    engine::RegisterJsonAssetType<LivesData>(AssetType,
                                             [](const nlohmann::json& data) { return FromJson(data); });
}

std::shared_ptr<LivesData> LivesData::Load() {
    RegisterAssetType();
    auto all = ZizivodiVuruv::AssetBundleSimplified::BundleResources::LoadAllAssets<LivesData>(BundleName);
    if (all.empty() || !all.front())
        throw std::runtime_error(std::string("No LivesData in bundle '") + BundleName + "'");
    return all.front();
}

}  // namespace Voredude::Idle::Lives
