// The object-table layer and its queue against raw SQLite doing the same inserts in one
// transaction: a 100-row save module, and a single-row write. Both sides use WAL with
// synchronous=NORMAL and a prepared statement; the layer's side includes queueing the request,
// the frame that pumps it, and copying the rows into the request.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/db/Sqlite.h"
#include "persistence/SQLDatabase.h"

using namespace ZizivodiVuruv::Database;

namespace {

struct ModuleRowDao {
    std::string Id;
    int Level = 0;
    int64_t Count = 0;
    double Ratio = 0;
    engine::DateTime When;
    static RecordDescriptor<ModuleRowDao> Describe() {
        return Table<ModuleRowDao>(
            "ModuleRowDao", PrimaryKey("Id", &ModuleRowDao::Id), Column("Level", &ModuleRowDao::Level),
            Column("Count", &ModuleRowDao::Count), Column("Ratio", &ModuleRowDao::Ratio),
            Column("When", &ModuleRowDao::When));
    }
};

std::vector<ModuleRowDao> MakeRows(int count) {
    std::vector<ModuleRowDao> rows;
    for (int i = 0; i < count; ++i) {
        rows.push_back({"workstation_" + std::to_string(i) + "_pet_shop_001", i % 7, i * 1000LL, i * 0.25,
                        engine::DateTime::FromTicks(638000000000000000LL + i)});
    }
    return rows;
}

class Folder {
public:
    Folder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "petshop-bench-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    ~Folder() { std::filesystem::remove_all(path_); }
    std::string File(const char* name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

void LayerInsert(benchmark::State& state, int rowCount) {
    Folder folder;
    engine::Engine engine;
    SQLDatabase db("Bench", folder.File("Layer.db"));
    const auto rows = MakeRows(rowCount);
    for (auto _ : state) {
        if (rowCount == 1) {
            db.InsertData(rows[0]).Forget();
        } else {
            db.InsertData(rows).Forget();
        }
        engine.RunFrame();
    }
    state.SetItemsProcessed(state.iterations() * rowCount);
}

void RawInsert(benchmark::State& state, int rowCount) {
    Folder folder;
    engine::SqliteConnection db(folder.File("Raw.db"),
                                engine::SqliteConnection::ReadWrite | engine::SqliteConnection::Create);
    db.Execute("PRAGMA journal_mode=WAL");
    db.Execute("PRAGMA synchronous=NORMAL");
    db.Execute(
        "CREATE TABLE IF NOT EXISTS ModuleRowDao (Id varchar primary key not null, Level integer, Count "
        "bigint, "
        "Ratio float, \"When\" bigint)");
    auto insert = db.Prepare(
        "INSERT OR REPLACE INTO ModuleRowDao (Id, Level, Count, Ratio, \"When\") VALUES (?, ?, ?, ?, ?)");
    const auto rows = MakeRows(rowCount);
    for (auto _ : state) {
        db.BeginTransaction();
        for (const auto& r : rows) {
            insert.BindStatic(1, r.Id);
            insert.Bind(2, int64_t{r.Level});
            insert.Bind(3, r.Count);
            insert.Bind(4, r.Ratio);
            insert.Bind(5, r.When.Ticks());
            insert.Step();
            insert.Reset();
        }
        db.Commit();
    }
    state.SetItemsProcessed(state.iterations() * rowCount);
}

void BM_Layer_Module100Rows(benchmark::State& state) {
    LayerInsert(state, 100);
}
void BM_Raw_Module100Rows(benchmark::State& state) {
    RawInsert(state, 100);
}
void BM_Layer_SingleRow(benchmark::State& state) {
    LayerInsert(state, 1);
}
void BM_Raw_SingleRow(benchmark::State& state) {
    RawInsert(state, 1);
}

BENCHMARK(BM_Layer_Module100Rows)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Raw_Module100Rows)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Layer_SingleRow)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Raw_SingleRow)->Unit(benchmark::kMicrosecond);

}  // namespace
