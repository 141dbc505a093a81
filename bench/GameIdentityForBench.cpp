// The benchmarks run as the game does: with the game's folders, settings, bundles and design
// screen.
#include "core/GameIdentity.h"

namespace {
const bool kGameIdentityApplied = (Voredude::ApplyGameIdentity(), true);
}  // namespace
