#pragma once
// The daily login bonus: one reward per day from the calendar, in order (day 1, day 2, ...). A
// day starts at the calendar's local reset hour; days are counted inside a streak window of a
// fixed number of calendar days (a missed day loses nothing; once the window is over the count
// starts again at day 1 at the next set-up). A claim may be doubled (the screen decides).
//
// Times passed in are the local time now. Day starts are compared as local calendar dates, so
// a day made shorter or longer by a daylight-saving change opens exactly one claim.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/DateTime.h"
#include "engine/core/Signal.h"
#include "ui/framework/localization/ILocalizationConstantProvider.h"

namespace Voredude::Idle::Rewards {
class IReward;
}
namespace Voredude::Idle::Analytics {
class DailyRewardAnalytics;
}

namespace Voredude::Idle::DailyLoginBonus {

class DailyLoginBonusData;
class DailyLoginReward;
class DailyLoginSaveData;

class IDailyLoginBonusProvider {
public:
    virtual ~IDailyLoginBonusProvider() = default;
    // (the claimed day, days left in the window) once per successful claim.
    virtual engine::Signal<DailyLoginReward&, int>& OnBonusClaimed() = 0;
    virtual DailyLoginBonusData* Data() = 0;
    virtual engine::TimeSpan TimeUntilNextDailyLoginBonus(engine::DateTime now) = 0;
    virtual int CurrentDayBonus() const = 0;
    virtual void ClaimDailyBonus(engine::DateTime now, std::vector<Rewards::IReward*>& rewards,
                                 bool doubled) = 0;
    virtual bool HasClaimedDailyBonus(engine::DateTime now) = 0;
    virtual int RemainingDaysToReset(engine::DateTime now) = 0;
};

struct DailyLoginExtensions {
    // The local date-time of the next day start after `local` (hours 0 and 24 are midnight).
    static engine::DateTime FindNextLocalResetTime(engine::DateTime local, int resetHour);
    // The start of the current day.
    static engine::DateTime FindPreviousLocalResetTime(engine::DateTime local, int resetHour);
};

class DailyLoginConstantProvider final : public Localization::LocalizationConstantProvider {
public:
    static constexpr const char* ResetTimeKey = "ResetBonusTime";
    void SetResetTime(const std::string& text);
    void ClearResetTime() { _constants.clear(); }
    const Localization::Constants& GetConstants() const override { return _constants; }
    const Localization::Constants& Constants() const { return _constants; }

private:
    Localization::Constants _constants;
};

class DailyLoginBonusManager final : public IDailyLoginBonusProvider {
public:
    DailyLoginBonusManager();
    ~DailyLoginBonusManager() override;
    DailyLoginBonusManager(const DailyLoginBonusManager&) = delete;
    DailyLoginBonusManager& operator=(const DailyLoginBonusManager&) = delete;

    static constexpr const char* AssetName = "DailyLoginBonusData";
    static constexpr const char* BundleName = "rewards";

    // Binds the save and the calendar (loaded from the bundle when none is given). False, with
    // an error logged, when there is no calendar: the bonus then counts as claimed.
    using SaveSource = std::function<DailyLoginSaveData*()>;
    bool Setup(DailyLoginSaveData* save, engine::DateTime now,
               std::shared_ptr<DailyLoginBonusData> data = nullptr);
    // The same with a save module asked for at every use (a cloud copy taken over replaces the
    // save's modules).
    bool Setup(SaveSource save, engine::DateTime now, std::shared_ptr<DailyLoginBonusData> data = nullptr);

    engine::Signal<DailyLoginReward&, int>& OnBonusClaimed() override { return _onBonusClaimed; }
    DailyLoginBonusData* Data() override { return _data.get(); }
    engine::TimeSpan TimeUntilNextDailyLoginBonus(engine::DateTime now) override;
    int CurrentDayBonus() const override;
    void ClaimDailyBonus(engine::DateTime now, std::vector<Rewards::IReward*>& rewards,
                         bool doubled) override;
    bool HasClaimedDailyBonus(engine::DateTime now) override;
    int RemainingDaysToReset(engine::DateTime now) override;
    bool HasClaimedAllDailyBonuses() const;
    engine::TimeSpan RemainingTimeToReset(engine::DateTime now) const;

private:
    void UpdateRewardTimer(engine::DateTime now);
    int NextLoginBonusDay() const;

    std::shared_ptr<DailyLoginBonusData> _data;
    DailyLoginSaveData* Save() const { return _save ? _save() : nullptr; }

    SaveSource _save;
    engine::Signal<DailyLoginReward&, int> _onBonusClaimed;
    // The claims' analytics, registered with the hub from the first set-up on.
    std::unique_ptr<Analytics::DailyRewardAnalytics> _analytics;
};

}  // namespace Voredude::Idle::DailyLoginBonus
