#pragma once
// Events of the idle map. The signal events carry nothing and are sent with DispatchEvent<T>()
// (no event object).
#include <string>
#include <utility>

#include "core/KVEvent.h"

namespace engine {
class Scene;
}
namespace Voredude::Idle::PetShop {
class PetShopData;
}

namespace Voredude::Idle::Events {

// A pet shop finished loading and is set up.
class PetShopLoadedEvent : public PetShopEvent {
public:
    PetShopLoadedEvent(PetShop::PetShopData* petShop, engine::Scene* scene)
        : PetShop(petShop), Scene(scene) {}
    PetShop::PetShopData* PetShop;
    engine::Scene* Scene;
};

// A pet shop is being unloaded.
class PetShopUnloadEvent : public PetShopEvent {
public:
    PetShopUnloadEvent(PetShop::PetShopData* petShop, engine::Scene* scene)
        : PetShop(petShop), Scene(scene) {}
    PetShop::PetShopData* PetShop;
    engine::Scene* Scene;
};

// The lives bundle was bought (signal).
class LivesBundleBought : public PetShopEvent {};
// The rewarded advertisement for a life was watched to the end (signal).
class LivesRewardedAdCompleted : public PetShopEvent {};

// The player typed a name on the name prompt.
class PlayerNameSetEvent : public PetShopEvent {
public:
    explicit PlayerNameSetEvent(std::string playerName) : PlayerName(std::move(playerName)) {}
    std::string PlayerName;
};

}  // namespace Voredude::Idle::Events

namespace Voredude::Idle {

// The back key on the map (signal).
class ExitAttemptEvent : public PetShopEvent {};
// The player signed in from the login screen (signal).
class LoggedInEvent : public PetShopEvent {};

// Sent by the idle event queue around idle events that block the start of a level (signals).
class BlockLevelStartEvent : public PetShopEvent {};
class UnblockLevelStartEvent : public PetShopEvent {};

}  // namespace Voredude::Idle
