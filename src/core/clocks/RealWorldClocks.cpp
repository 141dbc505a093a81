/*
 * Keeps named clocks in memory and passes the whole map to the database after a change.
 * ReloadFromStore swaps in the stored map; clocks can be set or removed while it waits, so
 * reloading_ holds saves back and changedWhileReloading_ collects those edits to be laid over the
 * loaded data.
 */
#include "core/clocks/RealWorldClocks.h"

#include <cmath>

#include "engine/core/Clock.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Task.h"

namespace ZizivodiVuruv::Clock {

engine::Task<std::unique_ptr<RealWorldClocks>> RealWorldClocks::Create(
    TimerListener* listener, Persistence::IClocksDatabase& clocksDb) {
    std::unique_ptr<RealWorldClocks> clocks(new RealWorldClocks(clocksDb));
    if (listener) {
        RealWorldClocks* self = clocks.get();
        clocks->shutdown_ = listener->OnShutdown.Connect([self] { self->SerializeAndSave(); });
    }
    auto load = clocksDb.Load();
    clocks->clocks_ = co_await load;
    co_return clocks;
}

ClockInfo RealWorldClocks::SetClock(const std::string& id, double offsetInSeconds) {
    const engine::DateTime start = engine::Clock::Current().UtcNow();
    // Rounded to whole milliseconds: 0.0016 seconds ends the clock 2 ms after its start.
    const engine::DateTime end = start.AddMilliseconds(std::round(offsetInSeconds * 1000.0));
    ClockInfo clock(id, start, end);
    clocks_.insert_or_assign(id, clock);
    if (reloading_) changedWhileReloading_.insert_or_assign(id, clock);
    SerializeAndSave();
    return clock;
}

std::optional<ClockInfo> RealWorldClocks::GetClock(const std::string& id) {
    auto it = clocks_.find(id);
    if (it == clocks_.end()) {
        engine::Log::Info(engine::Format("Cant get unknown clock: {0}", id));
        return std::nullopt;
    }
    return it->second;
}

void RealWorldClocks::RemoveClock(const std::string& id) {
    auto it = clocks_.find(id);
    if (it == clocks_.end()) {
        engine::Log::Info(engine::Format("Cant remove unknown clock: {0}", id));
        return;
    }
    clocks_.erase(it);
    if (reloading_) {
        // An empty value marks a removal, so the loaded map cannot bring the clock back.
        changedWhileReloading_.insert_or_assign(id, std::nullopt);
        return;  // the delete is made when the reload is back
    }
    // The save below no longer mentions this clock, so its row needs a delete of its own.
    clocksDb_.DeleteClock(id);
    SerializeAndSave();
}

void RealWorldClocks::SerializeAndSave() {
    if (reloading_) return;
    clocksDb_.SaveClocks(clocks_);
}

engine::Task<> RealWorldClocks::ReloadFromStore() {
    if (reloading_) co_return;  // the running reload reads the same file
    reloading_ = true;
    changedWhileReloading_.clear();
    // Lets the code after the await find out whether this object still exists before it touches a
    // member.
    std::weak_ptr<int> alive = alive_;
    std::optional<Persistence::ClockMap> stored;
    try {
        auto load = clocksDb_.Load();
        co_await load.Settled();
        if (load.IsCanceled()) {
            if (!alive.expired()) reloading_ = false;
            co_await engine::CancelCurrentTask();
        }
        stored = load.Result();
    } catch (const std::exception& e) {
        if (alive.expired()) co_return;
        engine::Log::Error("[RealWorldClocks] Could not read the clocks again; keeping the ones in memory: " +
                           engine::DescribeException(e));
    }
    if (alive.expired()) co_return;
    // Must come before the saves below, since SerializeAndSave does nothing while this is set.
    reloading_ = false;
    auto changed = std::move(changedWhileReloading_);
    changedWhileReloading_.clear();
    if (!stored) {
        // Saves were held back during the failed read, so edits made meanwhile are written now.
        if (!changed.empty()) SerializeAndSave();
        co_return;
    }
    clocks_ = std::move(*stored);
    // If the store holds A and B, and B was removed and C set during the wait, the map ends with A
    // and C.
    for (auto& [id, clock] : changed) {
        if (clock) {
            clocks_.insert_or_assign(id, *clock);
        } else {
            clocks_.erase(id);
            clocksDb_.DeleteClock(id);
        }
    }
    if (!changed.empty()) SerializeAndSave();
}

}  // namespace ZizivodiVuruv::Clock
