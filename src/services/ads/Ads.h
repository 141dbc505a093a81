#pragma once
// The ad mediation wrapper: starts the SDK (engine stand-in) with its key and the ad unit ids
// of the build configuration, keeps one interstitial and one rewarded ad loaded (a failed load
// is tried again after 2, 4, 8, 16, 32 and then every 64 seconds; a loaded one starts the row
// again), holds interstitials back for a while after each interstitial and each rewarded ad
// watched (remote "AdAvailabilityConfig"), pauses the music around every ad, counts
// impressions (per session, per placement and for the install, table AdsDAO of "GameData.db")
// and reports the ad analytics events.
//
// Every show request is answered exactly once: also when the ad cannot be shown, when its
// display fails, and when it never reports its end (time limit, AnswerTimeoutSeconds).
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Signal.h"
#include "engine/sdk/AdMediation.h"
#include "services/ads/AdsDAO.h"
#include "services/ads/IAds.h"
#include "services/analytics/AnalyticsParameter.h"

namespace ZizivodiVuruv::Logging {
class ILogger;
}
namespace ZizivodiVuruv::Database {
class IDatabase;
}
namespace ZizivodiVuruv::Firebase {
class IRemoteConfig;
}
namespace ZizivodiVuruv {
class IAnalytics;
}
namespace Voredude::Audio {
class IAudioControlSystem;
}

namespace ZizivodiVuruv::Ads {

// Delayed actions and the clock of the interstitial gate, both in engine game time; tests
// hand in their own.
class IAdScheduler {
public:
    virtual ~IAdScheduler() = default;
    virtual void ExecuteWithDelay(std::function<void()> action, double seconds) = 0;
    virtual double GameTime() const = 0;
};

class RoutineScheduler final : public IAdScheduler {
public:
    void ExecuteWithDelay(std::function<void()> action, double seconds) override;
    double GameTime() const override;
};

struct AdsCollaborators {
    Database::IDatabase* database = nullptr;  // the library database (impression counts)
    IAnalytics* analytics = nullptr;
    Voredude::Audio::IAudioControlSystem* audioControl = nullptr;
    Firebase::IRemoteConfig* remoteConfig = nullptr;
    IAdScheduler* scheduler = nullptr;  // none: the engine's
};

class Ads;

// What both ad kinds share: loading with retries, the impression counters and the analytics.
class AdTypeMediator {
public:
    AdTypeMediator(Ads& owner, engine::sdk::AdKind kind, std::string adUnitId, std::string adType);
    virtual ~AdTypeMediator() = default;
    virtual void Dispose();

    const std::string& AdType() const { return adType_; }
    bool IsReady();
    void Load();
    int RetryAttempt() const { return retryAttempt_; }
    void SetCooldownTime(float seconds) { cooldownTime_ = seconds; }
    float CooldownTime() const { return cooldownTime_; }
    // Seconds of game time before the next interstitial may show; at least 0.
    double GetTimeUntilNextImpressionAvailable() const;
    void UpdateNextImpressionTime(double seconds);
    int GetTotalImpressionsBySession() { return ++impressionsThisSessionTotal_; }
    int GetTotalImpressionsBySessionAndPlacementId(const std::string& placement) {
        return ++impressionsSessionByScreen_[placement];
    }

protected:
    void OnLoaded();
    void OnLoadFailed(const std::string& error);
    void LogImpression(const std::string& placement);
    void LogLostImpression(const std::string& placement);
    void SendImpressionCompleted(bool completed);
    void SendCacheCompleted(bool completed);
    engine::Task<> CountImpression(std::string placement);

    Ads& owner_;
    engine::sdk::AdKind kind_;
    std::string adUnitId_;
    std::string adType_;
    int retryAttempt_ = 0;
    float cooldownTime_ = 0;
    double nextImpressionTime_ = 0;
    int impressionsThisSessionTotal_ = 0;
    std::map<std::string, int> impressionsSessionByScreen_;
    double initialLoadTime_ = 0, endedLoadTime_ = 0;
    std::vector<engine::ScopedConnection> connections_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

class RewardedMediator final : public AdTypeMediator {
public:
    RewardedMediator(Ads& owner, std::string adUnitId);
    void Show(const std::string& placementId, std::function<void(bool)> callback);
    bool HasPending() const { return !rewardedCallback_.empty(); }

private:
    void Answer(bool completed);
    void StartTimeout();

