/*
 * Passes analytics events, screens, ad revenue and the user id to the attribution SDK.
 * Construction creates a persistent host object and subscribes to the backend sink's user id;
 * Initialize then waits for that id in a coroutine and starts the SDK as a component on the host.
 * Events and screens go out through one shared parameter map, which is refilled before each send.
 * The user id has its own lock because it can change from another thread.
 */
#include "services/analytics/SingularAnalytics.h"

#include "core/buildconfig/BuildConfig.h"
#include "engine/core/Engine.h"
#include "engine/core/Task.h"
#include "engine/scene/GameObject.h"
#include "engine/sdk/Attribution.h"
#include "services/analytics/AddComponentWithInit.h"

namespace ZizivodiVuruv::SingularAnalytics {

using Logging::PackageLogTags;

SingularAnalytics::SingularAnalytics(Logging::ILogger& logger,
                                     Firebase::Analytics::Wrappers::FirebaseAnalytics& firebaseAnalytics)
    : firebaseAnalytics(firebaseAnalytics), logger(logger) {
    // The host must survive scene changes, since the SDK component is attached to it later, after
    // the wait.
    auto* host = engine::GameObject::Create(HostObjectName);
    engine::GameObject::DontDestroyOnLoad(host);
    host_ = host;
    userChangedSubscription_ = firebaseAnalytics.OnUserIdChanged +=
        [this](const std::string& userId) { OnUserChanged(userId); };
}

// The subscription goes first, so no user id can arrive while the rest is taken down; then the
// wait is cancelled, and the host is destroyed last, if it still exists.
SingularAnalytics::~SingularAnalytics() {
    // Waits for a hand-over in flight on the backend's thread.
    firebaseAnalytics.OnUserIdChanged -= userChangedSubscription_;
    life_.Cancel();
    if (auto* host = host_.Get()) engine::GameObject::Destroy(host);
}

engine::GameObject* SingularAnalytics::HostObject() const {
    return host_.Get();
}

void SingularAnalytics::OnUserChanged(const std::string& userId) {
    SetUserId(userId);
}

void SingularAnalytics::SetUserId(const std::string& userId) {
    // The lock covers both the copy and the SDK call, so two threads cannot leave the stored id
    // different from the one handed over last.
    std::lock_guard lock(userIdLock_);
    userId_ = userId;
    engine::sdk::Attribution::Instance().SetCustomUserId(userId);
}

std::string SingularAnalytics::UserId() const {
    std::lock_guard lock(userIdLock_);
    return userId_;
}

void SingularAnalytics::Initialize() {
    // The scope ties the coroutine started below to this object's lifetime: the destructor cancels
    // life_, and the coroutine uses members after each frame.
    engine::CancellationScope scope(life_.Token());
    InitializeAsync().Forget();
}

engine::Task<> SingularAnalytics::InitializeAsync() {
    // Game time: the wait stands still while the game is paused, as the frame loop does.
    double waited = 0;
    // An id that is already known ends the loop before a single frame is waited. Otherwise frame
    // times are summed: at 0.5 s a frame, the wait gives up after 60 frames.
    while (firebaseAnalytics.GetUserId().empty() && waited < UserIdWaitSeconds) {
        co_await engine::NextFrame();
        waited += engine::Time::DeltaTime();
    }
    // After a timeout this hands over an empty id; a later one still arrives through
    // OnUserChanged.
    SetUserId(firebaseAnalytics.GetUserId());
    // The host is looked up only after the wait, because it may have been destroyed in the
    // meantime; then there is nothing to attach the SDK to.
    auto* host = host_.Get();
    if (!host) co_return;
    const BuildSetuper::Runtime::BuildConfig* config = nullptr;
    try {
        config = &BuildSetuper::Runtime::BuildConfig::Get();
    } catch (const std::exception& e) {
        logger.LogError(PackageLogTags::Analytics,
                        std::string("[Singular] No build configuration: ") + e.what());
        co_return;
    }
    AddComponentWithInit<engine::sdk::AttributionSdkComponent>(
        *host, [config](engine::sdk::AttributionSdkComponent* sdk) {
            // Key and secret have to be in place before InitializeSdk. InitializeOnAwake is
            // switched off because the start is made explicitly here.
            sdk->SdkKey = config->SingularSdkKey();
            sdk->SdkSecret = config->SingularSdkSecret();
            sdk->InitializeOnAwake = false;
            sdk->EnableLogging = false;
            engine::sdk::AttributionSdkComponent::SetInstance(sdk);
            sdk->InitializeSdk();
        });
}

void SingularAnalytics::Send(const std::string& eventType) {
    // Sends whatever the shared map holds, so callers clear and fill it first.
    engine::sdk::Attribution::Instance().Event(eventType, eventParameters);
}

void SingularAnalytics::SendEvent(const std::string& eventType,
                                  const std::vector<AnalyticsParameter>& parameters) {
    // Without clearing, keys of the previous event or screen would travel with this one.
    eventParameters.clear();
    // A repeated key keeps the later value.
    for (const auto& parameter : parameters) eventParameters[parameter.parameterKey] = parameter.ValueText();
    logger.Log(PackageLogTags::Analytics, "[Singular] Sending event " + eventType);
    Send(eventType);
}

void SingularAnalytics::SetUserProperty(const std::string&, const std::string&) {}

void SingularAnalytics::SetScreen(const std::string& screenName) {
    // A screen change is sent as an ordinary event with a single parameter.
    eventParameters.clear();
    eventParameters["screen_name"] = screenName;
    Send("set_screen");
}

void SingularAnalytics::LogAdImpression(double value, const std::string& currencyCode,
                                        const std::string& adNetwork, const std::string& unitId,
                                        const std::string& placementId) {
    logger.Log(PackageLogTags::Analytics, "[Singular] Logging ad of network " + adNetwork);
    // The order differs from this method's parameters: placement comes before unit. Both are
    // strings, so the compiler would not notice a swap.
    engine::sdk::Attribution::Instance().AdRevenue({adNetwork, currencyCode, value, placementId, unitId});
}

void SingularAnalytics::IncrementUserProperty(const std::string&, int) {}

}  // namespace ZizivodiVuruv::SingularAnalytics
