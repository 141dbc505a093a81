#include "ui/idle/PlainLevelEndScreen.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "ui/framework/screens/ScreenLayoutKit.h"

namespace Voredude::UI {

namespace {

using Kit = ScreenLayoutKit;

// Above the level's HUD and popups, below the loading screen and the dialogs.
constexpr int kSortingOrder = 350;

std::string Text(const char* entry, const char* fallback) {
    return Gameplay::UI::LocalizedText(PlainLevelEndScreen::TableName, entry, fallback);
}

}  // namespace

void PlainLevelEndScreen::Setup(const Outcome& outcome, std::function<void()> onContinue) {
    _outcome = outcome;
    _onContinue = std::move(onContinue);
    _chosen = false;
    if (_titleText) _titleText->SetText(outcome.Won ? Text("won", "Level won!") : Text("lost", "Level lost"));
    if (_levelText) {
        // Numbers are put beside the table's words, so no text needs a placeholder filled.
        _levelText->SetText(Text("pet_shop", "Pet shop") + " " + std::to_string(outcome.ShopNumber) + " - " +
                            Text("level", "level") + " " + std::to_string(outcome.LevelNumber));
    }
    if (_coinsText) {
        _coinsText->SetText(outcome.Won ? ("+" + std::to_string(outcome.Coins) + " " + Text("coins", "coins"))
                            : outcome.LifeLost ? Text("life_lost", "You lost a life. Try again!")
                                               : Text("try_again", "Not this time. Try again!"));
    }
    if (_continueButton) _continueButton->SetInteractable(true);
    _handlers.Clear();
    _handlers.Add(_continueButton, [this] { Choose(); });
}

void PlainLevelEndScreen::Choose() {
    if (_chosen) return;
    _chosen = true;
    if (_continueButton) _continueButton->SetInteractable(false);
    auto run = std::move(_onContinue);
    _onContinue = nullptr;
    CloseSelf();
    if (run) run();
}

void PlainLevelEndScreen::Dispose() {
    _handlers.Clear();
    // Closed without the button (all screens closed at once): the map still takes over.
    auto run = std::move(_onContinue);
    _onContinue = nullptr;
    UIScreen::Dispose();
    if (run && !_chosen) {
        _chosen = true;
        run();
    }
}

void PlainLevelEndScreen::Build(engine::Scene& scene) {
    auto* canvas = engine::ui::CreateCanvas(SceneName, scene, kSortingOrder);
    engine::GameObject* root = &canvas->GetGameObject();
    root->SetActive(false);
    auto* group = root->AddComponent<engine::ui::CanvasGroup>();
    auto* screen = root->AddComponent<PlainLevelEndScreen>();
    screen->_graphicRaycaster = root->GetComponent<engine::ui::GraphicRaycaster>();
    screen->_canvasGroup = group;
    // The dim layer keeps taps off the shop behind.
    Kit::Panel(Kit::Fill(root, "Dim"), {0.03f, 0.06f, 0.08f, 0.62f});
    auto* panel = Kit::Place(root, "Panel", {0.5f, 0.5f}, {900, 900});
    Kit::Panel(panel, Kit::kPaper, 56);
    engine::GameObject* p = &panel->GetGameObject();
    screen->_titleText = Kit::Label(Kit::Place(p, "Title", {0.5f, 1}, {800, 130}, {0, -110}),
                                    Text("won", "Level won!"), 64, Kit::kInk, true);
    screen->_levelText =
        Kit::Label(Kit::Place(p, "Level", {0.5f, 1}, {800, 90}, {0, -230}), "", 46, Kit::kDeepTeal);
    screen->_coinsText =
        Kit::Label(Kit::Place(p, "Coins", {0.5f, 0.5f}, {800, 200}, {0, 40}), "", 54, Kit::kInk, true);
    screen->_continueButton = Kit::PillButton(p, "ContinueButton", Text("continue", "Continue"), {0.5f, 0},
                                              {600, 160}, {0, 160}, Kit::kLeaf, Kit::kPaper);
    root->SetActive(true);
}

}  // namespace Voredude::UI
