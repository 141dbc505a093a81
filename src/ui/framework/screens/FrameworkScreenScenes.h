#pragma once
// The scenes of the framework's own screens, built in code for the 1080x1920 design size:
//   "LoadingScreen" (LoadingScreen; ScreenData asset data/ui/screens/LoadingScreen.json)
//   "CertainScreen" (CertainScreen; ScreenData asset data/ui/screens/CertainScreen.json)
// Register() adds their builders to engine::SceneRegistry; start-up calls it once before the
// first screen opens.
#include "ui/framework/screens/ScreenDependencies.h"

namespace engine {
class Scene;
}

namespace Voredude::UI::Screens {

struct LoadingScreenPetData;

class FrameworkScreenScenes {
public:
    static constexpr const char* LoadingScreenScene = "LoadingScreen";
    static constexpr const char* CertainScreenScene = "CertainScreen";
    // ScreenData asset names (files under data/ui/screens/).
    static constexpr const char* LoadingScreenAsset = "LoadingScreen";
    static constexpr const char* CertainScreenAsset = "CertainScreen";

    static void Register();

    static void BuildLoadingScreen(engine::Scene& scene);
    static void BuildCertainScreen(engine::Scene& scene);

    // The pet figures the loading screen shows until content templates replace them: flat
    // drawings of a bird, a cat, a rodent and a dog.
    static LoadingScreenPetData& DefaultPetData();
    enum class PetFigure { Bird, Cat, Rodent, Dog };
    static ObjectTemplate MakePetFigure(PetFigure kind);
};

}  // namespace Voredude::UI::Screens
