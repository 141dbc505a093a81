#pragma once
// The ad mediation wrapper, as far as start-up uses it: starts the SDK (engine stand-in) with
// its key and the ad unit ids of the build configuration, and waits for it with a time limit.
// It pauses the music around every ad it shows and restores it afterwards; choosing when and
// which ads to show belongs to the advertisement service, which is built with the economy.
#include <string>

#include "engine/core/Signal.h"
#include "engine/sdk/AdMediation.h"
#include "services/ads/IAds.h"

namespace ZizivodiVuruv::Logging {
class ILogger;
}
namespace ZizivodiVuruv::Database {
class IDatabase;
}
namespace ZizivodiVuruv::Firebase {
class IRemoteConfig;
}
namespace Voredude::Audio {
class IAudioControlSystem;
}

namespace ZizivodiVuruv::Ads {

class Ads final : public IAds {
public:
    static constexpr const char* SdkKeyVariable = "PETSHOP_MAX_SDK_KEY";
    static constexpr const char* PlaceholderSdkKey = "placeholder-max-sdk-key";
    static constexpr int PollMilliseconds = 500;
    static constexpr const char* LogTag = "Ads";
    // 1 or 0: whether music played before the last ad; re-applied at every launch.
    static constexpr const char* PreviousBgmStateKey = "PreviousBgmState";

    // The SDK key: PETSHOP_MAX_SDK_KEY when set, else a placeholder. Never logged.
    static std::string SdkKeySetting();

    // Starts the SDK with the interstitial and rewarded unit ids of the build configuration;
    // its creative debugger is on outside production. Throws std::logic_error when the SDK was
    // already started in this process, std::runtime_error when a unit id is missing.
    Ads(Database::IDatabase* database, bool userConsent, Voredude::Audio::IAudioControlSystem* audioControl,
        Firebase::IRemoteConfig* remoteConfig, Logging::ILogger& logger);

    // True once the SDK has reported itself initialised, testing every 500 ms of real time;
    // false when that has not happened within the time limit (the game goes on without ads).
    engine::Task<bool> WaitForInitialization(int timeoutMilliseconds);

    // Shows an ad of the build configuration's unit for that kind, with the music paused for
    // as long as it is on screen.
    engine::Task<engine::sdk::AdShowResult> ShowAd(engine::sdk::AdKind kind, std::string placement = {});
    // Before an ad: remembers whether music plays, then turns it off.
    void PauseMusic();
    // After an ad: music on again when it played before the ad, else off.
    void RestoreMusic();

    void SetUserConsent(bool userConsent) override;
    bool UserConsent() const override { return userConsent_; }
    bool IsInitialized() const override;

private:
    void ApplyConsent();

    Database::IDatabase* database_;
    Voredude::Audio::IAudioControlSystem* audioControl_;
    Firebase::IRemoteConfig* remoteConfig_;
    Logging::ILogger& logger_;
    bool userConsent_;
    std::string interstitialUnitId_, rewardedUnitId_;
    engine::ScopedConnection initialized_;
};

}  // namespace ZizivodiVuruv::Ads
