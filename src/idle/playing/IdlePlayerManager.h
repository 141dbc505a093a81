#pragma once
// The map's player: sets up the idle player with the camera, switches its input around levels
// and camera-locking idle events, turns the object picker off while the shop is looked at from
// outside, and keeps the player's name: the name the player typed on the name prompt is saved
// and shown in the texts (constant "PlayerName"); until there is one the save keeps the default
// "PlayerName" (so the prompt can come) and the texts say the localized "boss" of table "Common".
#include <memory>
#include <string>
#include <string_view>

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

    // The most characters a player name keeps (the name prompt's field holds no more).
    static constexpr int PlayerNameMaxLength = 16;
    // A typed name as it is saved: plain text (no tag or placeholder braces, no control
    // characters), trimmed, at most PlayerNameMaxLength characters; empty when nothing is left
    // (or it is the default marker itself).
    static std::string CleanPlayerName(std::string_view typed);

    // Designer field: the scene's idle player.
    IdlePlayer* _player = nullptr;

private:
    void HandlePlayerNameSet(Events::PlayerNameSetEvent*);
    void HandleEntered(Voredude::Events::PetShopEnteredEvent*);
    void HandleLeft(Voredude::Events::PetShopLeftEvent*);
    void ApplyPlayerName();

    std::unique_ptr<PlayerNameConstantProvider> _playerNameConstantProvider;
    bool _listening = false;
    int _nameRequest = 0;
    // Cleared when the manager goes, so a name lookup still running does nothing.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace Voredude::Idle::Playing
