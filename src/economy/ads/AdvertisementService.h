#pragma once
// The advertisement service over the ad mediation (IAds): a cooldown per placement after a
// completed rewarded ad (kept in AdvertisementSaveData, so it survives restarts; the running
// ones on the wall-clock timer "CooldownClock"), player input off while an ad is on screen, ads
// muted while the sound effects are off, the text constant "AdCooldown" (minutes) and the ad
// analytics events.
#include <map>
#include <memory>
#include <string>

#include "core/clocks/ClockInfo.h"
#include "economy/ads/IAdvertisementService.h"
#include "services/analytics/hub/AnalyticsEvents.h"
#include "ui/framework/localization/ILocalizationConstantProvider.h"

namespace ZizivodiVuruv::Ads {
class IAds;
}
namespace ZizivodiVuruv::Clock {
class IRealWorldClocks;
}
namespace Voredude {
class IEventManager;
}
namespace Voredude::SaveService {
class ISaveService;
}
namespace Voredude::Audio {
class IPetShopAudioService;
}
namespace Voredude::Input {
class IInputService;
}
namespace Voredude::Localization {
class ILocalizationService;
}
namespace Voredude::Analytics {
class IAnalyticsService;
}

namespace Voredude::Advertisement {

class AdvertisementSaveData;

// Designer settings, read from the resource "Ads/AdvertisementsSettings".
struct AdvertisementsSettings {
    int _adCooldownAfterRewardWatched = 0;
    int _hardCurrencyRewardAmount = 0;
    int _gameplayCurrencyBonusMultiplier = 1;
    int AdCoolDownAfterRewardWatched() const { return _adCooldownAfterRewardWatched; }
    // Reads the resource file; throws std::runtime_error naming the file and what was wrong.
    static AdvertisementsSettings Load();
};

class AdCooldownConstantProvider final : public Localization::LocalizationConstantProvider {
public:
    static constexpr const char* NameKey = "AdCooldown";
    explicit AdCooldownConstantProvider(int cooldownSeconds);
    const Localization::Constants& GetConstants() const override { return _constants; }

private:
    Localization::Constants _constants;
};

class AdsAnalytics final : public Analytics::AnalyticsEvents {
public:
    void AdOfferFailed(const std::string& motive);
    void AdViewed();
    void AdFailed(const std::string& motive);
    void AdCompleted();
};

struct AdvertisementCollaborators {
    ZizivodiVuruv::Ads::IAds* ads = nullptr;
    IEventManager* eventManager = nullptr;
    SaveService::ISaveService* saveService = nullptr;
    Audio::IPetShopAudioService* audioService = nullptr;
    Input::IInputService* inputService = nullptr;
    Localization::ILocalizationService* localizationService = nullptr;
    ZizivodiVuruv::Clock::IRealWorldClocks* clocks = nullptr;
    Analytics::IAnalyticsService* analytics = nullptr;
};

class AdvertisementService final : public IAdvertisementService {
public:
    static constexpr const char* SettingsPath = "Ads/AdvertisementsSettings";
    static constexpr const char* CooldownClockId = "CooldownClock";

    AdvertisementService(AdvertisementCollaborators collaborators, AdvertisementsSettings settings);
    ~AdvertisementService() override;

    engine::Signal<>& OnAdStarted() override { return _onAdStarted; }
    engine::Signal<>& OnAdFinished() override { return _onAdFinished; }
    bool CooldownActive(const std::string& placementId) override;
    int HardCurrencyRewardAmount() const override { return _settings._hardCurrencyRewardAmount; }
    int GameplayCurrencyBonusMultiplier() const override {
        return _settings._gameplayCurrencyBonusMultiplier;
    }
    int TotalCooldown() const override { return _settings._adCooldownAfterRewardWatched; }
    engine::TimeSpan CooldownRemainingTime(const std::string& placementId) override;
    void ShowRewardedAd(const std::string& placementId, std::function<void()> completeCallback,
                        std::function<void()> failedCallback, bool bypassCooldown) override;
    void ShowInterstitialAd(const std::string& placementId, std::function<void()> completeCallback) override;
    void SetAudioEnabled(bool enabled) override;
    void ResetCooldown() override;

    // Whether an ad asked for by this service is on screen now (input is off meanwhile).
    bool IsShowingAd() const { return _showing > 0; }

private:
    AdvertisementSaveData* SaveModule() const;
    void InitAdvertisementData();
    void StartCooldownClock(const std::string& placementId, double seconds);
    void HandleSoundGroupVolumeChanged(const std::string& group, float volume);
    void SetInput(bool enabled);

    AdvertisementsSettings _settings;
    std::map<std::string, ZizivodiVuruv::Clock::ClockInfo> _cooldownClocksInfo;
    AdvertisementCollaborators _c;
    AdsAnalytics _adsAnalytics;
    std::unique_ptr<AdCooldownConstantProvider> _adCooldownConstantProvider;
    engine::Signal<> _onAdStarted, _onAdFinished;
    engine::ScopedConnection _volumeChanged;
    int _showing = 0;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace Voredude::Advertisement
