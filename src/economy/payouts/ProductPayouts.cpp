/*
 * Looks up what a store product pays and hands those payouts to the player. The catalogue file is
 * read on the first request and then kept in one shared object. GetTunedPayouts copies a product's
 * list and lets a remote record replace its amounts; GivePayouts credits a list to the wallet, the
 * boosters or the timed bonuses. The two are separate steps, and the caller carries the list from
 * one to the other.
 */
#include "economy/payouts/ProductPayouts.h"

#include <cmath>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "core/GameServices.h"
#include "economy/RemoteValues.h"
#include "economy/SaveModules.h"
#include "economy/boosters/BoosterSaveData.h"
#include "economy/currencies/CurrencyProvider.h"
#include "economy/currencies/CurrencySaveData.h"
#include "economy/timedbonus/ITimedBonusService.h"
#include "engine/core/Folders.h"
#include "engine/core/Log.h"

namespace Voredude::Economy {

namespace {

constexpr const char* kLog = "[ProductPayouts] ";

// The flag means that a read was attempted, not that it succeeded.
struct Catalogue {
    bool loaded = false;
    std::map<std::string, std::vector<ProductPayout>> products;
};

Catalogue& TheCatalogue() {
    static Catalogue catalogue;
    return catalogue;
}

// All or nothing: one bad entry throws, and the handler also drops the products read before it, so
// no product pays from a half-read file.
const Catalogue& Loaded() {
    auto& c = TheCatalogue();
    if (c.loaded) return c;
    // Set before reading, so a failed read is not repeated, with its error, on each request; the
    // catalogue then stays empty until ResetForTesting.
    c.loaded = true;
    const auto path = engine::Folders::StreamingAssetsPath() / "resources" / ProductPayouts::CatalogueFile;
    try {
        std::ifstream in(path);
        if (!in) throw std::runtime_error("the file cannot be opened");
        const auto data = nlohmann::json::parse(in);
        for (const auto& product : data.at("products")) {
            std::vector<ProductPayout> payouts;
            for (const auto& p : product.at("payouts")) {
                ProductPayout payout;
                // The file stores the enum's numeric values, so renumbering PayoutType would
                // change what existing entries mean.
                payout.Type = static_cast<ProductPayout::PayoutType>(p.at("type").get<int>());
                payout.Subtype = p.at("subtype").get<std::string>();
                payout.Data = p.value("data", std::string());
                payout.Quantity = p.at("quantity").get<double>();
                if (!std::isfinite(payout.Quantity) || payout.Quantity < 0)
                    throw std::runtime_error("a payout quantity is negative");
                payouts.push_back(std::move(payout));
            }
            // A product id listed twice keeps the payouts of its later entry.
            c.products[product.at("productId").get<std::string>()] = std::move(payouts);
        }
    } catch (const std::exception& e) {
        engine::Log::Error(std::string(kLog) + "The product catalogue " + path.string() +
                           " cannot be read: " + e.what() + "; no product pays anything");
        c.products.clear();
    }
    return c;
}

}  // namespace

void ProductPayouts::ResetForTesting() {
    TheCatalogue() = Catalogue{};
}

// Returns a copy, so tuning the list leaves the shared catalogue unchanged. An unknown product
// gives an empty list.
std::vector<ProductPayout> ProductPayouts::GetPayoutInformation(const std::string& productKey) {
    const auto& products = Loaded().products;
    auto it = products.find(productKey);
    return it == products.end() ? std::vector<ProductPayout>{} : it->second;
}

// Cuts the common id prefix, if present, and turns dots into underscores: a remainder of
// "pack.small" becomes "pack_small".
std::string ProductPayouts::RemoteKey(const std::string& productKey) {
    std::string key = productKey;
    const std::string prefix = ProductIdPrefix;
    if (key.starts_with(prefix)) key = key.substr(prefix.size());
    for (char& ch : key) {
        if (ch == '.') ch = '_';
    }
    return key;
}

// Falls back to the catalogue's amounts when the remote value cannot be had, so a product still
// pays without it.
std::vector<ProductPayout> ProductPayouts::GetTunedPayouts(const std::string& productKey) {
    auto payouts = GetPayoutInformation(productKey);
    // Only the products that have a remote record are tuned (the store's own packs have none).
    const auto& defaults = ZizivodiVuruv::Firebase::ConfigDefaults::Get();
    if (!defaults.count(RemoteKey(productKey))) return payouts;
    auto tuning = RemoteValue<ProductPayoutRemoteData>(RemoteKey(productKey));
    if (!tuning) return payouts;
    Tune(payouts, *tuning);
    return payouts;
}

// Amounts of zero or less are skipped; Tune relies on this, setting an amount to zero once it has
// been used.
void ProductPayouts::SetProductPayouts(std::vector<ProductPayout>& payouts, const std::string& subtype,
                                       const std::vector<std::pair<std::string, int>>& payoutList) {
    for (const auto& [id, amount] : payoutList) {
        if (amount > 0)
            payouts.push_back({ProductPayout::PayoutType::Item, subtype, id, static_cast<double>(amount)});
    }
}

// Overwrites the amounts of payouts already listed, then appends the boosters and timed bonuses
// that only the remote record names. With pet_happy 1 in the catalogue and remote figures of
// PetHappy 3 and DoubleProfit 2, pet_happy becomes 3 and a double_profit payout of 2 is added.
void ProductPayouts::Tune(std::vector<ProductPayout>& payouts, const ProductPayoutRemoteData& tuning) {
    std::vector<std::pair<std::string, int>> boosters{
        {"courier_speed", tuning.CourierSpeed},
        {"workstation_maintenance", tuning.WorkstationMaintenance},
        {"pet_happy", tuning.PetHappy},
        {"clean_station", tuning.CleanStation},
        {"double_profit", tuning.DoubleProfit}};
    std::vector<std::pair<std::string, int>> timedBonuses{{"infinite_lives", tuning.InfiniteLives}};
    for (auto& payout : payouts) {
        if (payout.Type == ProductPayout::PayoutType::Currency) {
            // The remote figure is a gems figure: a coin payout keeps the catalogue's amount.
            if (payout.Subtype == "gems") payout.Quantity = tuning.Gems;
            continue;
        }
        if (payout.Type != ProductPayout::PayoutType::Item) {
            engine::Log::Error("Unexpected payout type: " + std::to_string(static_cast<int>(payout.Type)));
            return;
        }
        bool found = false;
        for (auto& [id, amount] : boosters) {
            if (id != payout.Data) continue;
            payout.Quantity = amount;
            // Marks the figure as used, so it is not appended again below. A second payout with
            // the same id would get 0, which keeps the total at the remote figure.
            amount = 0;
            found = true;
            break;
        }
        if (found) continue;
        if (payout.Data == "infinite_lives") {
            payout.Quantity = timedBonuses[0].second;
            timedBonuses[0].second = 0;
            continue;
        }
        engine::Log::Warning("Unexpected payout data: " + payout.Data);
    }
    // Appending waits until the loop is done, because push_back can reallocate the vector being
    // iterated.
    SetProductPayouts(payouts, "booster", boosters);
    SetProductPayouts(payouts, "timed_bonus", timedBonuses);
}

// Each payout stands alone: one whose target is missing is logged and skipped, and the rest are
// still given. Item kinds are recognised by a substring of the subtype, with "booster" tested
// before "timed_bonus".
void ProductPayouts::GivePayouts(const std::vector<ProductPayout>& payouts,
                                 const std::string& currencyLocation) {
    for (const auto& payout : payouts) {
        // Currencies and boosters take whole units, cut towards zero: 2.9 gives 2. A timed bonus
        // gets the uncut quantity, so fractions count there.
        const int whole = static_cast<int>(std::trunc(payout.Quantity));
        if (payout.Type == ProductPayout::PayoutType::Currency) {
            auto* currency = Currencies::CurrencyProvider::Find(payout.Subtype);
            auto* wallet = CurrentSaveModule<Currencies::CurrencySaveData>();
            if (!currency || !wallet) {
                engine::Log::Error(std::string(kLog) + "No currency '" + payout.Subtype + "' or no wallet; " +
                                   std::to_string(whole) + " are not paid (" + currencyLocation + ")");
                continue;
            }
            wallet->Add(currency, whole, currencyLocation);
        } else if (payout.Type == ProductPayout::PayoutType::Item &&
                   payout.Subtype.find("booster") != std::string::npos) {
            auto* boosters = CurrentSaveModule<Boosters::Save::BoosterSaveData>();
            auto* booster = boosters ? boosters->GetBooster(payout.Data) : nullptr;
            if (!booster) {
                engine::Log::Error(std::string(kLog) + "No booster '" + payout.Data + "' to add " +
                                   std::to_string(whole) + " to (" + currencyLocation + ")");
                continue;
            }
            booster->IncreaseAmount(whole);
        } else if (payout.Type == ProductPayout::PayoutType::Item &&
                   payout.Subtype.find("timed_bonus") != std::string::npos) {
            auto* service = ServiceLocator::GameServices::GetService<TimedBonus::ITimedBonusService>();
            auto* bonus = service ? service->GetTimedBonusFromID(payout.Data) : nullptr;
            if (!bonus) {
                engine::Log::Error(std::string(kLog) + "No timed bonus '" + payout.Data + "' to start (" +
                                   currencyLocation + ")");
                continue;
            }
            service->ActivateTimedBonus(bonus, static_cast<float>(payout.Quantity));
        }
    }
}

}  // namespace Voredude::Economy
