#pragma once
// The map's player: sets up the idle player with the camera, switches its input around levels
// and camera-locking idle events, turns the object picker off while the shop is looked at from
// outside, and keeps the player's name (the localized "boss" of table "Common") in the save and
// in the texts.
#include <memory>

#include "engine/core/TaskFwd.h"

namespace Voredude::Cameras {
class ICameraService;
}
namespace Voredude::Events {
class PetShopEnteredEvent;
class PetShopLeftEvent;
}  // namespace Voredude::Events
namespace Voredude::Idle::Events {
class PlayerNameSetEvent;
}

namespace Voredude::Idle {
class PlayerNameConstantProvider;
}

namespace Voredude::Idle::Playing {

class IdlePlayer;

class IdlePlayerManager {
public:
    IdlePlayerManager();
    ~IdlePlayerManager();
    IdlePlayerManager(const IdlePlayerManager&) = delete;
    IdlePlayerManager& operator=(const IdlePlayerManager&) = delete;

    void Setup(Cameras::ICameraService* cameraService);
    void Dispose();
    void Tick(float deltaTime);
    void SetEnabled(bool enabled);
    void SetPanEnabled(bool enabled);
    void SetPinchEnabled(bool enabled);

    // Designer field: the scene's idle player.
    IdlePlayer* _player = nullptr;

private:
    void HandlePlayerNameSet(Events::PlayerNameSetEvent*);
    void HandleEntered(Voredude::Events::PetShopEnteredEvent*);
    void HandleLeft(Voredude::Events::PetShopLeftEvent*);
    void ApplyPlayerName();

    std::unique_ptr<PlayerNameConstantProvider> _playerNameConstantProvider;
    bool _listening = false;
    // Cleared when the manager goes, so a name lookup still running does nothing.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace Voredude::Idle::Playing
