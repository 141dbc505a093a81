#pragma once
// A level record's client resolved against the designer data: its breed and the service types
// its pet wants ("perch" left out), and the bursts the client spawning groups them into.
#include <vector>

#include "level/rules/levels/SerializedLevelData.h"
#include "level/rules/pets/services/ServiceCollection.h"

namespace Voredude::Gameplay::Pets {
class PetBreed;
}

namespace Voredude::Gameplay::Levels::RemoteSerialization {

struct ClientSpecs {
    ClientSpecsData _rawData;
    const Pets::PetBreed* PetBreed = nullptr;
    // The wanted service types in order.
    Services::ServiceCollection PetServices;
    int SpawnTime = 0;
    bool WillShop = false;

    // The same object, or one breed name (the record's key, which the breed was found by) and
    // equal services in order.
    bool Equals(const ClientSpecs& other) const;
};

struct BurstData {
    int Cooldown = 0;
    std::vector<ClientSpecs> ClientSpecsList;
};

}  // namespace Voredude::Gameplay::Levels::RemoteSerialization
