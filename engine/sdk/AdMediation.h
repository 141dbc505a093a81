#pragma once
// Stand-in for the ad-mediation SDK. No network, no ads drawn.
//
// Initialize stores the SDK key and the ad unit ids and reports the SDK initialised after a
// delay the test chooses (SetInitializationDelayMs): 0 (the default) at once inside
// Initialize, N ms of unscaled engine time later, or never (std::nullopt). Initialised, an ad
// unit is ready when its kind's availability switch is on (both are by default). A show call
// is recorded and completes on the next frame with the configured result (Completed by
// default), or Failed when no ad of that kind was ready.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Cancellation.h"
#include "engine/core/Signal.h"
#include "engine/core/Task.h"

namespace engine::sdk {

enum class AdKind { Interstitial, Rewarded };
// Completed: watched to the end (a rewarded ad grants its reward); Skipped: closed early.
enum class AdShowResult { Completed, Skipped, Failed };

struct AdShowRecord {
    AdKind kind;
    std::string adUnitId;
    std::string placement;
};

class AdMediation {
public:
    static AdMediation& Instance();

    // A second call while one was made is ignored, as the SDK does.
    void Initialize(std::string sdkKey, std::vector<std::string> adUnitIds);
    bool IsInitializationStarted() const { return started_; }
    bool IsInitialized() const { return initialized_; }
    Signal<> Initialized;  // raised once, when it becomes initialised
    const std::string& SdkKey() const { return sdkKey_; }
    const std::vector<std::string>& AdUnitIds() const { return adUnitIds_; }

    void SetCreativeDebuggerEnabled(bool enabled) { creativeDebugger_ = enabled; }
    bool CreativeDebuggerEnabled() const { return creativeDebugger_; }
    // Unset until the game says.
    void SetHasUserConsent(bool consent) { consent_ = consent; }
    std::optional<bool> HasUserConsent() const { return consent_; }
    void SetDoNotSell(bool doNotSell) { doNotSell_ = doNotSell; }
    std::optional<bool> DoNotSell() const { return doNotSell_; }

    bool IsInterstitialReady(const std::string& adUnitId) const;
    bool IsRewardedAdReady(const std::string& adUnitId) const;
    Task<AdShowResult> ShowInterstitial(std::string adUnitId, std::string placement = {});
    Task<AdShowResult> ShowRewardedAd(std::string adUnitId, std::string placement = {});
    const std::vector<AdShowRecord>& Shows() const { return shows_; }

    // Test controls.
    void SetInitializationDelayMs(std::optional<int> milliseconds) { initDelayMs_ = milliseconds; }
    void SetInterstitialAvailable(bool available) { interstitialAvailable_ = available; }
    void SetRewardedAvailable(bool available) { rewardedAvailable_ = available; }
    void SetShowResult(AdShowResult result) { showResult_ = result; }
    // Forgets everything, ends pending delays and shows, drops the Initialized handlers.
    void Reset();

private:
    AdMediation() = default;
    void MarkInitialized();
    Task<> InitializeAfter(int milliseconds);
    Task<AdShowResult> Show(AdKind kind, std::string adUnitId, std::string placement);
    Task<AdShowResult> CompleteNextFrame(AdShowResult result);

    bool started_ = false, initialized_ = false, creativeDebugger_ = false;
    std::string sdkKey_;
    std::vector<std::string> adUnitIds_;
    std::optional<bool> consent_, doNotSell_;
    std::optional<int> initDelayMs_ = 0;
    bool interstitialAvailable_ = true, rewardedAvailable_ = true;
    AdShowResult showResult_ = AdShowResult::Completed;
    std::vector<AdShowRecord> shows_;
    CancellationTokenSource life_;
};

}  // namespace engine::sdk
