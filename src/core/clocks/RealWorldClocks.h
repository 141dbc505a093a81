#pragma once
#include <memory>

#include "core/clocks/IClocksDatabase.h"
#include "core/clocks/IRealWorldClocks.h"
#include "core/clocks/TimerListener.h"
#include "engine/core/Signal.h"
#include "engine/core/Task.h"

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

private:
    explicit RealWorldClocks(Persistence::IClocksDatabase& clocksDb) : clocksDb_(clocksDb) {}
    void SerializeAndSave();

    Persistence::IClocksDatabase& clocksDb_;
    Persistence::ClockMap clocks_;
    engine::ScopedConnection shutdown_;
};

}  // namespace ZizivodiVuruv::Clock
