#pragma once
// What the map's composition root asks of the map's interface hub: showing and hiding the map's
// interface, the level-end screens, and the screens of a completed pet shop and of the name.
// The interface implements it.
#include "engine/core/TaskFwd.h"

namespace Voredude::Gameplay::Events {
class LevelWonEvent;
class GoalNotReachedEvent;
}  // namespace Voredude::Gameplay::Events
namespace Voredude::Gameplay::Goals {
class Goal;
class IDefeatCondition;
}  // namespace Voredude::Gameplay::Goals
namespace Voredude::UI {
enum class VisibilityState;
}
namespace Voredude::Idle::Levels {
class ILevelStarter;
class LevelManager;
}  // namespace Voredude::Idle::Levels
namespace Voredude::Idle::Lives {
class ILivesProvider;
}
namespace Voredude::Idle::PetShop {
class IPetShopLoader;
}

namespace Voredude::Idle {

class IIdleUIManager {
public:
    virtual ~IIdleUIManager() = default;
    virtual engine::Task<> Setup(Levels::ILevelStarter& levelStarter, Lives::ILivesProvider& livesProvider,
                                 PetShop::IPetShopLoader& petShopLoader,
                                 Levels::LevelManager& levelManager) = 0;
    virtual void Dispose() = 0;
    virtual void ShowIdleUI() = 0;
    virtual void HideIdleUI() = 0;
    virtual void SetIdleUIVisibility(Voredude::UI::VisibilityState state) = 0;
    // The victory screen; when the level won was the last of a shop with a successor, the shop's
    // completion (pending reward and its celebration) is started from here.
    virtual void HandleWin(Gameplay::Events::LevelWonEvent& levelWonEvent, bool isLastLevel) = 0;
    virtual void HandleDefeat(Gameplay::Goals::IDefeatCondition* condition) = 0;
    virtual void HandleGoalNotReached(Gameplay::Goals::Goal* goal,
                                      Gameplay::Events::GoalNotReachedEvent& e) = 0;
    // Queues the celebration of a completed shop (its reward and the travel on).
    virtual void ShowNewScenery() = 0;
    virtual void NamePlayer() = 0;
};

}  // namespace Voredude::Idle
