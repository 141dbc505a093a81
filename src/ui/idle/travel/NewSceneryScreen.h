#pragma once
// The screen of a completed pet shop (scene "NewSceneryScreen"), opened by the shop's completion
// event once the reward is in the wallet: one view per currency of the reward, the next pet shop
// announced by name, a character with its glow and speech bubble; after the opening the reward
// flies to the HUD. Continue opens the banner of the next shop (PetShopTransitionScreen) hidden,
// fades this screen out, closes it and lets the banner play and load the next shop.
#include <string>
#include <vector>

#include "economy/currencies/Cost.h"
#include "engine/core/Signal.h"
#include "engine/tween/Tween.h"
#include "idle/events/INewSceneryScreen.h"
#include "ui/framework/screens/ScreenData.h"
#include "ui/framework/screens/UIScreen.h"
#include "ui/level/screens/LevelScreens.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine
namespace engine::ui {
class Button;
class HorizontalLayoutGroup;
class Text;
}  // namespace engine::ui
namespace Voredude::View {
class UIFader;
}
namespace Voredude::UI {
class CharacterWithGlow;
}

namespace Voredude::Idle::UI::NewScenery {

class NewSceneryCurrencyAmount;

class NewSceneryScreen : public ::Voredude::UI::UIScreen, public Events::INewSceneryScreen {
public:
    static constexpr const char* SceneName = "NewSceneryScreen";
    static constexpr const char* TableName = "NewSceneryScreen";

    void Setup(PetShop::IPetShopLoader& petShopLoader) override;
    void Dispose() override;

    static void Build(engine::Scene& scene);

    const std::vector<NewSceneryCurrencyAmount*>& CurrencyViews() const { return _currencyViews; }
    // Whether the opening (panel, character, bubble, the reward's flight) has run to its end.
    bool OpeningFinished() const { return _openingFinished; }

    // Designer fields.
    engine::ui::Button* _continueButton = nullptr;
    ::Voredude::UI::ScreenData _petShopTransitionScreen;
    engine::ui::HorizontalLayoutGroup* _currencyViewsGroup = nullptr;
    engine::ui::Text* _descriptionText = nullptr;
    ::Voredude::View::UIFader* _fader = nullptr;
    std::string _petShopNameBoard = "PetShops";
    // Animations:
    engine::GameObject* _panelTransform = nullptr;
    engine::GameObject* _characterTransform = nullptr;
    ::Voredude::UI::CharacterWithGlow* _characterWithGlow = nullptr;

private:
    engine::Task<> PlayOpening();
    engine::Task<> Continue();

    PetShop::IPetShopLoader* _petShopLoader = nullptr;
    Currencies::Cost _reward;
    std::vector<NewSceneryCurrencyAmount*> _currencyViews;
    std::string _designedDescription;
    Gameplay::UI::ClickBindings _handlers;
    std::vector<engine::tween::Tween> _tweens;
    engine::ScopedConnection _fadeEnded;
    bool _continued = false;
    bool _openingFinished = false;
};

}  // namespace Voredude::Idle::UI::NewScenery
