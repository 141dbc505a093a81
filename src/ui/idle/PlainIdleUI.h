#pragma once
// The plain interface hub of the map, until the map's interface is built: it opens the HUD
// and shows or hides it as the map asks, queues each gift announced as the idle event that opens
// the gift screen (one at a time, once no level runs and its end screen is done), opens the plain level-end
// screen after every level (its Next level and Retry hand the map back, LevelEndUIFinishedEvent,
// and keep the boosters chosen on it for the level the map's play control begins next; closed
// otherwise it hands the map back too), and queues the celebration of a completed shop, whose plain
// new-scenery screen offers the travel on. It has no name prompt.
#include <deque>
#include <memory>
#include <vector>

#include "engine/core/Task.h"
#include "engine/scene/Behaviour.h"
#include "idle/IIdleUIManager.h"

namespace ZizivodiVuruv::Database {
class IDatabase;
}

namespace Voredude::Boosters {
class PreGameBooster;
}
namespace Voredude::Idle::Rewards {
class GiftEarnedEvent;
}

namespace Voredude::UI {

class IdleScreen;
class PlainLevelEndScreen;
struct ScreenData;

class PlainIdleUI : public engine::Behaviour, public Idle::IIdleUIManager {
public:
    engine::Task<> Setup(Idle::Levels::ILevelStarter& levelStarter,
                         Idle::Lives::ILivesProvider& livesProvider,
                         Idle::PetShop::IPetShopLoader& petShopLoader,
                         Idle::Levels::LevelManager& levelManager) override;
    void Dispose() override;
    void ShowIdleUI() override;
    void HideIdleUI() override;
    void SetIdleUIVisibility(VisibilityState state) override;
    void HandleWin(Gameplay::Events::LevelWonEvent& levelWonEvent, bool isLastLevel) override;
    void HandleDefeat(Gameplay::Goals::IDefeatCondition* condition) override;
    void HandleGoalNotReached(Gameplay::Goals::Goal* goal, Gameplay::Events::GoalNotReachedEvent& e) override;
    void ShowNewScenery() override;
    void NamePlayer() override;

    IdleScreen* Hud() const { return _hud; }

    // Designer fields.
    ZizivodiVuruv::Database::IDatabase* _saveDatabase = nullptr;

    static const ScreenData& HudData();
    static const ScreenData& LevelEndData();
    static const ScreenData& NewSceneryData();
    static const ScreenData& PreLevelData();
    static const ScreenData& OutOfLivesData();

protected:
    void OnDestroy() override;

private:
    void OpenLevelEnd(bool won, int coins);
    engine::Task<> OpenLevelEndAsync(bool won, int coins, int shopNumber, int levelNumber);
    void HandleGiftEarned(Idle::Rewards::GiftEarnedEvent* gift);
    void Continue(std::vector<Boosters::PreGameBooster*> boosters);
    void Listen(bool on);

    bool _listening = false;

    IdleScreen* _hud = nullptr;
    Idle::Levels::LevelManager* _levelManager = nullptr;
    Idle::Lives::ILivesProvider* _livesProvider = nullptr;
    Idle::PetShop::IPetShopLoader* _petShopLoader = nullptr;
    bool _shown = false;
};

}  // namespace Voredude::UI
