#pragma once
// The outside types the workstations use, under the names the station code is written
// against. Each comes from its owner's header; until that header exists it comes from
// StandIns.h.
#include "level/workstations/StandIns.h"

namespace Voredude::Gameplay::Workstations {

using StandIns::Cost;
using StandIns::CurrencyProvider;
using StandIns::CurrencyType;
using StandIns::Embellished;
using StandIns::Groomed;
using StandIns::Healed;
using StandIns::ICarriableObject;
using StandIns::IEquipment;
using StandIns::IHasEquipments;
using StandIns::InSurgery;
using StandIns::IObjectContainer;
using StandIns::IPetContainer;
using StandIns::Pet;
using StandIns::PetSize;
using StandIns::Recovering;
using StandIns::Showered;
using StandIns::Treated;

}  // namespace Voredude::Gameplay::Workstations
