#pragma once
// The scenes of start-up, by name, and the registration of their builders.
namespace Voredude::Master::Startup {

struct StartupScenes {
    // The first scene: the screen service's object and the start-up object.
    static constexpr const char* Boot = "Boot";
    // Ends the application when its object starts.
    static constexpr const char* QuitGame = "QuitGame";
    // The game scene Play loads: the pet-shop map (IdleScenes).
    static constexpr const char* Main = "Main";

    // Registers the builders of every scene above (and of the start-up screens) with
    // engine::SceneRegistry. Calling it again replaces them with the same builders.
    static void Register();
};

}  // namespace Voredude::Master::Startup
