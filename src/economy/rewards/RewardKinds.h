#pragma once
// The kinds of reward. Their designer fields beside "amount" and "icon":
//   CurrencyReward        "currency": currency id ("coins", "gems")
//   BoosterReward         "booster": name of a Booster asset of the bundle "boosters"
//   BoosterFragmentReward "boosters": names of Booster assets; one is drawn per give
//   TimedBonusReward (and the four Infinite*Reward kinds)
//                         "timedBonus": name of a TimedBonusData asset of "boosters",
//                         "mechanic": { "bundle", "asset" } of a feature switch (optional),
//                         "durationInMinutes": number
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/ModularMechanicReference.h"
#include "economy/rewards/Reward.h"

namespace Voredude::Currencies {
class CurrencyType;
}
namespace Voredude::Boosters {
class Booster;
}
namespace Voredude::TimedBonus {
class TimedBonusData;
}

namespace Voredude::Idle::Rewards {

class CurrencyReward final : public Reward, public ICurrencyReward {
public:
    explicit CurrencyReward(const Currencies::CurrencyType* currency) : _currency(currency) {}
    const Currencies::CurrencyType* Currency() const { return _currency; }
    std::string RewardKey() const override;
    void Give(const std::string& location) override { Give(location, 0); }
    // Adds Amount + floor(Amount x bonusMultiplier) in one wallet change.
    void Give(const std::string& location, float bonusMultiplier);
    // The reward as a cost, made on the first call and kept.
    Currencies::Cost GetCurrencyReward() override;
    std::shared_ptr<Reward> Clone() const override;

private:
    const Currencies::CurrencyType* _currency;
    std::optional<Currencies::Cost> _currencyRewardCache;
};

class BoosterReward final : public Reward {
public:
    static constexpr const char* Key = "booster_reward";
    explicit BoosterReward(Boosters::Booster* booster) : _boosterType(booster) {}
    Boosters::Booster* EarnedBooster() const { return _boosterType; }
    std::string RewardKey() const override { return Key; }
    void Give(const std::string& location) override;
    std::shared_ptr<Reward> Clone() const override;

private:
    Boosters::Booster* _boosterType;
};

class BoosterFragmentReward final : public Reward {
public:
    static constexpr const char* Key = "booster_fragments";
    explicit BoosterFragmentReward(std::vector<Boosters::Booster*> boosters)
        : _boosters(std::move(boosters)) {}
    const std::vector<Boosters::Booster*>& Boosters() const { return _boosters; }
    // The booster the last give drew.
    Boosters::Booster* EarnedBooster() const { return _earnedBooster; }
    std::string RewardKey() const override { return Key; }
    // Draws one booster of the list (uniformly, with the game's random numbers) and adds the
    // amount to its fragments.
    void Give(const std::string& location) override;
    std::shared_ptr<Reward> Clone() const override;

private:
    std::vector<Boosters::Booster*> _boosters;
    Boosters::Booster* _earnedBooster = nullptr;
};

// A span of a timed bonus. It starts (or extends the running bonus) at the give, through the
// timed-bonus service, so it is never lost to a game closed before the map shows it; the map
// then hears TimedBonusEarnedEvent to show it.
class TimedBonusReward : public Reward {
public:
    static constexpr const char* Key = "timed_bonus";
    TimedBonusReward(TimedBonus::TimedBonusData* bonus, std::optional<ModularMechanicReference> mechanic,
                     float durationInMinutes)
        : _timedBonus(bonus), _mechanic(std::move(mechanic)), _durationInMinutes(durationInMinutes) {}

    TimedBonus::TimedBonusData* Bonus() const { return _timedBonus; }
    float DurationInMinutes() const { return _durationInMinutes; }
    std::string RewardKey() const override { return Key; }
    // Not while its feature switch is off.
    bool CanBeGenerated() const override;
    // "timed_bonus_" + the bonus id.
    std::string SerializedRewardId() const override;
    void Give(const std::string& location) override;
    // The duration in minutes (Amount stays the designer's).
    void SetAmount(int amount) override { _durationInMinutes = static_cast<float>(amount); }
    virtual void RaiseIdleBonusEvent();
    std::shared_ptr<Reward> Clone() const override;

private:
    TimedBonus::TimedBonusData* _timedBonus;
    std::optional<ModularMechanicReference> _mechanic;
    float _durationInMinutes;
};

class InfiniteCourierSpeedReward final : public TimedBonusReward {
public:
    using TimedBonusReward::TimedBonusReward;
    std::shared_ptr<Reward> Clone() const override;
};

class InfiniteDoubleProfitReward final : public TimedBonusReward {
public:
    using TimedBonusReward::TimedBonusReward;
    std::shared_ptr<Reward> Clone() const override;
};

class InfiniteLivesReward final : public TimedBonusReward {
public:
    using TimedBonusReward::TimedBonusReward;
    std::shared_ptr<Reward> Clone() const override;
};

class InfiniteWorkstationMaintenanceReward final : public TimedBonusReward {
public:
    using TimedBonusReward::TimedBonusReward;
    std::shared_ptr<Reward> Clone() const override;
};

// Several currencies given together in one wallet change. Designer data:
// { "currencies": [ { "currency": id, "amount": int } ] }.
class MultipleCurrencyReward final : public engine::Asset, public IReward, public ICurrencyReward {
public:
    static constexpr const char* AssetType = "MultipleCurrencyReward";
    explicit MultipleCurrencyReward(std::vector<Currencies::Cost::Data> currencies)
        : _currencies(std::move(currencies)) {}
    static std::shared_ptr<MultipleCurrencyReward> FromJson(const nlohmann::json& data);
    Currencies::Cost GetCurrencyReward() override;
    void Give(const std::string& source) override;

private:
    std::vector<Currencies::Cost::Data> _currencies;
    SaveService::SaveData* _saveData = nullptr;
    std::optional<Currencies::Cost> _reward;
};

}  // namespace Voredude::Idle::Rewards
