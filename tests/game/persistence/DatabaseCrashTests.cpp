// A writer process killed at random moments: after every kill the file must be sound and hold
// exactly the last committed state.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "game/persistence/PersistenceTestSupport.h"
#include "persistence/SQLDatabase.h"

using namespace ZizivodiVuruv::Database;

namespace {

constexpr int Slots = 50;

// Every transaction rewrites all slots with its generation number, so a state is whole only when
// every slot holds the same generation.
struct CrashSlotDao {
    // The slot is the key, so each generation overwrites the same rows and the table stays at 50.
    int Slot = 0;
    int64_t Generation = 0;
    std::string Payload;
    static RecordDescriptor<CrashSlotDao> Describe() {
        return Table<CrashSlotDao>("CrashSlotDao", PrimaryKey("Slot", &CrashSlotDao::Slot),
                                   Column("Generation", &CrashSlotDao::Generation),
                                   Column("Payload", &CrashSlotDao::Payload));
    }
};

struct Report {
    char kind;  // 'B': about to write generation; 'D': generation committed
    int64_t generation;
};

// A report is nine bytes, one for the kind and eight for the number. It goes out in a single
// write, and a pipe keeps so small a write in one piece, so a kill cannot leave half a report. The
// number is copied bytewise because it starts at an odd offset.
void Send(int fd, char kind, int64_t generation) {
    char buffer[9];
    buffer[0] = kind;
    std::memcpy(buffer + 1, &generation, sizeof generation);
    if (::write(fd, buffer, sizeof buffer) != sizeof buffer) ::_exit(3);
}

// The child: writes generation after generation through the queue until it is killed.
[[noreturn]] void RunWriter(const std::string& path, int64_t start, int reportFd) {
    {
        engine::Engine engine;
        SQLDatabase db("Crash", path);
        for (int64_t generation = start + 1; generation < start + 1000000; ++generation) {
            std::vector<CrashSlotDao> rows;
            rows.reserve(Slots);
            for (int slot = 0; slot < Slots; ++slot) {
                // Lengths run from 100 to 499 and shift with each generation, so rows change size
                // as they are overwritten. Generation 3, slot 5 gives 3 * 37 + 5 = 116, so 216
                // times the letter 'd'.
                rows.push_back({slot, generation,
                                std::string(static_cast<size_t>(100 + (generation * 37 + slot) % 400),
                                            static_cast<char>('a' + generation % 26))});
            }
            // This must come before the write and 'D' after it; only then is the stored generation
            // either the last one done or the one begun after it.
            Send(reportFd, 'B', generation);
            db.InsertData(std::move(rows)).Forget();
            engine.RunFrame();  // the pump runs the write: one transaction
            // A write still queued after the frame would make the 'D' report untrue, so the child
            // stops with its own code.
            if (db.QueuedRequestCount() != 0) ::_exit(4);
            Send(reportFd, 'D', generation);
        }
    }
    ::_exit(0);
}

struct FileState {
    std::string integrity;
    bool whole = true;
    int64_t generation = 0;
};

// Opening and reading the file lets SQLite undo or finish what the kill interrupted, so the state
// is judged after recovery. A missing or empty table counts as whole at generation 0, which is
// right when the kill came before the first commit.
FileState Inspect(const std::string& path) {
    FileState state;
    ObjectTableConnection raw(path);
    auto check = raw.Sqlite().Prepare("PRAGMA integrity_check");
    while (check.Step()) state.integrity += check.ColumnText(0);
    if (!raw.TableExists("CrashSlotDao")) return state;
    auto rows = raw.Table<CrashSlotDao>();
    if (rows.empty()) return state;
    state.generation = rows[0].Generation;
    state.whole = rows.size() == static_cast<size_t>(Slots);
    for (const auto& row : rows) {
        // Repeats the length formula of RunWriter; the two must change together.
        const size_t length = static_cast<size_t>(100 + (row.Generation * 37 + row.Slot) % 400);
        state.whole = state.whole && row.Generation == state.generation && row.Payload.size() == length;
    }
    return state;
}

}  // namespace

TEST(DatabaseCrash, AKilledWriterLeavesTheLastCommittedStateEveryTime) {
    persistence_test::TempFolder folder;
    const std::string path = folder.File("Crash.db");
    // The fixed seed repeats the delays, but where a kill lands still depends on scheduling.
    std::mt19937 random(20240601);
    std::uniform_int_distribution<int> delayMicroseconds(1000, 25000);
    int64_t state = 0;
    int killedMidStream = 0;

    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            // Never returns, so the child cannot run on into the test code meant for the parent.
            RunWriter(path, state, fds[1]);
        }
        ::close(fds[1]);
        ::usleep(static_cast<useconds_t>(delayMicroseconds(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        // False when the child ended through one of its own exit calls, which would mean that no
        // kill was tested.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself with status " << status;

        // Last committed: the last generation reported done; or the one begun after it, when the
        // kill landed between its commit and its report.
        int64_t lastDone = state, lastBegun = state;
        char buffer[9];
        // Reports sent before the kill stay readable in the pipe. The loop ends because the child
        // is dead and the parent has closed its own writing end.
        while (::read(fds[0], buffer, sizeof buffer) == static_cast<ssize_t>(sizeof buffer)) {
            int64_t generation;
            std::memcpy(&generation, buffer + 1, sizeof generation);
            (buffer[0] == 'D' ? lastDone : lastBegun) = generation;
        }
        ::close(fds[0]);

        const FileState file = Inspect(path);
        EXPECT_EQ(file.integrity, "ok");
        EXPECT_TRUE(file.whole) << "a transaction was found half-written";
        // With 41 done and 42 begun, the file may hold either; older or newer generations fail.
        EXPECT_TRUE(file.generation == lastDone || file.generation == lastBegun)
            << "file holds generation " << file.generation << ", last done " << lastDone << ", last begun "
            << lastBegun;
        if (lastBegun > state && lastDone > state) ++killedMidStream;
        // The next writer continues from what the file holds, on the same file, so damage would
        // carry into later rounds.
        state = file.generation;
        fprintf(stderr, "r%d done=%ld begun=%ld file=%ld\n", round, (long)lastDone, (long)lastBegun,
                (long)file.generation);
    }
    EXPECT_GT(killedMidStream, 0) << "no round was killed while writing";
}
