#pragma once
// The one object through which the map drives its interface. It opens the map's HUD
// (IdleScreen, persistent) and shows, hides and dims it as the map asks, turns the level's end
// into the victory or the lose screen (LevelEndUI), opens the level start screen after a try
// again, queues each gift announced as the idle event that opens the gift screen (one at a time,
// once no level runs and its end screen is done), queues a completed shop's celebration, and flies earned
// currency to the HUD (CurrencyToHudAnimator). The game's questions and notices are answered by the
// confirmation dialog beside it on the same object.
//
// Screens: each screen of the map has a scene of its name, registered in
// IdleScenes::RegisterScreens (one line per screen) and opened through its ScreenData.
#include "economy/currencies/Cost.h"
#include "engine/core/Signal.h"
#include "engine/core/TaskFwd.h"
#include "engine/scene/Behaviour.h"
#include "idle/IIdleUIManager.h"

namespace Voredude::Gameplay::Events {
class LevelEndTransitionFinishedEvent;
}
namespace Voredude::Idle::Rewards {
class GiftEarnedEvent;
}

namespace Voredude::UI {

class CurrencyToHudAnimator;
class IdleScreen;
class LevelEndUI;
class NeedFundsEvent;
struct ScreenData;

class UIManager : public engine::Behaviour, public Idle::IIdleUIManager {
public:
    static constexpr const char* ObjectName = "UIManager";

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

    IdleScreen* Hud() const { return _idleScreen; }
    LevelEndUI* LevelEnd() const { return _levelEnd; }
    CurrencyToHudAnimator* CurrencyToHud() const { return _currencyToHud; }

    static const ScreenData& IdleScreenData();
    static const ScreenData& PreLevelScreenData();
    static const ScreenData& OutOfLivesData();
    static const ScreenData& VictoryScreenData();
    static const ScreenData& LoseScreenData();
    static const ScreenData& NewSceneryScreenData();

    // Builds the hub with its level-end controller and currency flight on `object`.
    static UIManager* Create(engine::GameObject* object);

    // Designer fields.
    LevelEndUI* _levelEnd = nullptr;
    CurrencyToHudAnimator* _currencyToHud = nullptr;

protected:
    void OnDestroy() override;

private:
    void Listen(bool on);
    void HandleGiftEarned(Idle::Rewards::GiftEarnedEvent* gift);
    void HandleFundsNeeded(NeedFundsEvent* e);
    engine::Task<> OpenNeedFundsAsync(Currencies::Cost cost);
    void HandledLevelEndTransitionFinished(Gameplay::Events::LevelEndTransitionFinishedEvent*);
    engine::Task<> HandleTriedAgainAsync();
    void StartLoss(Gameplay::Goals::Goal* goal, Gameplay::Goals::IDefeatCondition* failed);

    IdleScreen* _idleScreen = nullptr;
    Idle::Levels::ILevelStarter* _levelStarter = nullptr;
    Idle::Lives::ILivesProvider* _livesProvider = nullptr;
    Idle::PetShop::IPetShopLoader* _petShopLoader = nullptr;
    Idle::Levels::LevelManager* _levelManager = nullptr;
    engine::ScopedConnection _triedAgain;
    bool _listening = false;
};

}  // namespace Voredude::UI
