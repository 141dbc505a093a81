#pragma once
// How a record type (`…Dao`/`…DAO`) maps to its table, written down by the record itself in
// place of reflection:
//
//   struct ClocksDAO {
//       std::string Id;
//       engine::DateTime StartTime;
//       engine::DateTime EndTime;
//       static auto Describe() {
//           return Table<ClocksDAO>("ClocksDAO", PrimaryKey("Id", &ClocksDAO::Id),
//                                   Column("StartTime", &ClocksDAO::StartTime),
//                                   Column("EndTime", &ClocksDAO::EndTime));
//       }
//   };
//
// The table bears the record type's own name, exact case; columns follow in declaration order.
// Members may be std::string (text), bool, enumerations and integers up to 64 bits (integer),
// float and double (real), and engine::DateTime (integer ticks of 100 ns since 0001-01-01).
// At most one column is the primary key. Names are checked once, when the descriptor is built:
// plain identifiers only, so they can be written into SQL text safely.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/DateTime.h"
#include "engine/db/Sqlite.h"

namespace ZizivodiVuruv::Database {

enum class ColumnKind { Text, Integer, Real, DateTime };

template <typename T>
struct ColumnInfo {
    std::string name;
    ColumnKind kind = ColumnKind::Text;
    std::string sqlType;  // the declared type in CREATE TABLE / ADD COLUMN
    bool primaryKey = false;
    // Binds the member of `record` to parameter `index`; text is bound without a copy, so the
    // record must outlive the step.
    std::function<void(engine::SqliteStatement&, int index, const T& record)> bind;
    // Reads column `column` of the current row into the member; NULL gives the member's default.
    // A stored value the member cannot hold (a number past its range, text where a number
    // belongs) is never wrapped or guessed: the member gets the nearest value it can hold (or its
    // default), and the answer says what was stored and what was read.
    std::function<std::optional<std::string>(T& record, const engine::SqliteStatement&, int column)> read;
};

namespace detail {

bool IsPlainIdentifier(std::string_view name);
bool SameIdentifier(std::string_view a, std::string_view b);  // SQLite compares names ignoring ASCII case

template <typename M>
constexpr bool IsIntegerMember = (std::is_integral_v<M> || std::is_enum_v<M>);

// The value stored in the column as a person reads it, for a log line.
std::string StoredValueText(const engine::SqliteStatement& s, int column);
std::optional<std::string> Unreadable(const engine::SqliteStatement& s, int column, std::string_view readAs);

// Numbers stored as text or blobs are not numbers: SQLite would read them as 0.
inline bool HoldsNumber(const engine::SqliteStatement& s, int column) {
    const int type = s.ColumnType(column);
    return type == 1 || type == 2;
}

template <typename T, typename M>
ColumnInfo<T> MakeColumn(std::string_view name, M T::*member, bool primaryKey) {
    ColumnInfo<T> c;
    c.name = std::string(name);
    c.primaryKey = primaryKey;
    if constexpr (std::is_same_v<M, std::string>) {
        c.kind = ColumnKind::Text;
        c.sqlType = "varchar";
        c.bind = [member](engine::SqliteStatement& s, int i, const T& r) { s.BindStatic(i, r.*member); };
        c.read = [member](T& r, const engine::SqliteStatement& s, int col) -> std::optional<std::string> {
            r.*member = s.ColumnText(col);
            return std::nullopt;
        };
    } else if constexpr (std::is_same_v<M, engine::DateTime>) {
        c.kind = ColumnKind::DateTime;
        c.sqlType = "bigint";
        c.bind = [member](engine::SqliteStatement& s, int i, const T& r) { s.Bind(i, (r.*member).Ticks()); };
        c.read = [member](T& r, const engine::SqliteStatement& s, int col) -> std::optional<std::string> {
            if (s.ColumnType(col) != 1) {
                r.*member = engine::DateTime::FromTicks(0);
                return Unreadable(s, col, "0001-01-01");
            }
            int64_t ticks = s.ColumnInt64(col);
            if (ticks < 0 || ticks > engine::DateTime::MaxTicks) {
                r.*member = engine::DateTime::FromTicks(0);
                return Unreadable(s, col, "0001-01-01");
            }
            r.*member = engine::DateTime::FromTicks(ticks);
            return std::nullopt;
        };
    } else if constexpr (std::is_floating_point_v<M>) {
        c.kind = ColumnKind::Real;
        c.sqlType = "float";
        c.bind = [member](engine::SqliteStatement& s, int i, const T& r) {
            s.Bind(i, static_cast<double>(r.*member));
        };
        c.read = [member](T& r, const engine::SqliteStatement& s, int col) -> std::optional<std::string> {
            const double value = s.ColumnDouble(col);
            if (!HoldsNumber(s, col) || !(std::fabs(value) <= std::numeric_limits<M>::max())) {
                r.*member = M{};
                return Unreadable(s, col, "0");
            }
            r.*member = static_cast<M>(value);
            return std::nullopt;
        };
    } else if constexpr (IsIntegerMember<M>) {
        c.kind = ColumnKind::Integer;
        c.sqlType = (sizeof(M) > 4 && !std::is_enum_v<M>) ? "bigint" : "integer";
        c.bind = [member](engine::SqliteStatement& s, int i, const T& r) {
            s.Bind(i, static_cast<int64_t>(r.*member));
        };
        c.read = [member](T& r, const engine::SqliteStatement& s, int col) -> std::optional<std::string> {
            if (!HoldsNumber(s, col)) {
                r.*member = M{};
                return Unreadable(s, col, "0");
            }
            if constexpr (std::is_same_v<M, bool>) {
                r.*member = s.ColumnInt64(col) != 0;
                return std::nullopt;
            } else {
                using Stored =
                    std::conditional_t<std::is_enum_v<M>, std::underlying_type<M>, std::type_identity<M>>;
                using N = typename Stored::type;
                const int64_t value = s.ColumnInt64(col);
                const bool fits =
                    s.ColumnType(col) == 1 &&
                    (std::is_signed_v<N> ? value >= static_cast<int64_t>(std::numeric_limits<N>::min())
                                         : value >= 0) &&
                    (sizeof(N) >= 8 && std::is_unsigned_v<N>
                         ? true
                         : value <= static_cast<int64_t>(std::numeric_limits<N>::max()));
                if (fits) {
                    r.*member = static_cast<M>(static_cast<N>(value));
                    return std::nullopt;
                }
                // Past the member's range (or a real number): the nearest value it can hold.
                N nearest{};
                const double real = s.ColumnDouble(col);
                if (real <= static_cast<double>(std::numeric_limits<N>::min())) {
                    nearest = std::numeric_limits<N>::min();
                } else if (real >= static_cast<double>(std::numeric_limits<N>::max())) {
                    nearest = std::numeric_limits<N>::max();
                } else {
                    nearest = static_cast<N>(real);
                }
                r.*member = static_cast<M>(nearest);
                return Unreadable(s, col, std::to_string(nearest));
            }
        };
    } else {
        static_assert(sizeof(M) == 0,
                      "column members are text, integers, enums, bool, float, double or DateTime");
    }
    return c;
}

}  // namespace detail

template <typename T>
class RecordDescriptor {
public:
    RecordDescriptor(std::string_view tableName, std::vector<ColumnInfo<T>> columns)
        : tableName_(tableName), columns_(std::move(columns)) {
        if (!detail::IsPlainIdentifier(tableName_)) {
            throw std::invalid_argument("record table name is not a plain identifier: " + tableName_);
        }
        for (size_t i = 0; i < columns_.size(); ++i) {
            const auto& c = columns_[i];
            if (!detail::IsPlainIdentifier(c.name)) {
                throw std::invalid_argument("column name is not a plain identifier: " + tableName_ + "." +
                                            c.name);
            }
            for (size_t j = 0; j < i; ++j) {
                if (detail::SameIdentifier(columns_[j].name, c.name)) {
                    throw std::invalid_argument("column named twice: " + tableName_ + "." + c.name);
                }
            }
            if (c.primaryKey) {
                if (primaryKey_ >= 0)
                    throw std::invalid_argument("more than one primary key in " + tableName_);
                primaryKey_ = static_cast<int>(i);
            }
        }
        if (columns_.empty()) throw std::invalid_argument("record without columns: " + tableName_);
    }

