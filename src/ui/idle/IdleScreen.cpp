/*
 * Builds and runs the interface that lies over the pet-shop map. Build creates the object tree and
 * wires its widgets into the screen's fields; Setup then hands those widgets the game services and
 * starts the event listeners, leaving the content hidden. Show and Hide drive the fader, and
 * Update refreshes the lives timer, the play control and the achievements button while the screen
 * is shown. Events from the bus lock and unlock the play control, switch the back key off during a
 * level and start the flight of earned boosters. Dispose ends the widgets and removes the
 * listeners.
 */
#include "ui/idle/IdleScreen.h"

#include "core/GameServices.h"
#include "core/IEventManager.h"
#include "core/IModularMechanicService.h"
#include "economy/boosters/Booster.h"
#include "engine/core/Task.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "idle/events/AnimatedBoosterEarnedEvent.h"
#include "idle/events/IdleEvents.h"
#include "idle/upgrades/CanUpgradeReminder.h"
#include "level/rules/events/LevelEvents.h"
#include "narrative/achievements/AchievementsScreen.h"
#include "narrative/dialogue/DialogueLibrary.h"
#include "narrative/dialogue/IDialogueService.h"
#include "narrative/dialogue/TutorialHighlight.h"
#include "ui/framework/screens/IUIService.h"
#include "ui/framework/screens/ScreenData.h"
#include "ui/framework/screens/ScreenLayoutKit.h"
#include "ui/framework/screens/VisibilityState.h"
#include "ui/framework/widgets/transitions/UIFader.h"
#include "ui/idle/IdleHudWidgets.h"
#include "ui/idle/InfoScreen.h"
#include "ui/idle/UiEntityAnimator.h"
#include "ui/idle/ads/AdScreens.h"
#include "ui/idle/hotel/IdleHotelUI.h"
#include "ui/idle/offers/OfferScreenScenes.h"
#include "ui/idle/settings/SettingsScreenScenes.h"
#include "ui/idle/store/StoreScreenScenes.h"
#include "ui/idle/travel/PetShopsScreen.h"
#include "ui/idle/upgrades/DeliveryUI.h"
#include "ui/idle/upgrades/UpgradeScreen.h"
#include "ui/level/screens/LevelScreens.h"