    std::vector<std::function<void(bool)>> rewardedCallback_;
    std::string placementId_;
    int request_ = 0;
};

class InterstitialMediator final : public AdTypeMediator {
public:
    InterstitialMediator(Ads& owner, std::string adUnitId);
    bool Show(const std::string& placementId, std::function<void()> callback, bool bypass);
    // True when the gate is open (the Part's name reads the other way round).
    bool IsInterstitialOnCooldown() const { return GetTimeUntilNextImpressionAvailable() < 0.01; }

private:
    void RunPending();
    void StartTimeout();

    std::vector<std::function<void()>> interstitialCallback_;
    int request_ = 0;
};

class Ads final : public IAds {
public:
    static constexpr const char* SdkKeyVariable = "PETSHOP_MAX_SDK_KEY";
    static constexpr const char* PlaceholderSdkKey = "placeholder-max-sdk-key";
    static constexpr int PollMilliseconds = 500;
    static constexpr const char* LogTag = "Ads";
    static constexpr const char* SdkName = "LocalAdStandIn";
    static constexpr const char* AvailabilityConfigKey = "AdAvailabilityConfig";
    // 1 or 0: whether music played before the last ad; re-applied at every launch.
    static constexpr const char* PreviousBgmStateKey = "PreviousBgmState";
    // An ad that reports neither its reward nor its end within this many seconds of game time
    // is answered as not watched, so input and music never stay off.
    static constexpr double AnswerTimeoutSeconds = 120;

    // The SDK key: PETSHOP_MAX_SDK_KEY when set, else a placeholder. Never logged.
    static std::string SdkKeySetting();

    // Starts the SDK with the interstitial and rewarded unit ids of the build configuration;
    // its creative debugger is on outside production. Throws std::logic_error when the SDK was
    // already started in this process, std::runtime_error when a unit id is missing.
    Ads(Database::IDatabase* database, bool userConsent, Voredude::Audio::IAudioControlSystem* audioControl,
        Firebase::IRemoteConfig* remoteConfig, Logging::ILogger& logger, IAnalytics* analytics = nullptr,
        IAdScheduler* scheduler = nullptr);
    ~Ads() override;

    // True once the SDK has reported itself initialised, testing every 500 ms of real time;
    // false when that has not happened within the time limit (the game goes on without ads).
    engine::Task<bool> WaitForInitialization(int timeoutMilliseconds);

    // Before an ad: remembers whether music plays, then turns it off.
    void PauseMusic();
    // After an ad: music on again when it played before the ad, else off.
    void RestoreMusic();

    void SetUserConsent(bool userConsent) override;
    bool UserConsent() const override { return userConsent_; }
    bool IsInitialized() const override { return initialized_; }
    bool HasInterstitialAvailable() override;
    bool HasRewardedAvailable() override;
    void LoadRewardedAd() override;
    bool ShowInterstitial(const std::string& placementId, std::function<void()> callback,
                          bool bypassImpressionCheck) override;
    void ShowRewarded(const std::string& placementId, std::function<void(bool)> callback) override;
    void SetMuted(bool muted) override;
    void Dispose() override;

    RewardedMediator* Rewarded() { return rewarded_.get(); }
    InterstitialMediator* Interstitial() { return interstitial_.get(); }

    // For the mediators.
    IAdScheduler& Scheduler() { return *scheduler_; }
    IAnalytics* Analytics() { return analytics_; }
    Database::IDatabase* Database() { return database_; }
    Logging::ILogger& Logger() { return logger_; }
    void SendEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters);

private:
    void OnSdkInitialized();
    void ApplyConsent();
    bool AssertInitialization();
    void OnRewardedAdWatched(bool completed);
    AdAvailabilityConfig ReadAvailability();

    Database::IDatabase* database_;
    Voredude::Audio::IAudioControlSystem* audioControl_;
    Firebase::IRemoteConfig* remoteConfig_;
    Logging::ILogger& logger_;
    IAnalytics* analytics_;
    RoutineScheduler routine_;
    IAdScheduler* scheduler_;
    bool userConsent_;
    bool initialized_ = false;
    std::string interstitialUnitId_, rewardedUnitId_;
    std::unique_ptr<RewardedMediator> rewarded_;
    std::unique_ptr<InterstitialMediator> interstitial_;
    engine::ScopedConnection sdkInitialized_;
};

}  // namespace ZizivodiVuruv::Ads
