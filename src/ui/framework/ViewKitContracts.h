#pragma once
// The types of other subsystems that the character kit, the meters and the cost and reward
// buttons use, under one namespace. The level's carrying, breed and patience types are the
// published ones; the wallet, the cost label and the advertisement service are local
// stand-ins (standins/ContractStandIns.h) until their subsystems are built, and pointing the
// names below at the real types is the whole switch.
#include "level/carrying/ICarriableObject.h"
#include "level/carrying/IObjectCarrier.h"
#include "level/pets/IHasBreed.h"
#include "level/pets/IHasMeter.h"
#include "level/pets/Patience.h"
#include "level/rules/pets/PetBreed.h"
#include "ui/framework/standins/ContractStandIns.h"

namespace Voredude::ViewKit {

using Gameplay::ICarriableObject;
using Gameplay::IHasMeter;
using Gameplay::IObjectCarrier;
using Gameplay::Patience;
using Gameplay::Pets::IHasBreed;
using Gameplay::Pets::PetBreed;
using ViewKitStandIns::Cost;
using ViewKitStandIns::CostLabel;
using ViewKitStandIns::CurrencyExtensions;
using ViewKitStandIns::CurrencyProvider;
using ViewKitStandIns::CurrencySaveData;
using ViewKitStandIns::CurrencyStringExtensions;
using ViewKitStandIns::CurrencyType;
using ViewKitStandIns::IAdvertisementService;

// The currency every shortfall is converted into.
inline constexpr const char* kGemsCurrencyId = "gems";

}  // namespace Voredude::ViewKit
