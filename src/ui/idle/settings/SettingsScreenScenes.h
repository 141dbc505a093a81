#pragma once
// The scenes of the settings and language screens, and the open buttons that reach them.
namespace engine {
class GameObject;
}

namespace Voredude::Idle::UI {

class SettingsScreenScenes {
public:
    static constexpr const char* Table = "SettingsScreen";
    static constexpr int SortingOrder = 600;

    static void Register();
    // Round open buttons for the settings and language screens, side by side, their centres
    // `y` design units below the parent's top edge, the first `x` from its left edge.
    static void AddOpenButtons(engine::GameObject* parent, float x, float y);
};

}  // namespace Voredude::Idle::UI
