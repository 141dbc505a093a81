#pragma once
// The game as the engine sees it: its folder name "petshop", its settings PETSHOP_*, its
// bundles in "Bundles/Android" and its portrait design screen of 1080 x 1920.
#include "engine/core/AppIdentity.h"

namespace Voredude {

engine::AppIdentity GameIdentity();
// Hands the identity to the engine; first thing at start, before any folder is used.
void ApplyGameIdentity();

}  // namespace Voredude
