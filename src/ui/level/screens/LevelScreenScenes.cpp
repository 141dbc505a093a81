/*
 * Builds the six screens of a level in code: the HUD, the intro, the pause and leave dialogs, the
 * failure popup and the second chance offer. Register ties each builder to a scene name. A builder
 * gets a root object and a screen component, creates the widgets under the root, stores pointers
 * to them in the component's fields and switches the root on last. The screens find their widgets
 * through those fields, so a widget left out here leaves its field unset. Texts and icons created
 * empty are there to be filled later, and repeated rows and buttons come from templates stored on
 * the screen.
 */
#include "ui/level/screens/LevelScreenScenes.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "ui/framework/ViewKitContracts.h"
#include "ui/framework/screens/ScreenData.h"
#include "ui/framework/screens/ScreenLayoutKit.h"
#include "ui/framework/widgets/buttons/CostButton.h"
#include "ui/framework/widgets/transitions/UIFader.h"
#include "ui/level/hud/GameplayScreen.h"
#include "ui/level/hud/InGameBoosterButton.h"
#include "ui/level/hud/TimerView.h"
#include "ui/level/screens/LevelScreens.h"

namespace Voredude::Gameplay::UI {

using namespace engine;
using namespace engine::ui;
using Kit = Voredude::UI::ScreenLayoutKit;

namespace {

// The HUD sits under the level's popups; dialogs (the confirmation) stay above them.
constexpr int kHudSortingOrder = 100;
// The leave dialog adds 10 to this and so lies at 310, above the pause screen at 300.
constexpr int kPopupSortingOrder = 300;

View::UIFader* AddFader(GameObject* root, float duration) {
    auto* fader = root->AddComponent<View::UIFader>();
    // Looked up and not added, so the root must already carry a CanvasGroup when this is called.
    fader->_canvasGroup = root->GetComponent<CanvasGroup>();
    fader->_fadeDuration = duration;
    return fader;
}

const Color kBar{0.09f, 0.27f, 0.30f, 0.88f};
const Color kRed{0.90f, 0.42f, 0.30f, 1};

// A white card with a title, in the middle of the screen.
GameObject* Card(GameObject* root, Vector2 size, const std::string& title) {
    auto* panel = Kit::PopupPanel(root, size);
    auto* p = &panel->GetGameObject();
    // Narrower than the card, so a close button in its corner stays clear of the title.
    Kit::Label(Kit::Place(p, "Title", {0.5f, 1}, {size.x - 280, 120}, {0, -100}), title, 64, Kit::kInk, true);
    // Returns the panel's object, not the title. Builders that need the title look it up by the
    // name "Title", so that name has to stay.
    return p;
}

Text* Emoji(GameObject* parent, const std::string& name, Vector2 anchor, float size, Vector2 offset,
            const std::string& text = {}) {
    // The text is the name of a sprite, not the characters to show. The font is four fifths of the
    // box, so a box of 90 gets a size of 72.
    auto* label = Kit::Label(Kit::Place(parent, name, anchor, {size, size}, offset), SpriteTag(text),
                             size * 0.8f, Kit::kInk);
    // The sprite is a tag within the text and needs rich text to show as a picture.
    label->SetRichText(true);
    return label;
}

// Shows the toggle's mark (with its label) exactly while the toggle is on.
class ToggleMark : public Behaviour {
public:
    // Both pointers are set after the component is added, which is why Update checks them.
    Toggle* _toggle = nullptr;
    GameObject* _mark = nullptr;

protected:
    void Update(float) override {
        // Polls on every update, so it also follows a toggle that is set from code, and touches
        // the mark only when the two differ. The component sits on the toggle's row and not on the
        // mark, so hiding the mark leaves it running.
        if (_toggle && _mark && _mark->ActiveSelf() != _toggle->IsOn()) _mark->SetActive(_toggle->IsOn());
    }
};

// The sense of the toggle is reversed: on means silenced. Code that binds it to a sound setting
// has to invert the value.
Toggle* SoundToggle(GameObject* parent, const char* name, const std::string& label, Vector2 offset) {
    auto* rect = Kit::Place(parent, name, {0.5f, 0.5f}, {640, 120}, offset);
    auto* go = &rect->GetGameObject();
    Kit::Panel(rect, Kit::kMist, 60);
    Kit::Label(Kit::Place(go, "Label", {0, 0.5f}, {420, 100}, {250, 0}), label, 50, Kit::kInk, false,
               TextAnchor::MiddleLeft);
    // "ON" in green underneath; the toggle's mark, shown while silenced, covers it with "OFF".
    auto* on = Kit::Place(go, "Playing", {1, 0.5f}, {150, 90}, {-100, 0});
    Kit::Panel(on, Kit::kLeaf, 45);
    Kit::Label(Kit::Fill(&on->GetGameObject(), "On"), "ON", 40, Kit::kPaper, true);
    // Has the same anchor, size and offset as the green plate and is created after it, so that it
    // lies on top and hides it completely.
    auto* knob = Kit::Place(go, "Silenced", {1, 0.5f}, {150, 90}, {-100, 0});
    Kit::Panel(knob, kRed, 45);
    Kit::Label(Kit::Fill(&knob->GetGameObject(), "Off"), "OFF", 40, Kit::kPaper, true);
    auto* toggle = go->AddComponent<Toggle>();
    auto* sync = go->AddComponent<ToggleMark>();
    sync->_toggle = toggle;
    sync->_mark = &knob->GetGameObject();
    return toggle;
}

}  // namespace

void LevelScreenScenes::Register() {
    // Only the function is stored under the name; nothing is built here. The names are plain
    // strings, so a change has to be repeated wherever a scene is asked for by name.
    SceneRegistry::Register("GameplayScreen", BuildGameplayScreen);
    SceneRegistry::Register("IntroGameScreen", BuildIntroGameScreen);
    SceneRegistry::Register("PauseScreen", BuildPauseScreen);
    SceneRegistry::Register("LeaveScreen", BuildLeaveScreen);
    SceneRegistry::Register("FailGameScreen", BuildFailGameScreen);
    SceneRegistry::Register("PostDefeatOfferScreen", BuildPostDefeatOfferScreen);
}

void LevelScreenScenes::BuildGameplayScreen(Scene& scene) {
    // The structured binding yields the root object and the screen component on it.
    auto [root, screen] = Kit::ScreenRoot<GameplayScreen>(scene, "GameplayScreen", kHudSortingOrder);
    screen->_fader = AddFader(root, 0.3f);
    screen->_root = root;
    // The bars and buttons sit at the screen's edges: inside the safe area.
    GameObject* content = &Kit::Fill(root, "Content")->GetGameObject();
    // Only the content is held inside the safe area. Widgets of the HUD therefore go under it and
    // not directly under the root.
    Kit::KeepInSafeArea(*content);

    // Top bar: pause, goal, timer or clients.
    auto* top = Kit::Place(content, "TopBar", {0.5f, 1}, {1040, 200}, {0, -130});
    Kit::Panel(top, kBar, 50);
    auto* t = &top->GetGameObject();
    auto* pause =
        Kit::PillButton(t, "PauseButton", "II", {0, 0.5f}, {150, 150}, {100, 0}, Kit::kSun, Kit::kInk);
    screen->_pauseButton = pause;

    auto* goalRect = Kit::Place(t, "Goal", {0.5f, 0.5f}, {500, 160}, {-20, 0});
    auto* g = &goalRect->GetGameObject();
    // Switched off while the component is added and its pointers are filled in, then on again, so
    // GoalsUI is not active with half of its fields unset. The timer, clients, defeat conditions
    // and courier buttons below follow the same order.
    g->SetActive(false);
    auto* goals = g->AddComponent<GoalsUI>();
    auto* back = Kit::Place(g, "BackDrop", {0, 0.5f}, {380, 64}, {300, -30});
    Kit::Panel(back, {0.02f, 0.12f, 0.14f, 1}, 32);
    auto* fill = Kit::Panel(Kit::Fill(&back->GetGameObject(), "Fill"), Kit::kLeaf, 32);
    // A filled image shows the part of itself given by the fill amount, which makes it a progress
    // bar; 0 starts it empty.
    fill->SetType(ImageType::Filled);
    fill->SetFillAmount(0);
    goals->_fill = fill;
    goals->_icon = Emoji(g, "GoalIcon", {0, 0.5f}, 120, {60, 0});
    // This box spans 110 to 300 and is aligned right; the target's box spans 300 to 490 and is
    // aligned left. The two texts meet at 300 and read as one fraction, such as 3/10, whatever
    // their lengths.
    goals->_valueText = Kit::Label(Kit::Place(g, "Value", {0, 0.5f}, {190, 70}, {205, 40}), "0", 56,
                                   Kit::kPaper, true, TextAnchor::MiddleRight);
    goals->_goalText = Kit::Label(Kit::Place(g, "Target", {0, 0.5f}, {190, 70}, {395, 40}), "/0", 56,
                                  Kit::kSun, true, TextAnchor::MiddleLeft);
    auto* check = Kit::Place(g, "Check", {1, 0.5f}, {80, 80}, {-20, 40});
    Kit::Panel(check, Kit::kLeaf, 40);
    Kit::Label(Kit::Fill(&check->GetGameObject(), "Mark"), "✓", 56, Kit::kPaper, true);
    goals->_completedCheck = &check->GetGameObject();
    screen->_goalsUI = goals;
    g->SetActive(true);

    auto* timerRect = Kit::Place(t, "Timer", {1, 0.5f}, {250, 160}, {-150, 0});
    auto* tm = &timerRect->GetGameObject();
    tm->SetActive(false);
    auto* timerBack = Kit::Place(tm, "TimerBack", {0.5f, 0}, {230, 30}, {0, 22});
    Kit::Panel(timerBack, {0.02f, 0.12f, 0.14f, 1}, 15);
    auto* timerFill =
        Kit::Panel(Kit::Fill(&timerBack->GetGameObject(), "Fill"), {0.36f, 0.72f, 0.42f, 1}, 15);
    timerFill->SetType(ImageType::Filled);
    auto* timer = tm->AddComponent<TimerView>();
    timer->_fill = timerFill;
    timer->_timeText =
        Kit::Label(Kit::Place(tm, "Time", {0.5f, 1}, {250, 100}, {0, -55}), "0:00", 76, Kit::kPaper, true);
    // Two components share this object: TimerView holds the bar and the digits, and LevelTimerUI
    // reaches them through its pointer to it.
    auto* levelTimer = tm->AddComponent<LevelTimerUI>();
    levelTimer->_timer = timer;
    screen->_levelTimerUI = levelTimer;
    tm->SetActive(true);

    // Takes exactly the place of the timer, with the same anchor, size and offset, so only one of
    // the two can be shown at a time without overlap.
    auto* clientsRect = Kit::Place(t, "Clients", {1, 0.5f}, {250, 160}, {-150, 0});
    auto* c = &clientsRect->GetGameObject();
    c->SetActive(false);
    // The clients still to come through the door: a door, so the count is not read as the
    // serve-clients goal, which shows a person beside it.
    Emoji(c, "ClientsIcon", {0, 0.5f}, 100, {60, 0}, "door");
    auto* clients = c->AddComponent<ClientsUI>();
    clients->_countText =
        Kit::Label(Kit::Place(c, "Count", {1, 0.5f}, {130, 100}, {-70, 0}), "0", 76, Kit::kPaper, true);
    screen->_clientsUI = clients;
    c->SetActive(true);

    // Defeat conditions under the bar.
    auto* defeatRect = Kit::Place(content, "DefeatConditions", {0.5f, 1}, {420, 110}, {0, -290});
    auto* d = &defeatRect->GetGameObject();
    d->SetActive(false);
    Kit::Panel(defeatRect, kBar, 40);
    auto* defeats = d->AddComponent<DefeatConditionsUI>();
    // The component's root is its own object, so hiding the root switches off the component's
    // object too.
    defeats->_root = d;
    // Room for three conditions, centred at -120, 0 and 120. The icons start hidden, so unused
    // places stay blank.
    for (int i = 0; i < 3; ++i) {
        auto* icon = Emoji(d, "Condition" + std::to_string(i), {0.5f, 0.5f}, 90, {-120.0f + 120.0f * i, 0});
        icon->GetGameObject().SetActive(false);
        defeats->_conditionIcons.push_back(icon);
    }
    screen->_defeatConditionsUI = defeats;
    d->SetActive(true);

    // The courier's buttons side by side along the bottom edge, under the shop.
    auto* release = Kit::PillButton(content, "ReleaseButton", "", {1, 0}, {190, 190}, {-125, 120},
                                    Kit::kStone, Kit::kPaper);
    auto* releaseGo = &release->GetGameObject();
    releaseGo->SetActive(false);
    auto* releaseView = releaseGo->AddComponent<CourierReleaseButton>();
    releaseView->_button = release;
    releaseView->_image = releaseGo->GetComponent<Image>();
    releaseView->_icon = Emoji(releaseGo, "Icon", {0.5f, 0.5f}, 120, {0, 0}, "hand");
    screen->_releaseButton = releaseView;
    releaseGo->SetActive(true);

    // Sits to the left of the release button: its right edge is at -330 + 75 = -255 and the
    // other's left edge at -125 - 95 = -220, a gap of 35.
    auto* cancel = Kit::PillButton(content, "CancelButton", "", {1, 0}, {150, 150}, {-330, 120}, Kit::kStone,
                                   Kit::kPaper);
    auto* cancelGo = &cancel->GetGameObject();
    cancelGo->SetActive(false);
    auto* cancelView = cancelGo->AddComponent<CourierCancelButton>();
    cancelView->_button = cancel;
    cancelView->_image = cancelGo->GetComponent<Image>();
    cancelView->_icon = Emoji(cancelGo, "Icon", {0.5f, 0.5f}, 90, {0, 0}, "cross");
    screen->_courierCancelButton = cancelView;
    cancelGo->SetActive(true);

    // The in-game boosters, bottom left, one button each.
    auto* boosters = Kit::Place(content, "Boosters", {0, 0}, {620, 200}, {350, 150});
    auto* group = boosters->GetGameObject().AddComponent<HorizontalLayoutGroup>();
    group->SetSpacing(30);
    group->SetChildAlignment(TextAnchor::MiddleLeft);
    // With control and forced expansion off in both directions, the group only places the buttons
    // 30 apart and leaves their sizes to them.
    group->SetChildControlWidth(false);
    group->SetChildControlHeight(false);
    group->SetChildForceExpandWidth(false);
    group->SetChildForceExpandHeight(false);
    screen->_boostersHorizontalGroup = &boosters->GetGameObject();
    // No booster button is made here; the screen calls this once for each one it needs. It
    // captures nothing, so it can outlive this function.
    screen->_inGameBoosterButtonTemplate = [](GameObject& parent) {
        return BoosterButtons::InGameBoosterButton::Create(parent);
    };

    // Comes last, once the screen's fields are all filled.
    root->SetActive(true);
}

void LevelScreenScenes::BuildIntroGameScreen(Scene& scene) {
    auto [root, screen] = Kit::ScreenRoot<IntroGameScreen>(scene, "IntroGameScreen", kPopupSortingOrder);
    screen->_fader = AddFader(root, 0.35f);
    // Created with an empty title, which then serves as the goal label.
    auto* p = Card(root, {940, 640}, "");
    auto* title = p->Find("Title")->GetComponent<Text>();
    screen->_goalLabelText = title;
    screen->_goalIconImage = Emoji(p, "GoalIcon", {0.5f, 1}, 200, {-90, -300});
    screen->_goalCountLabelText = Kit::Label(Kit::Place(p, "GoalCount", {0.5f, 1}, {260, 160}, {120, -300}),
                                             "", 110, Kit::kDeepTeal, true, TextAnchor::MiddleLeft);
    // Starts with no height, so an intro without missions keeps the plain 640 high card.
    auto* missions = Kit::Place(p, "Missions", {0.5f, 0}, {860, 0}, {0, 40});
    Kit::Panel(missions, Kit::kMist, 40);
    auto* m = &missions->GetGameObject();
    screen->_missionsRoot = m;
    screen->_verticalLayoutGroup = m;
    screen->_missionGroupTemplate = [](GameObject* parent) -> MissionGroupUI* {
        // Counts the rows already there, so it has to be read before the new one is placed. The
        // node must hold nothing but mission rows, or the positions shift.
        int index = static_cast<int>(parent->Children().size());
        auto* rect = Kit::Place(parent, "Mission" + std::to_string(index), {0.5f, 1}, {820, 140},
                                {0, -85.0f - 150.0f * index});
        // The mission area and the card grow with the rows.
        const float height = 30.0f + 150.0f * static_cast<float>(index + 1);
        if (auto* area = parent->GetComponent<RectTransform>()) {
            area->SetSizeDelta({860, height});
            area->SetAnchoredPosition({0, 40 + height / 2});
        }
        // The missions node is a direct child of the card, so its parent is the one to resize.
        // Moving the node deeper would make the wrong object grow.
        if (auto* card = parent->Parent() ? parent->Parent()->GetComponent<RectTransform>() : nullptr) {
            card->SetSizeDelta({940, 640 + height});
        }
        auto* go = &rect->GetGameObject();
        auto* row = go->AddComponent<MissionGroupUI>();
        row->_missionIcon = Emoji(go, "Icon", {0, 0.5f}, 110, {80, 0});
        row->_missionDescriptionText =
            Kit::Label(Kit::Place(go, "Description", {0, 0.5f}, {640, 130}, {480, 0}), "", 44, Kit::kInk,
                       false, TextAnchor::MiddleLeft);
        return row;
    };
    root->SetActive(true);
}

void LevelScreenScenes::BuildPauseScreen(Scene& scene) {
    auto [root, screen] = Kit::ScreenRoot<PauseScreen>(scene, "PauseScreen", kPopupSortingOrder);
    auto* p = Card(root, {900, 1040}, "Level");
    // Card returns only the panel, so the title is fetched by name for the screen to rewrite.
    screen->_titleTextLocalized = p->Find("Title")->GetComponent<Text>();
    // Both toggles are on when their sound is silenced, as SoundToggle sets them up.
    screen->_musicToggle =
        SoundToggle(p, "MusicToggle", LocalizedText(PauseScreen::TableReference, "music", "Music"), {0, 190});
    screen->_effectsToggle = SoundToggle(
        p, "EffectsToggle", LocalizedText(PauseScreen::TableReference, "effects", "Sound effects"), {0, 40});
    screen->_continueButton = Kit::PillButton(
        p, "ContinueButton", LocalizedText(PauseScreen::TableReference, "continue", "Continue"), {0.5f, 0},
        {560, 150}, {0, 310}, Kit::kLeaf, Kit::kPaper);
    screen->_leaveButton =
        Kit::PillButton(p, "LeaveButton", LocalizedText(PauseScreen::TableReference, "leave", "Leave level"),
                        {0.5f, 0}, {560, 130}, {0, 130}, kRed, Kit::kPaper);
    // Uses the same name under which Register files the leave dialog; the two have to be changed
    // together.
    screen->_leaveScreenData = Voredude::UI::ScreenData::Load("LeaveScreen");
    root->SetActive(true);
}

void LevelScreenScenes::BuildLeaveScreen(Scene& scene) {
    // The extra 10 lets the question cover the popup it was opened from.
    auto [root, screen] = Kit::ScreenRoot<LeaveScreen>(scene, "LeaveScreen", kPopupSortingOrder + 10);
    auto* p = Card(root, {900, 900}, LocalizedText("LeaveScreen", "title", "Leave the level?"));
    Kit::Label(Kit::Place(p, "Question", {0.5f, 1}, {780, 160}, {0, -250}),
               LocalizedText("LeaveScreen", "question", "You will lose a heart."), 48, Kit::kInk);
    auto* heart = Emoji(p, "Heart", {0.5f, 0.5f}, 160, {-60, 40}, "hearts");
    // The screen gets the objects of the heart and the amount and not their texts, so the sprite
    // and the "-1" are written here.
    screen->_heart = &heart->GetGameObject();
    screen->_heartAmount =
        &Kit::Label(Kit::Place(p, "HeartAmount", {0.5f, 0.5f}, {140, 100}, {80, 40}), "-1", 72, kRed, true)
             ->GetGameObject();
    screen->_continueButton =
        Kit::PillButton(p, "ContinueButton", LocalizedText("LeaveScreen", "continue", "Keep playing"),
                        {0.5f, 0}, {560, 140}, {0, 280}, Kit::kLeaf, Kit::kPaper);
    screen->_leaveButton = Kit::PillButton(p, "LeaveButton", LocalizedText("LeaveScreen", "leave", "Leave"),
                                           {0.5f, 0}, {560, 130}, {0, 110}, kRed, Kit::kPaper);
    // The button reaches 70 + 55 = 125 in from the card's right edge, while the title of a 900
    // wide card stops 140 short of it, so they stay 15 apart.
    screen->_closeButton =
        Kit::PillButton(p, "CloseButton", "X", {1, 1}, {110, 110}, {-70, -70}, Kit::kStone, Kit::kPaper);
    root->SetActive(true);
}

void LevelScreenScenes::BuildFailGameScreen(Scene& scene) {
    auto [root, screen] = Kit::ScreenRoot<FailGameScreen>(scene, "FailGameScreen", kPopupSortingOrder);
    screen->_fader = AddFader(root, 0.3f);
    // Uses the bare panel and not Card, since this popup has a message at the bottom and no title.
    auto* panel = Kit::PopupPanel(root, {900, 760});
    auto* p = &panel->GetGameObject();
    // The icon on a disc, the frame icon as its badge, both over the goal's progress.
    Kit::Panel(Kit::Place(p, "Disc", {0.5f, 1}, {230, 230}, {0, -200}), Kit::kMist, 115);
    screen->_iconImage = Emoji(p, "Icon", {0.5f, 1}, 170, {0, -200});
    screen->_frameIconImage = Emoji(p, "FrameIcon", {0.5f, 1}, 100, {110, -280});
    // The two boxes are 300 wide and centred at -150 and 150, so they meet in the middle of the
    // card. The reached amount is aligned right and the target left, which keeps both against that
    // line.
    screen->_currentText = Kit::Label(Kit::Place(p, "Current", {0.5f, 0.5f}, {300, 120}, {-150, -20}), "", 96,
                                      kRed, true, TextAnchor::MiddleRight);
    screen->_targetText = Kit::Label(Kit::Place(p, "Target", {0.5f, 0.5f}, {300, 120}, {150, -20}), "", 96,
                                     Kit::kDeepTeal, true, TextAnchor::MiddleLeft);
    screen->_messageText =
        Kit::Label(Kit::Place(p, "Message", {0.5f, 0}, {800, 220}, {0, 150}), "", 60, Kit::kInk, true);
    root->SetActive(true);
}

void LevelScreenScenes::BuildPostDefeatOfferScreen(Scene& scene) {
    auto [root, screen] =
        Kit::ScreenRoot<PostDefeatOfferScreen>(scene, "PostDefeatOfferScreen", kPopupSortingOrder);
    screen->_fader = AddFader(root, 0.25f);
    // The table name is read from the screen component, so the component has to exist before any
    // text is looked up.
    auto* p = Card(root, {940, 1120}, LocalizedText(screen->_tableReference, "title", "One more chance!"));
    screen->_titleText = p->Find("Title")->GetComponent<Text>();
    Emoji(p, "Icon", {0.5f, 1}, 200, {0, -300}, "hourglass");
    auto* offer =
        Kit::Label(Kit::Place(p, "Offer", {0.5f, 0.5f}, {800, 240}, {0, 20}), "", 70, Kit::kDeepTeal, true);
    screen->_offerText = offer;

    auto* pay = Kit::PillButton(p, "BuyButton", "", {0.5f, 0}, {560, 160}, {0, 320}, Kit::kLeaf, Kit::kPaper);
    // Relies on the pill button naming its text child "Label".
    auto* label = pay->GetGameObject().Find("Label")->GetComponent<Text>();
    // Allows the price text to contain a sprite tag.
    label->SetRichText(true);
    // Added before the cost button, which needs a pointer to it. The text was created empty and is
    // now in this component's hands.
    auto* costLabel = pay->GetGameObject().AddComponent<ViewKit::CostLabel>();
    costLabel->_text = label;
    // Off until the cost button has its button, label and screen data, so it is not active with
    // unset fields.
    pay->GetGameObject().SetActive(false);
    auto* cost = pay->GetGameObject().AddComponent<Voredude::UI::CostButton>();
    cost->_button = pay;
    cost->_label = costLabel;
    cost->_buyCurrencyScreenData = Voredude::UI::ScreenData::Load("BuyCurrencyScreen");
    cost->_analyticsLocation = "PostDefeatOfferScreen";
    pay->GetGameObject().SetActive(true);
    screen->_buySecondChanceButton = cost;
    // The same label is reachable from the screen and through the cost button; both point to one
    // component, so a change through either is seen by both.
    screen->_costLabel = costLabel;
    screen->_giveUpButton =
        Kit::PillButton(p, "GiveUpButton", LocalizedText(screen->_tableReference, "give_up", "Give up"),
                        {0.5f, 0}, {560, 120}, {0, 140}, Kit::kStone, Kit::kPaper);
    // A separate button from the give up button, with a field of its own, so the screen has to
    // handle both.
    screen->_closeButton =
        Kit::PillButton(p, "CloseButton", "X", {1, 1}, {110, 110}, {-70, -70}, Kit::kStone, Kit::kPaper);
    root->SetActive(true);
}

}  // namespace Voredude::Gameplay::UI
