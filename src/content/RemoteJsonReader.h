#pragma once
// Reads remote-configuration JSON into plain value classes, in place of the C# JSON readers.
//
// A readable class lists its members once:
//   template <typename V> void VisitMembers(V& v) { v("Slots", Slots); v("UpgradeCostGems", UpgradeCostGems);
//   }
// Reading sets only the members the JSON names; the others keep the value they had, so a
// value can be read over its local default (a partial override changes only what it names).
// Member names are matched exactly or, for the case-insensitive mode, exactly first and then
// without regard to case. Unknown members are ignored.
//
// Values are checked strictly: a member of the wrong JSON type, an integer outside the 32-bit
// range or with a fraction, or a float that is not finite in single precision throws
// RemoteDataReadError naming the member. ToText renders a value as "Name: value, ..." for logs.
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "content/RemoteValueLimits.h"

namespace ZizivodiVuruv::Firebase {

enum class MemberNames { IgnoreCase, Exact };

class RemoteDataReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace detail {

struct MemberProbe {
    template <typename T>
    void operator()(const char*, T&) {}
};

template <typename T>
concept Record = requires(T& t, MemberProbe& p) {
    t.VisitMembers(p);
};

template <typename T>
struct IsVector : std::false_type {};
template <typename T>
struct IsVector<std::vector<T>> : std::true_type {};
template <typename T>
struct IsStringMap : std::false_type {};
template <typename T>
struct IsStringMap<std::map<std::string, T>> : std::true_type {};

bool EqualsIgnoreCase(const std::string& a, const std::string& b);

[[noreturn]] inline void Fail(const std::string& path, const std::string& what) {
    throw RemoteDataReadError((path.empty() ? std::string("value") : path) + ": " + what);
}

template <typename T>
void ReadValue(const nlohmann::json& j, T& out, MemberNames mode, const std::string& path);

template <typename T>
struct ReadVisitor {
    const nlohmann::json& object;
    MemberNames mode;
    const std::string& path;

