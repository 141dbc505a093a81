#pragma once
// Signals of the level scene that carry no data; their raisers dispatch them by type.
#include "core/KVEvent.h"

namespace Voredude::Gameplay::Events {

// The level-end screens finished; the map takes over again.
class LevelEndUIFinishedEvent : public PetShopEvent {};
// A tutorial step stops, and later allows again, the cancelling of worker orders.
class BlockOrdersCancelEvent : public PetShopEvent {};
class UnBlockOrdersCancelEvent : public PetShopEvent {};
// The starter bundle can be offered / has been taken.
class StarterBundleAvailableEvent : public KVEvent {};
class StarterBundlePurchasedEvent : public KVEvent {};
// The welcome-back bundle can be offered.
class WelcomeBackBundleAvailableEvent : public KVEvent {};
// A workstation view finished its upgrade animation.
class WorkstationUpgradeFinishedEvent : public PetShopEvent {};

}  // namespace Voredude::Gameplay::Events
