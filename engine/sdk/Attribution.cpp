/*
 * Keeps what the game reports to attribution in one process-wide object and appends each start,
 * user id, event and ad revenue to a text record. The public calls hold one mutex from start to
 * end, so memory and record are changed together and follow the same order.
 * AttributionSdkComponent reads its key and secret fields only when it starts the SDK, so they
 * must be set before Awake or before a manual InitializeSdk.
 */
#include "engine/sdk/Attribution.h"

#include "engine/backend/StandInRecord.h"
#include "engine/core/Format.h"

namespace engine::sdk {

using backend::AppendStandInRecord;
using backend::QuoteForRecord;

Attribution& Attribution::Instance() {
    static Attribution instance;
    return instance;
}

void Attribution::Initialize(std::string sdkKey, std::string sdkSecret) {
    std::lock_guard lock(mutex_);
    key_ = std::move(sdkKey);
    secret_ = std::move(sdkSecret);
    initialized_ = true;
    AppendStandInRecord(RecordFileName, "start");
}

bool Attribution::IsInitialized() const {
    std::lock_guard lock(mutex_);
    return initialized_;
}

bool Attribution::UsesCredentials(std::string_view sdkKey, std::string_view sdkSecret) const {
    std::lock_guard lock(mutex_);
    // Testing initialized_ first keeps two empty strings from matching the empty fields before
    // Initialize or after Reset.
    return initialized_ && key_ == sdkKey && secret_ == sdkSecret;
}

void Attribution::SetCustomUserId(std::string userId) {
    std::lock_guard lock(mutex_);
    userId_ = std::move(userId);
    AppendStandInRecord(RecordFileName, "custom_user_id " + QuoteForRecord(userId_));
}

std::string Attribution::CustomUserId() const {
    std::lock_guard lock(mutex_);
    return userId_;
}

void Attribution::Event(std::string name, std::map<std::string, std::string> attributes) {
    std::lock_guard lock(mutex_);
    // Thrown before anything changes, so a refused event is neither in Events() nor in the record.
    if (failure_) throw AttributionException(*failure_);
    // Built before name and attributes are moved into events_ below; they are not usable after
    // that.
    std::string line = "event " + name;
    for (const auto& [key, value] : attributes) line += " " + key + "=" + QuoteForRecord(value);
    events_.push_back({std::move(name), std::move(attributes)});
    AppendStandInRecord(RecordFileName, line);
}

void Attribution::AdRevenue(AttributionAdRevenue revenue) {
    std::lock_guard lock(mutex_);
    if (failure_) throw AttributionException(*failure_);
    AppendStandInRecord(
        RecordFileName,
        Format("ad_revenue network={0} currency={1} value={2} placement={3} unit={4}",
               QuoteForRecord(revenue.adNetwork), QuoteForRecord(revenue.currencyCode), revenue.value,
               QuoteForRecord(revenue.placementId), QuoteForRecord(revenue.unitId)));
    revenues_.push_back(std::move(revenue));
}

std::vector<AttributionEvent> Attribution::Events() const {
    std::lock_guard lock(mutex_);
    return events_;
}

std::vector<AttributionAdRevenue> Attribution::AdRevenues() const {
    std::lock_guard lock(mutex_);
    return revenues_;
}

void Attribution::SetFailure(std::optional<std::string> message) {
    std::lock_guard lock(mutex_);
    failure_ = std::move(message);
}

void Attribution::Reset() {
    // Memory alone is cleared; lines already in the record stay.
    std::lock_guard lock(mutex_);
    initialized_ = false;
    key_.clear();
    secret_.clear();
    userId_.clear();
    events_.clear();
    revenues_.clear();
    failure_.reset();
}

namespace {
AttributionSdkComponent* g_instance = nullptr;
}

AttributionSdkComponent* AttributionSdkComponent::Instance() {
    return g_instance;
}

void AttributionSdkComponent::SetInstance(AttributionSdkComponent* component) {
    g_instance = component;
}

void AttributionSdkComponent::InitializeSdk() {
    Attribution::Instance().Initialize(SdkKey, SdkSecret);
}

void AttributionSdkComponent::Awake() {
    if (InitializeOnAwake) InitializeSdk();
}

void AttributionSdkComponent::OnDestroy() {
    // Destroying a second component leaves the registered one in place, and no dangling pointer
    // remains when the registered one goes.
    if (g_instance == this) g_instance = nullptr;
}

}  // namespace engine::sdk
