/*
 * Simulates an ad service through two separate paths. The task path (Show) records a request and
 * gives a preset result a frame later; the event path (LoadAd, ShowAd, CloseAd) keeps one ad on
 * screen and reports through signals. Both take readiness from the same switches. Waiting work is
 * started under the token of life_, which Reset cancels and replaces.
 */
#include "engine/sdk/AdMediation.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Task.h"

namespace engine::sdk {

AdMediation& AdMediation::Instance() {
    static AdMediation instance;
    return instance;
}

void AdMediation::Initialize(std::string sdkKey, std::vector<std::string> adUnitIds) {
    if (started_) return;
    started_ = true;
    sdkKey_ = std::move(sdkKey);
    adUnitIds_ = std::move(adUnitIds);
    if (!initDelayMs_) return;  // never answers
    // With no delay, Initialized is raised before this call returns, so handlers must be connected
    // beforehand.
    if (*initDelayMs_ <= 0) {
        MarkInitialized();
        return;
    }
    CancellationScope scope(life_.Token());
    InitializeAfter(*initDelayMs_).Forget();
}

Task<> AdMediation::InitializeAfter(int milliseconds) {
    co_await DelayRealtime(milliseconds);
    MarkInitialized();
}

void AdMediation::MarkInitialized() {
    if (initialized_) return;
    initialized_ = true;
    Initialized.Emit();
}

// The unit id is ignored: all units of a kind share one answer. No earlier LoadAd is needed
// either.
bool AdMediation::IsInterstitialReady(const std::string&) const {
    return initialized_ && interstitialAvailable_ && failure_[0] != AdFailure::FailToLoad;
}
bool AdMediation::IsRewardedAdReady(const std::string&) const {
    return initialized_ && rewardedAvailable_ && failure_[1] != AdFailure::FailToLoad;
}

void AdMediation::LoadAd(AdKind kind, const std::string& adUnitId) {
    // Counted before the pending check, so ignored requests count too. Two calls for one kind in
    // the same frame give a count of 2 but one answer, carrying the first call's unit id.
    ++loadRequests_[Index(kind)];
    if (loadPending_[Index(kind)]) return;  // one load per kind at a time
    loadPending_[Index(kind)] = true;
    CancellationScope scope(life_.Token());
    AnswerLoadNextFrame(kind, adUnitId).Forget();
}

// The id is taken by value because the coroutine outlives the caller's string.
Task<> AdMediation::AnswerLoadNextFrame(AdKind kind, std::string adUnitId) {
    co_await NextFrame();
    // Cleared before the answer is raised, so a handler may call LoadAd again at once. Readiness
    // is judged now, not when the load was requested.
    loadPending_[Index(kind)] = false;
    bool ready = kind == AdKind::Interstitial ? IsInterstitialReady(adUnitId) : IsRewardedAdReady(adUnitId);
    if (ready)
        AdLoaded.Emit(kind, adUnitId);
    else
        AdLoadFailed.Emit(kind, adUnitId, initialized_ ? "No fill" : "The SDK is not initialised");
}

Task<> AdMediation::RaiseNextFrame(std::function<void()> raise) {
    co_await NextFrame();
    raise();
}

// Every call is recorded, even one that fails. Failure is reported on the next frame, while
// AdDisplayed is raised inside the call.
void AdMediation::ShowAd(AdKind kind, const std::string& adUnitId, const std::string& placement) {
    shows_.push_back({kind, adUnitId, placement});
    AdInfo info;
    info.adUnitId = adUnitId;
    info.placement = placement;
    bool ready = kind == AdKind::Interstitial ? IsInterstitialReady(adUnitId) : IsRewardedAdReady(adUnitId);
    CancellationScope scope(life_.Token());
    if (!ready || failure_[Index(kind)] == AdFailure::FailToShow || onScreen_) {
        std::string error = onScreen_ ? "Another ad is on screen" : ready ? "Display failed" : "Not ready";
        RaiseNextFrame([this, kind, error, info] { AdDisplayFailed.Emit(kind, error, info); }).Forget();
        return;
    }
    // Countdown length and the never-ending flag are copied here, so changing the settings later
    // affects the next ad, not this one.
    onScreen_ = OnScreenAd{kind, info, adSeconds_, failure_[Index(kind)] == AdFailure::NeverEnd};
    // Raised before AdDisplayed, so the panel already follows the new ad when the game's handler
    // runs.
    OnScreenChanged.Emit();
    AdDisplayed.Emit(kind, info);
    CountDown().Forget();
}

Task<> AdMediation::CountDown() {
    // Reaching zero does not close the ad; it stays until CloseAd. With 0.1 s left and a frame of
    // 0.25 s, the value stops at 0 instead of going negative.
    while (onScreen_ && onScreen_->secondsLeft > 0) {
        co_await NextFrame();
        // The ad may have been closed during the wait, so it must be checked again before use.
        if (!onScreen_) co_return;
        onScreen_->secondsLeft = std::max(0.0, onScreen_->secondsLeft - Time::UnscaledDeltaTime());
    }
}

void AdMediation::CloseAd() {
    if (!onScreen_) return;
    // The copy outlives the reset, and the screen is free before the signals go out, so a handler
    // may show the next ad straight away. A rewarded ad closed with 2 s left raises AdHidden
    // without RewardReceived.
    OnScreenAd closed = *onScreen_;
    onScreen_.reset();
    OnScreenChanged.Emit();
    if (closed.neverEnds) return;  // the SDK never reports this one
    if (closed.kind == AdKind::Rewarded && closed.secondsLeft <= 0) RewardReceived.Emit(closed.info);
    AdHidden.Emit(closed.kind, closed.info);
}

Task<AdShowResult> AdMediation::ShowInterstitial(std::string adUnitId, std::string placement) {
    return Show(AdKind::Interstitial, std::move(adUnitId), std::move(placement));
}
Task<AdShowResult> AdMediation::ShowRewardedAd(std::string adUnitId, std::string placement) {
    return Show(AdKind::Rewarded, std::move(adUnitId), std::move(placement));
}

Task<AdShowResult> AdMediation::Show(AdKind kind, std::string adUnitId, std::string placement) {
    // Read before the id is moved into the record. This path leaves onScreen_ alone and, of the
    // failure settings, heeds just FailToLoad.
    bool ready = kind == AdKind::Interstitial ? IsInterstitialReady(adUnitId) : IsRewardedAdReady(adUnitId);
    shows_.push_back({kind, std::move(adUnitId), std::move(placement)});
    CancellationScope scope(life_.Token());
    return CompleteNextFrame(ready ? showResult_ : AdShowResult::Failed);
}

Task<AdShowResult> AdMediation::CompleteNextFrame(AdShowResult result) {
    co_await NextFrame();
    co_return result;
}

void AdMediation::Reset() {
    // Cancel first, then take a fresh source: work started under the old token would otherwise
    // share its cancelled state with later work.
    life_.Cancel();
    life_ = CancellationTokenSource();
    Initialized.Clear();
    started_ = initialized_ = creativeDebugger_ = false;
    sdkKey_.clear();
    adUnitIds_.clear();
    consent_.reset();
    doNotSell_.reset();
    initDelayMs_ = 0;
    interstitialAvailable_ = rewardedAvailable_ = true;
    showResult_ = AdShowResult::Completed;
    shows_.clear();
    failure_[0] = failure_[1] = AdFailure::None;
    loadPending_[0] = loadPending_[1] = false;
    loadRequests_[0] = loadRequests_[1] = 0;
    adSeconds_ = 5;
    muted_ = false;
    bool wasShowing = onScreen_.has_value();
    onScreen_.reset();
    // Raised last, when all other state is back to its defaults. OnScreenChanged keeps its
    // handlers, so the panel hides; AdHidden is not raised.
    if (wasShowing) OnScreenChanged.Emit();
}

}  // namespace engine::sdk
