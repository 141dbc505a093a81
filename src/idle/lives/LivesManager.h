#pragma once
// The player's lives: a lost level costs one (unless infinite lives are on), they come back one
// at a time on the UTC clock up to the maximum, a bundle adds several, and a rewarded
// advertisement brings the next one at once. The state lives in IdleSaveData; the map ticks this
// manager every idle frame. Registered as ILivesProvider while set up.
#include <memory>

#include "engine/core/DateTime.h"
#include "idle/lives/ILivesProvider.h"
#include "idle/lives/LivesData.h"

namespace Voredude::Gameplay::Events {
class GoalNotReachedEvent;
class LevelDefeatEvent;
}  // namespace Voredude::Gameplay::Events
namespace Voredude::Idle::Events {
class LivesBundleBought;
class LivesRewardedAdCompleted;
}  // namespace Voredude::Idle::Events
namespace Voredude::Idle::Save {
class IdleSaveData;
}
namespace Voredude::Currencies {
class CurrencySaveData;
}

namespace Voredude::Idle::Lives {

class LivesNotifications;

class LivesManager final : public ILivesProvider {
public:
    // `data`: the designer data (the "core" bundle's LivesData when none is given).
    explicit LivesManager(std::shared_ptr<LivesData> data = nullptr);
    ~LivesManager() override;
    LivesManager(const LivesManager&) = delete;
    LivesManager& operator=(const LivesManager&) = delete;

    void Setup(Save::IdleSaveData& idleSaveData);
    void Setup(std::shared_ptr<LivesData> livesData) { _data = std::move(livesData); }
    void Dispose();
    void Tick(engine::DateTime utcNow);

    // A negative count (a clock moved back) gives nothing; the count is capped at the maximum.
    // Lives not from a bundle move the regeneration clock on by one period per life.
    void GiveLives(int lives, bool isBundle);
    void RemoveLife();
    void HalveLifeTime();

    // The lives bundle is offered only below the maximum: at the maximum it would give nothing.
    bool CanBuyLivesBundle() const;
    // Buys the bundle with the wallet: refused (false, nothing paid) at the maximum or when the
    // wallet cannot pay; otherwise pays the price and gives the bundle's lives.
    bool BuyLivesBundle(Currencies::CurrencySaveData& wallet);

    engine::DateTime NextLifeTime() const;
    engine::TimeSpan TimeTillNextLife() const override;
    bool IsAtMax() const override;
    engine::TimeSpan TimeTillMaxLives() const override;
    bool InfiniteLivesActive() const override { return _infiniteLivesActive; }
    void SetInfiniteLivesActive(bool active) { _infiniteLivesActive = active; }

    int Lives() const;
    const LivesData& Data() const { return *_data; }

private:
    void HandleGoalNotReached(Gameplay::Events::GoalNotReachedEvent*) { RemoveLife(); }
    void HandleDefeat(Gameplay::Events::LevelDefeatEvent*) { RemoveLife(); }
    void HandleBundleBought(Events::LivesBundleBought*);
    void HandleRewardedAdCompleted(Events::LivesRewardedAdCompleted*);
    void LogLivesTimeChange() const;
    void Listen(bool on);

    std::shared_ptr<LivesData> _data;
    std::unique_ptr<LivesNotifications> _livesNotifications;
    Save::IdleSaveData* _saveData = nullptr;
    bool _infiniteLivesActive = false;
    bool _listening = false;
};

}  // namespace Voredude::Idle::Lives