namespace Voredude::UI {

namespace {

using Kit = ScreenLayoutKit;
using ServiceLocator::GameServices;

// Under every other screen of the map (its dialogs, the level start and end screens).
constexpr int kSortingOrder = 100;

// Looks an entry up in this screen's own text table; the fallback is the English wording passed
// along with the key.
std::string Text(const char* entry, const char* fallback) {
    return Gameplay::UI::LocalizedText(IdleScreen::TableName, entry, fallback);
}

}  // namespace

// Needs the fields that Build assigns, though each widget is checked, so a screen without one of
// them still sets up the rest. Both ScreenData pointers are stored as they are, not copied, so the
// caller has to keep those objects alive as long as the play control can use them.
void IdleScreen::Setup(Idle::Levels::ILevelStarter& levelStarter, Idle::Lives::ILivesProvider& livesProvider,
                       Idle::PetShop::IPetShopLoader& petShopLoader, const ScreenData* preLevelScreenData,
                       const ScreenData* outOfLivesData, std::function<void()> startWithoutScreen) {
    if (_beginLevelButton) {
        _beginLevelButton->_preLevelScreenData = preLevelScreenData;
        _beginLevelButton->_outOfLivesData = outOfLivesData;
        _beginLevelButton->_startWithoutScreen = std::move(startWithoutScreen);
        // Comes after the three assignments above, so the control already holds its screen data
        // and callback when its own Setup runs.
        _beginLevelButton->Setup(levelStarter, petShopLoader, livesProvider);
    }
    if (_lives) _lives->Setup(livesProvider);
    SetUseBackKeyToReturn(true);
    if (_playerProgressionUI) _playerProgressionUI->Setup(levelStarter);
    if (_boosterUI) _boosterUI->Setup();
    // A second Setup does not register the handlers twice, because Listen compares the request
    // with _listening.
    Listen(true);
    // Invisible until the hub shows it.
    if (_fader) _fader->GetGameObject().SetActive(false);
}

// Adds or removes the whole set of bus handlers. The two branches must list the same events with
// the same methods: a handler added above and missing below would stay registered after Dispose.
void IdleScreen::Listen(bool on) {
    auto* bus = GameServices::GetService<IEventManager>();
    // Without a bus the flag stays as it was, so a later call with the same argument can still do
    // the work.
    if (!bus || on == _listening) return;
    _listening = on;
    using namespace Gameplay::Events;
    if (on) {
        bus->AddEventListener<Idle::BlockLevelStartEvent>(this, &IdleScreen::HandleBlock);
        bus->AddEventListener<Idle::UnblockLevelStartEvent>(this, &IdleScreen::HandleUnblock);
        bus->AddEventListener<LevelBeginEvent>(this, &IdleScreen::HandleLevelBegin);
        bus->AddEventListener<Idle::Events::AnimatedBoosterEarnedEvent>(this,
                                                                        &IdleScreen::HandleBoostersEarned);
        bus->AddEventListener<LevelEndTransitionFinishedEvent>(this,
                                                               &IdleScreen::HandleLevelEndTransitionFinished);
    } else {
        // Removal names the same object and method as the registration did, pair by pair.
        bus->RemoveEventListener<Idle::BlockLevelStartEvent>(this, &IdleScreen::HandleBlock);
        bus->RemoveEventListener<Idle::UnblockLevelStartEvent>(this, &IdleScreen::HandleUnblock);
        bus->RemoveEventListener<LevelBeginEvent>(this, &IdleScreen::HandleLevelBegin);
        bus->RemoveEventListener<Idle::Events::AnimatedBoosterEarnedEvent>(this,
                                                                           &IdleScreen::HandleBoostersEarned);
        bus->RemoveEventListener<LevelEndTransitionFinishedEvent>(
            this, &IdleScreen::HandleLevelEndTransitionFinished);
    }
}

// Without an animator or a target the event is dropped here; this affects the picture alone, as
// the handler does not touch any booster's amount.
void IdleScreen::HandleBoostersEarned(Idle::Events::AnimatedBoosterEarnedEvent* e) {
    if (!e || !_uiEntityAnimator || !_boosterAnimationTarget) return;
    // The icons are copied out of the event, because the animation runs on after this handler has
    // returned and must not reach back into the event or its boosters.
    std::vector<std::string> icons;
    for (auto* booster : e->EarnedBoosters)
        if (booster) icons.push_back(booster->Icon());
    // Not awaited: several rewards may fly at once.
    StartTask([this, icons = std::move(icons)]() mutable {
        // The lambda is mutable so that the list can be moved on. AnimateBoosters takes it by
        // value, which keeps the icons in the coroutine's own frame across its waits.
        return AnimateBoosters(std::move(icons));
    }).Forget();
}

// Sends the icons off one after another, with a wait before each. Three icons start at 250, 500
// and 750 on the DelayRealtime scale, and the task ends at about 1750 after the closing wait. An
// empty list goes straight to that last wait.
engine::Task<> IdleScreen::AnimateBoosters(std::vector<std::string> icons) {
    for (const auto& icon : icons) {
        co_await engine::DelayRealtime(250);
        // Checked again after each wait, since the fields may have changed while the coroutine was
        // suspended.
        if (!_uiEntityAnimator || !_boosterAnimationTarget) co_return;
        // The flight starts at the animator's own position and heads for the boosters button,
        // which Build sets as the target.
        _uiEntityAnimator->SpawnEntity(_boosterAnimationTarget, _uiEntityAnimator->GetGameObject().Position(),
                                       icon);
    }
    co_await engine::DelayRealtime(1000);
}

// No count of blocks is kept here: an unblock event calls Enable at once, however many block
// events came before it.
void IdleScreen::HandleBlock(Idle::BlockLevelStartEvent*) {
    if (_beginLevelButton) _beginLevelButton->Disable();
}

void IdleScreen::HandleUnblock(Idle::UnblockLevelStartEvent*) {
    if (_beginLevelButton) _beginLevelButton->Enable();
}

void IdleScreen::Show() {
    _shown = true;
    // The shop's track is filled at its load, after the bar first saw its level.
    if (_playerProgressionUI) _playerProgressionUI->RefreshMilestoneIcons();
    if (_fader) _fader->Show();
    // Puts the screen back to Interactable, whatever visibility it was left with before.
    SetVisibility(VisibilityState::Interactable);
}

// Takes away the picture but not the listeners, which stay until Dispose. A hidden screen
// therefore still follows level and block events, and its play control is in the right state when
// it returns.
void IdleScreen::Hide() {
    _shown = false;
    if (_fader) _fader->Hide();
}

// Both conditions count. _shown turns false as soon as Hide is called, even if the fader's object
// is still active for the fade out, and the active check covers a fader that has been switched off
// by itself.
bool IdleScreen::IsShown() const {
    return _shown && _fader && _fader->GetGameObject().ActiveSelf();
}

void IdleScreen::Tick(float deltaTime) {
    UIScreen::Tick(deltaTime);
}

void IdleScreen::Update(float) {
    // The counters follow the clock whichever screen is on top (a dialog over the map too).
    if (!IsShown()) return;
    if (_lives) _lives->UpdateTimeLabel();
    if (_beginLevelButton) _beginLevelButton->Refresh();
    auto* mechanics = GameServices::GetService<IModularMechanicService>();
    // A missing mechanics service counts as switched off, so the button then stays hidden.
    const bool achievements = mechanics && mechanics->GetMechanicState("achievements");
    // The wanted state is compared with the present one first, so SetActive is called on a change
    // and not on every update.
    if (_achievementsButton && _achievementsButton->GetGameObject().ActiveSelf() != achievements)
        _achievementsButton->GetGameObject().SetActive(achievements);
}

void IdleScreen::OpenUpgradeScreen() {
    Idle::UI::Upgrade::UpgradeScreen::OpenForLoadedShop();
}

// Replaces the usual return with a question to the game: the screen does not close itself, it
// sends ExitAttemptEvent and leaves the answer to the listeners. The first check fails from
// LevelBeginEvent until LevelEndTransitionFinishedEvent, because their handlers switch the flag
// off and on.
void IdleScreen::HandleReturnInput() {
    if (!UseBackKeyToReturn()) return;
    auto* ui = GameServices::GetService<IUIService>();
    // While a screen is still loading the key is ignored, so the exit question cannot cut in ahead
    // of the screen about to open.
    if (ui && ui->IsLoadingScreen()) return;
    // A dialogue or tutorial holds the back key.
    if (auto* dialogues = GameServices::GetService<Dialogues::IDialogueService>();
        dialogues && dialogues->RunningDialogue())
        return;
    if (auto* bus = GameServices::GetService<IEventManager>()) bus->DispatchEvent<Idle::ExitAttemptEvent>();
}

// Ends the widgets first, then the bus handlers, then the base class. Each widget is checked
// because a screen may be disposed without having all of them.
void IdleScreen::Dispose() {
    if (_lives) _lives->Dispose();
    if (_playerProgressionUI) _playerProgressionUI->Dispose();
    if (_beginLevelButton) _beginLevelButton->Dispose();
    if (_boosterUI) _boosterUI->Dispose();
    // The bus holds handlers bound to this object, so they have to go before the screen does.
    Listen(false);
    UIScreen::Dispose();
}

// Creates the object tree and stores the widgets in the new screen's fields; no game service is
// handed to them until Setup. Offsets are measured from the given anchor to the middle of a box,
// so {0, 1} with {220, -110} lies right of and below the top left corner.
void IdleScreen::Build(engine::Scene& scene) {
    auto [root, screen] = Kit::ScreenRoot<IdleScreen>(scene, SceneName, kSortingOrder);
    // Everything under one object the fader shows and hides, inside the safe area (the bars sit
    // at the screen's edges). Only the panels take taps; the map between them stays free for
    // panning.
    auto [c, fader] = Kit::FadedContent(root, "Content", 0.3f);
    Kit::KeepInSafeArea(*c);
    // Show, Hide and IsShown all work through this fader, so whatever should vanish with the
    // screen must be placed under the content object c.
    screen->_fader = fader;

    // The top bar: lives on the left, coins and gems on the right.
    auto* lives = Kit::Place(c, "Lives", {0, 1}, {360, 150}, {220, -110});
    Kit::Panel(lives, {1, 1, 1, 0.94f}, 48);
    engine::GameObject* l = &lives->GetGameObject();
    auto* livesUI = l->AddComponent<LivesUI>();
    livesUI->_heartIcon = Kit::Label(Kit::Place(l, "Heart", {0, 0.5f}, {110, 110}, {70, 0}),
                                     Gameplay::UI::SpriteTag("hearts"), 76, Kit::kInk, false);
    // Shares the heart's position and is created after it, so the number lies on top of the heart.
    livesUI->_livesLabel =
        Kit::Label(Kit::Place(l, "Count", {0, 0.5f}, {90, 90}, {70, 0}), "5", 46, Kit::kPaper, true);
    // The countdown and the "Full" label below occupy the same place, so they are meant to be seen
    // one at a time.
    livesUI->_nextLifeTimeText =
        Kit::Label(Kit::Place(l, "NextLife", {0, 0.5f}, {210, 80}, {240, 0}), "", 44, Kit::kDeepTeal, true);
    livesUI->_maxLivesLabel = Kit::Label(Kit::Place(l, "Full", {0, 0.5f}, {210, 80}, {240, 0}),
                                         Text("full", "Full"), 48, Kit::kDeepTeal, true);
    screen->_lives = livesUI;

    // Builds one currency counter and returns its label component. The key tells the component
    // which currency it stands for; the icon text is left empty here and the count begins at "0".
    auto currency = [&](const char* name, const char* key, float x) {
        auto* rect = Kit::Place(c, name, {1, 1}, {300, 130}, {x, -110});
        Kit::Panel(rect, {1, 1, 1, 0.94f}, 44);
        engine::GameObject* g = &rect->GetGameObject();
        auto* label = g->AddComponent<CurrencyLabel>();
        label->_key = key;
        label->_icon = Kit::Label(Kit::Place(g, "Icon", {0, 0.5f}, {100, 100}, {62, 0}), "", 66, Kit::kInk);
        label->_countLabel = Kit::Label(Kit::Place(g, "Count", {0, 0.5f}, {180, 90}, {200, 0}), "0", 50,
                                        Kit::kInk, true, engine::ui::TextAnchor::MiddleLeft);
        return label;
    };
    // Both boxes are 300 wide and hang from the right edge. Gems at -185 cover -335 to -35 and
    // coins at -505 cover -655 to -355, which leaves a gap of 20 between them.
    screen->_gems = currency("Gems", "gems", -185);
    screen->_coins = currency("Coins", "coins", -505);

    // The level progress bar under the top bar.
    auto* progress = Kit::Place(c, "Progression", {0.5f, 1}, {900, 150}, {0, -280});
    Kit::Panel(progress, {1, 1, 1, 0.94f}, 44);
    engine::GameObject* p = &progress->GetGameObject();
    auto* progression = p->AddComponent<PlayerProgressionUI>();
    Kit::Label(Kit::Place(p, "Caption", {0, 1}, {400, 60}, {240, -40}), Text("level", "Level"), 40,
               Kit::kDeepTeal, true, engine::ui::TextAnchor::MiddleLeft);
    auto* levels = p->AddComponent<LevelsCompletedUI>();
    levels->_levelsCompletedText =
        Kit::Label(Kit::Place(p, "LevelsCompleted", {1, 1}, {300, 60}, {-190, -40}), "1/10", 42, Kit::kInk,
                   true, engine::ui::TextAnchor::MiddleRight);
    // A text label in spite of the field's name. It takes the same place as the levels count, so
    // it starts switched off to keep the two from overlapping.
    levels->_completedImage =
        Kit::Label(Kit::Place(p, "AllCompleted", {1, 1}, {300, 60}, {-190, -40}),
                   Gameplay::UI::SpriteTag("check") + " " + Text("all_done", "All done"), 42, Kit::kLeaf,
                   true, engine::ui::TextAnchor::MiddleRight);
    levels->_completedImage->GetGameObject().SetActive(false);
    progression->_levelsCompletedUI = levels;
    auto* track = Kit::Place(p, "Track", {0.5f, 0}, {820, 40}, {0, 40});
    Kit::Panel(track, Kit::kMist, 20);
    auto* fill = Kit::Fill(&track->GetGameObject(), "Fill");
    auto* fillImage = Kit::Panel(fill, Kit::kSun, 20);
    // A filled image draws just a share of itself, here from one side to the other, so progress
    // changes the fill amount and not the size of the rectangle.
    fillImage->SetType(engine::ui::ImageType::Filled);
    fillImage->SetFillMethod(engine::ui::FillMethod::Horizontal);
    fillImage->SetFillAmount(1);
    progression->_progressBarImage = fillImage;
    // Created after the fill, as the milestones are after the dividers, so the bar's colour does
    // not cover either of them.
    progression->_dividerImagesParent = Kit::Fill(&track->GetGameObject(), "Dividers");
    // The block's milestone rewards along the bar.
    progression->_giftIconParent = Kit::Fill(&track->GetGameObject(), "Milestones");

    // The play control at the bottom: the level number on a big button, with the captions for
    // a completed shop.
    auto* glow = Kit::Place(c, "PlayGlow", {0.5f, 0}, {700, 250}, {0, 265});
    auto* glowImage = Kit::Panel(glow, {1.0f, 0.93f, 0.55f, 0.55f}, 125);
    auto* play = Kit::PillButton(c, "PlayButton", "", {0.5f, 0}, {640, 200}, {0, 265}, Kit::kLeaf,
                                 Kit::kPaper, ButtonSound::Play);
    engine::GameObject* b = &play->GetGameObject();
    // The pill's own label is switched off because the caption and the level number below take its
    // place.
    if (auto* label = b->Find("Label")) label->SetActive(false);
    auto* control = b->AddComponent<BeginLevelButton>();
    control->_button = play;
    control->_buttonImage = b->GetComponent<engine::ui::Image>();
    control->_glowImage = glowImage;
    Kit::Label(Kit::Place(b, "Caption", {0.5f, 0.5f}, {600, 70}, {0, 42}),
               Gameplay::UI::SpriteTag("play") + " " + Text("play_level", "Play level"), 48, Kit::kPaper,
               true);
    control->_levelText = Kit::Label(Kit::Place(b, "LevelNumber", {0.5f, 0.5f}, {600, 90}, {0, -36}), "1", 72,
                                     Kit::kPaper, true);
    // This line and the "coming soon" line share one spot above the button. The button reaches up
    // to 265 + 100 = 365 and the captions begin at 410 - 35 = 375.
    control->_nextText =
        Kit::Label(Kit::Place(c, "NextPetShop", {0.5f, 0}, {760, 70}, {0, 410}),
                   Text("next_pet_shop", "Tap to travel to the next pet shop"), 40, Kit::kPaper, true);
    control->_comingSoonText =
        Kit::Label(Kit::Place(c, "ComingSoon", {0.5f, 0}, {760, 70}, {0, 410}),
                   Text("coming_soon", "More pet shops coming soon!"), 40, Kit::kPaper, true);
    // Both start hidden, so an ordinary level shows neither until the play control picks one.
    control->_nextText->GetGameObject().SetActive(false);
    control->_comingSoonText->GetGameObject().SetActive(false);
    screen->_beginLevelButton = control;
    screen->_playerProgressionUI = progression;
    // The achievements, left of the play control, with a badge of the rewards waiting.
    auto* achievements = Kit::PillButton(c, "AchievementsButton", Gameplay::UI::SpriteTag("star"), {0, 0},
                                         {160, 160}, {110, 265}, Kit::kSun, Kit::kInk);
    auto* badge = Kit::Place(&achievements->GetGameObject(), "Badge", {1, 1}, {72, 72}, {-6, -6});
    Kit::Panel(badge, {0.86f, 0.22f, 0.24f, 1}, 36);
    // The component sits on the button and merely points at the badge, so hiding the badge leaves
    // the component's own object active.
    auto* reminder = achievements->GetGameObject().AddComponent<Achievements::RewardsReminder>();
    reminder->_reminder = &badge->GetGameObject();
    reminder->_counterText =
        Kit::Label(Kit::Fill(&badge->GetGameObject(), "Count"), "", 40, Kit::kPaper, true);
    achievements->OnClick().AddListener([] {
        // Static because the screen opens asynchronously and is given the address of this data,
        // which must still be valid after the click handler has returned.
        static const ScreenData data{Achievements::AchievementsScreen::SceneName};
        if (auto* ui = GameServices::GetService<IUIService>())
            ui->OpenScreenAsync<Achievements::AchievementsScreen>(&data, true, false).Forget();
    });
    // A map tutorial finds the button through its named highlight.
    auto* highlight = achievements->GetGameObject().AddComponent<Dialogues::ScreenHighlight>();
    highlight->_highlightReference =
        Dialogues::DialogueLibrary::Shipped().Reference(IdleScreen::AchievementsButtonHighlight);
    // Starts hidden; Update switches it on once the achievements mechanic is on and the screen is
    // shown.
    achievements->GetGameObject().SetActive(false);
    screen->_achievementsButton = achievements;
    // The workstation upgrades, right of the play control, with a badge while one is affordable.
    auto* upgrades = Kit::PillButton(c, "UpgradesButton", Gameplay::UI::SpriteTag("wrench"), {1, 0},
                                     {160, 160}, {-110, 265}, Kit::kTeal, Kit::kPaper);
    auto* upgradeBadge = Kit::Place(&upgrades->GetGameObject(), "Badge", {1, 1}, {72, 72}, {-6, -6});
    Kit::Panel(upgradeBadge, {0.86f, 0.22f, 0.24f, 1}, 36);
    Kit::Label(Kit::Fill(&upgradeBadge->GetGameObject(), "Mark"), "!", 44, Kit::kPaper, true);
    upgrades->GetGameObject().AddComponent<Idle::Upgrades::CanUpgradeReminder>()->_reminder =
        &upgradeBadge->GetGameObject();
    if (auto* glyph = upgrades->GetGameObject().Find("Label"))
        if (auto* text = glyph->GetComponent<engine::ui::Text>()) text->SetFontSize(80);
    upgradeBadge->GetGameObject().SetActive(false);
    // The plain screen pointer is enough here, as the button hangs under the same root as the
    // screen.
    upgrades->OnClick().AddListener([screen] { screen->OpenUpgradeScreen(); });
    upgrades->GetGameObject().AddComponent<Dialogues::ScreenHighlight>()->_highlightReference =
        Dialogues::DialogueLibrary::Shipped().Reference(IdleScreen::UpgradesButtonHighlight);
    screen->_upgradesButton = upgrades;
    // Above it, while upgrades are on their way: the time to the next delivery and their number.
    auto* delivery =
        Kit::PillButton(c, "DeliveryButton", "", {1, 0}, {210, 110}, {-120, 500}, Kit::kPaper, Kit::kInk);
    // The icon, countdown and count badge replace the pill's own label.
    if (auto* label = delivery->GetGameObject().Find("Label")) label->SetActive(false);
    engine::GameObject* d = &delivery->GetGameObject();
    Kit::Label(Kit::Place(d, "Icon", {0, 0.5f}, {80, 80}, {50, 0}), Gameplay::UI::SpriteTag("box"), 56,
               Kit::kInk);
    auto* deliveryUI = d->AddComponent<Idle::UI::DeliveryUI>();
    deliveryUI->_deliveryScreenButton = delivery;
    deliveryUI->_deliveryCountdownText =
        Kit::Label(Kit::Place(d, "Countdown", {1, 0.5f}, {120, 70}, {-70, 0}), "", 34, Kit::kDeepTeal, true);
    auto* countBadge = Kit::Place(d, "CountBadge", {1, 1}, {60, 60}, {-4, -4});
    Kit::Panel(countBadge, {0.86f, 0.22f, 0.24f, 1}, 30);
    deliveryUI->_deliveryCountText =
        Kit::Label(Kit::Fill(&countBadge->GetGameObject(), "Count"), "", 34, Kit::kPaper, true);
    countBadge->GetGameObject().SetActive(false);
    delivery->GetGameObject().SetActive(false);
    // The boosters, under the settings: their information screen.
    auto* boosters = Kit::PillButton(c, "BoostersButton", Gameplay::UI::SpriteTag("lightning"), {0, 1},
                                     {130, 130}, {90, -610}, Kit::kPaper, Kit::kInk);
    if (auto* glyph = boosters->GetGameObject().Find("Label"))
        if (auto* text = glyph->GetComponent<engine::ui::Text>()) text->SetFontSize(70);
    auto* boosterUI = boosters->GetGameObject().AddComponent<IdleBoosterUI>();
    boosterUI->_button = boosters;
    // Static because the booster component keeps the pointer long after Build has returned.
    static const ScreenData infoScreen{InfoScreen::SceneName};
    boosterUI->_infoScreenData = &infoScreen;
    boosters->GetGameObject().AddComponent<Dialogues::ScreenHighlight>()->_highlightReference =
        Dialogues::DialogueLibrary::Shipped().Reference(IdleScreen::BoostersButtonHighlight);
    boosters->GetGameObject().SetActive(false);
    screen->_boosterUI = boosterUI;
    // The end point of the flights started in AnimateBoosters; without it HandleBoostersEarned
    // shows nothing.
    screen->_boosterAnimationTarget = boosters->GetGameObject().GetComponent<engine::ui::RectTransform>();
    // The settings and language screens open from here, below the progress bar.
    Voredude::Idle::UI::SettingsScreenScenes::AddOpenButtons(c, 90, 440);
    // The store opens from the right, at the same height.
    Voredude::Idle::UI::Store::StoreScreenScenes::AddOpenButton(c, 90, 440);
    // The running offers on the left, below the settings, each shown while its offer runs.
    Voredude::Idle::UI::OfferScreenScenes::AddOfferButtons(c, 800);
    // The rewarded-ad track and the ad gift below it.
    Voredude::Idle::UI::AdScreenScenes::AddOpenButtons(c, 90, 600);
    // The pet-shop selection below the language button.
    Voredude::Idle::UI::PetShopsScreen::AddOpenButton(c, 250, 610);
    // The hotel's slots, above the play control, once the shop's hotel has opened.
    Voredude::Idle::UI::IdleHotelUI::AddRow(c, 560);
    // Earned boosters come out of the middle of the screen, over the rest of the HUD.
    auto* animator = Kit::Place(c, "BoosterAnimator", {0.5f, 0.5f}, {1, 1}, {0, 100});
    // The rectangle is a mere 1 by 1 because its position is what matters: it is the starting
    // point of each flight. It is created last under the content, which puts it above the other
    // widgets.
    screen->_uiEntityAnimator = animator->GetGameObject().AddComponent<UiEntityAnimator>();
    // The last step, when the fields above have been assigned.
    root->SetActive(true);
}

}  // namespace Voredude::UI
