#pragma once
// The outside types the workstations use, under the names the station code is written
// against. Each comes from its owner's header; until an owner's implementation is here it
// comes from StandIns.h. The carry and equipment interfaces (IObjectContainer,
// ICarriableObject, IEquipment) are those of Voredude::Gameplay.
#include "economy/currencies/Cost.h"
#include "economy/currencies/CurrencyType.h"
#include "level/carrying/ICarriableObject.h"
#include "level/carrying/IObjectContainer.h"
#include "level/equipment/IEquipment.h"
#include "level/pets/effects/Markers.h"
#include "level/rules/pets/PetSize.h"
#include "level/workstations/StandIns.h"

namespace Voredude::Gameplay::Workstations {

using Currencies::Cost;
using Currencies::CurrencyType;
using Pets::PetSize;
using StatusEffects::Embellished;
using StatusEffects::Groomed;
using StatusEffects::Healed;
using StatusEffects::InSurgery;
using StatusEffects::Recovering;
using StatusEffects::Showered;
using StatusEffects::Treated;
using CurrencyProvider = StandIns::CurrencyLookup;
using StandIns::IHasEquipments;
using StandIns::IPetContainer;
using StandIns::Pet;

}  // namespace Voredude::Gameplay::Workstations
