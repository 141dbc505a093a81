/*
 * Runs ad requests from the game through the shared mediation SDK and back to the caller's
 * callback. The Ads object starts the SDK and, once it reports itself initialised, creates one
 * mediator per ad kind; until then, show requests are answered at once without an ad. A mediator
 * queues the callback, shows a ready ad or gives up, and empties its queue on the first ending
 * that arrives: an SDK signal or the time limit. The mediators reach music, analytics, database
 * and clock through their owner, and share one impression id that ties an impression to its
 * completion event.
 */
#include "services/ads/Ads.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "content/IRemoteConfig.h"
#include "core/ILogger.h"
#include "core/buildconfig/BuildConfig.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/sdk/AdStandInPanel.h"
#include "persistence/IDatabase.h"
#include "services/analytics/IAnalytics.h"
#include "ui/framework/audio/IAudioControlSystem.h"

namespace ZizivodiVuruv::Ads {

namespace {
using BuildSetuper::Runtime::BuildConfig;
using BuildSetuper::Runtime::BuildEnvironment;
using engine::sdk::AdInfo;
using engine::sdk::AdKind;
using engine::sdk::AdMediation;

double EpochMilliseconds() {
    using namespace std::chrono;
    // Whole milliseconds since the clock's epoch; a double holds today's values exactly, so the
    // difference of two of them is exact too.
    return static_cast<double>(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}

// A fresh impression id: a random UUID in its 36-character lower-case form.
std::string NewImpressionId() {
    static const char* hex = "0123456789abcdef";
    std::string id(36, '-');
    for (int i = 0; i < 36; ++i) {
        // These four positions keep the dash the string was filled with.
        if (i == 8 || i == 13 || i == 18 || i == 23) continue;
        int v = std::rand() & 15;
        // The version digit of a random UUID is always 4.
        if (i == 14) v = 4;
        // The variant digit must be 8, 9, a or b: the two low bits stay random and the top bit is
        // set, so 13 becomes 8 | 1 = 9.
        if (i == 19) v = 8 | (v & 3);
        id[i] = hex[v];
    }
    return id;
}

// Id of the latest counted impression of either ad kind. CountImpression sets it and
// SendImpressionCompleted reads it.
std::string gImpressionId;

// The action is taken by value so that it lives in the coroutine's frame during the wait; a
// reference would dangle once ExecuteWithDelay has returned.
engine::Task<> RunAfter(std::function<void()> action, int milliseconds) {
    co_await engine::Delay(milliseconds);
    action();
}

}  // namespace

void RoutineScheduler::ExecuteWithDelay(std::function<void()> action, double seconds) {
    // Rounded to whole milliseconds, so 2.0 seconds become 2000. Nothing is kept to cancel the
    // wait with, which is why the mediators' delayed actions test for themselves whether they
    // still apply.
    RunAfter(std::move(action), static_cast<int>(std::lround(seconds * 1000))).Forget();
}

double RoutineScheduler::GameTime() const {
    return engine::Time::GameTime();
}

// ---- AdTypeMediator -----------------------------------------------------------------------

AdTypeMediator::AdTypeMediator(Ads& owner, AdKind kind, std::string adUnitId, std::string adType)
    : owner_(owner), kind_(kind), adUnitId_(std::move(adUnitId)), adType_(std::move(adType)) {
    // The SDK object is shared, so each mediator hears the signals of both ad kinds and has to
    // drop those of the other one.
    auto& sdk = AdMediation::Instance();
    connections_.push_back(sdk.AdLoaded.Connect([this](AdKind k, const std::string&) {
        if (k == kind_) OnLoaded();
    }));
    connections_.push_back(
        sdk.AdLoadFailed.Connect([this](AdKind k, const std::string&, const std::string& e) {
            if (k == kind_) OnLoadFailed(e);
        }));
}

// Ends both ways back into this object: the SDK signals through the connections, and the delayed
// actions through the flag they test before they touch a member.
void AdTypeMediator::Dispose() {
    connections_.clear();
    *alive_ = false;
}

bool AdTypeMediator::IsReady() {
    // An SDK that throws counts as having no ad, so the show paths go on to answer the request
    // instead of passing the exception to the game.
    try {
        auto& sdk = AdMediation::Instance();
        return kind_ == AdKind::Interstitial ? sdk.IsInterstitialReady(adUnitId_)
                                             : sdk.IsRewardedAdReady(adUnitId_);
    } catch (const std::exception& e) {
        owner_.Logger().LogError(Ads::LogTag, std::string("IsReady: ") + e.what());
        return false;
    }
}

void AdTypeMediator::Load() {
    // Taken before the request goes out, because SendCacheCompleted measures the load time from
    // here.
    initialLoadTime_ = EpochMilliseconds();
    owner_.Logger().Log(Ads::LogTag, "Loading " + adType_);
    // With an ad already at hand no request is made, which lets the callers ask for a load after
    // every ending without checking first.
    if (IsReady()) return;
    AdMediation::Instance().LoadAd(kind_, adUnitId_);
}

// A load has ended, with an ad or without: how long it took.
void AdTypeMediator::SendCacheCompleted(bool completed) {
    endedLoadTime_ = EpochMilliseconds();
    owner_.SendEvent(
        "kv_ads_cache_completed",
        {{"kadnetwork", Ads::SdkName},
         {"kadtype", adType_},
         {"kcache_load_time", endedLoadTime_ - initialLoadTime_},
         {"kcache_completed", completed ? 1 : 0},
         {"kcache_request_id", owner_.Analytics() ? owner_.Analytics()->GenerateUniqueString() : ""},
         {"kbackfill_index", 0}});
}

void AdTypeMediator::OnLoaded() {
    SendCacheCompleted(true);
    // The next failure starts again with the shortest wait.
    retryAttempt_ = 0;
    if (kind_ == AdKind::Interstitial) owner_.Logger().Log(Ads::LogTag, "Interstitial loaded");
}

void AdTypeMediator::OnLoadFailed(const std::string& error) {
    SendCacheCompleted(false);
    ++retryAttempt_;
    // The counter was raised just before, so the first failure gives 2^1 = 2 seconds. Capping the
    // exponent at 6 holds the wait at 64 however long the failures go on.
    double delay = std::pow(2.0, std::min(retryAttempt_, 6));
    if (kind_ == AdKind::Interstitial)
        owner_.Logger().LogError(Ads::LogTag, "Interstitial failed to load: " + error);
    std::weak_ptr<bool> alive = alive_;
    owner_.Scheduler().ExecuteWithDelay(
        [this, alive] {
            // Two cases end the retry: the mediator is gone and the lock fails, or it still exists
            // but was disposed and the flag is false.
            if (auto a = alive.lock(); a && *a) Load();
        },
        delay);
}

double AdTypeMediator::GetTimeUntilNextImpressionAvailable() const {
    // With the next impression allowed at 160 and the clock at 130 this gives 30; once 160 has
    // passed it gives 0.
    return std::max(0.0, nextImpressionTime_ - owner_.Scheduler().GameTime());
}

void AdTypeMediator::UpdateNextImpressionTime(double seconds) {
    // The gate only ever moves later. If a watched rewarded ad set it to 290, an interstitial
    // forced through at 150 with a cooldown of 60 asks for 210, and 290 stays.
    nextImpressionTime_ = std::max(nextImpressionTime_, owner_.Scheduler().GameTime() + seconds);
}

void AdTypeMediator::LogImpression(const std::string& placement) {
    // Done before the counting starts, so the gate closes at once and does not wait for the
    // database. Initialisation sets a cooldown on the interstitial mediator only.
    UpdateNextImpressionTime(cooldownTime_);
    CountImpression(placement).Forget();
}

// The placement is a copy because the coroutine may outlast the caller's string. Without a
// database, or when reading it fails, the event is still sent, with whatever lifetime count was
// reached, at worst 0.
engine::Task<> AdTypeMediator::CountImpression(std::string placement) {
    int lifetime = 0;
    auto* database = owner_.Database();
    std::weak_ptr<bool> alive = alive_;
    if (database) {
        try {
            // No temporaries inside a co_await expression (the compiler mishandles them).
            auto read = database->GetTable<AdsDAO>();
            auto rows = co_await read;
            // No row for this ad type leaves the count at 0, so the first impression is stored as
            // 1.
            for (const auto& row : rows)
                if (row.AdType == adType_) lifetime = row.TotalImpressions;
            AdsDAO row{adType_, lifetime + 1};
            database->InsertData(std::move(row)).Forget();  // queued behind the read, in order
            lifetime += 1;
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("[Ads] The impression count could not be kept: ") + e.what());
        }
    }
    // For a mediator disposed during the read, the session counters stay as they are and no event
    // is sent.
    if (auto a = alive.lock(); !a || !*a) co_return;
    // Despite their names, both calls raise their counter, so they may run only once per
    // impression. The second ad of a session, shown at a placement for the first time, gets 2 and
    // 1.
    int sessionOrder = GetTotalImpressionsBySession();
    int locationOrder = GetTotalImpressionsBySessionAndPlacementId(placement);
    // Renewed before the event is sent, so that the completion event which follows can carry the
    // same id.
    gImpressionId = NewImpressionId();
    owner_.SendEvent("kv_ads_impression", {{"kadnetwork", Ads::SdkName},
                                           {"kadnetwork_order", 0},
                                           {"kadtype", adType_},
                                           {"kadlocation", placement},
                                           {"kadsession_order", sessionOrder},
                                           {"kadsession_loc_order", locationOrder},
                                           {"kaduser_order", lifetime},
                                           {"kimpression_id", gImpressionId}});
}

// Touches neither the counters nor the impression id, so the session orders number only the ads
// handed to the SDK.
void AdTypeMediator::LogLostImpression(const std::string& placement) {
    owner_.SendEvent("kv_ads_lost_impression", {{"kadlocation", placement}, {"kadtype", adType_}});
}

void AdTypeMediator::SendImpressionCompleted(bool completed) {
    owner_.SendEvent("kv_ads_impression_completed",
                     {{"kimpression_id", gImpressionId}, {"complete", completed ? 1 : 0}});
}

// ---- RewardedMediator ---------------------------------------------------------------------

RewardedMediator::RewardedMediator(Ads& owner, std::string adUnitId)
    : AdTypeMediator(owner, AdKind::Rewarded, std::move(adUnitId), "incentivizedInterstitial") {
    auto& sdk = AdMediation::Instance();
    connections_.push_back(
        sdk.AdDisplayFailed.Connect([this](AdKind k, const std::string& error, const AdInfo&) {
            if (k != kind_) return;
            Answer(false);
            Load();
            owner_.Logger().LogError(Ads::LogTag, "Rewarded ad failed to display: " + error);
        }));
    connections_.push_back(sdk.AdDisplayed.Connect([this](AdKind k, const AdInfo&) {
        if (k == kind_) owner_.Logger().Log(Ads::LogTag, "Rewarded ad displayed");
    }));
    connections_.push_back(sdk.AdHidden.Connect([this](AdKind k, const AdInfo&) {
        if (k != kind_) return;
        owner_.Logger().Log(Ads::LogTag, "Rewarded ad hidden");
        SendImpressionCompleted(false);
        owner_.RestoreMusic();
        // After a reward the queue is already empty and this does nothing; for an ad closed
        // without one, it is the answer.
        Answer(false);
        Load();
    }));
    connections_.push_back(sdk.RewardReceived.Connect([this](const AdInfo& info) {
        SendImpressionCompleted(true);
        Answer(true);
        owner_.Logger().Log(Ads::LogTag, "Rewarded ad watched at " + info.placement);
        Load();
    }));
    // Last, after all signals are connected, so that a report raised during the load call itself
    // is not missed.
    Load();
}

// Gives every waiting callback the same result and empties the queue, so whichever ending comes
// first decides and later ones find nothing to answer.
void RewardedMediator::Answer(bool completed) {
    if (rewardedCallback_.empty()) return;
    // The queue is moved out before the callbacks run: one that calls Show again then adds to a
    // fresh queue, instead of changing the vector being walked or being answered with this result.
    auto callbacks = std::move(rewardedCallback_);
    rewardedCallback_.clear();
    // Makes the running time limit stale, since it remembers the old number.
    ++request_;
    for (auto& callback : callbacks)
        if (callback) callback(completed);
}

void RewardedMediator::Show(const std::string& placementId, std::function<void(bool)> callback) {
    placementId_ = placementId;
    rewardedCallback_.push_back(std::move(callback));
    owner_.PauseMusic();
    if (IsReady()) {
        LogImpression(placementId);
        // Must come before ShowAd. If the SDK reported a failure inside that call, Answer would
        // raise the request number first, and a limit started afterwards would carry the number of
        // the next request and could cut that one short.
        StartTimeout();
        AdMediation::Instance().ShowAd(kind_, adUnitId_, placementId);
        return;
    }
    // No ad at hand: the request is answered at once rather than left waiting for a later ad
    // (input and music would stay off until then).
    LogLostImpression(placementId);
    Load();
    // The music comes back before the callback runs, so the caller finds it in its earlier state.
    owner_.RestoreMusic();
    Answer(false);
}

void RewardedMediator::StartTimeout() {
    // A limit started at request 3 does nothing if an answer has since raised the number to 4,
    // even when a newer ad is waiting by then.
    int request = request_;
    std::weak_ptr<bool> alive = alive_;
    owner_.Scheduler().ExecuteWithDelay(
        [this, alive, request] {
            auto a = alive.lock();
            if (!a || !*a || request != request_ || rewardedCallback_.empty()) return;
            owner_.Logger().LogError(Ads::LogTag,
                                     "The rewarded ad never reported its end; answered as not watched");
            owner_.RestoreMusic();
            Answer(false);
        },
        Ads::AnswerTimeoutSeconds);
}

// ---- InterstitialMediator -----------------------------------------------------------------

InterstitialMediator::InterstitialMediator(Ads& owner, std::string adUnitId)
    : AdTypeMediator(owner, AdKind::Interstitial, std::move(adUnitId), "interstitial") {
    auto& sdk = AdMediation::Instance();
    connections_.push_back(
        sdk.AdDisplayFailed.Connect([this](AdKind k, const std::string& error, const AdInfo&) {
            if (k != kind_) return;
            owner_.Logger().LogError(Ads::LogTag, "Interstitial failed to display: " + error);
            // Answered here: the SDK need not report a hidden event after a failed display.
            RunPending();
            Load();
        }));
    connections_.push_back(sdk.AdHidden.Connect([this](AdKind k, const AdInfo&) {
        if (k != kind_) return;
        // Also restores the music, as Show queues that step ahead of the caller's callback. After
        // a failed display the queue is already empty.
        RunPending();
        Load();
    }));
    Load();
}

// Works as Answer does for rewarded ads, but passes no result: the queue is detached first, the
// request number raised, then the entries run in the order they were added.
void InterstitialMediator::RunPending() {
    if (interstitialCallback_.empty()) return;
    auto callbacks = std::move(interstitialCallback_);
    interstitialCallback_.clear();
    ++request_;
    for (auto& callback : callbacks)
        if (callback) callback();
}

bool InterstitialMediator::Show(const std::string& placementId, std::function<void()> callback, bool bypass) {
    owner_.PauseMusic();
    // Queued rather than called at each ending, so hidden, failed, refused and timed-out ads all
    // restore the music, and do so before the caller's callback runs.
    interstitialCallback_.push_back([this] { owner_.RestoreMusic(); });
    interstitialCallback_.push_back(std::move(callback));
    owner_.Logger().Log(Ads::LogTag, "Showing an interstitial at " + placementId);
    // The bypass skips only the time gate; an ad must be ready either way. With the gate at 160
    // and the clock at 130, only a bypassing request shows.
    if (IsReady() && (IsInterstitialOnCooldown() || bypass)) {
        LogImpression(placementId);
        StartTimeout();
        AdMediation::Instance().ShowAd(kind_, adUnitId_, placementId);
        return true;
    }
    LogLostImpression(placementId);
    Load();
    // The callback has therefore already run when the caller receives false.
    RunPending();
    return false;
}

void InterstitialMediator::StartTimeout() {
    int request = request_;
    std::weak_ptr<bool> alive = alive_;
    owner_.Scheduler().ExecuteWithDelay(
        [this, alive, request] {
            auto a = alive.lock();
            // Same test as for rewarded ads: gone, disposed, already answered or nothing waiting
            // all mean there is nothing to do.
            if (!a || !*a || request != request_ || interstitialCallback_.empty()) return;
            owner_.Logger().LogError(Ads::LogTag, "The interstitial never reported its end; answered");
            RunPending();
        },
        Ads::AnswerTimeoutSeconds);
}

// ---- Ads ----------------------------------------------------------------------------------

std::string Ads::SdkKeySetting() {
    const char* value = std::getenv(SdkKeyVariable);
    // A variable that is set but empty counts as not set.
    return value && *value ? std::string(value) : std::string(PlaceholderSdkKey);
}

// The logger is required; every pointer may be null, and its feature is then left out, or for the
// scheduler replaced by the built-in one. None of them is owned, so they must outlive this object.
Ads::Ads(Database::IDatabase* database, bool userConsent, Voredude::Audio::IAudioControlSystem* audioControl,
         Firebase::IRemoteConfig* remoteConfig, Logging::ILogger& logger, IAnalytics* analytics,
         IAdScheduler* scheduler)
    : database_(database),
      audioControl_(audioControl),
      remoteConfig_(remoteConfig),
      logger_(logger),
      analytics_(analytics),
      scheduler_(scheduler ? scheduler : &routine_),
      userConsent_(userConsent) {
    // The music state from before the last ad, in case the game ended while one was showing.
    if (audioControl_) {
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
    auto& sdk = AdMediation::Instance();
    if (sdk.IsInitializationStarted()) throw std::logic_error("Ads was already initialized");
    const BuildConfig& config = BuildConfig::Get();
    if (config.MaxInterstitialUnitIdAndroid.empty())
        throw std::runtime_error("Ads: InterstitialUnitId missing in Build Config.");
    if (config.MaxRewardedUnitIdAndroid.empty())
        throw std::runtime_error("Ads: RewardedUnitId missing in Build Config.");
    interstitialUnitId_ = config.MaxInterstitialUnitIdAndroid;
    rewardedUnitId_ = config.MaxRewardedUnitIdAndroid;
    sdk.SetCreativeDebuggerEnabled(config.Environment != BuildEnvironment::Prod);
    engine::sdk::AdStandInPanel::Install();
    // Connected before Initialize, so a report raised during that call is caught.
    sdkInitialized_ = sdk.Initialized.Connect([this] { OnSdkInitialized(); });
    sdk.Initialize(SdkKeySetting(), {config.MaxInterstitialUnitIdAndroid, config.MaxRewardedUnitIdAndroid});
    // Covers an SDK that is ready without the signal having reached this object; the flag keeps
    // the mediators from being built twice.
    if (sdk.IsInitialized() && !initialized_) OnSdkInitialized();
}

Ads::~Ads() {
    Dispose();
}

// May run twice, by hand and again from the destructor. The mediators stay allocated, but with the
// flag down new show requests are answered at once without an ad.
void Ads::Dispose() {
    if (rewarded_) rewarded_->Dispose();
    if (interstitial_) interstitial_->Dispose();
    sdkInitialized_.Disconnect();
    initialized_ = false;
}

void Ads::OnSdkInitialized() {
    // The player's own answer reaches the SDK as it is: a refusal is never turned into consent.
    ApplyConsent();
    // The constructors already start loading, so consent has to be set before this point.
    rewarded_ = std::make_unique<RewardedMediator>(*this, rewardedUnitId_);
    interstitial_ = std::make_unique<InterstitialMediator>(*this, interstitialUnitId_);
    interstitial_->SetCooldownTime(ReadAvailability().InterstitialCooldown);
    // Set last: code that sees the flag may use both mediators without a null check.
    initialized_ = true;
}

AdAvailabilityConfig Ads::ReadAvailability() {
    AdAvailabilityConfig config;
    if (remoteConfig_) {
        // Without a remote value the defaults in the struct stand, 60 and 180 seconds.
        if (auto read = remoteConfig_->GetValue<AdAvailabilityConfig>(AvailabilityConfigKey)) config = *read;
    }
    return config;
}

engine::Task<bool> Ads::WaitForInitialization(int timeoutMilliseconds) {
    double start = engine::Time::RealtimeSinceStartup();
    while (!IsInitialized()) {
        // Real time, so a stopped game clock cannot hold the wait open. The limit is tested once
        // per poll: 1200 ms is noticed at about 1500, and 0 gives up on the first pass unless the
        // SDK is already up.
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

bool Ads::AssertInitialization() {
    if (initialized_) return true;
    logger_.LogError(
        LogTag,
        "Trying to access ads mediator service before it concludes its initialization. Please make "
        "sure to use the promise WaitForInitialization() to assure initialization.");
    return false;
}

bool Ads::HasInterstitialAvailable() {
    // The order matters: the mediator pointer is null until initialisation, and the first test
    // keeps it from being used.
    return AssertInitialization() && interstitial_->IsReady();
}

bool Ads::HasRewardedAvailable() {
    return AssertInitialization() && rewarded_->IsReady();
}

void Ads::LoadRewardedAd() {
    if (rewarded_) rewarded_->Load();
}

void Ads::ShowRewarded(const std::string& placementId, std::function<void(bool)> callback) {
    auto combined = [this, callback = std::move(callback)](bool completed) {
        // The caller hears the result first, then the interstitial gate moves. An empty callback
        // is allowed and the gate still moves.
        if (callback) callback(completed);
        OnRewardedAdWatched(completed);
    };
    if (!initialized_ || !rewarded_) {
        logger_.LogError(LogTag,
                         "Exception upon calling to show REWARDED ad: Trying to access ads mediator "
                         "service before it concludes its initialization.");
        combined(false);
        return;
    }
    rewarded_->Show(placementId, std::move(combined));
}

void Ads::OnRewardedAdWatched(bool completed) {
    // A skipped or failed ad leaves the gate alone. One watched at 100 with the default of 180
    // holds interstitials back until 280.
    if (!completed || !interstitial_) return;
    interstitial_->UpdateNextImpressionTime(ReadAvailability().InterstitialCooldownAfterRewardedWatched);
}

bool Ads::ShowInterstitial(const std::string& placementId, std::function<void()> callback, bool bypass) {
    if (!initialized_ || !interstitial_) {
        logger_.LogError(LogTag,
                         "Exception upon calling to show INTERSTITIAL ad: Trying to access ads mediator "
                         "service before it concludes its initialization.");
        // Returns before any music is paused, so there is nothing to restore.
        if (callback) callback();
        return false;
    }
    return interstitial_->Show(placementId, std::move(callback), bypass);
}

void Ads::SetMuted(bool muted) {
    AdMediation::Instance().SetMuted(muted);
}

void Ads::SendEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) {
    if (analytics_) analytics_->SendEvent(name, parameters);
}

void Ads::PauseMusic() {
    if (!audioControl_) return;
    // Saved before the music is turned off, and in the preferences rather than in a member, so the
    // constructor can restore it if the game ends during the ad.
    engine::Preferences::Instance().SetInt(PreviousBgmStateKey, audioControl_->IsMusicEnabled() ? 1 : 0);
    audioControl_->TurnMusicOff();
}

void Ads::RestoreMusic() {
    if (!audioControl_) return;
    if (engine::Preferences::Instance().GetInt(PreviousBgmStateKey, 0) == 1)
        audioControl_->TurnMusicOn();
    else
        audioControl_->TurnMusicOff();  // resumes what the pause held, music stays off
}

void Ads::SetUserConsent(bool userConsent) {
    // Stored in either case: before initialisation this value waits for OnSdkInitialized to apply
    // it.
    userConsent_ = userConsent;
    if (AdMediation::Instance().IsInitialized()) ApplyConsent();
}

void Ads::ApplyConsent() {
    auto& sdk = AdMediation::Instance();
    sdk.SetHasUserConsent(userConsent_);
    sdk.SetDoNotSell(!userConsent_);
}

}  // namespace ZizivodiVuruv::Ads
