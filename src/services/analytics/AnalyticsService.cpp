/*
 * Passes each analytics call on to the registered sinks and turns exceptions into error lines. The
 * simple calls go through ForEachSink, while SendEvent first checks and formats the whole event,
 * logs it, and only then runs its own loop over the sinks. SendEvent and GenerateUniqueString
 * build their text in the same STRING_BUILDER, each clearing it first. Sinks have to be added
 * before Initialize, because one added later misses that call.
 */
#include "services/analytics/AnalyticsService.h"

#include <stdexcept>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/Random.h"

namespace ZizivodiVuruv {

using Logging::PackageLogTags;

namespace {

// Thrown and caught inside SendEvent, so an event over a limit leaves by the same path as a
// failing sink and its text becomes the error line.
class AnalyticsLimitError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace

AnalyticsService::AnalyticsService(Logging::ILogger& logger) : logger(logger) {
    STRING_BUILDER.reserve(1000);
}

void AnalyticsService::AddAnalyticsSystem(IAnalyticsSystem& sink) {
    // Only the address is kept: the sink stays owned by the caller and must live as long as calls
    // can reach it.
    analyticsSystems.push_back(&sink);
}

// A sink's failure is the sink's problem: it is logged here, and whoever called the facade
// (a screen change, a purchase, the start-up) carries on. As with events, the sinks after the
// failing one miss that call.
template <typename Call>
void AnalyticsService::ForEachSink(const char* operation, Call call) {
    try {
        for (auto* sink : analyticsSystems) call(*sink);
    } catch (const std::exception& e) {
        logger.LogError(PackageLogTags::Analytics, e.what());
    } catch (...) {
        // Something other than a std::exception carries no text, so the operation's name
        // identifies the call.
        logger.LogError(PackageLogTags::Analytics, std::string(operation) + " failed in an analytics sink");
    }
}

void AnalyticsService::Initialize() {
    ForEachSink("Initialize", [](IAnalyticsSystem& sink) { sink.Initialize(); });
}

void AnalyticsService::SetScreen(const std::string& screenName) {
    logger.Log(PackageLogTags::Analytics, "SetScreen :: " + screenName);
    ForEachSink("SetScreen", [&](IAnalyticsSystem& sink) { sink.SetScreen(screenName); });
}

void AnalyticsService::SetUserProperty(const std::string& propertyName, const std::string& propertyValue) {
    ForEachSink("SetUserProperty",
                [&](IAnalyticsSystem& sink) { sink.SetUserProperty(propertyName, propertyValue); });
}

void AnalyticsService::IncrementUserProperty(const std::string& propertyName, int increment) {
    ForEachSink("IncrementUserProperty",
                [&](IAnalyticsSystem& sink) { sink.IncrementUserProperty(propertyName, increment); });
}

void AnalyticsService::LogAdImpression(double value, const std::string& currencyCode,
                                       const std::string& adNetwork, const std::string& unitId,
                                       const std::string& placementId) {
    ForEachSink("LogAdImpression", [&](IAnalyticsSystem& sink) {
        sink.LogAdImpression(value, currencyCode, adNetwork, unitId, placementId);
    });
}

void AnalyticsService::SendEvent(const std::string& eventName,
                                 const std::vector<AnalyticsParameter>& eventParameters) {
    try {
        // The limits are inclusive: a name of 40 units passes and one of 41 throws.
        if (Utf16Length(eventName) > MaxEventNameLength) throw AnalyticsLimitError(EventNameTooLong);
        if (eventParameters.size() > MaxParameterCount) throw AnalyticsLimitError(TooManyParameters);
        STRING_BUILDER.clear();
        STRING_BUILDER += '[';
        STRING_BUILDER += eventName;
        STRING_BUILDER += ':';
        for (const auto& parameter : eventParameters) {
            if (Utf16Length(parameter.parameterKey) > MaxParameterNameLength)
                throw AnalyticsLimitError(ParameterNameTooLong);
            // The same invariant text is measured here and written to the log below.
            if (Utf16Length(parameter.ValueText()) > MaxParameterValueLength)
                throw AnalyticsLimitError(ParameterValueTooLong);
            STRING_BUILDER += "\n    ";
            STRING_BUILDER += parameter.ToString();
            STRING_BUILDER += ',';
        }
        // Drops the comma after the last parameter. Event "a" with x=1 and y=2 ends as "x=1,", a
        // new line and "y=2]". Without parameters the entry is "[a:]", and an unconditional pop
        // would remove the colon.
        if (!eventParameters.empty()) STRING_BUILDER.pop_back();
        STRING_BUILDER += ']';
        logger.Log(PackageLogTags::Analytics, STRING_BUILDER);
        // Reached only after the loop above has accepted all parameters, so an event is never sent
        // to some sinks and then rejected.
        for (auto* sink : analyticsSystems) sink->SendEvent(eventName, eventParameters);
    } catch (const std::exception& e) {
        logger.LogError(PackageLogTags::Analytics, e.what());
    } catch (...) {
        logger.LogError(PackageLogTags::Analytics, "SendEvent failed in an analytics sink");
    }
}

std::string AnalyticsService::GenerateUniqueString() {
    // Has to equal the length of UniqueStringAlphabet (26 + 26 + 10), since it bounds the index
    // into it.
    static constexpr int AlphabetLength = 62;
    STRING_BUILDER.clear();
    STRING_BUILDER += DeviceUniqueIdentifier();
    STRING_BUILDER += engine::Clock::Current().Now().ToString();
    auto& random = engine::Random::Default();
    for (int i = 0; i < 10; ++i) STRING_BUILDER += UniqueStringAlphabet[random.Range(0, AlphabetLength)];
    return STRING_BUILDER;
}

size_t AnalyticsService::Utf16Length(std::string_view text) {
    size_t units = 0;
    for (size_t i = 0; i < text.size();) {
        auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits give the sequence length: 0xC3 >> 5 is 0x6, so two bytes; 0xF0
        // >> 3 is 0x1E, so four. A continuation byte in lead position matches nothing and gets 0.
        size_t length = lead < 0x80           ? 1
                        : (lead >> 5) == 0x6  ? 2
                        : (lead >> 4) == 0xE  ? 3
                        : (lead >> 3) == 0x1E ? 4
                                              : 0;
        // The bounds test comes first, so the loop below never reads past the end of a cut-off
        // sequence.
        bool valid = length > 0 && i + length <= text.size();
        for (size_t k = 1; valid && k < length; ++k)
            valid = (static_cast<unsigned char>(text[i + k]) >> 6) == 0x2;
        // Advancing one byte only lets decoding resume at the next possible lead byte. The cut-off
        // pair E2 82 counts as two units, one for each byte.
        if (!valid) {
            ++units;
            ++i;
            continue;
        }
        // Four-byte sequences need a surrogate pair: F0 9F 98 80 adds 2, while the two bytes C3 A9
        // add 1.
        units += length == 4 ? 2 : 1;
        i += length;
    }
    return units;
}

std::string AnalyticsService::DeviceUniqueIdentifier() {
    auto& preferences = engine::Preferences::Instance();
    std::string id = preferences.GetString(DeviceIdentifierKey);
    // An empty stored value is treated like a missing one and leads to a new identifier of 32
    // hexadecimal digits.
    if (!id.empty()) return id;
    // Drawn from the system's entropy, so seeding the game's generator never repeats it.
    engine::Random entropy;
    static constexpr const char* Hex = "0123456789abcdef";
    for (int i = 0; i < 32; ++i) id += Hex[entropy.Range(0, 16)];
    preferences.SetString(DeviceIdentifierKey, id);
    return id;
}

}  // namespace ZizivodiVuruv
