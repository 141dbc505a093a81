/*
 * Shows the number and reward of the completed pet shop and sends the player on to the next one.
 * Build assembles the widgets and stores their pointers in the screen; Setup then fills the texts
 * from the loader's active shop and binds the button, which has no handler before that. The loader
 * is borrowed: the screen keeps a plain pointer to it from Setup until Dispose, so the loader must
 * outlive that span.
 */
#include "ui/idle/PlainNewSceneryScreen.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "idle/petshop/IPetShopLoader.h"
#include "idle/petshop/PetShopData.h"
#include "idle/petshop/PetShopDataSet.h"
#include "ui/framework/screens/ScreenLayoutKit.h"

namespace Voredude::UI {

namespace {

using Kit = ScreenLayoutKit;

// Above the map's interface, below the loading screen and the dialogs.
constexpr int kSortingOrder = 360;

std::string Text(const char* entry, const char* fallback) {
    return Gameplay::UI::LocalizedText(PlainNewSceneryScreen::TableName, entry, fallback);
}

}  // namespace

// Can run again on the same screen: it re-arms the button, and clearing the handlers first keeps
// one press from running two bindings. Without an active shop the title shows number 0 and the
// reward text takes its general line.
void PlainNewSceneryScreen::Setup(Idle::PetShop::IPetShopLoader& petShopLoader) {
    _petShopLoader = &petShopLoader;
    _chosen = false;
    const auto* shop = petShopLoader.ActivePetShop();
    const auto& catalogue = petShopLoader.PetShopDataSet();
    const int number = shop ? catalogue.ShopId(shop->PetShopKeyText()) : 0;
    if (_titleText)
        _titleText->SetText(Gameplay::UI::SpriteTag("party") + " " + Text("pet_shop", "Pet shop") + " " +
                            std::to_string(number) + " " + Text("complete", "complete!"));
    if (_rewardText) {
        // Joins the currencies with two spaces, passing over entries without a currency or with a
        // cost of zero or less: 100 of one and 5 of another read as "+100" and "+5", each after
        // its sprite.
        std::string reward;
        if (shop)
            for (const auto& entry : shop->CompletionReward().CostData())
                if (entry.Currency && entry.Cost > 0)
                    reward += (reward.empty() ? "" : "  ") + Gameplay::UI::SpriteTag(entry.Currency->Id()) +
                              " +" + std::to_string(entry.Cost);
        _rewardText->SetText(reward.empty() ? Text("next_shop_open", "A new pet shop is open.") : reward);
    }
    if (_travelButton) _travelButton->SetInteractable(true);
    _handlers.Clear();
    _handlers.Add(_travelButton, [this] {
        if (_chosen) return;
        _chosen = true;
        if (_travelButton) _travelButton->SetInteractable(false);
        // The loader is copied first because closing may run Dispose, which nulls the member;
        // after CloseSelf the handler uses only this local.
        auto* loader = _petShopLoader;
        CloseSelf();
        if (loader) loader->LoadNextPetShop();
    });
}

void PlainNewSceneryScreen::Dispose() {
    _handlers.Clear();
    _petShopLoader = nullptr;
    UIScreen::Dispose();
}

void PlainNewSceneryScreen::Build(engine::Scene& scene) {
    auto* canvas = engine::ui::CreateCanvas(SceneName, scene, kSortingOrder);
    engine::GameObject* root = &canvas->GetGameObject();
    // Kept inactive until the last line, so the screen is not active while its designer fields are
    // still unset.
    root->SetActive(false);
    auto* group = root->AddComponent<engine::ui::CanvasGroup>();
    auto* screen = root->AddComponent<PlainNewSceneryScreen>();
    screen->_graphicRaycaster = root->GetComponent<engine::ui::GraphicRaycaster>();
    screen->_canvasGroup = group;
    Kit::Panel(Kit::Fill(root, "Dim"), {0.03f, 0.06f, 0.08f, 0.55f});
    auto* panel = Kit::Place(root, "Panel", {0.5f, 0.5f}, {900, 860});
    Kit::Panel(panel, Kit::kPaper, 56);
    engine::GameObject* p = &panel->GetGameObject();
    screen->_titleText =
        Kit::Label(Kit::Place(p, "Title", {0.5f, 1}, {820, 150}, {0, -120}), "", 62, Kit::kInk, true);
    Kit::Label(Kit::Place(p, "Reward", {0.5f, 1}, {820, 80}, {0, -250}), Text("reward", "Your reward"), 42,
               Kit::kDeepTeal);
    screen->_rewardText =
        Kit::Label(Kit::Place(p, "RewardAmount", {0.5f, 0.5f}, {820, 120}, {0, 60}), "", 60, Kit::kInk, true);
    screen->_travelButton = Kit::PillButton(p, "TravelButton", Text("travel", "Travel to the next pet shop"),
                                            {0.5f, 0}, {760, 170}, {0, 150}, Kit::kLeaf, Kit::kPaper);
    root->SetActive(true);
}

}  // namespace Voredude::UI
