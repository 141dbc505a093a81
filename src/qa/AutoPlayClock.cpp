/*
 * Turns the game's unscaled seconds into a date and time by adding them to a start moment. The
 * constructor settles that start once, from the reading in the data folder or else from the given
 * first moment, and it stays fixed afterwards. Keep writes the current reading as decimal ticks,
 * the same text ParseTicks takes apart in the next run.
 */
#include "qa/AutoPlayClock.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/AtomicFile.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace Voredude::QA {

namespace {
// The login bonus's day starts at 04:00.
constexpr int kFirstHour = 3;
constexpr int kFirstMinute = 50;

// The kept reading: the clock's ticks as decimal digits; none when the text is anything else.
std::optional<int64_t> ParseTicks(const std::vector<uint8_t>& bytes) {
    // Keep ends its text with a newline, which would fail the digit check below if it stayed.
    std::string text(bytes.begin(), bytes.end());
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    if (text.empty() || text.size() > 19) return std::nullopt;
    int64_t ticks = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        ticks = ticks * 10 + (c - '0');
    }
    if (ticks > engine::DateTime::MaxTicks) return std::nullopt;
    return ticks;
}
}  // namespace

engine::DateTime AutoPlayClock::FirstMoment() {
    return engine::DateTime(2026, 3, 2, kFirstHour, kFirstMinute, 0, 0, engine::DateTimeKind::Utc);
}

AutoPlayClock::AutoPlayClock(std::filesystem::path folder)
    : AutoPlayClock(std::move(folder), FirstMoment()) {}

AutoPlayClock::AutoPlayClock(std::filesystem::path folder, engine::DateTime firstMoment)
    : _file(std::move(folder) / FileName), _start(firstMoment.ToUniversalTime()) {
    // With the error code, a file system error does not throw: like a missing file, it leaves the
    // first moment in place without a log line.
    std::error_code missing;
    if (!std::filesystem::exists(_file, missing)) return;
    try {
        if (auto ticks = ParseTicks(engine::ReadFileLimited(_file, 64))) {
            _start = engine::DateTime::FromTicks(*ticks, engine::DateTimeKind::Utc);
            return;
        }
        engine::Log::Error("[AutoPlayer] The kept clock '" + _file.string() +
                           "' holds no time; the clock starts at its first moment");
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("[AutoPlayer] The kept clock cannot be read (") + e.what() +
                           "); the clock starts at its first moment");
    }
}

// Zero without an engine, so UtcNow then answers the start moment itself.
double AutoPlayClock::GameSeconds() const {
    auto* engine = engine::Engine::Current();
    return engine ? engine->UnscaledTime() : 0;
}

engine::DateTime AutoPlayClock::UtcNow() const {
    // All of the game's time counts, not just that since construction: a 03:50 start and 600
    // seconds give 04:00.
    const auto elapsed = static_cast<int64_t>(std::llround(GameSeconds() * engine::TimeSpan::TicksPerSecond));
    const int64_t ticks = std::min(_start.Ticks() + elapsed, engine::DateTime::MaxTicks);
    return engine::DateTime::FromTicks(ticks, engine::DateTimeKind::Utc);
}

// Only the kind changes, the ticks stay: 03:50 UTC becomes 03:50 local.
engine::DateTime AutoPlayClock::ToLocalTime(engine::DateTime utc) const {
    return utc.SpecifyKind(engine::DateTimeKind::Local);
}

engine::DateTime AutoPlayClock::ToUniversalTime(engine::DateTime local) const {
    return local.SpecifyKind(engine::DateTimeKind::Utc);
}

void AutoPlayClock::Keep(bool force) {
    const double now = GameSeconds();
    // A negative _keptAt means nothing was written yet, so the first call writes at once.
    if (!force && _keptAt >= 0 && now - _keptAt < KeepEverySeconds) return;
    // Set before the write, so a failing one is retried after the interval, not every frame.
    _keptAt = now;
    const std::string text = std::to_string(UtcNow().Ticks()) + "\n";
    try {
        engine::WriteFileAtomically(_file, text.data(), text.size());
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("[AutoPlayer] The clock's reading is not kept: ") + e.what());
    }
}

}  // namespace Voredude::QA