    const nlohmann::json* Find(const char* name) const {
        if (auto it = object.find(name); it != object.end()) return &*it;
        if (mode == MemberNames::Exact) return nullptr;
        for (auto it = object.begin(); it != object.end(); ++it) {
            if (EqualsIgnoreCase(it.key(), name)) return &*it;
        }
        return nullptr;
    }
    template <typename M>
    void operator()(const char* name, M& member) {
        if (const auto* value = Find(name))
            ReadValue(*value, member, mode, path.empty() ? name : path + "." + name);
    }
};

template <typename T>
void ReadValue(const nlohmann::json& j, T& out, MemberNames mode, const std::string& path) {
    if constexpr (std::is_same_v<T, bool>) {
        if (!j.is_boolean()) Fail(path, "expected a boolean");
        out = j.get<bool>();
    } else if constexpr (std::is_same_v<T, int>) {
        if (j.is_number_integer()) {
            if (j.is_number_unsigned()
                    ? j.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                    : (j.get<std::int64_t>() < std::numeric_limits<int>::min() ||
                       j.get<std::int64_t>() > std::numeric_limits<int>::max())) {
                Fail(path, "integer out of range");
            }
            out = static_cast<int>(j.get<std::int64_t>());
        } else if (j.is_number_float()) {
            double d = j.get<double>();
            if (!std::isfinite(d) || d != std::floor(d) || d < std::numeric_limits<int>::min() ||
                d > std::numeric_limits<int>::max()) {
                Fail(path, "expected a 32-bit integer");
            }
            out = static_cast<int>(d);
        } else {
            Fail(path, "expected an integer");
        }
    } else if constexpr (std::is_same_v<T, float>) {
        if (!j.is_number()) Fail(path, "expected a number");
        double d = j.get<double>();
        if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
            Fail(path, "number out of range");
        out = static_cast<float>(d);
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (j.is_null()) {
            out.clear();
        } else if (j.is_string()) {
            out = j.get<std::string>();
        } else {
            Fail(path, "expected a text");
        }
    } else if constexpr (IsVector<T>::value) {
        if (j.is_null()) {
            out.clear();
            return;
        }
        if (!j.is_array()) Fail(path, "expected an array");
        T items;
        for (size_t i = 0; i < j.size(); ++i) {
            typename T::value_type item{};
            ReadValue(j[i], item, mode, path + "[" + std::to_string(i) + "]");
            items.push_back(std::move(item));
        }
        out = std::move(items);
    } else if constexpr (IsStringMap<T>::value) {
        if (!j.is_object()) Fail(path, "expected an object");
        T items;
        for (auto it = j.begin(); it != j.end(); ++it) {
            typename T::mapped_type item{};
            ReadValue(*it, item, mode, path + "." + it.key());
            items[it.key()] = std::move(item);
        }
        out = std::move(items);
    } else if constexpr (Record<T>) {
        if (j.is_null()) {
            out = T{};
            return;
        }
        if (!j.is_object()) Fail(path, "expected an object");
        ReadVisitor<T> visitor{j, mode, path};
        out.VisitMembers(visitor);
    } else {
        static_assert(sizeof(T) == 0, "no JSON reading for this member type");
    }
}

template <typename T>
void WriteText(std::ostream& out, const T& value);

struct TextVisitor {
    std::ostream& out;
    bool first = true;
    template <typename M>
    void operator()(const char* name, const M& member) {
        if (!first) out << ", ";
        first = false;
        out << name << ": ";
        WriteText(out, member);
    }
};

template <typename T>
void WriteText(std::ostream& out, const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        out << (value ? "True" : "False");
    } else if constexpr (std::is_same_v<T, std::string>) {
        out << value;
    } else if constexpr (IsVector<T>::value) {
        out << "[";
        for (size_t i = 0; i < value.size(); ++i) {
            if (i) out << ", ";
            WriteText(out, value[i]);
        }
        out << "]";
    } else if constexpr (IsStringMap<T>::value) {
        out << "{";
        bool first = true;
        for (const auto& [key, item] : value) {
            if (!first) out << ", ";
            first = false;
            out << key << ": ";
            WriteText(out, item);
        }
        out << "}";
    } else if constexpr (Record<T>) {
        out << "{";
        TextVisitor visitor{out};
        const_cast<T&>(value).VisitMembers(visitor);
        out << "}";
    } else {
        out << value;
    }
}

}  // namespace detail

struct RemoteJsonReader {
    // Reads the JSON value over `target`; throws RemoteDataReadError.
    template <typename T>
    static void ReadOver(const nlohmann::json& json, T& target, MemberNames mode = MemberNames::IgnoreCase) {
        detail::ReadValue(json, target, mode, "");
    }
    // Parses the text first; a text that is not JSON throws RemoteDataReadError. A JSON text
    // for a text value must be quoted; ReadTextOver<std::string> takes the text as it is.
    template <typename T>
    static void ReadOver(const std::string& text, T& target, MemberNames mode = MemberNames::IgnoreCase) {
        if constexpr (std::is_same_v<T, std::string>) {
            target = text;
        } else {
            if (auto violation = RemoteValueLimits::Violation({}, text))
                throw RemoteDataReadError(*violation);
            nlohmann::json json;
            try {
                json = nlohmann::json::parse(text);
            } catch (const nlohmann::json::exception& e) {
                throw RemoteDataReadError(std::string("not JSON: ") + e.what());
            }
            ReadOver(json, target, mode);
        }
    }
    template <typename T>
    static T Read(const std::string& text, MemberNames mode = MemberNames::IgnoreCase) {
        T value{};
        ReadOver(text, value, mode);
        return value;
    }
    // "Name: value, Name: value" of a record's members (nested records in braces).
    template <typename T>
    static std::string ToText(const T& value) {
        std::ostringstream out;
        if constexpr (detail::Record<T>) {
            detail::TextVisitor visitor{out};
            const_cast<T&>(value).VisitMembers(visitor);
        } else {
            detail::WriteText(out, value);
        }
        return out.str();
    }
};

}  // namespace ZizivodiVuruv::Firebase
