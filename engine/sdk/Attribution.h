#pragma once
// Stand-in for the attribution SDK: the key and secret are kept in memory only (never logged,
// never written, not readable back; UsesCredentials compares). Events, ad revenue and the
// custom user id are kept in memory for tests and written, one line per call, to
// "attribution.log" in the data folder for a person to read. Tests can make events and ad
// revenue fail. Thread-safe.
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Behaviour.h"

namespace engine::sdk {

class AttributionException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct AttributionEvent {
    std::string name;
    std::map<std::string, std::string> attributes;
};

struct AttributionAdRevenue {
    std::string adNetwork;
    std::string currencyCode;
    double value = 0;
    std::string placementId;
    std::string unitId;
};

class Attribution {
public:
    static constexpr const char* RecordFileName = "attribution.log";

    static Attribution& Instance();

    void Initialize(std::string sdkKey, std::string sdkSecret);
    bool IsInitialized() const;
    bool UsesCredentials(std::string_view sdkKey, std::string_view sdkSecret) const;

    void SetCustomUserId(std::string userId);
    std::string CustomUserId() const;
    // Recorded whether or not Initialize was called (the SDK queues early events). These two
    // throw AttributionException while a failure is set.
    void Event(std::string name, std::map<std::string, std::string> attributes = {});
    void AdRevenue(AttributionAdRevenue revenue);
    std::vector<AttributionEvent> Events() const;
    std::vector<AttributionAdRevenue> AdRevenues() const;

    // Tests: events and ad revenue fail with this message; none: they work.
    void SetFailure(std::optional<std::string> message);
    void Reset();

private:
    Attribution() = default;
    mutable std::mutex mutex_;
    bool initialized_ = false;
    std::string key_, secret_, userId_;
    std::vector<AttributionEvent> events_;
    std::vector<AttributionAdRevenue> revenues_;
    std::optional<std::string> failure_;
};

// The SDK's component on its host object. With `InitializeOnAwake` it starts the SDK when it
// is created; the game switches that off and starts it itself.
class AttributionSdkComponent : public Behaviour {
public:
    std::string SdkKey;
    std::string SdkSecret;
    bool InitializeOnAwake = true;
    bool EnableLogging = true;

    // The component the SDK uses, once one was made the single instance.
    static AttributionSdkComponent* Instance();
    static void SetInstance(AttributionSdkComponent* component);
    void InitializeSdk();

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace engine::sdk
