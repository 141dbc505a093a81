/*
 * Builds event parameters and renders them as text. The constructors reduce what they are given to
 * a string or a double and set the type tag to match, and ValueText and ToString rely on that tag.
 */
#include "services/analytics/AnalyticsParameter.h"

#include "engine/core/Format.h"

namespace ZizivodiVuruv {

AnalyticsParameter::AnalyticsParameter(std::string key, std::string value)
    : parameterType(ParameterType::STRING), parameterKey(std::move(key)), parameterValue(std::move(value)) {}

AnalyticsParameter::AnalyticsParameter(std::string key, const char* value)
    : AnalyticsParameter(std::move(key), std::string(value ? value : "null")) {}

AnalyticsParameter::AnalyticsParameter(std::string key, double value)
    : parameterType(ParameterType::DOUBLE), parameterKey(std::move(key)), parameterValue(value) {}

AnalyticsParameter::AnalyticsParameter(std::string key, bool value)
    : AnalyticsParameter(std::move(key), value ? 1.0 : 0.0) {}

// The tag picks the variant alternative to read; a mismatch would make std::get throw
// std::bad_variant_access.
std::string AnalyticsParameter::ValueText() const {
    if (parameterType == ParameterType::STRING) return TextValue();
    return engine::Format("{0}", NumberValue());
}

std::string AnalyticsParameter::ToString() const {
    return engine::Format("{0}={1}", parameterKey, ValueText());
}

}  // namespace ZizivodiVuruv
