/*
 * Hands out the calendar's rewards one day at a time, working from two things that Setup binds:
 * the calendar, with the rewards and the reset hour, and the save module, with the claimed day,
 * the start of the streak window and the next day start. A claim checks that the next day start
 * has passed, gives the reward, emits the signal and then moves the timer and the streak on.
 * Stored times are UTC, while day starts are worked out in local time and converted back. Setup
 * has to run before a claim can succeed, and it is also where an expired window starts over.
 */
#include "economy/dailybonus/DailyLoginBonusManager.h"

#include <algorithm>

#include "content/BundleResources.h"
#include "core/GameServices.h"
#include "economy/dailybonus/DailyLoginBonusData.h"
#include "economy/dailybonus/DailyLoginSaveData.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "idle/analytics/DailyRewardAnalytics.h"
#include "services/analytics/hub/IAnalyticsService.h"

namespace Voredude::Idle::DailyLoginBonus {

namespace {
constexpr const char* kLog = "[DailyLoginBonus] ";
using engine::DateTime;
using engine::DateTimeKind;
using engine::TimeSpan;

// Any kind other than Utc is taken as local time, so a caller's unmarked time is converted as
// well.
DateTime ToUtc(DateTime local) {
    return local.Kind() == DateTimeKind::Utc ? local : engine::Clock::Current().ToUniversalTime(local);
}
// The kind is stamped first so that a stored time is read as UTC whatever kind it carries.
DateTime ToLocal(DateTime utc) {
    return engine::Clock::Current().ToLocalTime(utc.SpecifyKind(DateTimeKind::Utc));
}
}  // namespace

// ---- Extensions and constants -------------------------------------------------------------

DateTime DailyLoginExtensions::FindNextLocalResetTime(DateTime local, int resetHour) {
    // With reset hour 5, 03:30 gives today 05:00, while 05:00 sharp already gives tomorrow 05:00.
    resetHour = std::clamp(resetHour, 0, 24);
    DateTime today = local.Date();
    if (resetHour == 24) return today.AddDays(1);
    if (local.Hour() < resetHour) return today.AddHours(resetHour);
    return today.AddDays(1).AddHours(resetHour);
}

DateTime DailyLoginExtensions::FindPreviousLocalResetTime(DateTime local, int resetHour) {
    // Hour 24 wraps to 0, so both mean today's midnight. With reset hour 5, 03:30 still belongs to
    // the day that began yesterday at 05:00.
    resetHour = std::clamp(resetHour, 0, 24) % 24;
    DateTime today = local.Date();
    if (local.Hour() >= resetHour) return today.AddHours(resetHour);
    return today.AddDays(-1).AddHours(resetHour);
}

void DailyLoginConstantProvider::SetResetTime(const std::string& text) {
    // An empty text keeps the value set before; ClearResetTime is the way to remove it.
    if (text.empty()) return;
    _constants[ResetTimeKey] = text;
}

// ---- Manager ------------------------------------------------------------------------------

DailyLoginBonusManager::DailyLoginBonusManager() = default;

DailyLoginBonusManager::~DailyLoginBonusManager() {
    // The hub was handed this object at set-up, so it is taken out before the member is destroyed.
    if (!_analytics) return;
    if (auto* hub = ServiceLocator::GameServices::GetService<Voredude::Analytics::IAnalyticsService>())
        hub->UnregisterEvent(*_analytics);
}

bool DailyLoginBonusManager::Setup(DailyLoginSaveData* save, DateTime now,
                                   std::shared_ptr<DailyLoginBonusData> data) {
    // A null save becomes an empty source, which makes Save() return null. Otherwise the raw
    // pointer is kept, so the save must outlive its use here.
    return Setup(save ? SaveSource([save] { return save; }) : SaveSource(), now, std::move(data));
}

bool DailyLoginBonusManager::Setup(SaveSource save, DateTime now, std::shared_ptr<DailyLoginBonusData> data) {
    _save = std::move(save);
    // Registered once, however often Setup runs; if the hub was absent, the next Setup tries
    // again.
    if (!_analytics)
        if (auto* hub = ServiceLocator::GameServices::GetService<Voredude::Analytics::IAnalyticsService>()) {
            _analytics = std::make_unique<Analytics::DailyRewardAnalytics>(this);
            hub->RegisterEvent(*_analytics);
        }
    auto* module = Save();
    _data = data ? std::move(data)
                 : ZizivodiVuruv::AssetBundleSimplified::BundleResources::LoadAsset<DailyLoginBonusData>(
                       BundleName, AssetName);
    if (!_data || !module) {
        engine::Log::Error(std::string(kLog) +
                           (_data ? "No daily login save module" : "No daily login calendar") +
                           ": the daily bonus is not offered");
        // Dropping the calendar also when just the save is missing lets the other methods treat
        // both failures alike.
        _data.reset();
        return false;
    }
    if (module->IsFirstTimeSetup()) {
        // Starts the window now and sets the timer to the next day start, so a new player's first
        // claim opens then and not at once.
        module->ResetDailyLoginBonus(ToUtc(now));
        UpdateRewardTimer(now);
    }
    // The window is over. The reset leaves the reward times alone, so a day already claimed stays
    // closed even though the count is back at 0.
    if (module->CurrentLoginBonusDay() > 0 && RemainingDaysToReset(now) < 0)
        module->ResetDailyLoginBonus(ToUtc(now));
    return true;
}

int DailyLoginBonusManager::CurrentDayBonus() const {
    return Save() ? Save()->CurrentLoginBonusDay() : 0;
}

// Capped at the calendar's last day: of 7 days, 3 claimed gives 4 and 7 claimed still gives 7.
// Without a calendar the result is 0.
int DailyLoginBonusManager::NextLoginBonusDay() const {
    // Taken at every claim (not once at set-up), so a second claim in one session gives the
    // next day.
    return std::clamp(CurrentDayBonus() + 1, 0, _data ? _data->HighestPossibleStreak() : 0);
}

bool DailyLoginBonusManager::HasClaimedAllDailyBonuses() const {
    return !_data || CurrentDayBonus() >= _data->HighestPossibleStreak();
}

bool DailyLoginBonusManager::HasClaimedDailyBonus(DateTime now) {
    auto* module = Save();
    if (!_data || !module) return true;
    // The claim opens at the exact moment of the day start, since the comparison is strict.
    return ToUtc(now) < module->NextRewardUtc().SpecifyKind(DateTimeKind::Utc) || HasClaimedAllDailyBonuses();
}

TimeSpan DailyLoginBonusManager::RemainingTimeToReset(DateTime now) const {
    auto* module = Save();
    if (!_data || !module) return TimeSpan::Zero;
    return TimeSpan::FromDays(_data->MaximumDaysToCollectReward()) -
           (ToUtc(now) - module->StreakBeginUtc().SpecifyKind(DateTimeKind::Utc));
}

int DailyLoginBonusManager::RemainingDaysToReset(DateTime now) {
    TimeSpan span = RemainingTimeToReset(now);
    int days = span.Days();
    // A span of exactly zero would read as 0 days left; the extra day makes it -1, which is what
    // Setup's test for an expired window needs.
    if (span <= TimeSpan::Zero) days -= 1;
    return days;
}

// Negative once the day start has passed, that is, while a claim is open. After the last calendar
// day it counts down to the end of the streak window instead.
TimeSpan DailyLoginBonusManager::TimeUntilNextDailyLoginBonus(DateTime now) {
    if (HasClaimedAllDailyBonuses()) return RemainingTimeToReset(now);
    auto* module = Save();
    if (!module) return TimeSpan::Zero;
    return module->NextRewardUtc().SpecifyKind(DateTimeKind::Utc) - ToUtc(now);
}

// Reads the calendar without a test, so callers must have made sure there is one.
void DailyLoginBonusManager::UpdateRewardTimer(DateTime now) {
    auto* module = Save();
    if (!module) return;
    DateTime local = now.Kind() == DateTimeKind::Utc ? ToLocal(now) : now;
    DateTime nextLocal = DailyLoginExtensions::FindNextLocalResetTime(local, _data->DailyResetHour());
    // The day start this claim used (or, before any, the one before it).
    DateTime last = module->NextRewardUtc().Ticks() != 0 ? module->NextRewardUtc() : module->LastRewardUtc();
    if (last.Ticks() != 0) {
        // Never the same day start twice, compared as local dates: a day made 23 or 25 hours
        // long by a daylight-saving change still opens exactly one claim.
        DateTime lastLocal = ToLocal(last);
        if (nextLocal.Date() <= lastLocal.Date()) {
            engine::Log::Info("Difference is less than 24h, adding 24 hours to reset");
            // For example, the last day start was Tuesday 06:00 and the reset hour is now 9: a
            // claim at 07:00 finds Tuesday 09:00, which becomes Wednesday 09:00.
            nextLocal = nextLocal.AddDays(1);
        }
    }
    DateTime next = engine::Clock::Current().ToUniversalTime(nextLocal.SpecifyKind(DateTimeKind::Local));
    // The day start just used up moves into the last slot as the new one takes its place.
    module->UpdateRewardTime(module->NextRewardUtc(), next);
}

void DailyLoginBonusManager::ClaimDailyBonus(DateTime now, std::vector<Rewards::IReward*>& rewards,
                                             bool doubled) {
    if (HasClaimedDailyBonus(now)) {
        engine::Log::Error("Tried to claim daily bonus, but it's already been claimed!");
        return;
    }
    int day = NextLoginBonusDay();
    // Days count from 1, the calendar's entries from 0.
    DailyLoginReward* reward = _data->GetBonus(day - 1);
    if (!reward) {
        engine::Log::Error(std::string(kLog) + "The calendar has no day " + std::to_string(day) +
                           " (it holds " + std::to_string(_data->DailyBonusData().size()) +
                           "): nothing is given");
        // Leaves before the timer and the streak are touched, so the day stays unclaimed.
        return;
    }
    reward->Claim(rewards);
    if (doubled) reward->Claim(rewards);
    // Listeners run before the save is updated: during the signal CurrentDayBonus() still gives
    // the day before this claim.
    _onBonusClaimed.Emit(*reward, RemainingDaysToReset(now));
    UpdateRewardTimer(now);
    if (auto* module = Save()) module->UpdateStreak(day);
}

}  // namespace Voredude::Idle::DailyLoginBonus
