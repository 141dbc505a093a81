#pragma once
// A number of a designer or remote JSON object, checked against the range the game can play
// with. A value outside it is refused: a client of speed 0 never arrives, a task of 1e308
// seconds never ends, a count past 32 bits wraps. The error names the field and the range; the
// loader that reads a file adds the file.
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <string>

namespace engine {

class JsonFieldError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace detail {
inline std::string NumberText(double value) {
    std::ostringstream out;
    out.precision(10);
    out << value;
    return out.str();
}
}  // namespace detail

// The number at `field` of `object` (the fallback when it is missing), within [min, max].
inline double CheckedNumber(const nlohmann::json& object, const std::string& field, double fallback,
                            double min, double max) {
    if (!object.is_object() || !object.contains(field)) return fallback;
    const auto& value = object.at(field);
    if (!value.is_number()) throw JsonFieldError(field + " must be a number");
    const double number = value.get<double>();
    if (!std::isfinite(number) || number < min || number > max) {
        throw JsonFieldError(field + " is " + detail::NumberText(number) + ", outside " +
                             detail::NumberText(min) + " to " + detail::NumberText(max));
    }
    return number;
}

// The same for a whole number.
inline int CheckedInteger(const nlohmann::json& object, const std::string& field, int fallback, int min,
                          int max) {
    if (!object.is_object() || !object.contains(field)) return fallback;
    const auto& value = object.at(field);
    if (!value.is_number()) throw JsonFieldError(field + " must be a whole number");
    const double number = value.get<double>();
    if (!value.is_number_integer() && number != std::floor(number))
        throw JsonFieldError(field + " must be a whole number, not " + detail::NumberText(number));
    if (!std::isfinite(number) || number < min || number > max) {
        throw JsonFieldError(field + " is " + detail::NumberText(number) + ", outside " +
                             std::to_string(min) + " to " + std::to_string(max));
    }
    return static_cast<int>(number);
}

}  // namespace engine
