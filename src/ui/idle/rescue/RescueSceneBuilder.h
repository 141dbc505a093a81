#pragma once
// Builds the rescued pet's pieces: the waypoints of a pet-shop scene (asset "Rescue" of the
// shop's bundle: "spawn", "hide" and the wandering "waypoints", each [x, y] on the shop's
// surfaces) and the pet itself from its template (movement, entity, look).
#include <string>

#include "engine/core/Math.h"

namespace engine {
class GameObject;
}
namespace Voredude::Idle::Rescue {
class RescuedPet;
struct RescuedPetTemplate;
}  // namespace Voredude::Idle::Rescue

namespace Voredude::Idle::Rescue::View {

class RescueSceneBuilder {
public:
    static constexpr const char* WaypointsAsset = "Rescue";

    // Nothing when the shop's bundle has no such asset (the shop has no resident animal).
    static void BuildWaypoints(engine::GameObject& petShopRoot, const std::string& petShopKey);
    static RescuedPet* MakePet(const RescuedPetTemplate& petTemplate, engine::Vector3 position,
                               engine::GameObject& parent);
};

}  // namespace Voredude::Idle::Rescue::View
