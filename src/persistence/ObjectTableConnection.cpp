/*
 * Opens one SQLite file, brings its tables up to date with their record types, and runs SQL text
 * with bound arguments. The free functions at the top support that work: two judge and compare
 * names, the others turn stored values that do not fit a record into one warning. A table has to
 * exist before rows go in or out, so CreateTable comes before the templates that read and write
 * it. Statements with caller-supplied arguments are prepared in one place, which checks the
 * argument count before anything runs.
 */
#include "persistence/ObjectTableConnection.h"

#include <cstdio>
#include <unordered_set>

#include "persistence/DatabaseLog.h"

namespace ZizivodiVuruv::Database {

namespace detail {

// The ranges are spelled out in ASCII, so the locale has no say: "Row_1" passes, while "1Row",
// "a-b" and accented letters fail.
bool IsPlainIdentifier(std::string_view name) {
    if (name.empty() || name.size() > 128) return false;
    auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
    if (!letter(name[0])) return false;
    for (char c : name) {
        if (!letter(c) && !(c >= '0' && c <= '9')) return false;
    }
    return true;
}

// Only A to Z are folded, so "Id" equals "ID" but bytes outside ASCII must match exactly.
bool SameIdentifier(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

std::string StoredValueText(const engine::SqliteStatement& s, int column) {
    // The cases are SQLite's own type codes: 1 integer, 2 float, 3 text, 4 blob; NULL is 5 and
    // falls to the default.
    switch (s.ColumnType(column)) {
        case 1:
            return std::to_string(s.ColumnInt64(column));
        case 2: {
            char text[40];
            // 17 significant digits identify a double exactly, so the log shows the stored value
            // unrounded.
            std::snprintf(text, sizeof text, "%.17g", s.ColumnDouble(column));
            return text;
        }
        case 3: {
            std::string text = s.ColumnText(column);
            if (text.size() > 40) text = text.substr(0, 37) + "...";
            return "the text '" + text + "'";
        }
        case 4:
            return "a blob";
        default:
            return "NULL";
    }
}

// The text continues the "row N, column X" prefix that Query puts before it.
std::optional<std::string> Unreadable(const engine::SqliteStatement& s, int column, std::string_view readAs) {
    return "holds " + StoredValueText(s, column) + ", read as " + std::string(readAs);
}

void ReportUnreadableValues(const std::string& table, const std::vector<std::string>& problems,
                            size_t total) {
    if (total == 0) return;
    std::string line = "[Database] Table " + table +
                       " holds values its record cannot hold; they were read as "
                       "the nearest allowed value: ";
    for (size_t i = 0; i < problems.size(); ++i) line += (i ? "; " : "") + problems[i];
    // The list is capped by the caller while total counts everything: 8 bad values with 5 listed
    // end in "and 3 more".
    if (total > problems.size()) line += "; and " + std::to_string(total - problems.size()) + " more";
    DatabaseLog(engine::LogLevel::Warning, line);
}

}  // namespace detail

ObjectTableConnection::ObjectTableConnection(const std::string& path)
    : sqlite_(path, engine::SqliteConnection::ReadWrite | engine::SqliteConnection::Create) {
    // WAL mode is stored in the file, but the two settings after it belong to the connection and
    // must be set on each open.
    sqlite_.Execute("PRAGMA journal_mode=WAL");
    sqlite_.Execute("PRAGMA synchronous=NORMAL");
    // After a checkpoint the WAL file is cut back to this size, so it never keeps the space a
    // burst of writes took.
    sqlite_.Execute("PRAGMA journal_size_limit=1048576");
}

void ObjectTableConnection::CreateTable(const std::string& table, const std::vector<ColumnSpec>& columns) {
    const std::string quoted = engine::QuoteIdentifier(table);
    std::string sql = "CREATE TABLE IF NOT EXISTS " + quoted + " (";
    for (size_t i = 0; i < columns.size(); ++i) {
        if (i) sql += ", ";
        sql += engine::QuoteIdentifier(columns[i].name) + " " + columns[i].sqlType;
        // SQLite lets a primary key that is not an integer hold NULL unless "not null" is spelled
        // out.
        if (columns[i].primaryKey) sql += " primary key not null";
    }
    sql += ")";
    sqlite_.Execute(sql);

    // Columns the record gained since the table was made.
    std::vector<std::string> existing;
    {
        auto info = sqlite_.Prepare("SELECT name FROM pragma_table_info(?)");
        info.Bind(1, std::string_view(table));
        while (info.Step()) existing.push_back(info.ColumnText(0));
    }
    for (const auto& c : columns) {
        bool found = false;
        // Case is ignored because SQLite would refuse to add "ID" beside "Id" as a duplicate
        // column.
        for (const auto& e : existing) found = found || detail::SameIdentifier(e, c.name);
        if (!found) {
            // Rows made before the column read its member's default, never NULL.
            const char* value = c.kind == ColumnKind::Text ? "''" : "0";
            sqlite_.Execute("ALTER TABLE " + quoted + " ADD COLUMN " + engine::QuoteIdentifier(c.name) + " " +
                            c.sqlType + " DEFAULT " + value);
        }
    }
}

engine::SqliteStatement ObjectTableConnection::PrepareWithArguments(
    std::string_view sql, const std::vector<engine::SqlValue>& args) {
    auto s = sqlite_.Prepare(sql);
    // SQLite treats an unbound parameter as NULL, so too few arguments would otherwise run with a
    // silently different meaning.
    if (static_cast<size_t>(s.ParameterCount()) != args.size()) {
        throw engine::SqliteException(
            25 /* SQLITE_RANGE */, "the query takes " + std::to_string(s.ParameterCount()) + " arguments, " +
                                       std::to_string(args.size()) + " were given");
    }
    // SQLite numbers parameters from 1, so args[0] goes to parameter 1.
    for (size_t i = 0; i < args.size(); ++i) s.Bind(static_cast<int>(i + 1), args[i]);
    return s;
}

bool ObjectTableConnection::Execute(std::string_view sql, const std::vector<engine::SqlValue>& args) {
    auto s = PrepareWithArguments(sql, args);
    bool writes = !s.IsReadOnly();
    // A statement takes effect only as it is stepped, so it is run to the end even though its rows
    // are dropped.
    while (s.Step()) {
    }
    return writes;
}

bool ObjectTableConnection::TableExists(std::string_view tableName) {
    // NOCASE matches the way SQLite resolves table names; views and indexes do not count.
    auto s = sqlite_.Prepare("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE");
    s.Bind(1, tableName);
    return s.Step();
}

}  // namespace ZizivodiVuruv::Database