    const std::string& TableName() const { return tableName_; }
    const std::vector<ColumnInfo<T>>& Columns() const { return columns_; }
    bool HasPrimaryKey() const { return primaryKey_ >= 0; }
    const ColumnInfo<T>* PrimaryKey() const { return primaryKey_ >= 0 ? &columns_[primaryKey_] : nullptr; }
    // The column of that name (compared as SQLite compares names), or nullptr. This is the check
    // a name coming from calling code passes before it is written into SQL text.
    const ColumnInfo<T>* FindColumn(std::string_view name) const {
        for (const auto& c : columns_) {
            if (detail::SameIdentifier(c.name, name)) return &c;
        }
        return nullptr;
    }

private:
    std::string tableName_;
    std::vector<ColumnInfo<T>> columns_;
    int primaryKey_ = -1;
};

// A column (`Column("Name", &Dao::Name)`) or the primary-key column of a record.
template <typename T, typename M>
ColumnInfo<T> Column(std::string_view name, M T::*member) {
    return detail::MakeColumn(name, member, false);
}
template <typename T, typename M>
ColumnInfo<T> PrimaryKey(std::string_view name, M T::*member) {
    return detail::MakeColumn(name, member, true);
}

template <typename T, typename... C>
RecordDescriptor<T> Table(std::string_view tableName, C... columns) {
    return RecordDescriptor<T>(tableName, std::vector<ColumnInfo<T>>{std::move(columns)...});
}

// A record type: default-constructible, copyable, with a static Describe().
template <typename T>
concept DatabaseRecord = std::is_default_constructible_v<T> && std::is_copy_constructible_v<T> && requires {
    { T::Describe() } -> std::same_as<RecordDescriptor<T>>;
};

// The descriptor of T, built and checked once.
template <DatabaseRecord T>
const RecordDescriptor<T>& DescriptorOf() {
    static const RecordDescriptor<T> descriptor = T::Describe();
    return descriptor;
}

// What a request operates on: one record, or a list of records (std::vector).
template <typename T>
struct RecordSet {
    static constexpr bool IsList = false;
};
template <DatabaseRecord T>
struct RecordSet<T> {
    static constexpr bool IsList = false;
    using Record = T;
    static std::string Name() { return DescriptorOf<T>().TableName(); }
};
template <DatabaseRecord T>
struct RecordSet<std::vector<T>> {
    static constexpr bool IsList = true;
    using Record = T;
    // The name error messages give a list of records; saved logs keep the generic list's name.
    static std::string Name() { return "List`1"; }
};

template <typename T>
concept RecordOrList = requires {
    typename RecordSet<T>::Record;
};

}  // namespace ZizivodiVuruv::Database
