#pragma once
// What the objective manager may ask of the level's clients.
#include <vector>

namespace Voredude::Gameplay::Clients {

class IClientProvider {
public:
    virtual ~IClientProvider() = default;
    // Spawn indices of the clients that left impatiently, in the order they left.
    virtual const std::vector<int>& MissedClientSpawnIndices() const = 0;
};

}  // namespace Voredude::Gameplay::Clients
