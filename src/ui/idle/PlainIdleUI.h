#pragma once
// The plain interface hub of the map, until the map's interface is built: it opens the HUD
// and shows or hides it as the map asks, shows the gifts announced (the plain gift panel, one at
// a time: after a level before its end screen, on the map at once), opens the plain level-end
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
    static const ScreenData& GiftPanelData();
    static const ScreenData& PreLevelData();
    static const ScreenData& OutOfLivesData();
    // Gifts announced and not yet shown.
    size_t GiftsWaiting() const { return _gifts.size(); }

protected:
    void OnDestroy() override;

private:
    void OpenLevelEnd(bool won, int coins);
    engine::Task<> OpenLevelEndAsync(bool won, int coins, int shopNumber, int levelNumber);
    engine::Task<> ShowGiftsAsync();
    void HandleGiftEarned(Idle::Rewards::GiftEarnedEvent* gift);
    void Continue(std::vector<Boosters::PreGameBooster*> boosters);
    void Listen(bool on);

    std::deque<std::shared_ptr<Idle::Rewards::GiftEarnedEvent>> _gifts;
    bool _showingGifts = false;
    bool _listening = false;

    IdleScreen* _hud = nullptr;
    Idle::Levels::LevelManager* _levelManager = nullptr;
    Idle::Lives::ILivesProvider* _livesProvider = nullptr;
    Idle::PetShop::IPetShopLoader* _petShopLoader = nullptr;
    bool _shown = false;
};

}  // namespace Voredude::UI
