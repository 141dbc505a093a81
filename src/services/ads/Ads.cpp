#include "services/ads/Ads.h"

#include <cstdlib>
#include <stdexcept>

#include "core/ILogger.h"
#include "core/buildconfig/BuildConfig.h"
#include "engine/core/Engine.h"
#include "engine/sdk/AdMediation.h"

namespace ZizivodiVuruv::Ads {

namespace {
using BuildSetuper::Runtime::BuildConfig;
using BuildSetuper::Runtime::BuildEnvironment;
}  // namespace

std::string Ads::SdkKeySetting() {
    const char* value = std::getenv(SdkKeyVariable);
    return value && *value ? std::string(value) : std::string(PlaceholderSdkKey);
}

Ads::Ads(Database::IDatabase* database, bool userConsent, Voredude::Audio::IAudioControlSystem* audioControl,
         Firebase::IRemoteConfig* remoteConfig, Logging::ILogger& logger)
    : database_(database),
      audioControl_(audioControl),
      remoteConfig_(remoteConfig),
      logger_(logger),
      userConsent_(userConsent) {
    auto& sdk = engine::sdk::AdMediation::Instance();
    if (sdk.IsInitializationStarted()) throw std::logic_error("The ad mediation was already started");
    const BuildConfig& config = BuildConfig::Get();
    if (config.MaxInterstitialUnitIdAndroid.empty() || config.MaxRewardedUnitIdAndroid.empty()) {
        throw std::runtime_error("The build configuration has no interstitial or rewarded ad unit id");
    }
    sdk.SetCreativeDebuggerEnabled(config.Environment != BuildEnvironment::Prod);
    // The consent the SDK starts with; a later answer goes through SetUserConsent.
    initialized_ = sdk.Initialized.Connect([this] { ApplyConsent(); });
    sdk.Initialize(SdkKeySetting(), {config.MaxInterstitialUnitIdAndroid, config.MaxRewardedUnitIdAndroid});
    if (sdk.IsInitialized()) ApplyConsent();
}

bool Ads::IsInitialized() const {
    return engine::sdk::AdMediation::Instance().IsInitialized();
}

engine::Task<bool> Ads::WaitForInitialization(int timeoutMilliseconds) {
    double start = engine::Time::RealtimeSinceStartup();
    while (!IsInitialized()) {
        if ((engine::Time::RealtimeSinceStartup() - start) * 1000.0 >= timeoutMilliseconds) {
            logger_.LogWarning(LogTag,
                               "The ad mediation did not report itself initialised in time; "
                               "the game goes on without ads");
            co_return false;
        }
        co_await engine::DelayRealtime(PollMilliseconds);
    }
    co_return true;
}

void Ads::SetUserConsent(bool userConsent) {
    userConsent_ = userConsent;
    if (IsInitialized()) ApplyConsent();
}

void Ads::ApplyConsent() {
    auto& sdk = engine::sdk::AdMediation::Instance();
    sdk.SetHasUserConsent(userConsent_);
    sdk.SetDoNotSell(!userConsent_);
}

}  // namespace ZizivodiVuruv::Ads
