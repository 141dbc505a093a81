#pragma once
// Welcome back: a player who comes back after a long enough absence (the time since the game
// last lost focus or saved, in the idle save) gets the rewards of the tier the absence reached
// (a lives reward and a booster reward, or a currency reward while boosters are off), shown on the
// welcome-back screen as an idle event; the same absence restarts the welcome-back offer bundle of
// the active shop (remote "WelcomeBackBundle"), never before its own level threshold. Decided once
// per set-up of the map; the test event that decides it again is sent only by the QA tools.
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "content/RemoteData.h"
#include "core/KVEvent.h"
#include "economy/offers/IOfferServices.h"
#include "engine/bundles/Asset.h"
#include "engine/core/DateTime.h"
#include "idle/IIdleEvent.h"

namespace Voredude::Idle::Rewards {
class Reward;
}
namespace Voredude::Idle::Save {
class IdleSaveData;
}
namespace Voredude::UI {
struct ScreenData;
}  // namespace Voredude::UI

namespace Voredude::Idle::WelcomeBack {

using RewardPtr = std::shared_ptr<Rewards::Reward>;

// The asset "WelcomeBackData" of the bundle "rewards".
class WelcomeBackData : public engine::Asset {
public:
    static constexpr const char* AssetType = "WelcomeBackData";
    static constexpr const char* AssetName = "WelcomeBackData";
    struct RewardPool {
        float TimeThresholdInHours = 0;
        RewardPtr livesReward;
        RewardPtr boosterReward;
    };
    struct NotificationData {
        int Id = 0;
        std::string TitleKey;
        std::string DescriptionKey;
        int FireDateHours = 0;
    };
    WelcomeBackData(float threshold, RewardPtr currencyReward, std::vector<NotificationData> notifications,
                    std::vector<RewardPool> pools)
        : _rewardHoursThreshold(threshold),
          _currencyReward(std::move(currencyReward)),
          _notifications(std::move(notifications)),
          _rewardPools(std::move(pools)) {}
    // Reward names are assets of the bundle "rewards"; a missing one is an error.
    static std::shared_ptr<WelcomeBackData> FromJson(const nlohmann::json& data);
    static std::shared_ptr<WelcomeBackData> Load();

    float RewardHoursThreshold() const { return _rewardHoursThreshold; }
    const RewardPtr& CurrencyReward() const { return _currencyReward; }
    const std::vector<NotificationData>& Notifications() const { return _notifications; }
    const std::vector<RewardPool>& RewardPools() const { return _rewardPools; }

private:
    float _rewardHoursThreshold;
    RewardPtr _currencyReward;
    std::vector<NotificationData> _notifications;
    std::vector<RewardPool> _rewardPools;
};

// Decides the welcome back again as if that moment (now + hours) were now. Sent by the QA tools.
class WelcomeBackTestEvent : public PetShopEvent {
public:
    explicit WelcomeBackTestEvent(double hours);
    engine::DateTime Time;
};

// Opens the welcome-back screen with the rewards given; finishes when it is disposed.
class WelcomeBackEvent final : public IdleEventBase {
public:
    WelcomeBackEvent(const ::Voredude::UI::ScreenData* screenData, std::vector<RewardPtr> rewards)
        : _screenData(screenData), _generatedRewards(std::move(rewards)) {}
    int Priority() const override { return 1; }
    bool DisableCameraInput() const override { return true; }
    bool BlockLevelStart() const override { return true; }
    void Execute() override;
    const std::vector<RewardPtr>& Rewards() const { return _generatedRewards; }

private:
    engine::Task<> ExecuteAsync();
    const ::Voredude::UI::ScreenData* _screenData;
    std::vector<RewardPtr> _generatedRewards;
};

class WelcomeBackNotifications;

class WelcomeBackManager final : public IWelcomeBackService {
public:
    WelcomeBackManager();
    ~WelcomeBackManager() override;
    static constexpr const char* BoosterMechanicKey = "boosters";
    static constexpr const char* BundleMechanicKey = "welcome_back_bundle";
    static constexpr const char* TransactionSource = "WelcomeBack";

    // `idleSave` gives the idle save module, `levelsCompleted` the active shop's completed
    // levels. Decides at once for the current time.
    void Setup(std::function<Save::IdleSaveData*()> idleSave, std::function<int()> levelsCompleted,
               std::shared_ptr<WelcomeBackData> data, const ::Voredude::UI::ScreenData* screenData);
    void Dispose();
    double HoursSinceLastShutOff(engine::DateTime time) const;
    bool ShouldGiveReward(engine::DateTime time) const;
    void CompareTime(engine::DateTime time);
    // The tier's rewards for that absence, given (lives first); none below every tier.
    std::vector<RewardPtr> GetRewards(double hoursPassed);
    void SetupWelcomeBackOfferId();
    void HandleWelcomeBackTest(WelcomeBackTestEvent* e);
    void SetRemoteDataForTesting(RemoteConfig::WelcomeBackRemoteData data) { _remoteData = std::move(data); }

    std::string GetCurrentOfferId() const override { return _currentOfferId; }
    bool IsBundleOfferActive() const override;
    // Whether the current offer's own level threshold is below the shop's completed levels.
    bool CurrentOfferReached() const;

private:
    std::function<Save::IdleSaveData*()> _idleSaveData;
    std::function<int()> _levelsCompleted;
    std::shared_ptr<WelcomeBackData> _data;
    const ::Voredude::UI::ScreenData* _welcomeBackScreenData = nullptr;
    RemoteConfig::WelcomeBackRemoteData _remoteData;
    std::string _currentOfferId;
    int _currentThreshold = 0;
    bool _listening = false;
    std::unique_ptr<WelcomeBackNotifications> _notificationEvent;
};

}  // namespace Voredude::Idle::WelcomeBack
