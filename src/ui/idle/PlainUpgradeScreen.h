#pragma once
// The plain upgrade screen of the map until the map's interface has its upgrade catalogue: one
// row per station kind of the loaded shop with its level, and one action. Upgrade pays the next
// level's price and starts its delivery; while a delivery is on its way the row shows the time
// left and Now pays the instant-delivery price. Nothing is charged unless the upgrades accept the
// request first (the station below its last level, nothing on its way, the wallet able to pay).
#include <string>
#include <vector>

#include "engine/core/TaskFwd.h"
#include "ui/framework/screens/UIScreen.h"
#include "ui/level/screens/LevelScreens.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui
namespace Voredude::Gameplay::Workstations {
class WorkstationDataSet;
}
namespace Voredude::Idle::Upgrades {
class UpgradeSystem;
}

namespace Voredude::UI {

class PlainUpgradeScreen : public UIScreen {
public:
    static constexpr const char* SceneName = "PlainUpgradeScreen";
    static constexpr const char* TableName = "PlainUpgradeScreen";

    // The rows of the loaded shop's catalogue.
    void Setup(Idle::Upgrades::UpgradeSystem& upgrades);
    void Dispose() override;
    // Texts of now (also done every frame).
    void Refresh();

    static void Build(engine::Scene& scene);
    // Opens the screen (additive, not persistent) and sets it up; none when it did not open.
    static engine::Task<PlainUpgradeScreen*> OpenAsync();
    // The same, started and left to run (the map's Upgrades button, the affordable-upgrade nudge).
    static void OpenForLoadedShop();

    // Designer fields.
    engine::GameObject* _rows = nullptr;
    engine::ui::Button* _closeButton = nullptr;

protected:
    void Update(float deltaTime) override;

private:
    struct Row {
        std::shared_ptr<Gameplay::Workstations::WorkstationDataSet> DataSet;
        engine::ui::Text* Status = nullptr;
        engine::ui::Button* Action = nullptr;
        engine::ui::Text* ActionLabel = nullptr;
    };
    void Act(const Row& row);
    std::string PetShopKey() const;

    Idle::Upgrades::UpgradeSystem* _upgrades = nullptr;
    std::vector<Row> _rowViews;
    Gameplay::UI::ClickBindings _handlers;
    float _sinceRefresh = 0;
};

}  // namespace Voredude::UI
