#pragma once
// The timed-bonus service: a scene object that registers itself as ITimedBonusService when it
// starts and deregisters when destroyed. It keeps the activation time and duration of every
// running bonus in the save (TimedBonusSaveData), announces each start and end on the event bus
// and, every frame, ends the bonuses whose time has passed by the UTC clock, also across
// restarts. A saved bonus whose id names no configured bonus (one taken out of the designer
// list) is dropped with a warning, as it could never end.
#include <memory>
#include <string>
#include <vector>

#include "economy/timedbonus/ITimedBonusService.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class Scene;
}

namespace Voredude::TimedBonus {

namespace Save {
class TimedBonusSaveData;
}

class TimedBonusSystem : public engine::Behaviour, public ITimedBonusService {
public:
    static constexpr const char* ObjectName = "TimedBonusSystem";
    // The bundle whose TimedBonusData assets are the configured bonuses, in bundle order.
    static constexpr const char* BonusBundleName = "boosters";

    // A scene object with the system configured from the bundle's bonuses.
    static TimedBonusSystem* Create(engine::Scene& scene);

    // Designer list: every bonus the game knows.
    void SetBonusDatas(std::vector<std::shared_ptr<TimedBonusData>> bonusDatas) {
        _bonusDatas = std::move(bonusDatas);
    }
    const std::vector<std::shared_ptr<TimedBonusData>>& BonusDatas() const { return _bonusDatas; }

    void ActivateTimedBonus(TimedBonusData* bonusData, float durationInMinutes) override;
    engine::TimeSpan GetBonusRemainingTime(const TimedBonusData* bonusData) const override;
    TimedBonusData* GetTimedBonusFromID(const std::string& id) const override;
    void LoadTimedBonuses() override;

    // The expiry step of one frame, at the current UTC time.
    void CheckExpiry();

protected:
    void Start() override;
    void Update(float deltaTime) override;
    void OnDestroy() override;

private:
    Save::TimedBonusSaveData* SaveData() const;
    // Drops the saved entries no configured bonus answers to; true when any went.
    bool DropUnknownEntries(Save::TimedBonusSaveData& save);

    std::vector<std::shared_ptr<TimedBonusData>> _bonusDatas;
    bool _registered = false;
};

}  // namespace Voredude::TimedBonus
