#pragma once
// Builds a shop's hotel into its scene from the shop bundle's designer files: the levels
// ("HotelDataSet") and the layout ("Hotel": the building, the desk's queue, the spawn and
// check-out points, the waypoints and hiding spots, the client looks). Makes the hotel's root
// (HotelSystem) with its three managers, the points, the building's shapes, and the makers of
// clients and guests with their views. A shop without these files gets no hotel (logged).
//
//   "Hotel": { "left": 11.6, "right": 17.0, "height": 3.2, "floorY": 0,
//              "spawn": [18.8, 0], "checkOut": [12.4, 0],
//              "queue": { "start": [15.6, 0], "end": [18.2, 0], "distance": 0.9 },
//              "waypoints": [[12.6, 0], [13.6, 0]], "hidingSpots": [[11.9, 0]],
//              "clientLooks": [["woman", "man"], ["girl", "boy"]] }
#include <string>

namespace engine {
class GameObject;
}

namespace Voredude::Idle::Hotel {
class HotelSystem;
}

namespace Voredude::Idle::Hotel::View {

class HotelSceneBuilder {
public:
    static constexpr const char* LayoutAsset = "Hotel";
    // Map objects a tap can reach.
    static constexpr int InteractableLayer = 2;

    // The hotel's root, or none when the shop has no hotel.
    static HotelSystem* Build(engine::GameObject& petShopRoot, const std::string& petShopKey);
};

}  // namespace Voredude::Idle::Hotel::View
