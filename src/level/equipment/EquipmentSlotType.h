#pragma once
// A body slot (a hand, the head...). Designer data without fields: wearers' slots and the
// equipment's view records are matched by the identity of the loaded asset.

#include "engine/bundles/Asset.h"

namespace Voredude::Gameplay {

class EquipmentSlotType : public engine::Asset {};

}  // namespace Voredude::Gameplay
