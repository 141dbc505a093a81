/*
 * Reads the login calendar from designer data, hands out its days by index and gives a day's
 * rewards. FromJson turns each reward name into a shared asset and checks the calendar's numbers
 * before building it, so a calendar that breaks a limit is refused as a whole. Claim and
 * GetRewards append raw pointers to assets the days hold, so a list must not be used after the
 * calendar and its assets are gone.
 */
#include "economy/dailybonus/DailyLoginBonusData.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "content/BundleResources.h"
#include "economy/rewards/Gift.h"
#include "engine/core/Log.h"

namespace Voredude::Idle::DailyLoginBonus {

namespace {
using ZizivodiVuruv::AssetBundleSimplified::BundleResources;
constexpr const char* kSource = "DailyLogin";
constexpr const char* kBundle = "rewards";

// A reward of the bundle "rewards" by its asset name, or {"gift": name} for a gift; none
// (logged when named but missing) otherwise.
std::shared_ptr<Rewards::IReward> Named(const nlohmann::json& entry) {
    std::shared_ptr<Rewards::IReward> found;
    std::string name;
    if (entry.is_string()) {
        name = entry.get<std::string>();
        if (!name.empty()) found = BundleResources::LoadAsset<Rewards::Reward>(kBundle, name);
    } else if (entry.is_object() && entry.contains("gift")) {
        name = entry.at("gift").get<std::string>();
        found = BundleResources::LoadAsset<Rewards::Gift>(kBundle, name);
    }
    if (!found && !name.empty())
        engine::Log::Error("[DailyLoginBonus] No reward or gift '" + name + "' in the bundle \"rewards\"");
    return found;
}
}  // namespace

void DailyLoginReward::Claim(std::vector<Rewards::IReward*>& list) {
    for (size_t i = 0; i < _rewards.size(); ++i) {
        auto* reward = _rewards[i].get();
        list.push_back(reward);
        // An empty entry is logged and passed over, so one missing reward does not keep the rest
        // of the day from being given.
        if (!reward) {
            engine::Log::Error("Reward index " + std::to_string(i) + " of '" + _name + "' is null!");
            continue;
        }
        if (auto* gift = dynamic_cast<Rewards::Gift*>(reward))
            gift->QueueRewards(kSource);
        else
            reward->Give(kSource);
    }
}

void DailyLoginReward::GetRewards(std::vector<Rewards::IReward*>& list) const {
    for (const auto& reward : _rewards)
        if (reward) list.push_back(reward.get());
}

DailyLoginBonusData::DailyLoginBonusData(std::vector<DailyLoginReward> rewards, int maximumDays,
                                         int resetHour, int highestStreak)
    : _rewards(std::move(rewards)),
      _maximumDaysToCollectReward(maximumDays),
      dailyResetHour(resetHour),
      _highestPossibleStreak(highestStreak) {}

DailyLoginReward* DailyLoginBonusData::GetBonus(int index) {
    // Checked while still signed: -1 would turn into a huge index in the cast below. The pointer
    // returned leads into the calendar's own list and is good only as long as the calendar lives.
    if (index < 0 || index >= static_cast<int>(_rewards.size())) return nullptr;
    return &_rewards[static_cast<size_t>(index)];
}

std::shared_ptr<DailyLoginBonusData> DailyLoginBonusData::FromJson(const nlohmann::json& data) {
    std::vector<DailyLoginReward> days;
    int index = 0;
    for (const auto& day : data.at("days")) {
        std::vector<std::shared_ptr<Rewards::IReward>> rewards;
        // A name that finds nothing stays in the day as an empty entry, so a slip in one reward
        // does not stop the calendar from loading. A day without a "rewards" key does, since at
        // throws.
        for (const auto& name : day.at("rewards")) rewards.push_back(Named(name));
        // The counter is raised before use, so the day at index 0 is named "Day1", the name that
        // appears in the log line of Claim.
        days.emplace_back(std::move(rewards), day.value("sprite", std::string("gift")),
                          "Day" + std::to_string(++index));
    }
    int maximumDays = data.value("maximumDaysToCollectReward", 14);
    int resetHour = data.value("dailyResetHour", 4);
    int highest = data.value("highestPossibleStreak", 10);
    if (maximumDays < 1) throw std::invalid_argument("maximumDaysToCollectReward must be at least 1");
    if (resetHour < 0 || resetHour > 24) throw std::invalid_argument("dailyResetHour must be 0 to 24");
    if (highest < 1) throw std::invalid_argument("highestPossibleStreak must be at least 1");
    // Each claimable day needs an entry: a streak of 10 with 7 days is refused, with 12 days it is
    // accepted. As the default is 10, a shorter calendar must state its own streak.
    if (highest > static_cast<int>(days.size()))
        throw std::invalid_argument("the calendar holds " + std::to_string(days.size()) +
                                    " days, fewer than its " + std::to_string(highest) + " claimable ones");
    return std::make_shared<DailyLoginBonusData>(std::move(days), maximumDays, resetHour, highest);
}

}  // namespace Voredude::Idle::DailyLoginBonus
