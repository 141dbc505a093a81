/*
 * Checks two promises of the connection wrapper against a real database: empty values survive a
 * round trip without turning into NULL, and a snapshot holds just the committed rows. The first
 * test binds, steps and reads back in memory. The second uses a file on disk, because two
 * connections must share it while one holds the write lock.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/db/Sqlite.h"

using engine::SqliteConnection;
using engine::SqlValue;

// Empty values are values, not NULL: a NOT NULL column takes them and they read back empty.
TEST(Sqlite, EmptyBlobsAndTextsAreStoredAsEmptyValuesNotNull) {
    SqliteConnection db(":memory:", SqliteConnection::ReadWrite | SqliteConnection::Create);
    db.Execute("CREATE TABLE t (id INTEGER PRIMARY KEY, b BLOB NOT NULL, s TEXT NOT NULL)");
    enum class Text { EmptyString, EmptyView, NonEmpty };
    struct Case {
        const char* name;
        SqlValue::Blob blob;
        Text text;
    };
    const Case cases[] = {
        {"empty blob", {}, Text::NonEmpty},
        {"empty text view without storage", {1, 2}, Text::EmptyView},
        {"empty string", {1, 2}, Text::EmptyString},
    };
    int id = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto insert = db.Prepare("INSERT INTO t (id, b, s) VALUES (?, ?, ?)");
        insert.Bind(1, SqlValue(++id));
        insert.Bind(2, SqlValue(c.blob));
        switch (c.text) {
            case Text::EmptyString:
                insert.Bind(3, SqlValue(std::string()));
                break;
            case Text::EmptyView:
                // A default string_view has a null data pointer. SQLite's own text binding stores
                // NULL for a null pointer, so this case breaks the NOT NULL rule unless Bind
                // handles it.
                insert.Bind(3, std::string_view{});
                break;
            case Text::NonEmpty:
                insert.Bind(3, std::string_view("x"));
                break;
        }
        ASSERT_NO_THROW(insert.Step());

        // typeof gives "null" for NULL, so it tells an empty value from a missing one, which the
        // empty results of the column getters alone might not.
        auto read = db.Prepare("SELECT typeof(b), typeof(s), b, s FROM t WHERE id = ?");
        read.Bind(1, SqlValue(id));
        ASSERT_TRUE(read.Step());
        EXPECT_EQ(read.ColumnText(0), "blob");
        EXPECT_EQ(read.ColumnText(1), "text");
        EXPECT_EQ(read.ColumnBlob(2), c.blob);
        EXPECT_EQ(read.ColumnText(3), c.text == Text::NonEmpty ? "x" : "");
    }
}

TEST(SqliteConnection, ASnapshotOfAWalFileUnderAnotherWritersLockHoldsEveryCommittedRow) {
    // The process id keeps test processes that run at the same time out of each other's folder.
    const auto folder =
        std::filesystem::temp_directory_path() / ("petshop-snapshot-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "data.db").string();
    engine::SqliteConnection owner(path,
                                   engine::SqliteConnection::ReadWrite | engine::SqliteConnection::Create);
    owner.Execute("PRAGMA journal_mode=WAL");
    owner.Execute("CREATE TABLE T (v integer)");
    owner.Execute("INSERT INTO T VALUES (1), (2), (3)");  // committed, still in the WAL

    {
        auto timeout = owner.Prepare("PRAGMA busy_timeout");
        ASSERT_TRUE(timeout.Step());
        EXPECT_EQ(timeout.ColumnInt64(0), engine::SqliteConnection::BusyTimeoutMilliseconds);
    }
    engine::SqliteConnection other(path, engine::SqliteConnection::ReadWrite);
    // BEGIN IMMEDIATE takes the write lock at once, not at the first write. In WAL mode readers go
    // on beside a writer, so the snapshot is expected to succeed while this lock is held.
    other.Execute("BEGIN IMMEDIATE");
    other.Execute("INSERT INTO T VALUES (99)");  // not committed: not in the snapshot
    const auto image = owner.Snapshot();
    other.Execute("ROLLBACK");

    ASSERT_GE(image.size(), 100u);
    EXPECT_EQ(std::string(image.begin(), image.begin() + 15), "SQLite format 3");
    auto copy = engine::SqliteConnection::OpenImage(image);
    EXPECT_EQ(copy->IntegrityCheck(), "ok");
    // 1 + 2 + 3 gives 6 over 3 rows; with the uncommitted 99 it would be 105 over 4.
    auto sum = copy->Prepare("SELECT count(*), sum(v) FROM T");
    ASSERT_TRUE(sum.Step());
    EXPECT_EQ(sum.ColumnInt64(0), 3);
    EXPECT_EQ(sum.ColumnInt64(1), 6);
    EXPECT_THROW(copy->Execute("INSERT INTO T VALUES (4)"), engine::SqliteException)
        << "the image is read-only";
    std::filesystem::remove_all(folder);
}
