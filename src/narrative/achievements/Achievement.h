#pragma once
// A long-running counter over something the player does, with a ladder of tiers: a tier is
// reached when the counter reaches its target, the player claims its reward on the achievements
// screen, and the next tier becomes the goal. Designer data of the bundle "achievements"; the
// counter and the claimed count live in the loaded asset (one object per achievement for the
// whole process) and in the save. Each kind (AchievementKinds.h) decides what is counted.
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "core/KVEvent.h"
#include "economy/currencies/Cost.h"
#include "engine/bundles/Asset.h"

namespace Voredude {
class IEventManager;
}

namespace Voredude::Achievements {

class Achievement;

// One tier: the counter value that reaches it, what it pays and the picture once claimed.
struct TargetAndReward {
    int32_t Target = 0;
    Currencies::Cost Reward;
    std::string Icon;

    std::string ToString() const;
};

// What the achievement's go button opens.
enum class GoToScreen { Gameplay = 0, UpgradeStation = 1 };

// An achievement's counter changed; heard by the achievement system, which saves it.
class AchievementEvent : public PetShopEvent {
public:
    explicit AchievementEvent(Achievement* achievement) : _achievement(achievement) {}
    Achievement* GetAchievement() const { return _achievement; }

private:
    Achievement* _achievement;
};

class Achievement : public engine::Asset {
public:
    // One save entry's values (AchievementsSaveData::Data without the dependency).
    struct SavedState {
        std::string Id;
        int32_t Progress = 0;
        int32_t ClaimedRewardsCount = 0;
    };

    ~Achievement() override = default;

    virtual std::string ToString() const;
    // Sort order of the screen: negative when this one is shown first. Achievements with tiers
    // left come before complete ones; then the higher completion ratio first.
    int CompareTo(const Achievement& other) const;
    virtual GoToScreen GetGoToScreen() const { return GoToScreen::Gameplay; }
    // Each kind subscribes to what it counts; the bus is kept to announce changes and to leave.
    virtual void AddEventListeners(IEventManager& eventManager);
    virtual void RemoveEventListeners(IEventManager& eventManager);

    void Setup(const SavedState& saveData);
    // The required shop is unlocked and, for an exclusive achievement, the active one.
    bool IsValidPetShop() const;
    // Adds to the counter while tiers are left and announces the change; once every tier is
    // claimed nothing changes and nothing is announced. Not capped at the current target.
    void Advance(int units);

    // The tier's target; past the last tier, the last tier's.
    int32_t GetTarget(int index) const;
    int32_t GetTarget() const { return GetTarget(_claimedRewardsCount); }
    // The tier's icon; before the first, the first's; past the last, the last's.
    const std::string& GetIcon(int index) const;
    const std::string& GetIcon() const { return GetIcon(_claimedRewardsCount - 1); }
    // The current tier's reward; none once complete.
    const Currencies::Cost* GetReward() const;
    // Reached tiers not yet claimed.
    int GetAvailableRewardsCount() const;
    bool IsComplete() const { return _claimedRewardsCount >= GetTargetsLength(); }

    const std::string& GetId() const { return _id; }
    const std::string& GetRequiredPetShop() const { return _requiredPetShop; }
    bool GetPetShopExclusive() const { return _petShopExclusive; }
    int32_t GetProgress() const { return _progress; }
    int32_t GetClaimedRewardsCount() const { return _claimedRewardsCount; }
    int GetTargetsLength() const { return static_cast<int>(_targets.size()); }
    const std::vector<TargetAndReward>& Targets() const { return _targets; }
    // No announcement, no save.
    void SetClaimedRewardsCount(int32_t claimedRewardsCount) { _claimedRewardsCount = claimedRewardsCount; }

protected:
    // Reads the fields every kind has: { "id", "requiredPetShop", "petShopExclusive",
    // "targets": [ { "target", "reward": [ { "currency", "amount" } ], "icon": sprite name } ] }. Throws
    // std::runtime_error naming what is wrong: no id, no tiers, a target below 1, targets not
    // rising, an unknown currency or a negative amount.
    void ReadBase(const nlohmann::json& data);
    // The setting kinds write the counter directly and announce it, tiers left or not.
    void SetProgress(int32_t progress);
    void DispatchEvent();
    IEventManager* Bus() const { return _bus; }

private:
    std::string _id;
    std::string _requiredPetShop;
    bool _petShopExclusive = false;
    std::vector<TargetAndReward> _targets;
    int32_t _progress = 0;
    int32_t _claimedRewardsCount = 0;
    IEventManager* _bus = nullptr;
};

}  // namespace Voredude::Achievements
