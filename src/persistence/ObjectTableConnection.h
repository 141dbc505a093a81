#pragma once
// The object-table layer: records in, records out, over one SQLite connection. Table and
// column names come from record descriptors (checked identifiers); values are always bound.
//
// Rows read back are matched to columns by name, so a table whose columns were added over time
// (and so stand in another order) reads correctly; result columns the record does not know are
// ignored and record columns missing from the result keep their defaults.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/db/Sqlite.h"
#include "persistence/RecordDescriptor.h"

namespace ZizivodiVuruv::Database {

namespace detail {
// One warning per read, naming the first few values that did not fit.
void ReportUnreadableValues(const std::string& table, const std::vector<std::string>& problems, size_t total);
}  // namespace detail

class ObjectTableConnection {
public:
    static constexpr size_t MaxReportedValues = 5;

    // Opens or creates the file, in WAL journal mode with synchronous=NORMAL: a crash at any
    // moment leaves the last committed transaction readable.
    explicit ObjectTableConnection(const std::string& path);

    engine::SqliteConnection& Sqlite() { return sqlite_; }

    void BeginTransaction() { sqlite_.BeginTransaction(); }
    void Commit() { sqlite_.Commit(); }
    void Rollback() { sqlite_.Rollback(); }
    bool IsInTransaction() const { return sqlite_.IsInTransaction(); }

    // Creates the table when it is missing and adds every column the record gained since.
    template <DatabaseRecord T>
    void CreateTable() {
        const auto& d = DescriptorOf<T>();
        std::vector<ColumnSpec> specs;
        specs.reserve(d.Columns().size());
        for (const auto& c : d.Columns()) specs.push_back({c.name, c.sqlType, c.primaryKey, c.kind});
        CreateTable(d.TableName(), specs);
    }

    // Insert-or-replace: a row with the same primary key is replaced; without a key, a row is added.
    template <DatabaseRecord T>
    void InsertOrReplace(const T& record) {
        const auto& d = DescriptorOf<T>();
        auto& s = sqlite_.Cached(InsertSql(d));
        engine::StatementReset reset(s);
        int i = 1;
        for (const auto& c : d.Columns()) c.bind(s, i++, record);
        s.Step();
    }

    // Deletes the row with the record's primary key; a record type without a key cannot be deleted.
    template <DatabaseRecord T>
    void Delete(const T& record) {
        const auto& d = DescriptorOf<T>();
        const auto* key = d.PrimaryKey();
        if (!key) throw std::logic_error("Cannot delete " + d.TableName() + ": it has no PK");
        auto& s = sqlite_.Cached("DELETE FROM " + engine::QuoteIdentifier(d.TableName()) + " WHERE " +
                                 engine::QuoteIdentifier(key->name) + " = ?");
        engine::StatementReset reset(s);
        key->bind(s, 1, record);
        s.Step();
    }

    template <DatabaseRecord T>
    void DeleteAll() {
        sqlite_.Execute("DELETE FROM " + engine::QuoteIdentifier(DescriptorOf<T>().TableName()));
    }

    template <DatabaseRecord T>
    std::vector<T> Table() {
        return Query<T>("SELECT * FROM " + engine::QuoteIdentifier(DescriptorOf<T>().TableName()), {});
    }

    // Runs one SQL statement with positional arguments and reads its rows as T. `changesDatabase`,
    // when given, tells whether the statement was one that can change the file.
    template <DatabaseRecord T>
    std::vector<T> Query(std::string_view sql, const std::vector<engine::SqlValue>& args,
                         bool* changesDatabase = nullptr) {
        auto s = PrepareWithArguments(sql, args);
        if (changesDatabase) *changesDatabase = !s.IsReadOnly();
        std::vector<T> rows;
        if (!s.Step()) return rows;
        const auto& d = DescriptorOf<T>();
        // Map result columns to record columns once per statement.
        std::vector<const ColumnInfo<T>*> map(static_cast<size_t>(s.ColumnCount()));
        for (size_t i = 0; i < map.size(); ++i) map[i] = d.FindColumn(s.ColumnName(static_cast<int>(i)));
        std::vector<std::string> problems;
        size_t unreadable = 0;
        do {
            T& row = rows.emplace_back();
            for (size_t i = 0; i < map.size(); ++i) {
                if (!map[i]) continue;
                std::optional<std::string> problem;
                if (s.IsNull(static_cast<int>(i))) {
                    // Columns are added with a default, so a NULL was put there by someone else.
                    problem = "holds NULL, read as its default";
                } else {
                    problem = map[i]->read(row, s, static_cast<int>(i));
                }
                if (problem) {
                    if (++unreadable <= MaxReportedValues)
                        problems.push_back("row " + std::to_string(rows.size()) + ", column " + map[i]->name +
                                           " " + *problem);
                }
            }
        } while (s.Step());
        detail::ReportUnreadableValues(d.TableName(), problems, unreadable);
        return rows;
    }

    // Runs one SQL statement with positional arguments, stepping through any rows.
    // Returns whether the statement could change the database.
    bool Execute(std::string_view sql, const std::vector<engine::SqlValue>& args);

    // Whether a table of that name exists in the file.
    bool TableExists(std::string_view tableName);

private:
    struct ColumnSpec {
        std::string name, sqlType;
        bool primaryKey;
        ColumnKind kind;
    };
    void CreateTable(const std::string& table, const std::vector<ColumnSpec>& columns);
    engine::SqliteStatement PrepareWithArguments(std::string_view sql,
                                                 const std::vector<engine::SqlValue>& args);

    template <typename T>
    static const std::string& InsertSql(const RecordDescriptor<T>& d) {
        static const std::string sql = [&] {
            std::string names, marks;
            for (const auto& c : d.Columns()) {
                if (!names.empty()) {
                    names += ", ";
                    marks += ", ";
                }
                names += engine::QuoteIdentifier(c.name);
                marks += "?";
            }
            return "INSERT OR REPLACE INTO " + engine::QuoteIdentifier(d.TableName()) + " (" + names +
                   ") VALUES (" + marks + ")";
        }();
        return sql;
    }

    engine::SqliteConnection sqlite_;
};

}  // namespace ZizivodiVuruv::Database
