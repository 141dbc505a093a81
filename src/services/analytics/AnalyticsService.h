#pragma once
// The analytics facade over an ordered list of sinks. Every call goes to every sink in the
// order they were added. An event is first checked against four limits (name, number of
// parameters, parameter name, parameter value, in that order; lengths in UTF-16 units, as the
// outside services count them); an event over a limit reaches no sink and leaves an error line.
// Every sent event is logged as one entry, a line per parameter.
//
// No analytics failure reaches the caller: a sink that throws is logged as an error and the
// sinks after it miss that one call. Main thread only (the text builder is shared).
#include <string>
#include <vector>

#include "core/ILogger.h"
#include "services/analytics/IAnalytics.h"

namespace ZizivodiVuruv {

class AnalyticsService final : public IAnalytics {
public:
    static constexpr size_t MaxEventNameLength = 40;
    static constexpr size_t MaxParameterCount = 25;
    static constexpr size_t MaxParameterNameLength = 40;
    static constexpr size_t MaxParameterValueLength = 100;
    static constexpr const char* EventNameTooLong = "KVAnalytics: Event name is larger than limit";
    static constexpr const char* TooManyParameters =
        "KVAnalytics: number of event parameters has passed the allowed limit";
    static constexpr const char* ParameterNameTooLong =
        "KVAnalytics: Event parameter name is larger than limit";
    static constexpr const char* ParameterValueTooLong =
        "KVAnalytics: Event parameter value is larger than limit";
    static constexpr const char* UniqueStringAlphabet =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    // The preference that keeps this installation's identifier.
    static constexpr const char* DeviceIdentifierKey = "device_unique_identifier";

    explicit AnalyticsService(Logging::ILogger& logger);

    // Appends; the same sink twice gets every call twice.
    void AddAnalyticsSystem(IAnalyticsSystem& sink);
    void Initialize();

    void SetScreen(const std::string& screenName) override;
    void SetUserProperty(const std::string& propertyName, const std::string& propertyValue) override;
    void IncrementUserProperty(const std::string& propertyName, int increment) override;
    void SendEvent(const std::string& eventName,
                   const std::vector<AnalyticsParameter>& eventParameters) override;
    void LogAdImpression(double value, const std::string& currencyCode, const std::string& adNetwork,
                         const std::string& unitId, const std::string& placementId) override;
    // This installation's identifier, the local time ("MM/dd/yyyy HH:mm:ss") and ten random
    // characters of UniqueStringAlphabet.
    std::string GenerateUniqueString() override;

    // The length of a UTF-8 text in UTF-16 units (a character beyond the basic plane counts
    // two; a byte that is not valid UTF-8 counts one).
    static size_t Utf16Length(std::string_view text);
    // A random identifier made on the first call and kept in the preferences.
    static std::string DeviceUniqueIdentifier();

private:
    template <typename Call>
    void ForEachSink(const char* operation, Call call);

    std::string STRING_BUILDER;
    std::vector<IAnalyticsSystem*> analyticsSystems;
    Logging::ILogger& logger;
};

}  // namespace ZizivodiVuruv
