#pragma once
#include "core/clocks/IClocksDatabase.h"
#include "persistence/IDatabase.h"

namespace ZizivodiVuruv::Persistence {

// The clocks in table "ClocksDAO" of one database (the save database).
class ClocksDatabase final : public IClocksDatabase {
public:
    explicit ClocksDatabase(Database::IDatabase& database) : database_(database) {}

    engine::Task<ClockMap> Load() override;
    void SaveClocks(const ClockMap& clocks) override;
    void DeleteClock(const std::string& id) override;

private:
    Database::IDatabase& database_;
};

}  // namespace ZizivodiVuruv::Persistence
