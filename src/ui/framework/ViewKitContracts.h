#pragma once
// The types of other subsystems that the character kit, the meters and the cost and reward
// buttons use, under one namespace. The level's carrying, breed and patience types are the
// published ones, and so are the wallet, the cost label and the cost text; the advertisement
// service is a local stand-in (standins/ContractStandIns.h) until its subsystem is built, and
// pointing the name below at the real type is the whole switch.
#include "economy/currencies/Cost.h"
#include "economy/currencies/CurrencyExtensions.h"
#include "economy/currencies/CurrencyProvider.h"
#include "economy/currencies/CurrencySaveData.h"
#include "economy/currencies/CurrencyType.h"
#include "economy/display/CostLabel.h"
#include "economy/display/CurrencyStringExtensions.h"
#include "level/carrying/ICarriableObject.h"
#include "level/carrying/IObjectCarrier.h"
#include "level/pets/IHasBreed.h"
#include "level/pets/IHasMeter.h"
#include "level/pets/Patience.h"
#include "level/rules/pets/PetBreed.h"
#include "ui/framework/standins/ContractStandIns.h"

namespace Voredude::ViewKit {

using Currencies::Cost;
using Currencies::CurrencyExtensions;
using Currencies::CurrencyProvider;
using Currencies::CurrencySaveData;
using Currencies::CurrencyType;
using Currencies::UI::CostLabel;
using Currencies::UI::CurrencyStringExtensions;
using Gameplay::ICarriableObject;
using Gameplay::IHasMeter;
using Gameplay::IObjectCarrier;
using Gameplay::Patience;
using Gameplay::Pets::IHasBreed;
using Gameplay::Pets::PetBreed;
using ViewKitStandIns::IAdvertisementService;

// The currency every shortfall is converted into.
inline constexpr const char* kGemsCurrencyId = "gems";

}  // namespace Voredude::ViewKit
