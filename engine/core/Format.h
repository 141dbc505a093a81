#pragma once
// .NET-style composite formatting ("{0}", "{1,-5}", "{0:D3}", "{1:N0}", "{0:00.}") in the
// invariant culture, so texts built by the game read exactly as they did in C#.
//
// Supported format items: "{index[,alignment][:format]}" with "{{" and "}}" as escapes.
// Supported format strings:
//   integers: "" / G[n], D[n], X[n] / x[n], N[n], F[n], P[n] and custom formats
//   float, double: "" / G[n] / R (shortest round-trip text), N[n], F[n], P[n] and custom formats
//   custom numeric formats: "0", "#", ".", "," (grouping or scaling by 1000), "%", quoted
//   literals and "\" escapes, e.g. "0", "00.", "0.0", "0.##", "#,##0", "000".
// Exponent formats (E, "0E+0"), currency (C) and ";" sections are not supported and throw.
//
// Rounding follows modern .NET: F, N and P round the exact binary value of a double half away
// from zero (2.5 -> "3", 0.125 -> "0.13", 1.005 -> "1.00" since it is really 1.00499...).
// Custom formats first round a double to 15 significant digits (a float to 7), as .NET does.
//
// Arguments: all integer types, float, double, bool ("True"/"False"), char, std::string,
// std::string_view, const char* (nullptr prints nothing), and any class with a member
// `std::string ToString() const`. A class that also has `ToString(std::string_view format)`
// receives the item's format string (as IFormattable does); otherwise the format is ignored.
// Enums must be converted explicitly.
#include <array>
#include <concepts>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

// Thrown for malformed format text or an argument index out of range (FormatException).
class FormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace detail {
template <class T>
concept HasToString = requires(const T& v) {
    { v.ToString() } -> std::convertible_to<std::string>;
};
template <class T>
concept HasFormattedToString = requires(const T& v, std::string_view format) {
    { v.ToString(format) } -> std::convertible_to<std::string>;
};
template <class T>
inline constexpr bool kAlwaysFalse = false;
}  // namespace detail

// One argument of a format call. It refers to the caller's value, so it lives only for the
// duration of the call.
class FormatArg {
public:
    template <class T>
    FormatArg(const T& value) {  // NOLINT(google-explicit-constructor): built from any argument
        using V = std::remove_cvref_t<T>;
        if constexpr (std::is_same_v<V, bool>) {
            kind_ = Kind::Bool;
            bool_ = value;
        } else if constexpr (std::is_same_v<V, char>) {
            kind_ = Kind::Char;
            char_ = value;
        } else if constexpr (std::is_same_v<V, wchar_t> || std::is_same_v<V, char8_t> ||
                             std::is_same_v<V, char16_t> || std::is_same_v<V, char32_t>) {
            static_assert(detail::kAlwaysFalse<V>, "wide characters are not formattable; use UTF-8 text");
        } else if constexpr (std::is_integral_v<V> && std::is_signed_v<V>) {
            kind_ = Kind::Signed;
            signed_ = value;
            bytes_ = sizeof(V);
        } else if constexpr (std::is_integral_v<V>) {
            kind_ = Kind::Unsigned;
            unsigned_ = value;
            bytes_ = sizeof(V);
        } else if constexpr (std::is_same_v<V, float>) {
            kind_ = Kind::Float;
            float_ = value;
        } else if constexpr (std::is_floating_point_v<V>) {
            kind_ = Kind::Double;
            double_ = static_cast<double>(value);
        } else if constexpr (std::is_enum_v<V>) {
            static_assert(detail::kAlwaysFalse<V>, "convert enums to a number or a name before formatting");
        } else if constexpr (std::is_pointer_v<V> && std::is_convertible_v<V, const char*>) {
            kind_ = Kind::Text;
            text_ = value ? std::string_view(value) : std::string_view();
        } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
            kind_ = Kind::Text;
            text_ = std::string_view(value);
        } else if constexpr (detail::HasToString<V>) {
            kind_ = Kind::Object;
            object_ = &value;
            objectFormat_ = [](const void* object, std::string_view format) -> std::string {
                const V& v = *static_cast<const V*>(object);
                if constexpr (detail::HasFormattedToString<V>) {
                    if (!format.empty()) return std::string(v.ToString(format));
                }
                return std::string(v.ToString());
            };
        } else {
            static_assert(detail::kAlwaysFalse<V>, "type is not formattable: give it a ToString() member");
        }
    }

    // The value as text for one format string ("" gives the default form).
    std::string Format(std::string_view format) const;

private:
    enum class Kind { Signed, Unsigned, Float, Double, Bool, Char, Text, Object };
    Kind kind_ = Kind::Text;
    union {
        int64_t signed_ = 0;
        uint64_t unsigned_;
        float float_;
        double double_;
        bool bool_;
        char char_;
    };
    int bytes_ = 0;  // width of the integer type, for hexadecimal two's complement
    std::string_view text_;
    const void* object_ = nullptr;
    std::string (*objectFormat_)(const void*, std::string_view) = nullptr;
};

// Composite formatting over an argument list built by the caller.
std::string FormatList(std::string_view format, std::span<const FormatArg> args);

// string.Format(CultureInfo.InvariantCulture, format, args...).
template <class... Args>
std::string Format(std::string_view format, const Args&... args) {
    if constexpr (sizeof...(Args) == 0) {
        return FormatList(format, {});
    } else {
        const std::array<FormatArg, sizeof...(Args)> list{FormatArg(args)...};
        return FormatList(format, list);
    }
}

// value.ToString(format, CultureInfo.InvariantCulture), e.g. FormatValue(1234567, "N0").
template <class T>
std::string FormatValue(const T& value, std::string_view format = {}) {
    return FormatArg(value).Format(format);
}

}  // namespace engine
