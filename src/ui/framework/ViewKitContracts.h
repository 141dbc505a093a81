#pragma once
// The types of other subsystems that the character kit, the meters and the cost and reward
// buttons use, under one namespace. Until those subsystems publish them these are local
// stand-ins (standins/ContractStandIns.h); pointing the names below at the real types is the
// whole switch.
#include "ui/framework/standins/ContractStandIns.h"

namespace Voredude::ViewKit {

using ViewKitStandIns::Cost;
using ViewKitStandIns::CostLabel;
using ViewKitStandIns::CurrencyExtensions;
using ViewKitStandIns::CurrencyProvider;
using ViewKitStandIns::CurrencySaveData;
using ViewKitStandIns::CurrencyStringExtensions;
using ViewKitStandIns::CurrencyType;
using ViewKitStandIns::IAdvertisementService;
using ViewKitStandIns::ICarriableObject;
using ViewKitStandIns::IHasBreed;
using ViewKitStandIns::IHasMeter;
using ViewKitStandIns::IObjectCarrier;
using ViewKitStandIns::Patience;
using ViewKitStandIns::PetBreed;

// The currency every shortfall is converted into.
inline constexpr const char* kGemsCurrencyId = "gems";

}  // namespace Voredude::ViewKit
