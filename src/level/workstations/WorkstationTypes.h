#pragma once
// The outside types the workstations use, under the names the station code is written
// against. Each comes from its owner's header; until that header exists it comes from
// StandIns.h.
#include "level/pets/effects/Markers.h"
#include "level/rules/pets/PetSize.h"
#include "level/workstations/StandIns.h"

namespace Voredude::Gameplay::Workstations {

using Pets::PetSize;
using StandIns::Cost;
using StandIns::CurrencyProvider;
using StandIns::CurrencyType;
using StandIns::ICarriableObject;
using StandIns::IEquipment;
using StandIns::IHasEquipments;
using StandIns::IObjectContainer;
using StandIns::IPetContainer;
using StandIns::Pet;
using StatusEffects::Embellished;
using StatusEffects::Groomed;
using StatusEffects::Healed;
using StatusEffects::InSurgery;
using StatusEffects::Recovering;
using StatusEffects::Showered;
using StatusEffects::Treated;

}  // namespace Voredude::Gameplay::Workstations
