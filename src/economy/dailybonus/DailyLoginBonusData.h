#pragma once
// The daily login calendar (designer asset "DailyLoginBonusData" of the bundle "rewards"): the
// rewards of day 1, day 2, ... with their card pictures, the length of a streak window in days,
// the local hour at which a new day starts and how many days one window can claim.
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "economy/rewards/Reward.h"
#include "engine/bundles/Asset.h"

namespace Voredude::Idle::DailyLoginBonus {

// One day of the calendar. An entry of _rewards may be empty (a designer slip, logged).
class DailyLoginReward {
public:
    DailyLoginReward(std::vector<std::shared_ptr<Rewards::IReward>> rewards, std::string sprite,
                     std::string name)
        : _rewards(std::move(rewards)), _sprite(std::move(sprite)), _name(std::move(name)) {}
    const std::string& Sprite() const { return _sprite; }
    const std::string& Name() const { return _name; }
    const std::vector<std::shared_ptr<Rewards::IReward>>& Entries() const { return _rewards; }
    // Gives the day (a gift is drawn and announced as a pending gift, source "DailyLogin";
    // anything else is given with that source) and appends what it gave, in order.
    void Claim(std::vector<Rewards::IReward*>& list);
    // Appends the day's rewards without giving them.
    void GetRewards(std::vector<Rewards::IReward*>& list) const;

private:
    std::vector<std::shared_ptr<Rewards::IReward>> _rewards;
    std::string _sprite;
    std::string _name;
};

class DailyLoginBonusData final : public engine::Asset {
public:
    static constexpr const char* AssetType = "DailyLoginBonusData";
    static std::shared_ptr<DailyLoginBonusData> FromJson(const nlohmann::json& data);

    DailyLoginBonusData(std::vector<DailyLoginReward> rewards, int maximumDays, int resetHour,
                        int highestStreak);

    const std::vector<DailyLoginReward>& DailyBonusData() const { return _rewards; }
    int MaximumDaysToCollectReward() const { return _maximumDaysToCollectReward; }
    int DailyResetHour() const { return dailyResetHour; }
    int HighestPossibleStreak() const { return _highestPossibleStreak; }
    // The entry of that index; none outside the calendar.
    DailyLoginReward* GetBonus(int index);

private:
    std::vector<DailyLoginReward> _rewards;
    int _maximumDaysToCollectReward = 14;
    int dailyResetHour = 4;
    int _highestPossibleStreak = 10;
};

}  // namespace Voredude::Idle::DailyLoginBonus
