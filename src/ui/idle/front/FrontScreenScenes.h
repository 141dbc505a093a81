#pragma once
// The scenes of the game's front door: the title, the login screen and the save choice.
namespace Voredude::Idle::UI {

class FrontScreenScenes {
public:
    // The string table of their texts.
    static constexpr const char* Table = "FrontScreens";
    // The title sits under everything else.
    static constexpr int InitialSortingOrder = 0;
    static constexpr int LoginSortingOrder = 500;
    // The save choice opens while Play's loading screen (1000) is up, and must be above it.
    static constexpr int SaveDetectedSortingOrder = 1100;

    static void Register();
};

}  // namespace Voredude::Idle::UI
