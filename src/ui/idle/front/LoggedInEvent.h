#pragma once
#include "core/KVEvent.h"

namespace Voredude {

// The player signed in with an account (a signal: dispatched without an event object).
class LoggedInEvent : public PetShopEvent {};

}  // namespace Voredude
