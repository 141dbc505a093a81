#include <gtest/gtest.h>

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
                insert.Bind(3, std::string_view{});
                break;
            case Text::NonEmpty:
                insert.Bind(3, std::string_view("x"));
                break;
        }
        ASSERT_NO_THROW(insert.Step());

        auto read = db.Prepare("SELECT typeof(b), typeof(s), b, s FROM t WHERE id = ?");
        read.Bind(1, SqlValue(id));
        ASSERT_TRUE(read.Step());
        EXPECT_EQ(read.ColumnText(0), "blob");
        EXPECT_EQ(read.ColumnText(1), "text");
        EXPECT_EQ(read.ColumnBlob(2), c.blob);
        EXPECT_EQ(read.ColumnText(3), c.text == Text::NonEmpty ? "x" : "");
    }
}
