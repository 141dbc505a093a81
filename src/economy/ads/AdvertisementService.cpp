/*
 * Shows rewarded and interstitial ads, and keeps a cooldown per placement for the rewarded ones.
 * The constructor turns saved ad times into running clocks; later checks read those clocks, while
 * a completed ad writes both the save and a new clock. Around each ad shown, input is switched off
 * and the started and finished signals are sent. Results arrive through callbacks that may outlive
 * the service, so they test a shared alive flag before touching it. The collaborators are
 * optional, and a missing one only drops its part of the work.
 */
#include "economy/ads/AdvertisementService.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "core/CoreEvents.h"
#include "core/IEventManager.h"
#include "core/clocks/IRealWorldClocks.h"
#include "core/input/IInputService.h"
#include "economy/ads/AdvertisementSaveData.h"
#include "engine/core/Clock.h"
#include "engine/core/Folders.h"
#include "engine/core/Log.h"
#include "persistence/save/ISaveService.h"
#include "persistence/save/SaveData.h"
#include "services/ads/IAds.h"
#include "services/analytics/hub/IAnalyticsService.h"
#include "ui/framework/audio/IPetShopAudioService.h"
#include "ui/framework/audio/SoundGroupIDs.h"
#include "ui/framework/localization/ILocalizationService.h"

