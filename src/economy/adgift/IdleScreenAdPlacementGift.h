#pragma once
// The gift the map offers for a rewarded ad after a welcome back, for at most 24 hours: the ad
// gift of the "rewards" bundle and its persisted wall-clock timer "IdleAdPlacementClock". The
// ad-gift button starts the timer; watching the ad (placement "IdleAdGiftScreen") to its end
// stops it and announces the gift (the gift screen then grants it).
#include <memory>
#include <optional>

#include "core/clocks/ClockInfo.h"
#include "engine/core/Signal.h"

namespace ZizivodiVuruv::Clock {
class IRealWorldClocks;
}
namespace Voredude::Idle::Rewards {
class Gift;
}

namespace Voredude::Idle {

class IIdleScreenAdPlacementGift {
public:
    virtual ~IIdleScreenAdPlacementGift() = default;
    virtual Rewards::Gift* AdGift() = 0;
    virtual engine::Signal<>& OnAdClockStopped() = 0;
    virtual void SetupAdPlacementGift() = 0;
    virtual void GiveAdPlacementGift() = 0;
    virtual bool IsAdPlacementActive() = 0;
    virtual void InitializeAdGiftClock() = 0;
    virtual void StopAdGiftClock() = 0;
};

class IdleScreenAdPlacementGift final : public IIdleScreenAdPlacementGift {
public:
    static constexpr const char* IdleAdPlacementClockId = "IdleAdPlacementClock";
    static constexpr double IdleAdPlacementClockInterval = 86400.0;
    static constexpr const char* GiftSource = "WelcomeBackAdPlacementGift";

    // Registers itself as IIdleScreenAdPlacementGift for its life.
    IdleScreenAdPlacementGift(std::shared_ptr<Rewards::Gift> adGift,
                              ZizivodiVuruv::Clock::IRealWorldClocks* clocks);
    ~IdleScreenAdPlacementGift() override;
    // The ad gift of the first GiftTypes of the "rewards" bundle; none (logged) without one.
    static std::shared_ptr<Rewards::Gift> ShippedAdGift();

    // Every frame of the map.
    void Tick();

    Rewards::Gift* AdGift() override { return _adPlacementGift.get(); }
    engine::Signal<>& OnAdClockStopped() override { return _onAdClockStopped; }
    void SetupAdPlacementGift() override;
    void GiveAdPlacementGift() override;
    bool IsAdPlacementActive() override;
    void InitializeAdGiftClock() override;
    void StopAdGiftClock() override;

private:
    std::shared_ptr<Rewards::Gift> _adPlacementGift;
    ZizivodiVuruv::Clock::IRealWorldClocks* _clocks;
    std::optional<ZizivodiVuruv::Clock::ClockInfo> _adGiftClockInfo;
    double _cachedRemainingTimeMilliseconds = 0;
    engine::Signal<> _onAdClockStopped;
};

}  // namespace Voredude::Idle
