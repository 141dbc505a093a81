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
#include <cstdint>
#include <functional>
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
    std::function<void(T& record, const engine::SqliteStatement&, int column)> read;
};

namespace detail {

bool IsPlainIdentifier(std::string_view name);
bool SameIdentifier(std::string_view a, std::string_view b);  // SQLite compares names ignoring ASCII case

template <typename M>
constexpr bool IsIntegerMember = (std::is_integral_v<M> || std::is_enum_v<M>);

template <typename T, typename M>
ColumnInfo<T> MakeColumn(std::string_view name, M T::*member, bool primaryKey) {
    ColumnInfo<T> c;
    c.name = std::string(name);
    c.primaryKey = primaryKey;
    if constexpr (std::is_same_v<M, std::string>) {
        c.kind = ColumnKind::Text;
        c.sqlType = "varchar";
        c.bind = [member](engine::SqliteStatement& s, int i, const T& r) { s.BindStatic(i, r.*member); };
        c.read = [member](T& r, const engine::SqliteStatement& s, int col) { r.*member = s.ColumnText(col); };
    } else if constexpr (std::is_same_v<M, engine::DateTime>) {
        c.kind = ColumnKind::DateTime;
        c.sqlType = "bigint";
        c.bind = [member](engine::SqliteStatement& s, int i, const T& r) { s.Bind(i, (r.*member).Ticks()); };
        c.read = [member](T& r, const engine::SqliteStatement& s, int col) {
            int64_t ticks = s.ColumnInt64(col);
            if (ticks < 0 || ticks > engine::DateTime::MaxTicks) ticks = 0;
            r.*member = engine::DateTime::FromTicks(ticks);
        };
    } else if constexpr (std::is_floating_point_v<M>) {
        c.kind = ColumnKind::Real;
        c.sqlType = "float";
        c.bind = [member](engine::SqliteStatement& s, int i, const T& r) {
            s.Bind(i, static_cast<double>(r.*member));
        };
        c.read = [member](T& r, const engine::SqliteStatement& s, int col) {
            r.*member = static_cast<M>(s.ColumnDouble(col));
        };
    } else if constexpr (IsIntegerMember<M>) {
        c.kind = ColumnKind::Integer;
        c.sqlType = (sizeof(M) > 4 && !std::is_enum_v<M>) ? "bigint" : "integer";
        c.bind = [member](engine::SqliteStatement& s, int i, const T& r) {
            s.Bind(i, static_cast<int64_t>(r.*member));
        };
        c.read = [member](T& r, const engine::SqliteStatement& s, int col) {
            if constexpr (std::is_same_v<M, bool>) {
                r.*member = s.ColumnInt64(col) != 0;
            } else {
                r.*member = static_cast<M>(s.ColumnInt64(col));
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
