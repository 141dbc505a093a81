#include "engine/sdk/Attribution.h"

namespace engine::sdk {

Attribution& Attribution::Instance() {
    static Attribution instance;
    return instance;
}

void Attribution::Initialize(std::string sdkKey, std::string sdkSecret) {
    key_ = std::move(sdkKey);
    secret_ = std::move(sdkSecret);
    initialized_ = true;
}

bool Attribution::UsesCredentials(std::string_view sdkKey, std::string_view sdkSecret) const {
    return initialized_ && key_ == sdkKey && secret_ == sdkSecret;
}

void Attribution::Event(std::string name, std::map<std::string, std::string> attributes) {
    events_.push_back({std::move(name), std::move(attributes)});
}

void Attribution::Reset() {
    initialized_ = false;
    key_.clear();
    secret_.clear();
    userId_.clear();
    events_.clear();
}

}  // namespace engine::sdk
