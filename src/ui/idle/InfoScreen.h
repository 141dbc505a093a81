#pragma once
// The booster information screen (scene "InfoScreen"), opened by the HUD's boosters button:
// every booster of the game as a card, pre-game boosters first, in-game boosters second, each
// with its title, description, the units the player has and the fragments collected towards
// the next unit. Once a booster holds its full number of fragments its card offers to collect
// them as whole boosters, with a short burst and the unit count counting up. Cards follow their
// boosters live. Close and the back key leave.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Signal.h"
#include "ui/framework/screens/UIScreen.h"
#include "ui/level/screens/LevelScreens.h"

namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui
namespace Voredude::Boosters {
class Booster;
}

namespace Voredude::UI {

class NumberAnimationUI;

// The card of one booster.
class BoosterInfoItem : public engine::Behaviour {
public:
    static constexpr const char* InfoScreenTable = "InfoScreenTable";

    void Setup(Boosters::Booster* booster);
    void Collect();
    const std::string& ItemBoosterId() const { return _itemBoosterId; }
    int BoosterAmount() const { return _boosterAmount; }
    // The burst of the last collect: how many icons, over how long.
    int LastBurstIcons() const { return _lastBurstIcons; }
    float LastBurstSeconds() const { return _lastBurstSeconds; }

    // Designer fields.
    engine::ui::Image* _image = nullptr;
    engine::ui::Image* _fillImage = nullptr;
    engine::ui::Text* _fragmentsText = nullptr;
    NumberAnimationUI* _amountUI = nullptr;
    std::string _infoScreenTable = "Boosters";
    engine::ui::Text* _descriptionText = nullptr;
    engine::ui::Text* _titleText = nullptr;
    engine::ui::Button* _collectButton = nullptr;
    engine::ui::Text* _collectAmountText = nullptr;
    engine::ui::Text* _collectText = nullptr;
    engine::GameObject* _collectBurst = nullptr;

protected:
    void OnDestroy() override;

private:
    void RefreshFragments();
    void PlayBurst(int icons, float seconds);

    Boosters::Booster* _booster = nullptr;
    std::string _itemBoosterId;
    int _boosterAmount = 0;
    int _lastBurstIcons = 0;
    float _lastBurstSeconds = 0;
    engine::ScopedConnection _changed;
    Gameplay::UI::ClickBindings _handlers;
};

class InfoScreen : public UIScreen {
public:
    static constexpr const char* SceneName = "InfoScreen";
    static constexpr const char* TableName = "InfoScreenTable";

    void Setup() override;
    void Dispose() override;

    const std::vector<BoosterInfoItem*>& InfoItems() const { return _infoItems; }

    static void Build(engine::Scene& scene);

    // Designer fields.
    engine::GameObject* _preGameBoosterGroup = nullptr;
    engine::GameObject* _inGameBoosterGroup = nullptr;
    engine::ui::Button* _closeButton = nullptr;

private:
    BoosterInfoItem* MakeItem(engine::GameObject* group, int index, Boosters::Booster* booster);

    std::vector<std::shared_ptr<Boosters::Booster>> _boosters;
    std::vector<BoosterInfoItem*> _infoItems;
    Gameplay::UI::ClickBindings _handlers;
};

}  // namespace Voredude::UI
