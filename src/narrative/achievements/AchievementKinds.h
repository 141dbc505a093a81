#pragma once
// The kinds of achievement: each listens to the game events it counts and either adds to the
// counter or sets it from the save. Every handler first asks IsValidPetShop(). References to
// breeds and services are kept by name and looked up in the game's own registries at the event,
// so the comparison is with the very objects the level uses.
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/core/Signal.h"
#include "narrative/achievements/Achievement.h"

namespace Voredude::Gameplay::Events {
class CleaningTaskCompletedEvent;
class EquippingTaskCompletedEvent;
class GoalNotReachedEvent;
class LevelDefeatEvent;
class LevelWonEvent;
class ServiceFinishedEvent;
class ShoppingFinishedEvent;
class StationFinishedEvent;
class UpgradeClaimedEvent;
}  // namespace Voredude::Gameplay::Events

namespace Voredude::Achievements {

namespace Ev = Gameplay::Events;

// Uses of one booster ("booster": its id): every fall of its amount; a gain, a reset or a free
// use counts nothing.
class BoosterAchievement final : public Achievement {
public:
    static std::shared_ptr<BoosterAchievement> FromJson(const nlohmann::json& data);
    std::string ToString() const override;
    void AddEventListeners(IEventManager& eventManager) override;
    void RemoveEventListeners(IEventManager& eventManager) override;
    void HandleAmountChanged(int change);

private:
    std::string _booster;
    engine::ScopedConnection _amountChanged;
};

class CleaningAchievement final : public Achievement {
public:
    static std::shared_ptr<CleaningAchievement> FromJson(const nlohmann::json& data);
    void AddEventListeners(IEventManager& eventManager) override;
    void RemoveEventListeners(IEventManager& eventManager) override;
    void HandleCleaningTaskCompleted(Ev::CleaningTaskCompletedEvent* e);
};

// Levels won that had a defeat condition other than the owner's return.
class DefeatConditionAchievement final : public Achievement {
public:
    static std::shared_ptr<DefeatConditionAchievement> FromJson(const nlohmann::json& data);
    void AddEventListeners(IEventManager& eventManager) override;
    void RemoveEventListeners(IEventManager& eventManager) override;
    void HandleLevelWon(Ev::LevelWonEvent* e);
};

// Equipping tasks with one kind of equipment, named by its class ("equipment": "ReptileGloves"):
// the level makes its equipment afresh, so the class is what stays the same between levels.
class EquipmentAchievement final : public Achievement {
public:
    static std::shared_ptr<EquipmentAchievement> FromJson(const nlohmann::json& data);
    std::string ToString() const override;
    void AddEventListeners(IEventManager& eventManager) override;
    void RemoveEventListeners(IEventManager& eventManager) override;
    void HandleEquippingTaskCompleted(Ev::EquippingTaskCompletedEvent* e);

private:
    std::string _equipment;
};

class LevelEndCoinsAchievement final : public Achievement {
public:
    static std::shared_ptr<LevelEndCoinsAchievement> FromJson(const nlohmann::json& data);
    void AddEventListeners(IEventManager& eventManager) override;
    void RemoveEventListeners(IEventManager& eventManager) override;
    void HandleLevelWon(Ev::LevelWonEvent* e);
};

class LevelEndSmilesAchievement final : public Achievement {
public:
    static std::shared_ptr<LevelEndSmilesAchievement> FromJson(const nlohmann::json& data);
    void AddEventListeners(IEventManager& eventManager) override;
    void RemoveEventListeners(IEventManager& eventManager) override;
    void HandleLevelWon(Ev::LevelWonEvent* e);
};

class LevelEndStarsAchievement final : public Achievement {
public:
    static std::shared_ptr<LevelEndStarsAchievement> FromJson(const nlohmann::json& data);
    void AddEventListeners(IEventManager& eventManager) override;
    void RemoveEventListeners(IEventManager& eventManager) override;
    void HandleLevelWon(Ev::LevelWonEvent* e);
};

// The levels completed in the active shop: read from the save before the map records the win,
// plus the win itself.
class LevelsAchievement final : public Achievement {
public:
    static std::shared_ptr<LevelsAchievement> FromJson(const nlohmann::json& data);
    void AddEventListeners(IEventManager& eventManager) override;
    void RemoveEventListeners(IEventManager& eventManager) override;
    void HandleLevelWon(Ev::LevelWonEvent* e);
};

// Services of the listed breeds ("petBreeds"); a breed listed twice counts twice.
class PetBreedAchievement final : public Achievement {
public:
    static std::shared_ptr<PetBreedAchievement> FromJson(const nlohmann::json& data);
    std::string ToString() const override;
    void AddEventListeners(IEventManager& eventManager) override;
    void RemoveEventListeners(IEventManager& eventManager) override;
    void HandleServiceFinished(Ev::ServiceFinishedEvent* e);

private:
    std::vector<std::string> _petBreeds;
};

// One service ("serviceType") done to a pet of one of the listed breeds.
class PetBreedAndStationAchievement final : public Achievement {
public:
    static std::shared_ptr<PetBreedAndStationAchievement> FromJson(const nlohmann::json& data);
    std::string ToString() const override;
    void AddEventListeners(IEventManager& eventManager) override;
    void RemoveEventListeners(IEventManager& eventManager) override;
    void HandleStationFinished(Ev::StationFinishedEvent* e);

private:
    std::vector<std::string> _petBreeds;
    std::string _serviceType;
};

class ShoppingAchievement final : public Achievement {
public:
    static std::shared_ptr<ShoppingAchievement> FromJson(const nlohmann::json& data);
    void AddEventListeners(IEventManager& eventManager) override;
    void RemoveEventListeners(IEventManager& eventManager) override;
    void HandleShoppingFinished(Ev::ShoppingFinishedEvent* e);
};

// One service ("serviceType") finished at a station.
class StationAchievement final : public Achievement {
public:
    static std::shared_ptr<StationAchievement> FromJson(const nlohmann::json& data);
    std::string ToString() const override;
    void AddEventListeners(IEventManager& eventManager) override;
    void RemoveEventListeners(IEventManager& eventManager) override;
    void HandleStationFinished(Ev::StationFinishedEvent* e);

private:
    std::string _serviceType;
};

// The active shop's workstations above level 0, recounted at every claimed upgrade.
class UpgradeStationsAchievement final : public Achievement {
public:
    static std::shared_ptr<UpgradeStationsAchievement> FromJson(const nlohmann::json& data);
    GoToScreen GetGoToScreen() const override { return GoToScreen::UpgradeStation; }
    void AddEventListeners(IEventManager& eventManager) override;
    void RemoveEventListeners(IEventManager& eventManager) override;
    void HandleUpgradeClaimed(Ev::UpgradeClaimedEvent* e);
};

// Levels won in a row: a missed goal or a defeat (giving up too) sets it back to 0.
class WinComboAchievement final : public Achievement {
public:
    static std::shared_ptr<WinComboAchievement> FromJson(const nlohmann::json& data);
    void AddEventListeners(IEventManager& eventManager) override;
    void RemoveEventListeners(IEventManager& eventManager) override;
    void HandleLevelWon(Ev::LevelWonEvent* e);
    void HandleGoalNotReached(Ev::GoalNotReachedEvent* e);
    void HandleLevelDefeat(Ev::LevelDefeatEvent* e);
};

// Registers the kinds' asset types (the kind's class name is the manifest type).
void RegisterAchievementKinds();

}  // namespace Voredude::Achievements
