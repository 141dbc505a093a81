/*
 * Checks how records map to SQLite tables when an ObjectTableConnection is used directly, without
 * queue or engine. Each record type describes its table and columns; the connection uses that
 * description to create or extend the table, to write rows and to match the columns of a result to
 * fields by name. Several tests look past the record layer with raw statements, because an error
 * made the same way in writing and reading would cancel itself out. The last part checks which
 * names a description accepts.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

#include "game/persistence/PersistenceTestSupport.h"
#include "persistence/ObjectTableConnection.h"

using namespace ZizivodiVuruv::Database;
using engine::DateTime;
using engine::DateTimeKind;
using persistence_test::TempFolder;

namespace {

// The values have a gap, so storing a position instead of the value would be noticed: Blue stands
// third but must be stored as 7.
enum class Tint { Red = 1, Green = 2, Blue = 7 };

// Has a column for each kind of field under test. Fields and columns stand in the same order,
// which the positional initialisers and the expected column list both rely on. When is an SQL
// keyword, so the table can be made only if column names are quoted.
struct EveryKindDao {
    std::string Id;
    std::string Name;
    int Count = 0;
    int64_t Big = 0;
    bool Flag = false;
    Tint Colour = Tint::Red;
    float Ratio = 0;
    double Amount = 0;
    DateTime When;

    static RecordDescriptor<EveryKindDao> Describe() {
        return Table<EveryKindDao>(
            "EveryKindDao", PrimaryKey("Id", &EveryKindDao::Id), Column("Name", &EveryKindDao::Name),
            Column("Count", &EveryKindDao::Count), Column("Big", &EveryKindDao::Big),
            Column("Flag", &EveryKindDao::Flag), Column("Colour", &EveryKindDao::Colour),
            Column("Ratio", &EveryKindDao::Ratio), Column("Amount", &EveryKindDao::Amount),
            Column("When", &EveryKindDao::When));
    }
};

// Two versions of one record type, as a save written by an older build and read by a newer one.
struct GrowingV1 {
    int Key = 0;
    std::string Label;
    static RecordDescriptor<GrowingV1> Describe() {
        return Table<GrowingV1>("Growing", PrimaryKey("Key", &GrowingV1::Key),
                                Column("Label", &GrowingV1::Label));
    }
};
// Shares the table name "Growing" with GrowingV1, and that name is what makes both types meet in
// one table.
struct GrowingV2 {
    int Key = 0;
    std::string Label;
    int Level = 0;
    DateTime Since;
    static RecordDescriptor<GrowingV2> Describe() {
        return Table<GrowingV2>("Growing", PrimaryKey("Key", &GrowingV2::Key),
                                Column("Label", &GrowingV2::Label), Column("Level", &GrowingV2::Level),
                                Column("Since", &GrowingV2::Since));
    }
};

struct LogLineDao {  // no primary key
    std::string Text;
    static RecordDescriptor<LogLineDao> Describe() {
        return Table<LogLineDao>("LogLineDao", Column("Text", &LogLineDao::Text));
    }
};

std::vector<std::pair<std::string, std::string>> TableInfo(ObjectTableConnection& c,
                                                           const std::string& table) {
    std::vector<std::pair<std::string, std::string>> columns;
    auto s = c.Sqlite().Prepare("SELECT name, type FROM pragma_table_info(?)");
    s.Bind(1, std::string_view(table));
    while (s.Step()) {
        std::string type = s.ColumnText(1);
        // tolower is undefined for negative values, which a plain char can hold, hence the cast to
        // unsigned char.
        for (char& ch : type) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        columns.emplace_back(s.ColumnText(0), type);
    }
    return columns;
}

class ObjectTable : public ::testing::Test {
protected:
    TempFolder folder_;
    // Declared after the folder, so the connection closes before the folder is removed.
    ObjectTableConnection db_{folder_.File("test.db")};
};

}  // namespace

TEST_F(ObjectTable, EveryColumnKindRoundTrips) {
    // One ordinary row, one with limits and an empty string, and one with quotes, SQL and
    // non-ASCII text.
    const std::vector<EveryKindDao> rows = {
        {"plain", "Rex", 3, 42, true, Tint::Green, 0.5f, 2.25,
         DateTime(2024, 3, 1, 12, 30, 5, 250, DateTimeKind::Utc)},
        {"extremes", "", std::numeric_limits<int>::min(), std::numeric_limits<int64_t>::max(), false,
         Tint::Blue, -1.5e-7f, 1e300, DateTime::MaxValue},
        {"text", "quote ' \" ; DROP TABLE EveryKindDao; -- ünïcödé 🐾", std::numeric_limits<int>::max(),
         std::numeric_limits<int64_t>::min(), true, Tint::Red, 3.4e38f, -0.1, DateTime::MinValue},
    };
    db_.CreateTable<EveryKindDao>();
    for (const auto& r : rows) db_.InsertOrReplace(r);

    // Ordering by rowid gives the order of insertion, so back[i] matches rows[i]; ordering by Id
    // would put "extremes" before "plain".
    auto back = db_.Query<EveryKindDao>("SELECT * FROM EveryKindDao ORDER BY rowid", {});
    ASSERT_EQ(back.size(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].Id);
        EXPECT_EQ(back[i].Id, rows[i].Id);
        EXPECT_EQ(back[i].Name, rows[i].Name);
        EXPECT_EQ(back[i].Count, rows[i].Count);
        EXPECT_EQ(back[i].Big, rows[i].Big);
        EXPECT_EQ(back[i].Flag, rows[i].Flag);
        EXPECT_EQ(back[i].Colour, rows[i].Colour);
        // Exact comparison is right here: SQLite stores reals as doubles, and a float survives the
        // way to double and back unchanged.
        EXPECT_EQ(back[i].Ratio, rows[i].Ratio);
        EXPECT_EQ(back[i].Amount, rows[i].Amount);
        EXPECT_EQ(back[i].When.Ticks(), rows[i].When.Ticks());
    }
}

TEST_F(ObjectTable, StoredFormIsTableOfTheRecordNameWithColumnsInOrderAndTicks) {
    db_.CreateTable<EveryKindDao>();
    EXPECT_TRUE(db_.TableExists("EveryKindDao"));
    auto columns = TableInfo(db_, "EveryKindDao");
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Id", "varchar"},  {"Name", "varchar"}, {"Count", "integer"},
        {"Big", "bigint"},  {"Flag", "integer"}, {"Colour", "integer"},
        {"Ratio", "float"}, {"Amount", "float"}, {"When", "bigint"}};
    EXPECT_EQ(columns, expected);

    const DateTime when(2024, 3, 1, 0, 0, 0, 0, DateTimeKind::Utc);
    db_.InsertOrReplace(EveryKindDao{"a", "n", 1, 2, true, Tint::Blue, 0, 0, when});
    auto s =
        db_.Sqlite().Prepare("SELECT typeof(\"When\"), \"When\", \"Flag\", \"Colour\" FROM EveryKindDao");
    ASSERT_TRUE(s.Step());
    // A declared type is only a preference in SQLite, so typeof is asked what the stored value
    // really is.
    EXPECT_EQ(s.ColumnText(0), "integer");
    EXPECT_EQ(s.ColumnInt64(1), when.Ticks());
    EXPECT_EQ(s.ColumnInt64(2), 1);
    EXPECT_EQ(s.ColumnInt64(3), 7);
}

// The key alone decides between replacing and adding: two records with key "a" leave one row,
// while two identical log lines without a key leave two.
TEST_F(ObjectTable, InsertReplacesByPrimaryKeyAndAddsRowsWithoutOne) {
    db_.CreateTable<EveryKindDao>();
    db_.CreateTable<LogLineDao>();
    db_.InsertOrReplace(EveryKindDao{"a", "first"});
    db_.InsertOrReplace(EveryKindDao{"a", "second"});
    db_.InsertOrReplace(LogLineDao{"same"});
    db_.InsertOrReplace(LogLineDao{"same"});

    auto keyed = db_.Table<EveryKindDao>();
    ASSERT_EQ(keyed.size(), 1u);
    EXPECT_EQ(keyed[0].Name, "second");
    EXPECT_EQ(db_.Table<LogLineDao>().size(), 2u);

    // Only the key is filled in, since Delete finds the row by it and ignores the other fields.
    db_.Delete(EveryKindDao{"a"});
    EXPECT_TRUE(db_.Table<EveryKindDao>().empty());
    // Without a primary key there is nothing to tell which row is meant, so the call is refused;
    // DeleteAll needs no key.
    EXPECT_THROW(db_.Delete(LogLineDao{"same"}), std::logic_error);
    db_.DeleteAll<LogLineDao>();
    EXPECT_TRUE(db_.Table<LogLineDao>().empty());
}

TEST_F(ObjectTable, ColumnsARecordGainedAreAddedAndOldRowsReadWithDefaults) {
    db_.CreateTable<GrowingV1>();
    db_.InsertOrReplace(GrowingV1{1, "old"});

    // On an existing table this adds the missing columns at the end and keeps the rows, so Level
    // and Since land at indexes 2 and 3.
    db_.CreateTable<GrowingV2>();
    auto columns = TableInfo(db_, "Growing");
    ASSERT_EQ(columns.size(), 4u);
    EXPECT_EQ(columns[2].first, "Level");
    EXPECT_EQ(columns[3].first, "Since");

    const DateTime since(2023, 5, 6, 7, 8, 9, 0, DateTimeKind::Utc);
    db_.InsertOrReplace(GrowingV2{2, "new", 5, since});
    auto rows = db_.Query<GrowingV2>("SELECT * FROM Growing ORDER BY \"Key\"", {});
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].Label, "old");
    // Row 1 was written before Level and Since existed, and reads as 0 and tick 0.
    EXPECT_EQ(rows[0].Level, 0);
    EXPECT_EQ(rows[0].Since.Ticks(), 0);
    EXPECT_EQ(rows[1].Level, 5);
    EXPECT_EQ(rows[1].Since.Ticks(), since.Ticks());

    // The older record type still reads the table: columns it does not know are skipped.
    auto old = db_.Table<GrowingV1>();
    ASSERT_EQ(old.size(), 2u);
    EXPECT_EQ(old[1].Label, "new");
}

TEST_F(ObjectTable, ColumnsInAnotherOrderThanTheRecordsAreMatchedByName) {
    // A table whose columns stand in another order than the record's, as one made by an older
    // build or by hand; an extra column the record does not know sits in the middle.
    db_.Execute(
        "CREATE TABLE Growing (\"Since\" bigint, \"Extra\" varchar, \"Level\" integer, "
        "\"Label\" varchar, \"Key\" integer PRIMARY KEY)",
        {});
    const DateTime since(2022, 1, 2, 3, 4, 5, 0, DateTimeKind::Utc);
    // The values follow the table's order: Since, Extra, Level, Label, Key. Read by position
    // instead of by name, the ticks would end up in Key.
    db_.Execute("INSERT INTO Growing VALUES (?, 'ignored', 4, 'by hand', 1)",
                {engine::SqlValue(since.Ticks())});
    db_.CreateTable<GrowingV2>();  // nothing to add: every column is there
    db_.InsertOrReplace(GrowingV2{2, "through the layer", 9, since});

    auto rows = db_.Query<GrowingV2>("SELECT * FROM Growing ORDER BY \"Key\"", {});
    ASSERT_EQ(rows.size(), 2u);
    for (const auto& [row, key, label, level] :
         {std::tuple{rows[0], 1, "by hand", 4}, std::tuple{rows[1], 2, "through the layer", 9}}) {
        SCOPED_TRACE(label);
        EXPECT_EQ(row.Key, key);
        EXPECT_EQ(row.Label, label);
        EXPECT_EQ(row.Level, level);
        EXPECT_EQ(row.Since.Ticks(), since.Ticks());
    }
    // Reads the stored row by column name without the record layer; a write and a read that both
    // mixed up the columns in the same way would pass the checks above.
    auto raw = db_.Sqlite().Prepare("SELECT \"Label\", \"Level\" FROM Growing WHERE \"Key\" = 2");
    ASSERT_TRUE(raw.Step());
    EXPECT_EQ(raw.ColumnText(0), "through the layer");
    EXPECT_EQ(raw.ColumnInt64(1), 9);
}

TEST_F(ObjectTable, QueryArgumentsTravelAsValuesNeverAsSql) {
    db_.CreateTable<EveryKindDao>();
    db_.InsertOrReplace(EveryKindDao{"x'; DROP TABLE EveryKindDao; --", "hostile"});
    db_.InsertOrReplace(EveryKindDao{"b", "plain", 9});

    // The hostile text matches the stored key as plain data, and the table is still there
    // afterwards.
    auto hit = db_.Query<EveryKindDao>("SELECT * FROM EveryKindDao WHERE Id = ?",
                                       {engine::SqlValue("x'; DROP TABLE EveryKindDao; --")});
    ASSERT_EQ(hit.size(), 1u);
    EXPECT_EQ(hit[0].Name, "hostile");
    EXPECT_EQ(db_.Query<EveryKindDao>("SELECT * FROM EveryKindDao WHERE Count = ?", {9}).size(), 1u);
    EXPECT_TRUE(db_.TableExists("EveryKindDao"));

    // SQLite treats an unbound parameter as NULL and would quietly return no rows; the missing
    // argument is reported instead.
    EXPECT_THROW(db_.Query<EveryKindDao>("SELECT * FROM EveryKindDao WHERE Id = ?", {}),
                 engine::SqliteException);
    // SQLite compiles only the first statement of a text, so a second one would go unnoticed. The
    // whole text is refused, and the two rows counted below show that the DELETE did not run
    // either.
    EXPECT_THROW(db_.Execute("DELETE FROM EveryKindDao; DROP TABLE EveryKindDao", {}),
                 engine::SqliteException);
    EXPECT_EQ(db_.Table<EveryKindDao>().size(), 2u);
}

namespace {
struct Named {
    int A = 0, B = 0;
};
// Builds a description from names given at run time. The second column is always a key; twoKeys
// makes the first one a key as well, which is not allowed.
RecordDescriptor<Named> Describe(std::string table, std::string a, std::string b, bool twoKeys = false) {
    return RecordDescriptor<Named>(
        table, {twoKeys ? PrimaryKey(a, &Named::A) : Column(a, &Named::A), PrimaryKey(b, &Named::B)});
}
}  // namespace

TEST(RecordDescriptor, RefusesNamesThatAreNotPlainIdentifiers) {
    struct Case {
        const char* table;
        const char* a;
        const char* b;
        bool twoKeys;
    };
    // In order: an empty name, a space, a semicolon, a leading digit, a quote in a column name,
    // two columns that differ only in case, and two primary keys. Names stand in the SQL text and
    // cannot be bound as values, so they are checked when the description is built.
    const Case bad[] = {
        {"", "A", "B", false},       {"Bad Name", "A", "B", false}, {"T;DROP", "A", "B", false},
        {"1Table", "A", "B", false}, {"T", "A\"", "B", false},      {"T", "A", "a", false},
        {"T", "A", "B", true},
    };
    for (const auto& c : bad) {
        SCOPED_TRACE(std::string(c.table) + "/" + c.a + "/" + c.b);
        EXPECT_THROW(Describe(c.table, c.a, c.b, c.twoKeys), std::invalid_argument);
    }
    // Underscores, and digits after the first character, are allowed.
    auto good = Describe("Named_2", "A", "b_1");
    EXPECT_EQ(good.PrimaryKey()->name, "b_1");
    EXPECT_NE(good.FindColumn("B_1"), nullptr);  // SQLite's names ignore case
    EXPECT_EQ(good.FindColumn("A = 1 OR 1"), nullptr);
}
