#pragma once
// Fills a level content's rule builders with the goals, the level ends with their client
// spawning and the defeat conditions. The process-wide content is filled when first asked for.
namespace Voredude::Gameplay::Levels {
struct LevelContent;
}
namespace Voredude::Navigation {
class IGrounded;
}
namespace engine {
class GameObject;
}
namespace Voredude::Gameplay {
struct LevelManagers;
}
namespace Voredude::Gameplay::Clients {
class ClientManager;
}

namespace Voredude::Gameplay::Goals {

void InstallLevelRules(Levels::LevelContent& content);

// The scene's places the level's clients use: where they appear and leave the shop, where an
// owner comes back for an escaped pet, the shop's entrance, and where clients going home vanish.
struct ClientPlaces {
    Navigation::IGrounded* StoreExit = nullptr;
    Navigation::IGrounded* ReturnPosition = nullptr;
    Navigation::IGrounded* ShopEnterPosition = nullptr;
    Navigation::IGrounded* DespawnPoint = nullptr;
};

// Adds the level's client manager (with the shop switch of the "modular-mechanic" bundle) to the
// managers' scene object and hands it to the level controller's list of managers.
Clients::ClientManager* AddClientManager(engine::GameObject& managersObject, LevelManagers& managers,
                                         const ClientPlaces& places);

}  // namespace Voredude::Gameplay::Goals
