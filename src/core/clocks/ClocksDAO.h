#pragma once
#include <string>

#include "engine/core/DateTime.h"
#include "persistence/RecordDescriptor.h"

namespace ZizivodiVuruv::Persistence {

// One wall-clock timer in the save database; the times are UTC moments.
struct ClocksDAO {
    std::string Id;
    engine::DateTime StartTime;
    engine::DateTime EndTime;

    static Database::RecordDescriptor<ClocksDAO> Describe() {
        using namespace Database;
        return Table<ClocksDAO>("ClocksDAO", PrimaryKey("Id", &ClocksDAO::Id),
                                Column("StartTime", &ClocksDAO::StartTime),
                                Column("EndTime", &ClocksDAO::EndTime));
    }
};

}  // namespace ZizivodiVuruv::Persistence
