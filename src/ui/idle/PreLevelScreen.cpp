/*
 * Presents the coming level's goal, defeat conditions and pre-game boosters, and starts the level
 * with the boosters chosen. Build lays out the fixed parts; the plain Setup binds the buttons, and
 * the Setup with the level starter adds what depends on the level: rule cards, booster buttons,
 * colours and the bundle offer. HandleBegin gathers the choice, closes the screen and then hands
 * over to the starter. The screen destroys its booster buttons in Dispose, but the boosters behind
 * them come from the save, and the starter is only borrowed.
 */
#include "ui/idle/PreLevelScreen.h"

#include <algorithm>

#include "economy/SaveModules.h"
#include "economy/boosters/BoosterSaveData.h"
#include "economy/boosters/PreGameBooster.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "idle/levels/ILevelStarter.h"
#include "level/rules/levels/LevelState.h"
#include "ui/framework/screens/ScreenLayoutKit.h"
#include "ui/framework/screens/VisibilityState.h"
#include "ui/idle/StruggleBundleView.h"
#include "ui/level/hud/PreGameBoosterButton.h"

namespace Voredude::UI {

namespace {

using Kit = ScreenLayoutKit;

// Above the map's HUD, below the dialogs and the loading screen.
constexpr int kSortingOrder = 300;
// The table of the goal and defeat-condition texts the level's intro shows too.
constexpr const char* kRulesTable = "IntroGameScreen";
// How far the panel moves up while the struggle offer shows under it.
constexpr float kPanelRaise = 170;

constexpr engine::Color kBaseRibbon = Kit::kTeal;
constexpr engine::Color kHardRibbon{0.72f, 0.22f, 0.32f, 1};
constexpr engine::Color kBaseFrame = Kit::kMist;
constexpr engine::Color kHardFrame{0.98f, 0.86f, 0.88f, 1};
constexpr engine::Color kBaseText = Kit::kDeepTeal;
constexpr engine::Color kHardText{0.60f, 0.13f, 0.22f, 1};

std::string Text(const char* entry, const char* fallback) {
    return Gameplay::UI::LocalizedText(PreLevelScreen::TableName, entry, fallback);
}

// One rule of the level: an icon over its explanation, in a row under the title.
engine::GameObject* RuleCard(engine::GameObject* row, const std::string& name, int index, int count,
                             engine::ui::Text*& icon, engine::ui::Text*& caption) {
    // Four rules (a goal and three conditions) still fit the panel side by side.
    constexpr float kRowWidth = 880;
    constexpr float kGap = 20;
    // Cards are 250 wide at most and shrink when they would not fit: three keep 250, as (880 - 40)
    // / 3 is 280, while four get (880 - 60) / 4 = 205. The max guards the division against a count
    // of 0.
    const float width = std::min(250.0f, (kRowWidth - kGap * (count - 1)) / std::max(count, 1));
    // Centres the group on the row: four cards sit at -337.5, -112.5, 112.5 and 337.5, so their
    // outer edges reach 440 to either side.
    const float x = (index - (count - 1) / 2.0f) * (width + kGap);
    auto* card = Kit::Place(row, name, {0.5f, 0.5f}, {width, 300}, {x, 0});
    Kit::Panel(card, Kit::kMist, 36);
    engine::GameObject* c = &card->GetGameObject();
    icon = Kit::Label(Kit::Place(c, "Icon", {0.5f, 1}, {140, 130}, {0, -85}), "", 96, Kit::kInk);
    caption =
        Kit::Label(Kit::Place(c, "Tooltip", {0.5f, 0}, {width - 20, 130}, {0, 75}), "", 30, Kit::kInk, false);
    return c;
}

}  // namespace

// Widgets that were not assigned are skipped, and an empty table or key leaves the tooltip as it
// was. The icon is a text widget showing a sprite tag, despite its field's name.
void GoalValueBasedUI::Setup(const std::string& icon, int goalValue, const std::string& tooltipTable,
                             const std::string& tooltipKey, const std::string& tooltipFallback) {
    if (_goalValueText) _goalValueText->SetText(std::to_string(goalValue));
    if (_iconImage) _iconImage->SetText(Gameplay::UI::SpriteTag(icon));
    if (_tooltipText && !tooltipTable.empty() && !tooltipKey.empty())
        _tooltipText->SetText(Gameplay::UI::LocalizedText(tooltipTable, tooltipKey, tooltipFallback));
}

void DefeatConditionIcon::Setup(const std::string& icon, const std::string& tooltipTable,
                                const std::string& tooltipKey, const std::string& tooltipFallback) {
    if (_iconImage) _iconImage->SetText(Gameplay::UI::SpriteTag(icon));
    if (_tooltipText && !tooltipTable.empty() && !tooltipKey.empty())
        _tooltipText->SetText(Gameplay::UI::LocalizedText(tooltipTable, tooltipKey, tooltipFallback));
}

void PreLevelScreen::Setup() {
    UIScreen::Setup();
    _handlers.Clear();
    _handlers.Add(_beginButton, [this] { HandleBegin(); });
    _handlers.Add(_closeButton, [this] { Close(); });
    SetUseBackKeyToReturn(true);
}

void PreLevelScreen::Setup(Idle::Levels::ILevelStarter& levelStarter) {
    _levelStarter = &levelStarter;
    auto* level = levelStarter.CurrentLevel();
    // Without a current level nothing below runs: no cards, no booster buttons and no switch to
    // interactable.
    if (!level) return;
    // The rules row: the goal, then the conditions in the level's order.
    const auto goal = Gameplay::UI::GoalPresentation::Of(*level);
    // Collected before any card is made, because each card's width and place depend on the final
    // count. A hidden condition takes no slot: three conditions with one hidden give a count of 3,
    // goal included.
    std::vector<Gameplay::UI::DefeatConditionPresentation> shown;
    for (const auto& condition : Gameplay::UI::DefeatConditionPresentation::Of(*level))
        if (condition.ShowInUI) shown.push_back(condition);
    const int count = 1 + static_cast<int>(shown.size());
    if (_horizontalLayoutGroup) {
        engine::ui::Text* icon = nullptr;
        engine::ui::Text* caption = nullptr;
        engine::GameObject* card = RuleCard(_horizontalLayoutGroup, "Goal", 0, count, icon, caption);
        _goal = card->AddComponent<GoalValueBasedUI>();
        _goal->_iconImage = icon;
        _goal->_tooltipText = caption;
        _goal->_goalValueText = Kit::Label(Kit::Place(card, "Value", {1, 1}, {120, 70}, {-55, -40}), "", 44,
                                           Kit::kDeepTeal, true);
        _goal->Setup(goal.Icon, goal.Target, kRulesTable, goal.LabelKey, goal.LabelKey);
        for (size_t i = 0; i < shown.size(); ++i) {
            // RuleCard overwrites icon and caption for each card, so both must be stored in the
            // item before the next pass. Slot 0 is the goal's, hence i + 1.
            card = RuleCard(_horizontalLayoutGroup, "DefeatCondition" + std::to_string(i),
                            static_cast<int>(i) + 1, count, icon, caption);
            auto* item = card->AddComponent<DefeatConditionIcon>();
            item->_iconImage = icon;
            item->_tooltipText = caption;
            item->Setup(shown[i].Icon, kRulesTable, shown[i].DescriptionKey, shown[i].DescriptionKey);
            _defeatConditionIcons.push_back(item);
            _lastDefeatConditionIcon = item;
        }
    }
    // One button per pre-game booster of the save, in its order (in-game boosters get none).
    if (auto* saved = Economy::CurrentSaveModule<Boosters::Save::BoosterSaveData>(); saved && _boostersRow) {
        for (auto* booster : saved->Boosters()) {
            auto* preGame = dynamic_cast<Boosters::PreGameBooster*>(booster);
            if (!preGame) continue;
            auto* button = Gameplay::UI::BoosterButtons::PreGameBoosterButton::Create(*_boostersRow);
            button->GetGameObject().SetName("PreGameBoosterButton_" + preGame->ID());
            button->Setup(preGame);
            _preGameBoosterButtons.push_back(button);
        }
    }
    // Stands outside the block above, so the frame is hidden also when there is no booster save
    // module.
    if (_boostersFrame) _boostersFrame->SetActive(!_preGameBoosterButtons.empty());
    // The index counts from 0: index 11 reads "Level 12".
    _currentLevel = std::to_string(levelStarter.CurrentLevelIndex() + 1);
    if (_titleText) _titleText->SetText(Text("level", "Level") + " " + _currentLevel);
    SetVisibility(VisibilityState::Interactable);
    _hardStyle = level->HardLevel();
    if (_headerRibbon) _headerRibbon->SetColor(_hardStyle ? kHardRibbon : kBaseRibbon);
    if (_boosterFrame) _boosterFrame->SetColor(_hardStyle ? kHardFrame : kBaseFrame);
    if (_boostersTxt) _boostersTxt->SetColor(_hardStyle ? kHardText : kBaseText);
    if (_beginButton)
        if (auto* face = _beginButton->GetGameObject().GetComponent<engine::ui::Image>())
            face->SetColor(_hardStyle ? kHardRibbon : Kit::kLeaf);
    // A hard level offers the bundle for its goal under the panel, which moves up for it.
    if (_struggleBundle) {
        _struggleBundle->SetInformation("pre_level_screen");
        if (_hardStyle)
            _struggleBundle->SetStruggleBundleProduct(level->Goal());
        else
            _struggleBundle->GetGameObject().SetActive(false);
        // The view's own active state decides, not the hard flag, so the panel rises only while
        // the offer is showing and otherwise returns to 0. This has to follow the calls above,
        // which settle that state.
        if (_panel)
            _panel->SetAnchoredPosition(
                {0, _struggleBundle->GetGameObject().ActiveSelf() ? kPanelRaise : 0.0f});
    }
}

void PreLevelScreen::HandleBegin() {
    if (_begun) return;
    // Set before anything else, so a second press, even one during the close, cannot begin the
    // level twice.
    _begun = true;
    // The buttons' toggles are read only now: a locked or empty choice never reaches the level.
    _selectedPreGameBoosters.clear();
    for (auto* button : _preGameBoosterButtons) {
        auto* booster = button->PreGameBooster();
        if (!booster || !button->IsSelected()) continue;
        // An infinite booster passes whatever its amount; another must be available with at least
        // one unit. Infinite with amount 0 goes in, available with amount 0 stays out.
        if (booster->IsInfinite() || (booster->IsAvailable() && booster->Amount() > 0))
            _selectedPreGameBoosters.push_back(booster);
    }
    // Copied to locals because Close may run Dispose, which nulls the starter; after it nothing of
    // the screen is read. The booster pointers lead to the save's boosters, not to the buttons
    // that Dispose destroys.
    auto* starter = _levelStarter;
    const auto boosters = _selectedPreGameBoosters;
    Close();
    if (starter) starter->BeginLevel(boosters);
}

void PreLevelScreen::HandleReturnInput() {
    if (UseBackKeyToReturn()) Return();
}

void PreLevelScreen::Dispose() {
    _handlers.Clear();
    // Each button is disposed before its object is destroyed, and the list is emptied afterwards,
    // so a second Dispose finds no stale pointers.
    for (auto* button : _preGameBoosterButtons) {
        button->Dispose();
        engine::GameObject::Destroy(&button->GetGameObject());
    }
    _preGameBoosterButtons.clear();
    _levelStarter = nullptr;
    UIScreen::Dispose();
}

void PreLevelScreen::Build(engine::Scene& scene) {
    auto [root, screen] = Kit::ScreenRoot<PreLevelScreen>(scene, SceneName, kSortingOrder);
    Kit::Shade(root);
    auto* panel = Kit::Place(root, "Panel", {0.5f, 0.5f}, {940, 1300});
    screen->_panel = panel;
    Kit::Panel(panel, Kit::kPaper, 56);
    engine::GameObject* p = &panel->GetGameObject();
    auto* ribbon = Kit::Place(p, "HeaderRibbon", {0.5f, 1}, {760, 150}, {0, -10});
    screen->_headerRibbon = Kit::Panel(ribbon, kBaseRibbon, 75);
    screen->_titleText = Kit::Label(Kit::Place(&ribbon->GetGameObject(), "Title", {0.5f, 0.5f}, {700, 120}),
                                    "", 70, Kit::kPaper, true);
    screen->_closeButton =
        Kit::PillButton(p, "CloseButton", "X", {1, 1}, {110, 110}, {-40, -20}, Kit::kStone, Kit::kPaper);
    Kit::Label(Kit::Place(p, "GoalCaption", {0.5f, 1}, {800, 70}, {0, -205}), Text("goal", "Your goal"), 44,
               Kit::kDeepTeal, true);
    // Gets no layout component here in spite of the field's name: RuleCard works out each card's
    // place itself, and a layout group would compete with it.
    screen->_horizontalLayoutGroup =
        &Kit::Place(p, "Rules", {0.5f, 1}, {900, 300}, {0, -410})->GetGameObject();
    auto* frame = Kit::Place(p, "BoostersFrame", {0.5f, 0}, {880, 300}, {0, 530});
    // Two handles on one frame: the face takes the hard level's colour, the object is hidden when
    // there are no booster buttons.
    screen->_boosterFrame = Kit::Panel(frame, kBaseFrame, 40);
    screen->_boostersFrame = &frame->GetGameObject();
    screen->_boostersTxt =
        Kit::Label(Kit::Place(screen->_boostersFrame, "Caption", {0.5f, 1}, {800, 56}, {0, -36}),
                   Text("boosters", "Boosters"), 40, kBaseText, true);
    // A sibling of the frame, not its child, so hiding the frame leaves this row active; that
    // happens only when the row has no buttons to show.
    auto* row = Kit::Place(p, "Boosters", {0.5f, 0}, {840, 220}, {0, 505});
    auto* layout = row->GetGameObject().AddComponent<engine::ui::HorizontalLayoutGroup>();
    layout->SetSpacing(30);
    layout->SetChildAlignment(engine::ui::TextAnchor::MiddleCenter);
    // The buttons keep their own size; the layout only spaces them 30 apart around the middle.
    layout->SetChildControlWidth(false);
    layout->SetChildControlHeight(false);
    layout->SetChildForceExpandWidth(false);
    layout->SetChildForceExpandHeight(false);
    screen->_boostersRow = &row->GetGameObject();
    Kit::Label(Kit::Place(p, "Hint", {0.5f, 0}, {860, 90}, {0, 310}),
               Text("hint", "Serve the clients and keep the pets happy before the owners come back!"), 34,
               Kit::kInk);
    screen->_beginButton =
        Kit::PillButton(p, "BeginButton", Gameplay::UI::SpriteTag("play") + " " + Text("play", "Play"),
                        {0.5f, 0}, {620, 180}, {0, 150}, Kit::kLeaf, Kit::kPaper);
    // Built on the root, not on the panel, so raising the panel does not carry the offer up with
    // it.
    screen->_struggleBundle = StruggleBundleView::Build(root, 960, 330, 50);
    root->SetActive(true);
}

}  // namespace Voredude::UI
