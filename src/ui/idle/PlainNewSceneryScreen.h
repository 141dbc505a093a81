#pragma once
// The plain screen of a completed pet shop, until the map's interface has its new-scenery
// screen: the shop is complete, its reward was given, and one button travels to the next shop.
#include "idle/events/INewSceneryScreen.h"
#include "ui/framework/screens/UIScreen.h"
#include "ui/level/screens/LevelScreens.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

namespace Voredude::UI {

class PlainNewSceneryScreen : public UIScreen, public Idle::Events::INewSceneryScreen {
public:
    static constexpr const char* SceneName = "PlainNewSceneryScreen";
    static constexpr const char* TableName = "PlainNewSceneryScreen";

    void Setup(Idle::PetShop::IPetShopLoader& petShopLoader) override;
    void Dispose() override;

    static void Build(engine::Scene& scene);

    // Designer fields.
    engine::ui::Text* _titleText = nullptr;
    engine::ui::Text* _rewardText = nullptr;
    engine::ui::Button* _travelButton = nullptr;

private:
    Idle::PetShop::IPetShopLoader* _petShopLoader = nullptr;
    Gameplay::UI::ClickBindings _handlers;
    bool _chosen = false;
};

}  // namespace Voredude::UI
