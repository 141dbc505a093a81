/*
 * Drives the queued SQLite layer through real files and an engine stepped by hand. Requests go
 * onto a SQLDatabase, each RunFrame lets a database run one of them, and the outcome is checked
 * through tasks, the captured log and a second connection to the same file. Frames pass only when
 * a test asks for them, so assertions between two RunFrame calls describe the state after a known
 * number of requests. Several tests provoke a failure and then queue more work to show that the
 * queue still moves. The second fixture covers DatabaseProvider, whose migration option decides
 * when its database may be used.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/persistence/PersistenceTestSupport.h"
#include "persistence/DatabaseProvider.h"
#include "persistence/SQLDatabase.h"

using namespace ZizivodiVuruv::Database;
using engine::LogCapture;
using engine::LogLevel;
using engine::Task;
using persistence_test::ScopedDataFolder;
using persistence_test::TempFolder;

namespace {

// Tests fill this by position, so field order matters: ItemDao{1, 10} is Id 1 and Value 10 with an
// empty Payload. Id is the primary key, so inserting the same Id again replaces the row.
struct ItemDao {
    int Id = 0;
    int Value = 0;
    std::string Payload;
    static RecordDescriptor<ItemDao> Describe() {
        return Table<ItemDao>("ItemDao", PrimaryKey("Id", &ItemDao::Id), Column("Value", &ItemDao::Value),
                              Column("Payload", &ItemDao::Payload));
    }
};

// The text key lets the tests send quotes and comment marks through key lookups.
struct NoteDao {
    std::string Key;
    std::string Text;
    static RecordDescriptor<NoteDao> Describe() {
        return Table<NoteDao>("NoteDao", PrimaryKey("Key", &NoteDao::Key), Column("Text", &NoteDao::Text));
    }
};

// Steps the engine until the task completes or the frame budget is spent. Requests queued ahead of
// the awaited one run on the way, so a single call can drain several writes and the read behind
// them. Result rethrows the error of a faulted task into the test.
template <typename T>
T Await(engine::Engine& engine, Task<T>& task, int maxFrames = 20) {
    engine.RunUntil([&] { return task.IsCompleted(); }, maxFrames);
    // The budget can run out first; throwing turns a stuck queue into an ordinary test failure
    // instead of an endless wait.
    if (!task.IsCompleted()) throw std::runtime_error("task did not complete");
    return task.Result();
}

// Reads the file through a connection of its own, as another reader of the file would.
std::vector<ItemDao> ReadItems(const std::string& path) {
    // A separate connection sees committed data only, so a write still inside an open transaction
    // of db_ would not show up here.
    ObjectTableConnection raw(path);
    // The table is made by the first request that needs it, so before that an empty list stands
    // for "no table yet" as well as "no rows".
    if (!raw.TableExists("ItemDao")) return {};
    return raw.Query<ItemDao>("SELECT * FROM ItemDao ORDER BY Id", {});
}

class DatabaseQueue : public ::testing::Test {
protected:
    // Members are built in this order and destroyed in reverse: the path needs the folder, the
    // database needs the path, and the database goes away before its folder and the engine do.
    engine::Engine engine_;
    TempFolder folder_;
    std::string path_ = folder_.File("Queue.db");
    std::unique_ptr<SQLDatabase> db_ = std::make_unique<SQLDatabase>("Queue", path_);
};

}  // namespace

TEST_F(DatabaseQueue, OpensTheFileInWalModeWithNormalSync) {
    auto& sqlite = db_->Connection()->Sqlite();
    auto mode = sqlite.Prepare("PRAGMA journal_mode");
    ASSERT_TRUE(mode.Step());
    EXPECT_EQ(mode.ColumnText(0), "wal");
    // The journal mode is stored in the file, but synchronous belongs to a single connection, so
    // it has to be asked through the database's own one.
    auto sync = sqlite.Prepare("PRAGMA synchronous");
    ASSERT_TRUE(sync.Step());
    EXPECT_EQ(sync.ColumnInt64(0), 1);  // NORMAL
}

// Four requests take four frames: the first leaves Id 1 with Value 10, the second brings the count
// to three rows, the third changes Id 1 to 11, and the fourth only completes the read, which
// therefore sees 11.
TEST_F(DatabaseQueue, RunsOneRequestPerFrameInQueueOrder) {
    auto first = db_->InsertData(ItemDao{1, 10});
    auto second = db_->InsertData(std::vector<ItemDao>{{2, 20}, {3, 30}});
    auto third = db_->InsertData(ItemDao{1, 11});
    EXPECT_TRUE(first.IsCompleted() && second.IsCompleted() && third.IsCompleted());  // writes never wait
    auto read = db_->GetTable<ItemDao>();
    // The list insert counts as one request whatever its length, so three writes and one read make
    // four.
    EXPECT_EQ(db_->QueuedRequestCount(), 4u);
    // A completed write task means the request was accepted, not stored: no frame has run, so the
    // file still has no rows.
    EXPECT_TRUE(ReadItems(path_).empty());

    engine_.RunFrame();
    auto items = ReadItems(path_);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].Value, 10);
    engine_.RunFrame();
    EXPECT_EQ(ReadItems(path_).size(), 3u);
    EXPECT_FALSE(read.IsCompleted());
    engine_.RunFrame();
    EXPECT_EQ(ReadItems(path_)[0].Value, 11);
    EXPECT_FALSE(read.IsCompleted());
    engine_.RunFrame();
    ASSERT_TRUE(read.IsCompleted());
    auto rows = read.Result();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].Value, 11);
}

// The limit of one request per frame holds for each database separately. With a limit shared
// between them, one of the two queues would still hold 2 requests after the first frame.
TEST_F(DatabaseQueue, SeveralDatabasesEachRunOneRequestPerFrame) {
    SQLDatabase other("Other", folder_.File("Other.db"));
    db_->InsertData(ItemDao{1}).Forget();
    db_->InsertData(ItemDao{2}).Forget();
    other.InsertData(ItemDao{1}).Forget();
    other.InsertData(ItemDao{2}).Forget();
    engine_.RunFrame();
    EXPECT_EQ(db_->QueuedRequestCount(), 1u);
    EXPECT_EQ(other.QueuedRequestCount(), 1u);
    engine_.RunFrame();
    EXPECT_EQ(ReadItems(path_).size(), 2u);
    EXPECT_EQ(ReadItems(folder_.File("Other.db")).size(), 2u);
}

// The list fails at its second row, when {1, 1} has already been accepted, so an empty table
// afterwards shows that the whole list runs as one transaction.
TEST_F(DatabaseQueue, FailedListInsertIsRolledBackWholeReportedAndTheQueueGoesOn) {
    // A constraint that insert-or-replace cannot resolve.
    db_->Connection()->Sqlite().Execute(
        "CREATE TABLE ItemDao (Id integer primary key not null, Value integer CHECK (Value >= 0), Payload "
        "varchar)");
    LogCapture log;
    // Built by hand because AsTask follows the real run of the request, while the task returned by
    // InsertData is already complete when the call returns and could not show the failure.
    auto failing = std::make_shared<InsertDataRequest<std::vector<ItemDao>>>(
        *db_, std::vector<ItemDao>{{1, 1}, {2, -1}, {3, 3}});
    db_->EnqueueRequest(failing);
    auto failed = failing->AsTask();
    auto after = std::make_shared<InsertDataRequest<ItemDao>>(*db_, ItemDao{4, 4});
    db_->EnqueueRequest(after);
    auto succeeded = after->AsTask();

    engine_.RunFrame();
    ASSERT_TRUE(failed.IsFaulted());
    try {
        failed.Result();
    } catch (const AggregateException& e) {
        // rfind with start position 0 can match only at index 0, which makes this a prefix test;
        // whatever SQLite appends after the prefix does not matter.
        EXPECT_EQ(std::string(e.what()).rfind(
                      "Failed to save of type List`1 with error CHECK constraint failed", 0),
                  0u)
            << e.what();
        EXPECT_TRUE(e.InnerException());
    }
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Failed to save of type List`1 with error"));
    // Rows written by later requests into a transaction left open would stay invisible to other
    // connections until it was committed.
    EXPECT_FALSE(db_->Connection()->IsInTransaction());
    EXPECT_TRUE(ReadItems(path_).empty());  // nothing of the list was kept

    // The failed request used up its frame and is not tried again, so this frame belongs to the
    // second insert.
    engine_.RunFrame();
    EXPECT_TRUE(Await(engine_, succeeded));
    auto items = ReadItems(path_);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].Id, 4);
}

// A busy file is treated as a delay, not an error: the write stays at the head of the queue,
// frames go on, and the requests behind it wait as well.
TEST_F(DatabaseQueue, AWriteThatMeetsAnotherProgramsLockWaitsInItsPlaceWithoutHoldingUpFrames) {
    db_->InsertData(ItemDao{1, 1}).Forget();
    // Runs the first insert before the lock is taken, so the table and row 1 are already committed
    // when the second write is held up.
    engine_.RunFrame();
    EXPECT_EQ(db_->Connection()->Sqlite().BusyTimeout(), SQLDatabase::LockWaitMilliseconds);
    LogCapture log;
    std::shared_ptr<InsertDataRequest<ItemDao>> waiting;
    {
        // Another connection holds the file's write lock.
        engine::SqliteConnection other(path_, engine::SqliteConnection::ReadWrite);
        // IMMEDIATE takes the write lock at once; a plain BEGIN would take it only at the first
        // write and block nobody here.
        other.Execute("BEGIN IMMEDIATE");
        waiting = std::make_shared<InsertDataRequest<ItemDao>>(*db_, ItemDao{2, 2});
        db_->EnqueueRequest(waiting);
        // WAL mode would let this read run despite the lock, but it would then miss row 2, which
        // was queued before it.
        auto read = db_->GetTable<ItemDao>();  // queued behind the write
        engine_.RunFrames(5);
        EXPECT_FALSE(waiting->IsCompleted());
        EXPECT_FALSE(read.IsCompleted()) << "requests keep their order";
        EXPECT_TRUE(db_->IsWaitingForLock());
        EXPECT_FALSE(db_->Connection()->IsInTransaction());
        EXPECT_FALSE(db_->LastWriteFailed()) << "waiting is not failing";
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "is locked by another program"));
        // Ends the other transaction without changes, so the two rows found below are row 1 and
        // the delayed row 2.
        other.Execute("ROLLBACK");
        // Once the lock is gone, the write runs and then the read, which sees it.
        auto result = waiting->AsTask();
        EXPECT_TRUE(Await(engine_, result));
        EXPECT_EQ(Await(engine_, read).size(), 2u);
    }
    EXPECT_FALSE(db_->IsWaitingForLock());
    EXPECT_TRUE(log.Contains(LogLevel::Info, "is free again after"));
}

// Making the table and inserting the row must succeed or fail together. The page limit imitates a
// full disk that strikes after the table was made but before its row fits.
TEST_F(DatabaseQueue, FullDiskOnAFreshTableRollsBackAndTheNextWriteMakesTheTableAgain) {
    auto& sqlite = db_->Connection()->Sqlite();
    auto pages = sqlite.Prepare("PRAGMA page_count");
    ASSERT_TRUE(pages.Step());
    const int64_t used = pages.ColumnInt64(0);
    // Lets go of the stepped statement, which has returned a row but was neither run to its end
    // nor reset and would otherwise stay active on this connection.
    pages = engine::SqliteStatement();
    // Room for the new table's first page, not for a large row.
    sqlite.Execute("PRAGMA max_page_count = " + std::to_string(used + 2));
    LogCapture log;
    // Even at SQLite's largest page size, 65536 bytes, 200000 characters fill more than three
    // pages, while the limit leaves room for two.
    auto big = std::make_shared<InsertDataRequest<ItemDao>>(*db_, ItemDao{1, 1, std::string(200000, 'x')});
    db_->EnqueueRequest(big);
    auto failed = big->AsTask();
    engine_.RunFrame();
    ASSERT_TRUE(failed.IsFaulted());
    EXPECT_TRUE(failed.Exception());
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "Failed to save of type ItemDao with error database or disk is full"));
    EXPECT_FALSE(db_->Connection()->IsInTransaction());
    // The rollback removed the new table too, so the layer must not go on believing that it
    // exists, or the next insert would hit a missing table.
    EXPECT_FALSE(db_->TableExists<ItemDao>());

    // The page limit belongs to the connection, so it is raised on the same one before the small
    // row is queued.
    sqlite.Execute("PRAGMA max_page_count = 1073741823");
    db_->InsertData(ItemDao{2, 2, "small"}).Forget();
    auto read = db_->GetTable<ItemDao>();
    auto rows = Await(engine_, read);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Payload, "small");
}

// Dropping the table behind the layer's back must not leave it convinced that the table is still
// there. Row 1 goes with the old table, so the read, fourth in the queue, finds only row 2.
TEST_F(DatabaseQueue, WriteQueryThatDropsATableLetsTheNextInsertMakeItAgain) {
    db_->InsertData(ItemDao{1, 1}).Forget();
    db_->WriteQuery<ItemDao>("DROP TABLE ItemDao", "{0}", {}).Forget();
    db_->InsertData(ItemDao{2, 2}).Forget();
    auto read = db_->GetTable<ItemDao>();
    // No frame has run yet, so this capture covers all four requests.
    LogCapture log;
    auto rows = Await(engine_, read);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Id, 2);
    EXPECT_FALSE(log.Contains(LogLevel::Error, "Failed"));
}

TEST_F(DatabaseQueue, ReadQueryBindsArgumentsAndGetObjectOrDefaultChecksTheColumn) {
    auto none = db_->GetObjectOrDefault<NoteDao>("Key", "missing");
    EXPECT_EQ(Await(engine_, none), std::nullopt);
    EXPECT_TRUE(db_->TableExists<NoteDao>());  // made by the read

    // Pasted into SQL text, the key b'-- would close the string and comment out the rest; it can
    // be found again only if it travels as a bound value.
    db_->InsertData(std::vector<NoteDao>{{"a", "first"}, {"b'--", "second"}}).Forget();
    // The lower-case "key" still finds the column Key, as column names are compared without regard
    // to case.
    auto found = db_->GetObjectOrDefault<NoteDao>("key", "b'--");
    auto note = Await(engine_, found);
    ASSERT_TRUE(note.has_value());
    EXPECT_EQ(note->Text, "second");

    auto query =
        db_->ReadQuery<NoteDao>("SELECT * FROM NoteDao WHERE Text <> ? ORDER BY Key", "{0}", {"second"});
    auto rows = Await(engine_, query);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Key, "a");

    // Taken before the bad call, so the comparison at the end shows that nothing was added to the
    // queue.
    const size_t queued = db_->QueuedRequestCount();
    // A column name cannot be bound like a value and has to stand in the SQL text, so it is
    // checked first. The refusal arrives as a faulted task holding a plain invalid_argument, not
    // wrapped in an AggregateException.
    auto hostile = db_->GetObjectOrDefault<NoteDao>("Key = Key OR 1", "x");
    EXPECT_TRUE(hostile.IsFaulted());
    EXPECT_THROW(hostile.Result(), std::invalid_argument);
    EXPECT_EQ(db_->QueuedRequestCount(), queued);  // never reached SQL
}

TEST_F(DatabaseQueue, FailedReadFailsItsTaskWithTheReadError) {
    LogCapture log;
    auto read = db_->ReadQuery<NoteDao>("SELECT * FROM NoSuchTable", "{0}", {});
    engine_.RunFrame();
    ASSERT_TRUE(read.IsFaulted());
    // The inner catch checks the message and rethrows, so that EXPECT_THROW can still check the
    // type; without the rethrow the outer check would fail.
    EXPECT_THROW(
        {
            try {
                read.Result();
            } catch (const AggregateException& e) {
                EXPECT_STREQ(e.what(), "Error in read operation of type NoteDao.");
                throw;
            }
        },
        AggregateException);
    EXPECT_TRUE(log.Contains(LogLevel::Exception, "Error in read operation of type NoteDao."));
    // The failed read must not block the queue: this insert and the read after it still run.
    db_->InsertData(NoteDao{"k", "v"}).Forget();
    auto ok = db_->GetTable<NoteDao>();
    EXPECT_EQ(Await(engine_, ok).size(), 1u);
}

TEST_F(DatabaseQueue, BytesRoundTripIntoAnotherFileAndAnEmptyRewriteStartsOver) {
    db_->InsertData(std::vector<ItemDao>{{1, 10}, {2, 20}}).Forget();
    // Queued behind the insert, so it must include both rows. In WAL mode recent commits may still
    // sit in a file beside the database, and the two rows read from the copy show that they are
    // taken in.
    auto bytesTask = db_->GetBytes();
    auto bytes = Await(engine_, bytesTask);
    ASSERT_FALSE(bytes.empty());

    SQLDatabase copy("Copy", folder_.File("Copy.db"));
    auto rewrite = copy.RewriteDatabase(bytes);
    Await(engine_, rewrite);
    auto copied = copy.GetTable<ItemDao>();
    EXPECT_EQ(Await(engine_, copied).size(), 2u);

    // An empty byte list is valid input and means starting over with an empty database, not an
    // error.
    auto empty = copy.RewriteDatabase({});
    Await(engine_, empty);
    EXPECT_TRUE(copy.IsOpen());
    auto none = copy.GetTable<ItemDao>();
    EXPECT_TRUE(Await(engine_, none).empty());  // the table is made again on access

    std::filesystem::remove(folder_.File("Copy.db"));
    auto missing = copy.GetBytes();
    // The file is re-created when the connection opens again, empty.
    EXPECT_TRUE(Await(engine_, missing).empty());
}

TEST_F(DatabaseQueue, FailedFileOperationReportsAndLeavesTheDatabaseOpen) {
    db_->InsertData(ItemDao{1, 1}).Forget();
    // Row 1 has to be in the file before the rewrite fails, so that its survival can be counted at
    // the end.
    engine_.RunFrame();
    // The rewrite's temporary file cannot be made.
    std::filesystem::create_directory(path_ + ".rewrite");
    LogCapture log;
    // These three bytes never replace the database: the directory standing at the temporary path
    // makes the rewrite fail first.
    auto rewrite = db_->RewriteDatabase({1, 2, 3});
    engine_.RunFrame();
    ASSERT_TRUE(rewrite.IsFaulted());
    try {
        rewrite.Result();
    } catch (const AggregateException& e) {
        EXPECT_STREQ(e.what(), "Error while operating on the database as a file.");
    }
    EXPECT_TRUE(db_->IsOpen());
    db_->InsertData(ItemDao{2, 2}).Forget();
    auto read = db_->GetTable<ItemDao>();
    EXPECT_EQ(Await(engine_, read).size(), 2u);  // the old content stayed, the queue goes on
}

TEST_F(DatabaseQueue, ClosedDatabaseRefusesRequestsAndDisposeCancelsTheQueued) {
    auto pending = db_->GetTable<ItemDao>();
    db_->Dispose();
    // No frame ran, so the read never started; cancelling it completes its task, and nobody is
    // left waiting for a closed database.
    EXPECT_TRUE(pending.IsCanceled());
    // A closed database refuses by throwing, unlike the bad column name above, which comes back as
    // a faulted task.
    EXPECT_THROW(db_->InsertData(ItemDao{1}).Forget(), DatabaseClosedException);
    try {
        db_->ClearTable<ItemDao>().Forget();
    } catch (const DatabaseClosedException& e) {
        EXPECT_STREQ(e.what(), "You tried to enqueue a request while the database is closed.");
    }
    LogCapture log;
    // Dispose already dropped the connection, so closing again only warns.
    db_->CloseConnection();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Can't close a null connection with " + path_));
    // The first call connects again after Dispose; the second finds that connection open and only
    // warns.
    db_->OpenConnection();
    db_->OpenConnection();
    EXPECT_TRUE(
        log.Contains(LogLevel::Warning, "Can't open an already established connection with " + path_));
}

TEST_F(DatabaseQueue, DebugModeLogsEachReadQueryAfterItRan) {
    // The switch is static and so shared by every database. It is turned off only after the read
    // has finished, because the line is logged once the query ran, and before the test ends, so
    // later tests do not inherit it.
    SQLDatabase::SetDebugMode(true);
    LogCapture log;
    auto read = db_->ReadQuery<NoteDao>("SELECT * FROM NoteDao", "{0}", {});
    Await(engine_, read);
    SQLDatabase::SetDebugMode(false);
    EXPECT_TRUE(log.Contains(LogLevel::Info,
                             "Reading Query SELECT * FROM NoteDao to get list of type NoteDao async"));
}

// ---------------------------------------------------------------------------------------------

class Providers : public ::testing::Test {
protected:
    engine::Engine engine_;
    ScopedDataFolder folder_;
    // Sets the version list in force while the fixture lives; a test can declare another one to
    // override it for a shorter time.
    persistence_test::ScopedVersions versions_{PackageVersions{"1.0.0", {}}};
};

TEST_F(Providers, IgnoreAndOnlyRegisterVersionHandOutTheDatabaseAtOnce) {
    // Both turns use the same file. The second finds the note already there and replaces it by
    // key, so the count stays 1.
    for (auto option : {DataMigrationOptions::Ignore, DataMigrationOptions::OnlyRegisterVersion}) {
        DatabaseProvider provider("GameData", folder_.File("GameData.db"), option, false);
        auto initialized = provider.Initialized();
        EXPECT_TRUE(initialized.IsCompleted());
        IDatabase& a = provider.GetDatabase(false);
        // Repeated calls hand out the same object, so its users share one queue.
        EXPECT_EQ(&a, &provider.GetDatabase(false));
        a.InsertData(NoteDao{"k", "v"}).Forget();
        auto rows = a.GetTable<NoteDao>();
        EXPECT_EQ(Await(engine_, rows).size(), 1u);
    }
}

TEST_F(Providers, UpdateProviderRefusesAccessUntilItsMigrationEnded) {
    DatabaseProvider provider("SaveData.db", folder_.File("SaveData.db"), DataMigrationOptions::Update,
                              false);
    // Migration advances with frames and none has run, so the provider cannot be ready yet.
    EXPECT_FALSE(provider.IsInitialized());
    try {
        provider.GetDatabase(false);
        ADD_FAILURE() << "access before the migration ended";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "you must finish data migration before requesting database access");
    }
    auto initialized = provider.Initialized();
    EXPECT_TRUE(Await(engine_, initialized));
    EXPECT_NO_THROW(provider.GetDatabase(false));
}

TEST_F(Providers, UpdateProviderWhoseMigrationFailsStillBecomesInitialized) {
    // Overrides the fixture's 1.0.0 with text that does not parse as a version, which makes the
    // migration fail.
    persistence_test::ScopedVersions broken{PackageVersions{"not a version", {}}};
    { ObjectTableConnection existing(folder_.File("SaveData.db")); }
    LogCapture log;
    DatabaseProvider provider("SaveData.db", folder_.File("SaveData.db"), DataMigrationOptions::Update,
                              false);
    auto initialized = provider.Initialized();
    EXPECT_TRUE(Await(engine_, initialized));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Data migration of SaveData.db failed"));
    // A failed migration still counts as ended; otherwise access would be refused for good.
    EXPECT_NO_THROW(provider.GetDatabase(false));
}

TEST_F(Providers, AFileThatCannotBeMadeIsReportedAndTriedAgainLater) {
    const auto folder = folder_.Path() / "later";
    // Constructing the provider does not fail although the folder is missing; the error appears
    // when the database is first requested.
    DatabaseProvider provider("Late", (folder / "Late.db").string(), DataMigrationOptions::Ignore, false);
    try {
        provider.GetDatabase(false);
        ADD_FAILURE() << "opened a file in a missing folder";
    } catch (const std::runtime_error& e) {
        // The message names the file and SQLite's own reason, not a guess about permissions.
        const std::string message = e.what();
        EXPECT_EQ(message.rfind("Could not create or load database " + (folder / "Late.db").string(), 0), 0u)
            << message;
        EXPECT_NE(message.find("unable to open database file"), std::string::npos) << message;
    }
    // SQLite creates a missing file but not a missing folder. With the folder in place the same
    // provider succeeds, so the earlier failure was not remembered.
    std::filesystem::create_directory(folder);
    EXPECT_NO_THROW(provider.GetDatabase(false));
}

TEST_F(Providers, AProviderDestroyedMidMigrationLeavesNothingRunning) {
    { ObjectTableConnection existing(folder_.File("SaveData.db")); }
    auto provider = std::make_unique<DatabaseProvider>("SaveData.db", folder_.File("SaveData.db"),
                                                       DataMigrationOptions::Update, false);
    auto initialized = provider->Initialized();
    EXPECT_FALSE(initialized.IsCompleted());
    provider.reset();  // its queued migration reads end as cancelled
    EXPECT_TRUE(initialized.IsCompleted());
    // Runs frames after the provider is gone, so that any migration step still scheduled would
    // have its chance to touch the destroyed object.
    engine_.RunFrames(3);
}
