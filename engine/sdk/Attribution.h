#pragma once
// Stand-in for the attribution SDK: the key and secret are kept in memory only (never logged,
// never written, not readable back; UsesCredentials compares), and events are recorded.
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine::sdk {

struct AttributionEvent {
    std::string name;
    std::map<std::string, std::string> attributes;
};

class Attribution {
public:
    static Attribution& Instance();

    void Initialize(std::string sdkKey, std::string sdkSecret);
    bool IsInitialized() const { return initialized_; }
    bool UsesCredentials(std::string_view sdkKey, std::string_view sdkSecret) const;

    void SetCustomUserId(std::string userId) { userId_ = std::move(userId); }
    const std::string& CustomUserId() const { return userId_; }
    // Recorded whether or not Initialize was called (the SDK queues early events).
    void Event(std::string name, std::map<std::string, std::string> attributes = {});
    const std::vector<AttributionEvent>& Events() const { return events_; }

    void Reset();

private:
    Attribution() = default;
    bool initialized_ = false;
    std::string key_, secret_, userId_;
    std::vector<AttributionEvent> events_;
};

}  // namespace engine::sdk
