#pragma once
// The loaded pet shop's resident animal has been rescued (a rescue cutscene at or after the
// shop's rescue level has ended): the animal appears on the map.
#include "core/KVEvent.h"

namespace Voredude::Idle::Events {

class PetRescuedEvent : public PetShopEvent {};

}  // namespace Voredude::Idle::Events