namespace Voredude::Advertisement {

namespace {
constexpr const char* kLog = "[Advertisement] ";
}

// ---- Settings, constants, analytics --------------------------------------------------------

AdvertisementsSettings AdvertisementsSettings::Load() {
    // Throws when the file is missing, unreadable or out of range, so a caller that gets settings
    // can rely on a cooldown of at least 0 and a multiplier of at least 1.
    const auto path = engine::Folders::StreamingAssetsPath() / "resources" /
                      (std::string(AdvertisementService::SettingsPath) + ".json");
    std::ifstream in(path);
    if (!in) throw std::runtime_error("The advertisement settings " + path.string() + " cannot be opened");
    AdvertisementsSettings settings;
    try {
        const auto data = nlohmann::json::parse(in);
        settings._adCooldownAfterRewardWatched = data.at("adCooldownAfterRewardWatched").get<int>();
        settings._hardCurrencyRewardAmount = data.at("hardCurrencyRewardAmount").get<int>();
        settings._gameplayCurrencyBonusMultiplier = data.at("gameplayCurrencyBonusMultiplier").get<int>();
    } catch (const std::exception& e) {
        // Wraps parse errors and missing keys alike, adding the path to the message.
        throw std::runtime_error("The advertisement settings " + path.string() +
                                 " cannot be read: " + e.what());
    }
    if (settings._adCooldownAfterRewardWatched < 0 || settings._gameplayCurrencyBonusMultiplier < 1)
        throw std::runtime_error("The advertisement settings " + path.string() +
                                 " hold a negative cooldown or a multiplier below 1");
    return settings;
}

AdCooldownConstantProvider::AdCooldownConstantProvider(int cooldownSeconds) {
    // Whole minutes, halves to the even neighbour.
    float minutes = static_cast<float>(cooldownSeconds) / 60.0f;
    // For example, 90 seconds are 1.5 minutes and become "2", while 150 seconds are 2.5 and also
    // become "2".
    _constants[NameKey] = std::to_string(static_cast<long long>(std::nearbyint(minutes)));
}

void AdsAnalytics::AdOfferFailed(const std::string& motive) {
    EventInvoke("Ad_offered_failed", {{"location", "adScreen"}, {"isRewarded", 0}, {"failReason", motive}});
}
// Sent for each rewarded ad that reports back, whether completed or canceled; AdCompleted or
// AdFailed follows.
void AdsAnalytics::AdViewed() {
    EventInvoke("Ad_viewed", {{"location", "adScreen"}, {"isRewarded", 0}, {"reward", "gems"}});
}
void AdsAnalytics::AdFailed(const std::string& motive) {
    EventInvoke("Ad_failed",
                {{"location", "adScreen"}, {"isRewarded", 0}, {"reward", "gems"}, {"failReason", motive}});
}
void AdsAnalytics::AdCompleted() {
    EventInvoke("Ad_completed", {{"location", "adScreen"}, {"isRewarded", 1}, {"reward", "gems"}});
    // Counts completed ads on the user's profile, besides the single event.
    IncrementUserPropertyInvoke("cumulative_ads", 1);
}

// ---- AdvertisementService ------------------------------------------------------------------

AdvertisementService::AdvertisementService(AdvertisementCollaborators collaborators,
                                           AdvertisementsSettings settings)
    : _settings(settings), _c(collaborators) {
    if (_c.audioService) {
        _volumeChanged = _c.audioService->OnSoundGroupVolumeChanged().Connect(
            [this](const std::string& group, float volume) { HandleSoundGroupVolumeChanged(group, volume); });
        // Applies the current setting at once, since the connection above only reports later
        // changes.
        SetAudioEnabled(_c.audioService->EffectsEnabled());
    }
    InitAdvertisementData();
    if (_c.analytics) _c.analytics->RegisterEvent(_adsAnalytics);
    _adCooldownConstantProvider =
        std::make_unique<AdCooldownConstantProvider>(_settings._adCooldownAfterRewardWatched);
    // The localization service gets a raw pointer, so the provider must exist before this call and
    // be removed before it is destroyed.
    if (_c.localizationService)
        _c.localizationService->AddConstantProvider(_adCooldownConstantProvider.get());
}

AdvertisementService::~AdvertisementService() {
    *_alive = false;
    // Must run before the members are destroyed, while the provider is still alive.
    if (_c.localizationService)
        _c.localizationService->RemoveConstantProvider(_adCooldownConstantProvider.get());
    if (_c.analytics) _c.analytics->UnregisterEvent(_adsAnalytics);
}

AdvertisementSaveData* AdvertisementService::SaveModule() const {
    // Asked at every use: a cloud copy taken over replaces the save's modules.
    auto* save = _c.saveService ? _c.saveService->SaveData() : nullptr;
    // Null when there is no save service, no loaded save or no such module; callers must check it
    // and not keep the pointer.
    return save ? save->GetData<AdvertisementSaveData>() : nullptr;
}

// Restores the cooldowns that still run. Without the module none are restored, though new ones
// still work in memory for this session.
void AdvertisementService::InitAdvertisementData() {
    auto* module = SaveModule();
    if (!module) {
        engine::Log::Error(std::string(kLog) + "No advertisement save module: cooldowns are not kept");
        return;
    }
    const auto now = engine::Clock::Current().UtcNow();
    for (const auto& [id, data] : module->DataDictionary()) {
        double elapsed =
            (now - engine::DateTime::FromTicks(data.LastSeenAdTicks(), engine::DateTimeKind::Utc))
                .TotalSeconds();
        // A time in the future (a clock moved back) counts as just watched, never as longer.
        if (elapsed < 0) elapsed = 0;
        // With a cooldown of 300 and 120 seconds elapsed, the clock gets the remaining 180. A
        // placement whose cooldown is over gets no clock, which the queries read as none active.
        if (elapsed < _settings._adCooldownAfterRewardWatched)
            StartCooldownClock(id, _settings._adCooldownAfterRewardWatched - elapsed);
    }
}

// Replaces any earlier clock of the placement. Without a clock service the start and end are
// worked out here from the current time.
void AdvertisementService::StartCooldownClock(const std::string& placementId, double seconds) {
    if (_c.clocks) {
        auto clock = _c.clocks->SetClock(CooldownClockId, seconds);
        _cooldownClocksInfo.insert_or_assign(placementId, clock);
        return;
    }
    const auto now = engine::Clock::Current().UtcNow();
    _cooldownClocksInfo.insert_or_assign(
        placementId,
        ZizivodiVuruv::Clock::ClockInfo(CooldownClockId, now, now + engine::TimeSpan::FromSeconds(seconds)));
}

// An ended clock stays in the map, so finding an entry is not enough; its remaining time must be
// above zero.
bool AdvertisementService::CooldownActive(const std::string& placementId) {
    auto it = _cooldownClocksInfo.find(placementId);
    return it != _cooldownClocksInfo.end() && it->second.RemainingTime() > engine::TimeSpan::Zero;
}

engine::TimeSpan AdvertisementService::CooldownRemainingTime(const std::string& placementId) {
    auto it = _cooldownClocksInfo.find(placementId);
    return it == _cooldownClocksInfo.end() ? engine::TimeSpan::Zero : it->second.RemainingTime();
}

void AdvertisementService::SetInput(bool enabled) {
    if (_c.inputService) _c.inputService->SetEnabled(enabled);
}

// When the ad is refused, for cooldown or because none is available, neither callback runs and no
// started or finished signal is sent. Otherwise one of the two callbacks runs once the ad reports
// its result.
void AdvertisementService::ShowRewardedAd(const std::string& placementId,
                                          std::function<void()> completeCallback,
                                          std::function<void()> failedCallback, bool bypassCooldown) {
    if (!bypassCooldown && CooldownActive(placementId)) {
        _adsAnalytics.AdOfferFailed("cooldown");
        return;
    }
    if (!_c.ads || !_c.ads->HasRewardedAvailable()) {
        if (_c.eventManager) _c.eventManager->DispatchEvent<Events::InternetConnectionLostEvent>();
        return;
    }
    _onAdStarted.Emit();
    SetInput(false);
    // Counted before the ad is requested, so the decrement in the callback has its match even if
    // the result comes back within the call.
    ++_showing;
    std::weak_ptr<bool> alive = _alive;
    _c.ads->ShowRewarded(
        placementId, [this, alive, placementId, bypassCooldown, complete = std::move(completeCallback),
                      failed = std::move(failedCallback)](bool completed) {
            // The flag is tested before any member is used, because the service may be gone by the
            // time the ad ends.
            if (auto a = alive.lock(); !a || !*a) return;
            --_showing;
            _adsAnalytics.AdViewed();
            if (completed) {
                // An ad that bypasses the cooldown does not start one either: neither the saved
                // time nor the clock changes.
                if (!bypassCooldown) {
                    if (auto* module = SaveModule())
                        module->UpdateData(placementId, engine::Clock::Current().UtcNow().Ticks());
                    // The clock starts even without a save module, and before the completion
                    // callback, which therefore already finds the placement on cooldown.
                    StartCooldownClock(placementId, _settings._adCooldownAfterRewardWatched);
                }
                _adsAnalytics.AdCompleted();
                // Input returns before the callback, so whatever the callback opens can be used at
                // once.
                SetInput(true);
                if (complete) complete();
            } else {
                SetInput(true);
                if (failed) failed();
                _adsAnalytics.AdFailed("canceled");
            }
            // Sent last for both outcomes, so listeners see the effects of the callback.
            _onAdFinished.Emit();
        });
}

// Interstitials have no cooldown, no analytics and no failure callback: the completion callback
// runs whenever the ad reports its end.
void AdvertisementService::ShowInterstitialAd(const std::string& placementId,
                                              std::function<void()> completeCallback) {
    if (!_c.ads || !_c.ads->HasInterstitialAvailable()) {
        if (_c.eventManager) _c.eventManager->DispatchEvent<Events::InternetConnectionLostEvent>();
        return;
    }
    _onAdStarted.Emit();
    SetInput(false);
    ++_showing;
    std::weak_ptr<bool> alive = _alive;
    _c.ads->ShowInterstitial(
        placementId,
        [this, alive, complete = std::move(completeCallback)] {
            // The same alive test as for rewarded ads, for the same reason.
            if (auto a = alive.lock(); !a || !*a) return;
            --_showing;
            SetInput(true);
            if (complete) complete();
            _onAdFinished.Emit();
        },
        false);
}

// Besides the mute state this requests a rewarded ad, so the constructor's call also starts the
// first load. The mute state is set before the load.
void AdvertisementService::SetAudioEnabled(bool enabled) {
    if (!_c.ads) return;
    _c.ads->SetMuted(!enabled);
    _c.ads->LoadRewardedAd();
}

// The reported volume is ignored; the audio service is asked whether effects are on, and changes
// of other groups are skipped.
void AdvertisementService::HandleSoundGroupVolumeChanged(const std::string& group, float) {
    if (group != ZizivodiVuruv::SoundGroupIDs::EFFECTSMASTER || !_c.audioService) return;
    SetAudioEnabled(_c.audioService->EffectsEnabled());
}

// Gives each known placement a clock of zero length, which counts as inactive. The saved times
// stay untouched, so they still count when a new service restores its cooldowns.
void AdvertisementService::ResetCooldown() {
    std::vector<std::string> ids;
    // The ids are copied first so that the map is not written to while it is being walked.
    for (const auto& [id, clock] : _cooldownClocksInfo) ids.push_back(id);
    for (const auto& id : ids) StartCooldownClock(id, 0);
}

}  // namespace Voredude::Advertisement
