/*
 * Builds rewards from designer data and applies them to what the player holds. Reward::FromJson
 * picks the class by its kind, resolves the named currency, booster or timed bonus, and then reads
 * the common fields. Giving a reward first takes the current save through the base Give, then
 * changes the wallet, a booster or the timed-bonus service; a missing wallet or service is logged
 * and nothing is given. Clone copies a reward and drops state that belongs to the original.
 * MultipleCurrencyReward stands beside this scheme, with its own reader and its own save pointer.
 */
#include "economy/rewards/Reward.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "content/BundleResources.h"
#include "core/GameServices.h"
#include "core/IEventManager.h"
#include "core/utilities/CollectionExtensions.h"
#include "economy/boosters/Booster.h"
#include "economy/boosters/BoosterLibrary.h"
#include "economy/currencies/CurrencyProvider.h"
#include "economy/currencies/CurrencySaveData.h"
#include "economy/rewards/RewardKinds.h"
#include "economy/rewards/TimedBonusEarnedEvent.h"
#include "economy/timedbonus/ITimedBonusService.h"
#include "economy/timedbonus/TimedBonusData.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "persistence/save/ISaveService.h"
#include "persistence/save/SaveData.h"

namespace Voredude::Idle::Rewards {

namespace {

using ZizivodiVuruv::AssetBundleSimplified::BundleResources;
constexpr const char* kBoostersBundle = Boosters::BoosterLibrary::BoostersBundleName;

// Null when no save service is registered. Each give asks again, so no give relies on a pointer
// taken earlier.
SaveService::SaveData* CurrentSave() {
    auto* service = ServiceLocator::GameServices::GetService<SaveService::ISaveService>();
    return service ? service->SaveData() : nullptr;
}

// Accepts a null save, so callers have a single pointer to test.
Currencies::CurrencySaveData* Wallet(SaveService::SaveData* save) {
    return save ? save->GetData<Currencies::CurrencySaveData>() : nullptr;
}

Boosters::Booster* BoosterNamed(const std::string& name) {
    auto booster = BundleResources::LoadAsset<Boosters::Booster>(kBoostersBundle, name);
    if (!booster) throw std::invalid_argument("no booster '" + name + "' in the bundle \"boosters\"");
    return booster.get();  // the bundle stays loaded for the whole run
}

// Throws on an unknown id, so a reward read from designer data holds a resolved currency.
const Currencies::CurrencyType* CurrencyNamed(const std::string& id) {
    auto* currency = Currencies::CurrencyProvider::Find(id);
    if (!currency) throw std::invalid_argument("no currency '" + id + "'");
    return currency;
}

// Gives null for a kind it does not know, which FromJson reports as an unknown kind. The rewards
// keep the bonus as a raw pointer, relying on the loaded bundle just as BoosterNamed does.
std::shared_ptr<Reward> ReadTimedBonus(const std::string& kind, const nlohmann::json& data) {
    const std::string name = data.at("timedBonus").get<std::string>();
    auto bonus = BundleResources::LoadAsset<TimedBonus::TimedBonusData>(kBoostersBundle, name);
    if (!bonus) throw std::invalid_argument("no timed bonus '" + name + "' in the bundle \"boosters\"");
    // Only the two names are stored here; the mechanic itself is loaded when CanBeGenerated asks
    // for it.
    std::optional<ModularMechanicReference> mechanic;
    if (data.contains("mechanic")) {
        const auto& m = data.at("mechanic");
        mechanic =
            ModularMechanicReference{m.at("bundle").get<std::string>(), m.at("asset").get<std::string>()};
    }
    const float minutes = data.value("durationInMinutes", 0.0f);
    // The finite test is needed beside the sign test, because NaN and infinity both pass a plain
    // "< 0" comparison. Zero is accepted and is also the default.
    if (!std::isfinite(minutes) || minutes < 0)
        throw std::invalid_argument("\"durationInMinutes\" is negative");
    if (kind == "TimedBonusReward") return std::make_shared<TimedBonusReward>(bonus.get(), mechanic, minutes);
    if (kind == "InfiniteCourierSpeedReward")
        return std::make_shared<InfiniteCourierSpeedReward>(bonus.get(), mechanic, minutes);
    if (kind == "InfiniteDoubleProfitReward")
        return std::make_shared<InfiniteDoubleProfitReward>(bonus.get(), mechanic, minutes);
    if (kind == "InfiniteLivesReward")
        return std::make_shared<InfiniteLivesReward>(bonus.get(), mechanic, minutes);
    if (kind == "InfiniteWorkstationMaintenanceReward")
        return std::make_shared<InfiniteWorkstationMaintenanceReward>(bonus.get(), mechanic, minutes);
    return nullptr;
}

}  // namespace

std::shared_ptr<Reward> Reward::FromJson(const nlohmann::json& data) {
    const std::string kind = data.at("kind").get<std::string>();
    std::shared_ptr<Reward> reward;
    if (kind == "CurrencyReward") {
        reward = std::make_shared<CurrencyReward>(CurrencyNamed(data.at("currency").get<std::string>()));
    } else if (kind == "BoosterReward") {
        reward = std::make_shared<BoosterReward>(BoosterNamed(data.at("booster").get<std::string>()));
    } else if (kind == "BoosterFragmentReward") {
        std::vector<Boosters::Booster*> boosters;
        for (const auto& name : data.at("boosters").get<std::vector<std::string>>())
            boosters.push_back(BoosterNamed(name));
        // Give draws one booster from this list, so an empty list is refused while the data is
        // read.
        if (boosters.empty()) throw std::invalid_argument("a booster-fragment reward names no booster");
        reward = std::make_shared<BoosterFragmentReward>(std::move(boosters));
    } else {
        reward = ReadTimedBonus(kind, data);
    }
    if (!reward) throw std::invalid_argument("unknown reward kind '" + kind + "'");
    // Runs for every kind once the object exists, so a bad amount rejects the reward before anyone
    // receives it.
    reward->ReadCommon(data);
    return reward;
}

// A missing amount is 0. The sign is checked here only for designer data; Reward::SetAmount stores
// what it is given.
void Reward::ReadCommon(const nlohmann::json& data) {
    _amount = data.value("amount", 0);
    if (_amount < 0) throw std::invalid_argument("\"amount\" is negative");
    _icon = data.value("icon", std::string());
}

// Until this has run, SaveData() returns the save of the previous give, or null. That is why a
// kind calls it before touching the wallet.
void Reward::Give(const std::string&) {
    _saveData = CurrentSave();
}

// ---- CurrencyReward ----

std::string CurrencyReward::RewardKey() const {
    return _currency ? _currency->Id() : std::string();
}

void CurrencyReward::Give(const std::string& location, float bonusMultiplier) {
    Reward::Give(location);
    auto* wallet = Wallet(SaveData());
    if (!wallet) {
        engine::Log::Error("[CurrencyReward] No wallet to give " + std::to_string(Amount()) + " " +
                           RewardKey() + " to (" + location + ")");
        return;
    }
    // The bonus comes on top of the amount and is rounded down: 25 with a multiplier of 0.5 gives
    // 12.5, so 12, and the wallet receives 37. A multiplier of 0 gives the plain amount, and 1
    // doubles it.
    const int bonus = static_cast<int>(std::floor(static_cast<float>(Amount()) * bonusMultiplier));
    wallet->Add(_currency, Amount() + bonus, location);
}

Currencies::Cost CurrencyReward::GetCurrencyReward() {
    // Built from the amount at the first request and then reused.
    if (!_currencyRewardCache) _currencyRewardCache = Currencies::Cost({{_currency, Amount()}});
    return *_currencyRewardCache;
}

std::shared_ptr<Reward> CurrencyReward::Clone() const {
    auto copy = std::make_shared<CurrencyReward>(*this);
    // A clone usually gets a new amount. Had the original cached a cost of 10, a clone set to 50
    // would still report 10 without this reset.
    copy->_currencyRewardCache.reset();
    return copy;
}

// ---- Boosters ----

void BoosterReward::Give(const std::string& location) {
    Reward::Give(location);
    if (_boosterType) _boosterType->IncreaseAmount(Amount());
}

std::shared_ptr<Reward> BoosterReward::Clone() const {
    return std::make_shared<BoosterReward>(*this);
}

void BoosterFragmentReward::Give(const std::string& location) {
    Reward::Give(location);
    // The constructor can be handed an empty list even though FromJson refuses one, and there
    // would be nothing to draw.
    if (_boosters.empty()) return;
    // Drawn anew at each give; all the fragments go to this one booster, which is remembered as
    // the earned one.
    _earnedBooster = Utilities::CollectionExtensions::GetRandom(_boosters);
    _earnedBooster->AddFragments(Amount());
}

std::shared_ptr<Reward> BoosterFragmentReward::Clone() const {
    auto copy = std::make_shared<BoosterFragmentReward>(*this);
    // The clone has given nothing yet, so it must not show the booster that the original drew.
    copy->_earnedBooster = nullptr;
    return copy;
}

// ---- Timed bonuses ----

bool TimedBonusReward::CanBeGenerated() const {
    // A reward tied to no mechanic can be drawn at any time. One whose mechanic fails to load
    // counts as disabled.
    if (!_mechanic) return true;
    auto* mechanic = _mechanic->Load();
    return mechanic && mechanic->IsEnabled();
}

// Adds the bonus id to the key, so that rewards sharing a key stay distinct: key "Timed" with
// bonus "lives" gives "Timed_lives". AssortedGift::OverrideRewards compares this exact text, so
// changing the format breaks the match with ids made earlier.
std::string TimedBonusReward::SerializedRewardId() const {
    return RewardKey() + "_" + (_timedBonus ? _timedBonus->ID() : std::string());
}

void TimedBonusReward::Give(const std::string& location) {
    Reward::Give(location);
    auto* service = ServiceLocator::GameServices::GetService<TimedBonus::ITimedBonusService>();
    if (!service) {
        engine::Log::Error("[TimedBonusReward] No timed-bonus service to start '" + SerializedRewardId() +
                           "' (" + location + ")");
        return;
    }
    // Activated before the event goes out, so listeners find the bonus already handed to the
    // service. The length comes from the reward's minutes, not from Amount().
    service->ActivateTimedBonus(_timedBonus, _durationInMinutes);
    RaiseIdleBonusEvent();
}

void TimedBonusReward::RaiseIdleBonusEvent() {
    auto* bus = ServiceLocator::GameServices::GetService<IEventManager>();
    if (bus)
        bus->DispatchEvent(TimedBonusEarnedEvent(
            this, ServiceLocator::GameServices::GetService<TimedBonus::ITimedBonusService>()));
}

std::shared_ptr<Reward> TimedBonusReward::Clone() const {
    return std::make_shared<TimedBonusReward>(*this);
}
// Each kind needs its own Clone: the inherited one would build a plain TimedBonusReward and lose
// the kind.
std::shared_ptr<Reward> InfiniteCourierSpeedReward::Clone() const {
    return std::make_shared<InfiniteCourierSpeedReward>(*this);
}
std::shared_ptr<Reward> InfiniteDoubleProfitReward::Clone() const {
    return std::make_shared<InfiniteDoubleProfitReward>(*this);
}
std::shared_ptr<Reward> InfiniteLivesReward::Clone() const {
    return std::make_shared<InfiniteLivesReward>(*this);
}
std::shared_ptr<Reward> InfiniteWorkstationMaintenanceReward::Clone() const {
    return std::make_shared<InfiniteWorkstationMaintenanceReward>(*this);
}

// ---- MultipleCurrencyReward ----

std::shared_ptr<MultipleCurrencyReward> MultipleCurrencyReward::FromJson(const nlohmann::json& data) {
    // Both fields are required in each entry, and an unknown currency throws, so a bad entry
    // rejects the whole reward.
    std::vector<Currencies::Cost::Data> currencies;
    for (const auto& entry : data.at("currencies"))
        currencies.push_back(
            {CurrencyNamed(entry.at("currency").get<std::string>()), entry.at("amount").get<int>()});
    return std::make_shared<MultipleCurrencyReward>(std::move(currencies));
}

Currencies::Cost MultipleCurrencyReward::GetCurrencyReward() {
    // Built once from the list and reused by later gives.
    if (!_reward) _reward = Currencies::Cost(_currencies);
    return *_reward;
}

void MultipleCurrencyReward::Give(const std::string& source) {
    _saveData = CurrentSave();
    auto* wallet = Wallet(_saveData);
    if (!wallet) {
        engine::Log::Error("[MultipleCurrencyReward] No wallet to give to (" + source + ")");
        return;
    }
    // All the currencies go to the wallet in a single call under one source.
    wallet->Add(GetCurrencyReward(), source);
}

}  // namespace Voredude::Idle::Rewards
