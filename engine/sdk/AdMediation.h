#pragma once
// Stand-in for the ad-mediation SDK. No network, no ads drawn.
//
// Initialize stores the SDK key and the ad unit ids and reports the SDK initialised after a
// delay the test chooses (SetInitializationDelayMs): 0 (the default) at once inside
// Initialize, N ms of unscaled engine time later, or never (std::nullopt). Initialised, an ad
// unit is ready when its kind's availability switch is on (both are by default). A show call
// is recorded and completes on the next frame with the configured result (Completed by
// default), or Failed when no ad of that kind was ready.
//
// The event side, which the game's ad wrapper uses: LoadAd answers on the next frame with
// AdLoaded or AdLoadFailed; ShowAd puts the ad "on screen" (AdStandInPanel draws it as a plain
// full-screen panel with a countdown and a close button), raises AdDisplayed, and when the
// viewer closes it raises RewardReceived (a rewarded ad watched to the end of its countdown)
// and then AdHidden. Each kind can be told to fail: never load, fail to display, or stay on
// screen without ever reporting its end. No key is kept or logged here.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Cancellation.h"
#include "engine/core/Signal.h"
#include "engine/core/TaskFwd.h"

namespace engine::sdk {

enum class AdKind { Interstitial, Rewarded };
// Completed: watched to the end (a rewarded ad grants its reward); Skipped: closed early.
enum class AdShowResult { Completed, Skipped, Failed };

// What the stand-in is told to do wrong for one kind of ad.
enum class AdFailure {
    None,
    FailToLoad,  // every load fails (the unit is never ready)
    FailToShow,  // a show raises AdDisplayFailed
    NeverEnd,    // a show stays on screen; closing it reports nothing
};

struct AdInfo {
    std::string networkName = "LocalAdStandIn";
    std::string adUnitId;
    std::string placement;
    double revenue = 0;
};

// The ad on screen, while the event side shows one.
struct OnScreenAd {
    AdKind kind;
    AdInfo info;
    double secondsLeft = 0;  // of the countdown; the close button watches it to the end at 0
    bool neverEnds = false;
};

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

    // Event side (see the top of the file). All signals are raised on the frame loop.
    void LoadAd(AdKind kind, const std::string& adUnitId);
    bool IsLoadPending(AdKind kind) const { return loadPending_[Index(kind)]; }
    int LoadRequests(AdKind kind) const { return loadRequests_[Index(kind)]; }
    void ShowAd(AdKind kind, const std::string& adUnitId, const std::string& placement);
    const std::optional<OnScreenAd>& Showing() const { return onScreen_; }
    // The panel's close button. Before the countdown's end a rewarded ad closes without reward.
    void CloseAd();
    void SetMuted(bool muted) { muted_ = muted; }
    bool Muted() const { return muted_; }
    Signal<AdKind, const std::string&> AdLoaded;
    Signal<AdKind, const std::string&, const std::string&> AdLoadFailed;  // kind, unit, error
    Signal<AdKind, const std::string&, const AdInfo&> AdDisplayFailed;    // kind, error, ad
    Signal<AdKind, const AdInfo&> AdDisplayed;
    Signal<AdKind, const AdInfo&> AdHidden;
    Signal<const AdInfo&> RewardReceived;
    // Raised when an ad goes on screen and when it leaves it (the panel follows it).
    Signal<> OnScreenChanged;

    // Test controls.
    void SetInitializationDelayMs(std::optional<int> milliseconds) { initDelayMs_ = milliseconds; }
    void SetInterstitialAvailable(bool available) { interstitialAvailable_ = available; }
    void SetRewardedAvailable(bool available) { rewardedAvailable_ = available; }
    void SetShowResult(AdShowResult result) { showResult_ = result; }
    void SetFailure(AdKind kind, AdFailure failure) { failure_[Index(kind)] = failure; }
    AdFailure Failure(AdKind kind) const { return failure_[Index(kind)]; }
    // Length of an ad's countdown in unscaled seconds (5 by default).
    void SetAdSeconds(double seconds) { adSeconds_ = seconds; }
    double AdSeconds() const { return adSeconds_; }
    // Forgets everything, ends pending delays and shows, drops the Initialized handlers.
    void Reset();

private:
    AdMediation() = default;
    void MarkInitialized();
    Task<> InitializeAfter(int milliseconds);
    Task<AdShowResult> Show(AdKind kind, std::string adUnitId, std::string placement);
    Task<AdShowResult> CompleteNextFrame(AdShowResult result);
    Task<> AnswerLoadNextFrame(AdKind kind, std::string adUnitId);
    Task<> RaiseNextFrame(std::function<void()> raise);
    Task<> CountDown();
    static int Index(AdKind kind) { return kind == AdKind::Interstitial ? 0 : 1; }

    bool started_ = false, initialized_ = false, creativeDebugger_ = false;
    std::string sdkKey_;
    std::vector<std::string> adUnitIds_;
    std::optional<bool> consent_, doNotSell_;
    std::optional<int> initDelayMs_ = 0;
    bool interstitialAvailable_ = true, rewardedAvailable_ = true;
    AdShowResult showResult_ = AdShowResult::Completed;
    std::vector<AdShowRecord> shows_;
    AdFailure failure_[2] = {AdFailure::None, AdFailure::None};
    bool loadPending_[2] = {false, false};
    int loadRequests_[2] = {0, 0};
    double adSeconds_ = 5;
    bool muted_ = false;
    std::optional<OnScreenAd> onScreen_;
    CancellationTokenSource life_;
};

}  // namespace engine::sdk
