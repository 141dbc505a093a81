#pragma once
#include <map>
#include <string>

#include "core/clocks/ClockInfo.h"
#include "engine/core/TaskFwd.h"

namespace ZizivodiVuruv::Persistence {

// Clock ids in ordinal (byte) order.
using ClockMap = std::map<std::string, Clock::ClockInfo>;

// Where the clocks are kept between runs.
class IClocksDatabase {
public:
    virtual ~IClocksDatabase() = default;
    virtual engine::Task<ClockMap> Load() = 0;
    // Queues one write of every clock; not awaited.
    virtual void SaveClocks(const ClockMap& clocks) = 0;
    // Queues the delete of one clock's row.
    virtual void DeleteClock(const std::string& id) = 0;
};

}  // namespace ZizivodiVuruv::Persistence
