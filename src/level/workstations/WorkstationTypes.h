#pragma once
// The outside types the workstations use, under the names the station code is written
// against. Each comes from its owner's header: the pet, the carry and equipment interfaces
// (IPetContainer, IObjectContainer, ICarriableObject, IEquipment, IHasEquipments) and the
// currency types of the wallet.
#include "economy/currencies/Cost.h"
#include "economy/currencies/CurrencyProvider.h"
#include "economy/currencies/CurrencyType.h"
#include "level/carrying/ICarriableObject.h"
#include "level/carrying/IObjectContainer.h"
#include "level/carrying/IPetContainer.h"
#include "level/equipment/EquipmentComponent.h"
#include "level/equipment/IEquipment.h"
#include "level/equipment/IHasEquipments.h"
#include "level/pets/Pet.h"
#include "level/pets/effects/Markers.h"
#include "level/rules/pets/PetSize.h"

namespace Voredude::Gameplay::Workstations {

using Currencies::Cost;
using Currencies::CurrencyProvider;
using Currencies::CurrencyType;
using Gameplay::IHasEquipments;
using Gameplay::IPetContainer;
using Pets::Pet;
using Pets::PetSize;
using StatusEffects::Embellished;
using StatusEffects::Groomed;
using StatusEffects::Healed;
using StatusEffects::InSurgery;
using StatusEffects::Recovering;
using StatusEffects::Showered;
using StatusEffects::Treated;

}  // namespace Voredude::Gameplay::Workstations
