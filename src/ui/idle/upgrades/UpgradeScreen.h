#pragma once
// The upgrade screen of the map (scene "UpgradeScreen"): the column of the shop's workstation
// tabs and, beside it, the information panel of the selected one. It opens on the recommended
// workstation, or the first.
#include <string>

#include "engine/core/TaskFwd.h"
#include "ui/framework/screens/UIScreen.h"
#include "ui/idle/upgrades/UpgradeCatalogue.h"

namespace engine {
class Scene;
}
namespace engine::ui {
class Button;
}

namespace Voredude::Idle::UI::Upgrade {

class WorkstationUpgradeInfoPanel;
class CatalogueItemHighlight;

class UpgradeScreen : public ::Voredude::UI::UIScreen {
public:
    static constexpr const char* SceneName = "UpgradeScreen";
    static constexpr const char* TableName = "UpgradeScreen";
    static constexpr int TabSlots = 14;
    // The close button's named highlight (a tutorial hides the button while it plays).
    static constexpr const char* CloseButtonHighlight = "UpgradeScreenCloseButton";

    void Setup() override;
    void Setup(const std::string& petShopKey, const PetShop::UpgradeCatalogueData& catalogueData);
    // Selects the workstation's tab and scrolls to it; none when no tab has that id.
    WorkstationUpgradeTab* SelectItem(const std::string& workstationId);
    void Tick(float deltaTime) override;
    void Dispose() override;

    UpgradeCatalogue* Catalogue() const { return _catalogue; }
    WorkstationUpgradeInfoPanel* InfoPanel() const { return _infoPanel; }
    CatalogueItemHighlight* ItemHighlight() const { return _catalogueItemHighlight; }

    static void Build(engine::Scene& scene);
    // Opens the screen for the loaded shop (additive, not persistent) and sets it up; none when
    // there is no loaded shop or the screen did not open (another open in progress, or already
    // open). `select`: a workstation to select instead of the recommended one.
    static engine::Task<UpgradeScreen*> OpenForLoadedShopAsync(std::string select = {});
    // The same, started and left to run.
    static void OpenForLoadedShop();

    // Designer fields.
    UpgradeCatalogue* _catalogue = nullptr;
    WorkstationUpgradeInfoPanel* _infoPanel = nullptr;
    engine::ui::Button* _closeButton = nullptr;
    CatalogueItemHighlight* _catalogueItemHighlight = nullptr;

private:
    uint64_t _closeListener = 0;
    engine::ScopedConnection _selection;
};

}  // namespace Voredude::Idle::UI::Upgrade
