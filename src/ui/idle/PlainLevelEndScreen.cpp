/*
 * Shows how a level ended, lets the player pick boosters and reports one choice back to the
 * opener. Build lays out the objects, the Setup with an outcome fills them and stores the two
 * callbacks, and a press on either button runs Choose, which gathers the boosters, closes the
 * screen and only then calls back. The _chosen flag lets one press through per Setup. A closing
 * without a press runs neither callback, so the opener has to watch for that itself.
 */
#include "ui/idle/PlainLevelEndScreen.h"

#include "economy/SaveModules.h"
#include "economy/boosters/BoosterSaveData.h"
#include "economy/boosters/PreGameBooster.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "ui/framework/screens/ScreenLayoutKit.h"
#include "ui/level/hud/PreGameBoosterButton.h"

namespace Voredude::UI {

namespace {

using Kit = ScreenLayoutKit;

// Above the level's HUD and popups, below the loading screen and the dialogs.
constexpr int kSortingOrder = 350;

std::string Text(const char* entry, const char* fallback) {
    return Gameplay::UI::LocalizedText(PlainLevelEndScreen::TableName, entry, fallback);
}

}  // namespace

// Stays hidden until the outcome arrives through the other Setup, so the texts from Build are not
// seen.
void PlainLevelEndScreen::Setup() {
    SetVisibility(VisibilityState::Hidden);
}

void PlainLevelEndScreen::Setup(const Outcome& outcome, Choice onNextLevel, Choice onRetry) {
    _outcome = outcome;
    _onNextLevel = std::move(onNextLevel);
    _onRetry = std::move(onRetry);
    // Reset together with the callbacks, so the same screen can be set up again for another
    // outcome.
    _chosen = false;
    if (_titleText) {
        // A level that could not begin is tested first here and in the detail text, so it outranks
        // Won. A win with 25 coins gives "Level won!" and "+25 coins".
        _titleText->SetText(outcome.CouldNotBegin ? Text("not_begun", "Could not begin")
                            : outcome.Won         ? Text("won", "Level won!")
                                                  : Text("lost", "Level lost"));
    }
    if (_levelText) {
        // Numbers are put beside the table's words, so no text needs a placeholder filled.
        _levelText->SetText(Text("pet_shop", "Pet shop") + " " + std::to_string(outcome.ShopNumber) + " - " +
                            Text("level", "level") + " " + std::to_string(outcome.LevelNumber));
    }
    if (_coinsText) {
        _coinsText->SetText(
            outcome.CouldNotBegin ? Text("not_begun_detail", "Something went wrong. Please try again.")
            : outcome.Won         ? ("+" + std::to_string(outcome.Coins) + " " + Text("coins", "coins"))
                                  : Text("try_again", "Not this time. Try again!"));
    }
    // The button is hidden, not just greyed out, when there is nothing to go on to; after a loss
    // or a failed start only Retry remains.
    const bool offerNext = outcome.Won && outcome.HasNextLevel && !outcome.CouldNotBegin;
    if (_nextLevelButton) {
        _nextLevelButton->GetGameObject().SetActive(offerNext);
        _nextLevelButton->SetInteractable(offerNext);
    }
    if (_retryButton) _retryButton->SetInteractable(true);
    _handlers.Clear();
    // Choose gets the member itself by reference, not a copy, so it can empty the callback before
    // running it.
    _handlers.Add(_nextLevelButton, [this] { Choose(_onNextLevel); });
    _handlers.Add(_retryButton, [this] { Choose(_onRetry); });
    CreateBoosterButtons();
    // Comes last, so the screen takes taps only once its texts, callbacks and booster buttons are
    // in place.
    SetVisibility(VisibilityState::Interactable);
}

void PlainLevelEndScreen::CreateBoosterButtons() {
    // Runs before the early return, so buttons of an earlier Setup go away even when there is no
    // booster save to build new ones from.
    DisposeBoosterButtons();
    auto* boosters = Economy::CurrentSaveModule<Boosters::Save::BoosterSaveData>();
    if (!boosters || !_boostersRow) return;
    for (auto* booster : boosters->Boosters()) {
        // The save's list can hold other kinds of booster; the cast gives null for those and they
        // get no button.
        auto* preGame = dynamic_cast<Boosters::PreGameBooster*>(booster);
        if (!preGame) continue;
        auto* button = Gameplay::UI::BoosterButtons::PreGameBoosterButton::Create(*_boostersRow);
        button->GetGameObject().SetName("PreGameBoosterButton_" + preGame->ID());
        button->Setup(preGame);
        _boosterButtons.push_back(button);
    }
}

// Each button is disposed of before its object is destroyed, and the list is emptied so that no
// pointer to a destroyed button stays behind. A second call finds nothing to do.
void PlainLevelEndScreen::DisposeBoosterButtons() {
    for (auto* button : _boosterButtons) {
        button->Dispose();
        engine::GameObject::Destroy(&button->GetGameObject());
    }
    _boosterButtons.clear();
}

std::vector<Boosters::PreGameBooster*> PlainLevelEndScreen::SelectedBoosters() const {
    std::vector<Boosters::PreGameBooster*> chosen;
    for (auto* button : _boosterButtons) {
        auto* booster = button->PreGameBooster();
        if (!booster || !button->IsSelected()) continue;
        // Being selected is not enough: a booster that is not infinite must also be available and
        // in stock, so one with an amount of 0 is dropped here. An infinite one passes whatever
        // its amount.
        if (booster->IsInfinite() || (booster->IsAvailable() && booster->Amount() > 0))
            chosen.push_back(booster);
    }
    return chosen;
}

void PlainLevelEndScreen::Choose(Choice& choice) {
    if (_chosen) return;
    _chosen = true;
    // Read before CloseSelf, because Dispose destroys the buttons that hold the selection.
    auto boosters = SelectedBoosters();
    if (_nextLevelButton) _nextLevelButton->SetInteractable(false);
    if (_retryButton) _retryButton->SetInteractable(false);
    // The argument refers to _onNextLevel or _onRetry, and both are cleared on the next lines.
    // Moving it into a local keeps it callable after that and after the screen has closed.
    auto run = std::move(choice);
    _onNextLevel = nullptr;
    _onRetry = nullptr;
    CloseSelf();
    // Uses only locals, since the screen may already be disposed of by now.
    if (run) run(std::move(boosters));
}

// Also runs when the screen is closed without a choice, so it drops the callbacks and whatever
// they captured. After Choose they are already null and clearing them again changes nothing.
void PlainLevelEndScreen::Dispose() {
    _handlers.Clear();
    DisposeBoosterButtons();
    _onNextLevel = nullptr;
    _onRetry = nullptr;
    UIScreen::Dispose();
}

void PlainLevelEndScreen::Build(engine::Scene& scene) {
    auto* canvas = engine::ui::CreateCanvas(SceneName, scene, kSortingOrder);
    engine::GameObject* root = &canvas->GetGameObject();
    // Switched on again at the end, so the screen is not active before its fields are filled.
    root->SetActive(false);
    auto* group = root->AddComponent<engine::ui::CanvasGroup>();
    auto* screen = root->AddComponent<PlainLevelEndScreen>();
    screen->_graphicRaycaster = root->GetComponent<engine::ui::GraphicRaycaster>();
    screen->_canvasGroup = group;
    // The dim layer keeps taps off the shop behind: the player picks one of the two buttons.
    Kit::Panel(Kit::Fill(root, "Dim"), {0.03f, 0.06f, 0.08f, 0.62f});
    auto* panel = Kit::Place(root, "Panel", {0.5f, 0.5f}, {900, 1320});
    Kit::Panel(panel, Kit::kPaper, 56);
    engine::GameObject* p = &panel->GetGameObject();
    screen->_titleText = Kit::Label(Kit::Place(p, "Title", {0.5f, 1}, {800, 130}, {0, -110}),
                                    Text("won", "Level won!"), 64, Kit::kInk, true);
    screen->_levelText =
        Kit::Label(Kit::Place(p, "Level", {0.5f, 1}, {800, 90}, {0, -230}), "", 46, Kit::kDeepTeal);
    screen->_coinsText =
        Kit::Label(Kit::Place(p, "Coins", {0.5f, 1}, {800, 160}, {0, -360}), "", 56, Kit::kInk, true);
    Kit::Label(Kit::Place(p, "BoostersTitle", {0.5f, 1}, {800, 70}, {0, -500}),
               Text("boosters", "Boosters for the next level"), 40, Kit::kDeepTeal);
    auto* row = Kit::Place(p, "Boosters", {0.5f, 1}, {800, 230}, {0, -660});
    auto* layout = row->GetGameObject().AddComponent<engine::ui::HorizontalLayoutGroup>();
    layout->SetSpacing(40);
    layout->SetChildAlignment(engine::ui::TextAnchor::MiddleCenter);
    // The row only positions the booster buttons; with control and expansion off they keep their
    // own size and sit in the middle, 40 apart, whether there is one or several.
    layout->SetChildControlWidth(false);
    layout->SetChildControlHeight(false);
    layout->SetChildForceExpandWidth(false);
    layout->SetChildForceExpandHeight(false);
    screen->_boostersRow = &row->GetGameObject();
    screen->_nextLevelButton =
        Kit::PillButton(p, "NextLevelButton", Text("next_level", "Next level"), {0.5f, 0}, {600, 160},
                        {0, 300}, Kit::kLeaf, Kit::kPaper, ButtonSound::Play);
    screen->_retryButton = Kit::PillButton(p, "RetryButton", Text("retry", "Retry"), {0.5f, 0}, {600, 140},
                                           {0, 120}, Kit::kTeal, Kit::kPaper, ButtonSound::Play);
    root->SetActive(true);
}

}  // namespace Voredude::UI
