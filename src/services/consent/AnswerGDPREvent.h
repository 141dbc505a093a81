#pragma once
// The consent views announce their closing with this event, always dispatched without an
// event object. It derives from KVEvent directly, not from PetShopEvent.
#include "core/KVEvent.h"

namespace Voredude::Master::GDPR {

class AnswerGDPREvent : public KVEvent {};

}  // namespace Voredude::Master::GDPR
