/*
 * Builds the key of one shop's level list: shop 7 gives "Shop_007_Levels", or
 * "Shop_007_ExtraLevels" for extras.
 */
#include "level/rules/levels/SerializedLevelData.h"

#include "engine/core/Format.h"

namespace Voredude::Gameplay::Levels::Serialization {

std::string LevelCollectionJsonUtils::LevelFileName(int shopId, bool isExtra) {
    return engine::Format("Shop_{0:D3}_{1}Levels", shopId, std::string(isExtra ? "Extra" : ""));
}

}  // namespace Voredude::Gameplay::Levels::Serialization
