#pragma once
// The plain stand-in for the pet-shop map, in the game scene "Main", until the map between
// levels is built (as the plain title screen stands in for the real one). It plays the levels
// of the pet shops one after another:
//
// - the active pet shop is the first shop (in the order "pet_shop_001", "pet_shop_002") whose
//   saved record is not completed; a fresh save starts in "pet_shop_001";
// - it builds that shop's level scene and begins the level after the saved LevelsCompleted,
//   with the tutorial the level-tutorial lookup gives for it;
// - on LevelWonEvent it marks the level completed in PetShopSaveData and pays the level's coins
//   with "LevelReward", in one write of the save (LevelRewardWrite), then gives the gift of a
//   gift level (the reward manager, as the map does: "LevelMilestoneReached");
// - each shop it builds gets its gift milestones, and its gifts left unopened (the game closed
//   before they were opened) are announced again; every announced gift is shown in
//   PlainGiftPanel before the next level begins or the screen between levels opens;
// - the timed bonuses that ran before the game was closed are announced again at its start;
// - the pre-game boosters chosen on the screen between levels are used by the level it begins;
// - after LevelEndTransitionFinishedEvent it shows PlainLevelEndScreen: "Next level" (after a
//   won level that has a successor) or "Retry";
// - after the last level of the first shop the next level is the first of the second shop;
// - a shop that cannot be built or a level that cannot begin is logged with its reason, and the
//   same screen says so and offers Retry, so the player is never left in front of an empty shop.
//
// What it leaves out: the map itself, lives, extra levels (once every shop is completed, Next is
// not offered and Retry replays the last level), the level-start screen (its booster choice is
// on the screen between levels), the pet-appearance milestones, and the rest the map owns.
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "economy/milestones/PetShopMilestone.h"
#include "economy/timedbonus/IdleTimedBonusManager.h"
#include "engine/core/Task.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class Scene;
}
namespace Voredude::Gameplay::Events {
class LevelWonEvent;
class LevelDefeatEvent;
class GoalNotReachedEvent;
class LevelEndTransitionFinishedEvent;
}  // namespace Voredude::Gameplay::Events
namespace Voredude::Gameplay::Scene {
class LevelScene;
}
namespace ZizivodiVuruv::Database {
class IDatabase;
}
namespace Voredude::Boosters {
class PreGameBooster;
}
namespace Voredude::Idle::Rewards {
class GiftEarnedEvent;
class RewardManager;
}  // namespace Voredude::Idle::Rewards

namespace Voredude::UI::Launcher {

class PlainLevelLauncher : public engine::Behaviour {
public:
    static constexpr const char* ObjectName = "PlainLevelLauncher";
    static constexpr const char* LogPrefix = "[PlainLevelLauncher] ";

    // The pet shops in the order they are played.
    static const std::vector<std::string>& PetShopKeys();

    // Puts a launcher into the scene; `saveDatabase` is the save file's database for the
    // combined reward write (none: the save modules write on their own).
    static PlainLevelLauncher* Create(engine::Scene& scene, ZizivodiVuruv::Database::IDatabase* saveDatabase);
    // The launcher of the running game, if any.
    static PlainLevelLauncher* Current();

    PlainLevelLauncher();
    ~PlainLevelLauncher() override;

    // The shop scene that stands now (none between shops or after a failure).
    Gameplay::Scene::LevelScene* Level() const { return _level.get(); }
    const std::string& PetShopKey() const { return _petShopKey; }
    int LevelIndex() const { return _levelIndex; }
    // Levels begun since the launcher started, and how many of them were won or lost.
    int LevelsBegun() const { return _levelsBegun; }
    int LevelsWon() const { return _levelsWon; }
    int LevelsLost() const { return _levelsLost; }
    // Whether a level is being played (begun and its end transition not yet finished).
    bool IsPlaying() const { return _playing; }

    // The next level by the save; Retry plays the last one again. Both do nothing while a
    // level is being played.
    void PlayNext(std::vector<Boosters::PreGameBooster*> boosters = {});
    void Retry(std::vector<Boosters::PreGameBooster*> boosters = {});
    // The gift milestones of a shop built in this run (none for another).
    const Idle::Milestones::MilestoneTrack* Milestones(const std::string& petShopKey) const;
    // Gifts announced and not yet shown.
    size_t GiftsWaiting() const { return _gifts.size(); }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Listen(bool on);
    void HandleWon(Gameplay::Events::LevelWonEvent* won);
    void HandleDefeat(Gameplay::Events::LevelDefeatEvent* defeat);
    void HandleGoalNotReached(Gameplay::Events::GoalNotReachedEvent* notReached);
    void HandleTransitionFinished(Gameplay::Events::LevelEndTransitionFinishedEvent* finished);
    void HandleGiftEarned(Idle::Rewards::GiftEarnedEvent* gift);
    engine::Task<> PlayAsync(std::string petShopKey, int levelIndex,
                             std::vector<Boosters::PreGameBooster*> boosters);
    // Shows every announced gift, one after the other, in PlainGiftPanel.
    engine::Task<> ShowGiftsAsync();
    engine::Task<> ShowEndScreenAsync();
    engine::Task<> ShowCouldNotBeginAsync();
    // The shop and level the save says come next.
    void NextBySave(std::string& petShopKey, int& levelIndex, bool& hasNext) const;
    bool EnsureShop(const std::string& petShopKey);
    // Tears the shop's level scene down, leaving the shop's sound as well.
    void LeaveShop();
    void CloseLoadingScreen();

    ZizivodiVuruv::Database::IDatabase* _saveDatabase = nullptr;
    std::unique_ptr<Gameplay::Scene::LevelScene> _level;
    std::string _petShopKey;
    int _levelIndex = 0;
    int _levelsBegun = 0, _levelsWon = 0, _levelsLost = 0;
    bool _playing = false;
    bool _listening = false;
    bool _lastWon = false;
    bool _couldNotBegin = false;
    // The "Inside" snapshot pushed on entering a shop, as the pet shop's own audio does; a
    // level's music starts on top of it.
    bool _holdsInsideSnapshot = false;
    int _lastCoins = 0;
    std::unique_ptr<Idle::Rewards::RewardManager> _rewards;
    Idle::TimedBonus::IdleTimedBonusManager _timedBonuses;
    std::map<std::string, Idle::Milestones::MilestoneTrack> _tracks;
    std::deque<std::shared_ptr<Idle::Rewards::GiftEarnedEvent>> _gifts;
};

}  // namespace Voredude::UI::Launcher
