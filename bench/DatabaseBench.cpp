// The object-table layer and its queue against raw SQLite doing the same inserts in one
// transaction: a 100-row save module, and a single-row write. Both sides use WAL with
// synchronous=NORMAL and a prepared statement; the layer's side includes queueing the request,
// the frame that pumps it, and copying the rows into the request.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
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

double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    const size_t middle = values.size() / 2;
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(middle), values.end());
    double upper = values[middle];
    if (values.size() % 2 != 0) return upper;
    double lower = *std::max_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(middle));
    return (lower + upper) / 2;
}

// A module save as the save service makes it: the whole table replaced (a delete, then the
// inserts) in one request and one transaction, through the queue and the frame that pumps it.
// The raw side runs the same statements on its own connection. The two sides take turns within
// one run, in alternating order, so that a busy machine or a warm cache favours neither. The
// ratio is the median of the ratios of each pair: a WAL checkpoint lands on one side now and then
// and would swing a ratio of summed times; the times shown are medians too.
void BM_SaveModule100Rows_LayerAgainstRaw(benchmark::State& state) {
    Folder folder;
    engine::Engine engine;
    SQLDatabase layer("Bench", folder.File("Layer.db"));
    engine::SqliteConnection raw(folder.File("Raw.db"),
                                 engine::SqliteConnection::ReadWrite | engine::SqliteConnection::Create);
    raw.Execute("PRAGMA journal_mode=WAL");
    raw.Execute("PRAGMA synchronous=NORMAL");
    raw.Execute(
        "CREATE TABLE IF NOT EXISTS ModuleRowDao (Id varchar primary key not null, Level integer, Count "
        "bigint, Ratio float, \"When\" bigint)");
    auto clear = raw.Prepare("DELETE FROM ModuleRowDao");
    auto insert = raw.Prepare(
        "INSERT OR REPLACE INTO ModuleRowDao (Id, Level, Count, Ratio, \"When\") VALUES (?, ?, ?, ?, ?)");
    const auto rows = MakeRows(100);
    auto layerSave = [&] {
        layer.ReplaceTable(rows).Forget();  // the serializer hands over a fresh copy too
        engine.RunFrame();
    };
    auto rawSave = [&] {
        raw.BeginTransaction();
        clear.Step();
        clear.Reset();
        for (const auto& r : rows) {
            insert.BindStatic(1, r.Id);
            insert.Bind(2, int64_t{r.Level});
            insert.Bind(3, r.Count);
            insert.Bind(4, r.Ratio);
            insert.Bind(5, r.When.Ticks());
            insert.Step();
            insert.Reset();
        }
        raw.Commit();
    };
    using Clock = std::chrono::steady_clock;
    auto timed = [](auto& save) {
        const auto start = Clock::now();
        save();
        return std::chrono::duration<double>(Clock::now() - start).count();
    };
    layerSave();  // both tables exist and are full before timing
    rawSave();
    std::vector<double> layerTimes, rawTimes, ratios;
    bool layerFirst = true;
    for (auto _ : state) {
        double l, r;
        if (layerFirst) {
            l = timed(layerSave);
            r = timed(rawSave);
        } else {
            r = timed(rawSave);
            l = timed(layerSave);
        }
        layerFirst = !layerFirst;
        layerTimes.push_back(l);
        rawTimes.push_back(r);
        if (r > 0) ratios.push_back(l / r);
        state.SetIterationTime(l);
    }
    state.counters["layer_us"] = Median(layerTimes) * 1e6;
    state.counters["raw_us"] = Median(rawTimes) * 1e6;
    state.counters["ratio"] = Median(ratios);
}
BENCHMARK(BM_SaveModule100Rows_LayerAgainstRaw)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
