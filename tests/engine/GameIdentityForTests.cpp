// Every test of this program runs as the game does: with the game's folder name, settings,
// bundle folder and design screen, set before any test starts.
#include "core/GameIdentity.h"

namespace {
const bool kGameIdentityApplied = (Voredude::ApplyGameIdentity(), true);
}  // namespace
