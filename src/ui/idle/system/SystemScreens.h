#pragma once
// The lost-connection screen (scene "LostConnectionScreen"): the connection was lost; close and
// OK return from it. The hub's routes open it on InternetConnectionLostEvent.
#include "ui/framework/screens/UIScreen.h"
#include "ui/level/screens/LevelScreens.h"

namespace engine {
class Scene;
}
namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

namespace Voredude::Idle::UI {

class LostConnectionScreen : public ::Voredude::UI::UIScreen {
public:
    static constexpr const char* SceneName = "LostConnectionScreen";
    void Setup() override;
    void Dispose() override;
    static void Build(engine::Scene& scene);

    engine::ui::Button* _closeButton = nullptr;
    engine::ui::Button* _okButton = nullptr;

private:
    Gameplay::UI::ClickBindings _handlers;
};

}  // namespace Voredude::Idle::UI
