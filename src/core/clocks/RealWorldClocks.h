#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "core/clocks/IClocksDatabase.h"
#include "core/clocks/IRealWorldClocks.h"
#include "core/clocks/TimerListener.h"
#include "engine/core/Signal.h"
#include "engine/core/TaskFwd.h"

namespace ZizivodiVuruv::Clock {

// The named wall-clock timers, in memory after one read at creation; every change writes all of
// them to the clock store (queued, not awaited). A failed write is logged by the database layer;
// memory stays the authority and the next change writes everything again.
class RealWorldClocks final : public IRealWorldClocks {
public:
    // Loads the stored clocks; fails with the store's error. The listener may be nullptr; the
    // store must outlive the clocks.
    static engine::Task<std::unique_ptr<RealWorldClocks>> Create(TimerListener* listener,
                                                                 Persistence::IClocksDatabase& clocksDb);

    ClockInfo SetClock(const std::string& id, double offsetInSeconds) override;
    std::optional<ClockInfo> GetClock(const std::string& id) override;
    void RemoveClock(const std::string& id) override;

    // Reads the store again and makes its clocks the ones in memory: the save file was replaced
    // as a whole (a cloud copy taken over), and the timers in memory are the old file's. Until
    // the read is back nothing is written, so the old timers never reach the new file; clocks
    // set or removed meanwhile are applied over the read ones and then written. A read that
    // fails is logged and keeps the clocks in memory.
    engine::Task<> ReloadFromStore();
    bool IsReloading() const { return reloading_; }

private:
    explicit RealWorldClocks(Persistence::IClocksDatabase& clocksDb) : clocksDb_(clocksDb) {}
    void SerializeAndSave();

    Persistence::IClocksDatabase& clocksDb_;
    Persistence::ClockMap clocks_;
    engine::ScopedConnection shutdown_;
    // While a reload runs: the changes made meanwhile (a removed clock maps to none).
    bool reloading_ = false;
    std::map<std::string, std::optional<ClockInfo>> changedWhileReloading_;
    // Lets a reload whose read ends after the clocks are gone (shutdown) return untouched.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace ZizivodiVuruv::Clock
