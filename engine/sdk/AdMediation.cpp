#include "engine/sdk/AdMediation.h"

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

bool AdMediation::IsInterstitialReady(const std::string&) const {
    return initialized_ && interstitialAvailable_;
}
bool AdMediation::IsRewardedAdReady(const std::string&) const {
    return initialized_ && rewardedAvailable_;
}

Task<AdShowResult> AdMediation::ShowInterstitial(std::string adUnitId, std::string placement) {
    return Show(AdKind::Interstitial, std::move(adUnitId), std::move(placement));
}
Task<AdShowResult> AdMediation::ShowRewardedAd(std::string adUnitId, std::string placement) {
    return Show(AdKind::Rewarded, std::move(adUnitId), std::move(placement));
}

Task<AdShowResult> AdMediation::Show(AdKind kind, std::string adUnitId, std::string placement) {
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
}

}  // namespace engine::sdk
