/*
 * Compares two resolved clients by breed name and service list, so SpawnTime and WillShop play no
 * part in the result.
 */
#include "level/rules/levels/LevelClientRecords.h"

namespace Voredude::Gameplay::Levels::RemoteSerialization {

bool ClientSpecs::Equals(const ClientSpecs& other) const {
    if (this == &other) return true;
    return _rawData.PetBreed == other._rawData.PetBreed && PetServices == other.PetServices;
}

}  // namespace Voredude::Gameplay::Levels::RemoteSerialization
