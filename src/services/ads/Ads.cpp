#include "services/ads/Ads.h"

#include <cstdlib>
#include <stdexcept>

#include "core/ILogger.h"
#include "core/buildconfig/BuildConfig.h"
#include "engine/core/Engine.h"
#include "engine/core/Preferences.h"
#include "engine/sdk/AdMediation.h"
#include "ui/framework/audio/IAudioControlSystem.h"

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
    // The music state from before the last ad, in case the game ended while one was showing.
    RestoreMusic();
    auto& sdk = engine::sdk::AdMediation::Instance();
    if (sdk.IsInitializationStarted()) throw std::logic_error("The ad mediation was already started");
    const BuildConfig& config = BuildConfig::Get();
    if (config.MaxInterstitialUnitIdAndroid.empty())
        throw std::runtime_error("Ads: InterstitialUnitId missing in Build Config.");
    if (config.MaxRewardedUnitIdAndroid.empty())
        throw std::runtime_error("Ads: RewardedUnitId missing in Build Config.");
    interstitialUnitId_ = config.MaxInterstitialUnitIdAndroid;
    rewardedUnitId_ = config.MaxRewardedUnitIdAndroid;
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

engine::Task<engine::sdk::AdShowResult> Ads::ShowAd(engine::sdk::AdKind kind, std::string placement) {
    auto& sdk = engine::sdk::AdMediation::Instance();
    PauseMusic();
    engine::sdk::AdShowResult result = engine::sdk::AdShowResult::Failed;
    try {
        auto show = kind == engine::sdk::AdKind::Interstitial
                        ? sdk.ShowInterstitial(interstitialUnitId_, placement)
                        : sdk.ShowRewardedAd(rewardedUnitId_, placement);
        result = co_await show;
    } catch (const engine::OperationCanceledException&) {
        throw;
    } catch (const std::exception& e) {
        logger_.LogError(LogTag, std::string("Showing an ad failed: ") + e.what());
    }
    RestoreMusic();
    co_return result;
}

void Ads::PauseMusic() {
    if (!audioControl_) return;
    engine::Preferences::Instance().SetInt(PreviousBgmStateKey, audioControl_->IsMusicEnabled() ? 1 : 0);
    audioControl_->TurnMusicOff();
}

void Ads::RestoreMusic() {
    if (!audioControl_) return;
    switch (engine::Preferences::Instance().GetInt(PreviousBgmStateKey, -1)) {
        case 1:
            audioControl_->TurnMusicOn();
            break;
        case 0:
            audioControl_->TurnMusicOff();
            break;
        default:  // no ad was shown yet
            break;
    }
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
