#include "engine/core/Clock.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <iterator>
#include <string>

namespace engine {
namespace {

constexpr int64_t kTicksPerSecond = TimeSpan::TicksPerSecond;

int64_t FloorDiv(int64_t a, int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

int64_t Clamp(int64_t ticks) {
    return ticks < 0 ? 0 : (ticks > DateTime::MaxTicks ? DateTime::MaxTicks : ticks);
}

}  // namespace

std::atomic<IClock*> Clock::current_{nullptr};

DateTime IClock::Now() const {
    return ToLocalTime(UtcNow());
}

DateTime SystemClock::UtcNow() const {
    return DateTime::FromTimePoint(std::chrono::system_clock::now());
}

DateTime SystemClock::ToLocalTime(DateTime utc) const {
    int64_t sinceEpoch = utc.Ticks() - DateTime::UnixEpochTicks;
    time_t seconds = static_cast<time_t>(FloorDiv(sinceEpoch, kTicksPerSecond));
    std::tm tm{};
    if (localtime_r(&seconds, &tm) == nullptr) return DateTime::FromTicks(utc.Ticks(), DateTimeKind::Local);
    return DateTime::FromTicks(Clamp(utc.Ticks() + int64_t{tm.tm_gmtoff} * kTicksPerSecond),
                               DateTimeKind::Local);
}

namespace {
// Converting through the zone rules is dear (mktime reads them again at every call), and the
// same local times are converted again and again (the scheduled fire times, every frame): the
// last few answers are kept, per thread, for the zone they were worked out in.
struct ZoneMemo {
    struct Answer {
        int64_t local;
        DateTime utc;
    };
    std::string zone;
    bool zoneSet = false;
    Answer answers[16];
    size_t count = 0;
    size_t next = 0;

    // Forgets the answers when TZ changed since they were worked out.
    void Follow(const char* tz) {
        const bool set = tz != nullptr;
        if (set == zoneSet && (!set || zone == tz)) return;
        zoneSet = set;
        zone = set ? tz : "";
        count = next = 0;
    }
    const DateTime* Find(int64_t local) const {
        for (size_t i = 0; i < count; ++i) {
            if (answers[i].local == local) return &answers[i].utc;
        }
        return nullptr;
    }
    void Keep(int64_t local, DateTime utc) {
        answers[next] = {local, utc};
        next = (next + 1) % std::size(answers);
        count = std::max(count, next == 0 ? std::size(answers) : next);
    }
};
thread_local ZoneMemo g_zoneMemo;

DateTime ConvertToUniversal(DateTime local);
}  // namespace

DateTime SystemClock::ToUniversalTime(DateTime local) const {
    g_zoneMemo.Follow(std::getenv("TZ"));
    if (const DateTime* known = g_zoneMemo.Find(local.Ticks())) return *known;
    DateTime utc = ConvertToUniversal(local);
    g_zoneMemo.Keep(local.Ticks(), utc);
    return utc;
}

namespace {
DateTime ConvertToUniversal(DateTime local) {
    int64_t ticks = local.Ticks();
    int64_t sub = ticks % kTicksPerSecond;
    std::tm tm{};
    tm.tm_year = local.Year() - 1900;
    tm.tm_mon = local.Month() - 1;
    tm.tm_mday = local.Day();
    tm.tm_hour = local.Hour();
    tm.tm_min = local.Minute();
    tm.tm_sec = local.Second();
    tm.tm_isdst = -1;  // let the zone rules decide whether summer time applies
    tm.tm_wday = -1;   // mktime fills it in on success only
    time_t seconds = mktime(&tm);
    if (tm.tm_wday == -1)
        return DateTime::FromTicks(ticks, DateTimeKind::Utc);  // outside what the OS can convert
    int64_t utc = DateTime::UnixEpochTicks + int64_t{seconds} * kTicksPerSecond + sub;
    return DateTime::FromTicks(Clamp(utc), DateTimeKind::Utc);
}
}  // namespace

FakeClock::FakeClock(DateTime utcNow, TimeSpan localOffset) : localOffset_(localOffset) {
    SetUtcNow(utcNow);
}

void FakeClock::SetUtcNow(DateTime now) {
    utcNow_ = now.Kind() == DateTimeKind::Local ? ToUniversalTime(now)
                                                : DateTime::FromTicks(now.Ticks(), DateTimeKind::Utc);
}

DateTime FakeClock::ToLocalTime(DateTime utc) const {
    return DateTime::FromTicks(Clamp(utc.Ticks() + localOffset_.Ticks()), DateTimeKind::Local);
}

DateTime FakeClock::ToUniversalTime(DateTime local) const {
    return DateTime::FromTicks(Clamp(local.Ticks() - localOffset_.Ticks()), DateTimeKind::Utc);
}

IClock& Clock::Current() {
    IClock* clock = current_.load(std::memory_order_acquire);
    return clock ? *clock : System();
}

void Clock::SetCurrent(IClock* clock) {
    current_.store(clock, std::memory_order_release);
}

SystemClock& Clock::System() {
    static SystemClock clock;
    return clock;
}

ScopedClockOverride::ScopedClockOverride(IClock& clock) : previous_(Clock::current_.load()) {
    Clock::SetCurrent(&clock);
}

ScopedClockOverride::~ScopedClockOverride() {
    Clock::SetCurrent(previous_);
}

}  // namespace engine
