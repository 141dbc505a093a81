#pragma once
// The scenes of the offer screens, the welcome-back screen and the rating screens, and the
// offer buttons of the map's HUD.
namespace engine {
class GameObject;
}

namespace Voredude::Idle::UI {

class OfferScreenScenes {
public:
    static constexpr const char* Table = "OfferScreens";
    static constexpr int SortingOrder = 640;

    static void Register();
    // The three offer buttons in a column at the parent's left edge, the first `y` design units
    // below its top edge.
    static void AddOfferButtons(engine::GameObject* parent, float y);
};

}  // namespace Voredude::Idle::UI
