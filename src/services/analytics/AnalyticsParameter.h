#pragma once
// One event parameter: a key with a text or a 64-bit floating-point value. Copied by value.
#include <string>
#include <variant>

namespace ZizivodiVuruv {

enum class ParameterType { STRING = 0, DOUBLE = 1 };

struct AnalyticsParameter {
    ParameterType parameterType = ParameterType::STRING;
    std::string parameterKey;
    std::variant<std::string, double> parameterValue;

    AnalyticsParameter(std::string key, std::string value);
    // A missing text is stored as "null".
    AnalyticsParameter(std::string key, const char* value);
    AnalyticsParameter(std::string key, double value);
    // Whole numbers go through the number form.
    AnalyticsParameter(std::string key, int value)
        : AnalyticsParameter(std::move(key), static_cast<double>(value)) {}
    AnalyticsParameter(std::string key, long long value)
        : AnalyticsParameter(std::move(key), static_cast<double>(value)) {}
    // 1 for true, 0 for false.
    AnalyticsParameter(std::string key, bool value);

    const std::string& TextValue() const { return std::get<std::string>(parameterValue); }
    double NumberValue() const { return std::get<double>(parameterValue); }
    // The value as text, in the invariant culture: a text unchanged, a number in its shortest
    // round-trip form ("1234", "0.5").
    std::string ValueText() const;
    // "{0}={1}" with the key and ValueText(): the form of the log line.
    std::string ToString() const;

    bool operator==(const AnalyticsParameter&) const = default;
};

}  // namespace ZizivodiVuruv
