/*
 * Turns clocks into table rows and back. Load reads the whole table and ToClocks builds the map
 * from the awaited rows. SaveClocks and DeleteClock start their writes without awaiting them, so a
 * return does not mean the data is stored.
 */
#include "core/clocks/ClocksDatabase.h"

#include <vector>

#include "core/clocks/ClocksDAO.h"

namespace ZizivodiVuruv::Persistence {

namespace {

// Takes the task by value so that the coroutine owns it across the await.
engine::Task<ClockMap> ToClocks(engine::Task<std::vector<ClocksDAO>> rowsTask) {
    auto rows = co_await rowsTask;
    ClockMap clocks;
    for (const auto& row : rows) {
        // Stored as ticks of UTC moments; read back as UTC.
        clocks.insert_or_assign(row.Id,
                                Clock::ClockInfo(row.Id, row.StartTime.SpecifyKind(engine::DateTimeKind::Utc),
                                                 row.EndTime.SpecifyKind(engine::DateTimeKind::Utc)));
    }
    co_return clocks;
}

}  // namespace

engine::Task<ClockMap> ClocksDatabase::Load() {
    const std::string table = Database::DescriptorOf<ClocksDAO>().TableName();
    return ToClocks(database_.ReadQuery<ClocksDAO>("SELECT * FROM " + table, "{0}", {}));
}

void ClocksDatabase::SaveClocks(const ClockMap& clocks) {
    std::vector<ClocksDAO> rows;
    rows.reserve(clocks.size());
    // The rows are copies, so later changes to the map do not reach this write.
    for (const auto& [id, clock] : clocks) rows.push_back({clock.Id(), clock.StartTime(), clock.EndTime()});
    database_.InsertData(std::move(rows)).Forget();
}

void ClocksDatabase::DeleteClock(const std::string& id) {
    database_.DeleteData(ClocksDAO{id, {}, {}}).Forget();
}

}  // namespace ZizivodiVuruv::Persistence
