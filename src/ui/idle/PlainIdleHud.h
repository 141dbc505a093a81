#pragma once
// The plain interface of the map until the map's real HUD is built: the lives (with the time to
// the next one), the coins, the active shop and level, and the play control. Play begins the next
// level (the map's start decision: the next pet shop when every level is played, nothing at 0
// lives unless infinite lives are on); it takes no taps while an idle event blocks the start of a
// level. Persistent: it stays under the other screens of the map.
#include <string>

#include "ui/framework/screens/UIScreen.h"
#include "ui/level/screens/LevelScreens.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui
namespace Voredude::Idle {
class BlockLevelStartEvent;
class UnblockLevelStartEvent;
}  // namespace Voredude::Idle
namespace Voredude::Idle::Levels {
class LevelManager;
}
namespace Voredude::Idle::Lives {
class ILivesProvider;
}
namespace Voredude::Idle::PetShop {
class IPetShopLoader;
}

namespace Voredude::UI {

class PlainIdleHud : public UIScreen {
public:
    static constexpr const char* SceneName = "PlainIdleHud";
    static constexpr const char* TableName = "PlainIdleHud";

    void Setup(Idle::Levels::LevelManager& levelManager, Idle::Lives::ILivesProvider& livesProvider,
               Idle::PetShop::IPetShopLoader& petShopLoader);
    void Dispose() override;
    // Texts of now (also done every frame while shown).
    void Refresh();
    // The map's interface on screen or not (the screen itself stays open under the others), and
    // whether it takes taps while shown.
    void SetShown(bool shown);
    void SetTakesInput(bool takesInput);
    bool IsShown() const;

    static void Build(engine::Scene& scene);

    // Designer fields.
    engine::GameObject* _content = nullptr;
    engine::ui::Text* _livesText = nullptr;
    engine::ui::Text* _livesTimerText = nullptr;
    engine::ui::Text* _coinsText = nullptr;
    engine::ui::Text* _levelText = nullptr;
    engine::ui::Button* _playButton = nullptr;
    engine::ui::Text* _playLabel = nullptr;

protected:
    void Update(float deltaTime) override;

private:
    void HandleBlock(Idle::BlockLevelStartEvent*) { _blocked = true; }
    void HandleUnblock(Idle::UnblockLevelStartEvent*) { _blocked = false; }
    void Listen(bool on);
    static void SetIfChanged(engine::ui::Text* text, const std::string& value);

    Idle::Levels::LevelManager* _levelManager = nullptr;
    Idle::Lives::ILivesProvider* _livesProvider = nullptr;
    Idle::PetShop::IPetShopLoader* _petShopLoader = nullptr;
    Gameplay::UI::ClickBindings _handlers;
    bool _blocked = false;
    bool _takesInput = true;
    bool _listening = false;
};

}  // namespace Voredude::UI
