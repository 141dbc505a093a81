#pragma once
// The boosters chosen before a level (faster couriers, more profit per client, faster work),
// used once at the level's start and acting for the whole level. While its timed bonus runs, a
// pre-game booster is infinite: free to use and not spent.
#include <functional>
#include <string>

#include "economy/boosters/Booster.h"

namespace Voredude {
class IEventManager;
}
namespace Voredude::TimedBonus::Events {
class InfiniteCourierSpeedEvent;
class InfiniteDoubleProfitEvent;
class InfiniteWorkstationMaintenanceEvent;
}  // namespace Voredude::TimedBonus::Events

namespace Voredude::Boosters {

class PreGameBooster : public Booster {
public:
    ~PreGameBooster() override;

    bool IsInfinite() const { return _isInfinite; }
    // The timed bonus that makes it infinite: the designer's id, then the one last announced.
    const std::string& BonusId() const { return _timedBonusId; }

    // Announces the booster's effect for the level and spends one unit (none while infinite).
    void Use() override;
    // Also starts following the kind's infinite-bonus event on the event bus.
    void Setup(int amount, int fragments, bool isAvailable) override;
    void HandleInfiniteBoosterActivated(bool isActive, const std::string& bonusId);

protected:
    PreGameBooster() = default;
    void ReadPreGame(const nlohmann::json& data);
    // Starts following the kind's event on the bus; gives what stops it again.
    virtual std::function<void(IEventManager&)> Subscribe(IEventManager& bus) = 0;

private:
    bool _isInfinite = false;
    std::string _timedBonusId;
    // The bus it listens on; it stops listening when destroyed while that bus is registered.
    IEventManager* _bus = nullptr;
    std::function<void(IEventManager&)> _unsubscribe;
};

class CourierSpeedBooster final : public PreGameBooster {
public:
    static std::shared_ptr<CourierSpeedBooster> FromJson(const nlohmann::json& data);
    // The fraction added to the couriers' and the receptionist's movement speed.
    float SpeedBonusPercent() const { return _speedBonusPercent; }
    void InvokeEvent() override;
    void HandleInfiniteEvent(TimedBonus::Events::InfiniteCourierSpeedEvent* event);

protected:
    std::function<void(IEventManager&)> Subscribe(IEventManager& bus) override;

private:
    float _speedBonusPercent = 0;
};

class DoubleProfitBooster final : public PreGameBooster {
public:
    static std::shared_ptr<DoubleProfitBooster> FromJson(const nlohmann::json& data);
    // The factor the clients' payments are multiplied by (2 doubles them).
    float ProfitMultiplier() const { return _profitMultiplier; }
    void InvokeEvent() override;
    void HandleInfiniteEvent(TimedBonus::Events::InfiniteDoubleProfitEvent* event);

protected:
    std::function<void(IEventManager&)> Subscribe(IEventManager& bus) override;

private:
    float _profitMultiplier = 1;
};

class WorkstationMaintenanceBooster final : public PreGameBooster {
public:
    static std::shared_ptr<WorkstationMaintenanceBooster> FromJson(const nlohmann::json& data);
    // The fraction added to the workers' and recuperation tables' task performance.
    float PerformanceSpeedPercent() const { return _performanceSpeedPercent; }
    void InvokeEvent() override;
    void HandleInfiniteEvent(TimedBonus::Events::InfiniteWorkstationMaintenanceEvent* event);

protected:
    std::function<void(IEventManager&)> Subscribe(IEventManager& bus) override;

private:
    float _performanceSpeedPercent = 0;
};

}  // namespace Voredude::Boosters
