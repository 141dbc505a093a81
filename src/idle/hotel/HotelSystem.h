#pragma once
// The root of a shop's hotel, in the shop's scene beside its three managers: opens the hotel
// once the shop has completed `EnabledAfterLevels` levels (at the scene's start, or right after
// the winning level), ticks the managers every frame (also while a level is played), pauses
// arrivals and hides the guests while a level runs and resumes after it, and applies upgrades.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "idle/hotel/IHotelService.h"

namespace Voredude::Gameplay::Events {
class LevelBeginEvent;
class LevelWonEvent;
class LevelDefeatEvent;
class GoalNotReachedEvent;
}  // namespace Voredude::Gameplay::Events
namespace Voredude::Idle {
class HotelUpgradePurchasedEvent;
namespace Events {
class PetShopLoadedEvent;
}
}  // namespace Voredude::Idle
namespace Voredude::SaveService {
class PetShopSaveData;
}

namespace Voredude::Idle::Hotel {

class HotelCheckInManager;
namespace Clients {
class HotelClientManager;
}
namespace Pets {
class HotelPetManager;
}

class HotelSystem : public engine::Behaviour, public IHotelService {
public:
    static constexpr const char* LogPrefix = "[Hotel] ";

    HotelSystem();
    ~HotelSystem() override;

    // Scene data, set by the shop's builder.
    Clients::HotelClientManager* _clientManager = nullptr;
    Pets::HotelPetManager* _hotelPetManager = nullptr;
    HotelCheckInManager* _checkInManager = nullptr;
    std::shared_ptr<HotelDataSet> _dataSet;
    std::string _petShopKey;

    // IHotelService
    const std::vector<Clients::HotelClient*>& Clients() const override;
    Hotel::HotelData* HotelData() const override { return _currentLevel; }
    const HotelDataSet* DataSet() const override { return _dataSet.get(); }
    bool IsOn() const override { return _isSystemOn; }

    bool IsStarted() const { return _started; }
    // Every free place may be filled at once (tools).
    void SpawnAllClients();

    void HandleLevelStarted(Gameplay::Events::LevelBeginEvent* e);
    void HandleLevelWon(Gameplay::Events::LevelWonEvent* e);
    void HandleGoalNotReached(Gameplay::Events::GoalNotReachedEvent* e);
    void HandleDefeat(Gameplay::Events::LevelDefeatEvent* e);
    void HandleHotelUpgrade(HotelUpgradePurchasedEvent* e);

protected:
    void Awake() override;
    void Update(float deltaTime) override;
    void OnDestroy() override;

private:
    void HandlePetShopLoaded(Events::PetShopLoadedEvent* e);
    // The hotel's start, once its shop is loaded.
    void StartHotel();
    void SetupManagers();
    void Resume();
    bool HasReachedThreshold();
    void Listen(bool on);
    Hotel::HotelData* LevelDataOf(const std::string& petShopKey) const;

    // The other shops' hotels read for their stays' notifications, kept while this one lives.
    mutable std::map<std::string, std::shared_ptr<HotelDataSet>> _otherShops;
    Hotel::HotelData* _currentLevel = nullptr;
    SaveService::PetShopSaveData* _petShopSaveData = nullptr;
    bool _isSystemOn = false;
    bool _started = false;
    bool _listening = false;
    bool _registered = false;
};

}  // namespace Voredude::Idle::Hotel
