#pragma once
// The scenes of the level's screens, built in code for the 1080x1920 portrait design size:
// "GameplayScreen", "IntroGameScreen", "PauseScreen", "LeaveScreen", "FailGameScreen" and
// "PostDefeatOfferScreen"
// (ScreenData assets of the same names in data/ui/screens). Register() adds their builders to
// engine::SceneRegistry once, before the first level.
namespace engine {
class Scene;
}

namespace Voredude::Gameplay::UI {

class LevelScreenScenes {
public:
    static void Register();
    static void BuildGameplayScreen(engine::Scene& scene);
    static void BuildIntroGameScreen(engine::Scene& scene);
    static void BuildPauseScreen(engine::Scene& scene);
    static void BuildLeaveScreen(engine::Scene& scene);
    static void BuildFailGameScreen(engine::Scene& scene);
    static void BuildPostDefeatOfferScreen(engine::Scene& scene);
};

}  // namespace Voredude::Gameplay::UI
