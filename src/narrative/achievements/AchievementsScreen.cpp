/*
 * Shows the unlocked achievements as a scrolling list of cards and keeps a badge with the number
 * of rewards waiting. The screen asks the achievement system for its list, makes the first card at
 * once and the rest frame by frame, then sizes the content and hides cards outside the viewport. A
 * card reads its state from its achievement and sends claims back to the system, whose signals
 * refresh the screen's counter and the badge. The widgets are built and wired in code, so Build
 * must run before Setup can fill them.
 */
#include "narrative/achievements/AchievementsScreen.h"

#include <algorithm>

#include "core/GameServices.h"
#include "core/IEventManager.h"
#include "economy/currencies/AnimateCurrencyEarnedEvent.h"
#include "economy/currencies/Cost.h"
#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "idle/petshop/IPetShopDataProvider.h"
#include "idle/petshop/IPetShopLoader.h"
#include "idle/petshop/PetShopData.h"
#include "level/rules/events/LevelEvents.h"
#include "narrative/achievements/Achievement.h"
#include "narrative/achievements/IAchievementSystem.h"
#include "ui/framework/localization/ILocalizationService.h"
#include "ui/framework/screens/IUIService.h"
#include "ui/framework/screens/ScreenLayoutKit.h"
#include "ui/idle/upgrades/UpgradeScreen.h"

namespace Voredude::Achievements {

namespace {

using Kit = UI::ScreenLayoutKit;
using ServiceLocator::GameServices;

// Above the map's interface, below the loading screen and the dialogs.
constexpr int kSortingOrder = 350;
// One card takes 300 + 24 = 324 units of the list; the card positions and the content height must
// both use this step.
constexpr float kCardWidth = 900, kCardHeight = 300, kCardGap = 24;
constexpr engine::Color kDisabledCard{0.90f, 0.92f, 0.93f, 1};

// Asks the localization service first; with no service or an empty answer it fills the slots of
// the fallback itself. For example "{current}/{total}" with 4 and 12 becomes "4/12".
std::string Localized(const std::string& table, const std::string& key,
                      const engine::localization::Arguments& args, const std::string& fallback) {
    if (auto* localization = GameServices::GetService<Localization::ILocalizationService>()) {
        std::string text = localization->GetLocalizedString(table, key, &args);
        if (!text.empty()) return text;
    }
    std::string text = fallback;
    for (const auto& [name, value] : args) {
        const std::string slot = "{" + name + "}";
        // The search goes on behind the inserted value, so a value that contains its own slot
        // cannot make the loop endless.
        for (size_t at = text.find(slot); at != std::string::npos; at = text.find(slot, at + value.size()))
            text.replace(at, slot.size(), value);
    }
    return text;
}

IAchievementSystem* Achievements() {
    return GameServices::GetService<IAchievementSystem>();
}

}  // namespace

// ---- the card ----

void AchievementView::Setup(Achievement* item) {
    _item = item;
    _achievementSystem = Achievements();
    // Cleared first, so a second Setup of the same card leaves one handler per button and a press
    // is not handled twice.
    _handlers.Clear();
    _handlers.Add(_claimButton, [this] { HandleClaimButtonClicked(); });
    _handlers.Add(_goButton, [this] { HandleGoButtonClicked(); });
    UpdateLayout();
}

void AchievementView::OnDestroy() {
    _handlers.Clear();
}

void AchievementView::UpdateLayout() {
    if (!_item) return;
    // Everything below follows from the claimed count, the number of tiers and the rewards
    // available; the method can be run again at any time to bring the card up to date.
    const int claimed = _item->GetClaimedRewardsCount(), tiers = _item->GetTargetsLength();
    const bool left = claimed < tiers;
    const int available = _item->GetAvailableRewardsCount();
    const int target = _item->GetTarget(claimed), progress = _item->GetProgress();
    // The icon index runs one behind the claimed count: 2 claimed tiers ask for index 1, none
    // claimed asks for -1.
    if (_icon) _icon->SetText(Gameplay::UI::SpriteTag(_item->GetIcon(claimed - 1)));
    SetupReward(_item->GetReward());
    for (size_t i = 0; i < _stars.size(); ++i) {
        // With 2 tiers and 1 claimed, the first star is lit, the second hollow and the third
        // hidden.
        const bool lit = static_cast<int>(i) < claimed || !left;
        _stars[i]->GetGameObject().SetActive(static_cast<int>(i) < tiers);
        _stars[i]->SetText(lit ? "★" : "☆");
        _stars[i]->SetColor(lit ? Kit::kSun : Kit::kStone);
    }
    const std::string id = _item->GetId();
    if (_titleText) _titleText->SetText(Localized(AchievementsTable, id + "_title", {}, id));
    if (_descriptionText)
        _descriptionText->SetText(
            Localized(AchievementsTable, id + "_description", {{"amount", std::to_string(target)}}, ""));
    if (_progressText) _progressText->SetText(std::to_string(progress) + "/" + std::to_string(target));
    // The casts avoid integer division, which would turn 15 of 20 into 0 instead of 0.75. Progress
    // may pass the target, so 30 of 20 is held at a full bar.
    if (_progressBarFill)
        _progressBarFill->SetFillAmount(
            std::clamp(static_cast<float>(progress) / static_cast<float>(target), 0.f, 1.f));
    // An unfinished achievement with nothing to claim shows the go button and the running bar. A
    // reached tier swaps these for the claim button and the full bar, and a finished achievement
    // shows the full bar with the checkmark.
    if (_goButton) _goButton->GetGameObject().SetActive(left && available == 0);
    if (_progressBar) _progressBar->SetActive(left && available == 0);
    if (_claimButton) _claimButton->GetGameObject().SetActive(available > 0);
    if (_progressBarComplete) _progressBarComplete->SetActive(!left || available > 0);
    if (_completeCheckmark) _completeCheckmark->SetActive(!left);
    if (_card) _card->SetColor(left ? Kit::kPaper : kDisabledCard);
    if (_ribbon) _ribbon->SetColor(left ? Kit::kTeal : Kit::kStone);
}

void AchievementView::SetupReward(const Currencies::Cost* reward) {
    if (!_rewardText) return;
    _rewardText->GetGameObject().SetActive(reward != nullptr);
    // With no reward the text object is switched off above, and its old words are left unchanged.
    if (!reward) return;
    std::string line;
    for (const auto& entry : reward->CostData())
        if (entry.Currency)
            line += Gameplay::UI::SpriteTag(entry.Currency->Id()) + " " + std::to_string(entry.Cost);
    _rewardText->SetText(
        Localized(AchievementsScreen::ScreenTable, "reward", {{"reward", line}}, "Reward: {reward}"));
}

// Switches the inner view and not the card's root, so the root's rectangle can still be measured
// when the list scrolls and the card can be shown again.
void AchievementView::Show() {
    if (_viewRectangle) _viewRectangle->SetActive(true);
}

void AchievementView::Hide() {
    if (_viewRectangle) _viewRectangle->SetActive(false);
}

void AchievementView::HandleClaimButtonClicked() {
    if (!_achievementSystem || !_item) return;
    // The system runs this callback before ClaimReward returns, and only for a paid tier; after a
    // refused claim the card stays as it is.
    _achievementSystem->ClaimReward(*_item,
                                    [this](const Currencies::Cost& reward) { HandleClaimComplete(reward); });
}

void AchievementView::HandleClaimComplete(const Currencies::Cost& reward) {
    // The claimed count was raised before this callback, so the card moves on to its next tier or
    // to the finished state.
    UpdateLayout();
    // The currency flies to the map's counters a moment later, from the card, if it still stands.
    StartTask([this, reward]() -> engine::Task<> {
        co_await engine::Delay(700);
        // Looked up after the wait, since the bus may have gone in the meantime.
        auto* bus = GameServices::GetService<IEventManager>();
        if (!bus || !_rectangle) co_return;
        Currencies::AnimateCurrencyEarnedEvent event(reward, *_rectangle, nullptr);
        bus->DispatchEvent(event);
    }).Forget();
}

void AchievementView::HandleGoButtonClicked() {
    if (!_item) return;
    // Taken into a local because closing the screen can destroy this card. The achievement itself
    // belongs to the system's list and outlives the card.
    Achievement* item = _item;
    if (auto* ui = GameServices::GetService<UI::IUIService>()) ui->CloseActiveScreen();
    auto* shops = GameServices::GetService<Idle::PetShop::IPetShopDataProvider>();
    auto* active = shops ? shops->ActivePetShop() : nullptr;
    // For an exclusive achievement, another active shop or none at all means that this press only
    // loads the required shop; neither the upgrades nor a level is opened with it.
    if (item->GetPetShopExclusive() && (!active || active->PetShopKeyText() != item->GetRequiredPetShop())) {
        if (auto* loader = GameServices::GetService<Idle::PetShop::IPetShopLoader>())
            loader->LoadPetShop(item->GetRequiredPetShop());
        return;
    }
    if (item->GetGoToScreen() == GoToScreen::UpgradeStation) {
        OpenUpgradeScreen();
        return;
    }
    // Every other achievement is furthered by playing, so the press asks for a level to start.
    if (auto* bus = GameServices::GetService<IEventManager>())
        bus->DispatchEvent<Gameplay::Events::StartLevelRequestedEvent>();
}

void AchievementView::OpenUpgradeScreen() {
    // The card goes with the achievements screen it has just closed: the opening runs on its
    // own, not as a task of the card. It logs "Cannot open upgrades..." without an active shop.
    Idle::UI::Upgrade::UpgradeScreen::OpenForLoadedShopAsync().Forget();
}

// ---- the screen ----

void AchievementsScreen::Setup() {
    UIScreen::Setup();
    SetUseBackKeyToReturn(true);
    // Old cards and the waiting queue go first, so setting up again does not list an achievement
    // twice.
    ClearViews();
    _achievementSystem = Achievements();
    _handlers.Clear();
    _handlers.Add(_closeButton, [this] { Return(); });
    if (!_achievementSystem) {
        engine::Log::Error("[AchievementsScreen] No achievement service");
        return;
    }
    _claimed = _achievementSystem->OnRewardClaimed().Connect([this] { UpdateCounter(); });
    // The listener's id is kept as an int so that -1 can stand for "none"; Dispose needs it to
    // remove the listener.
    if (_scrollView)
        _scrollListener = static_cast<int>(
            _scrollView->OnValueChanged().AddListener([this](engine::Vector2) { ValidateVisibleItems(); }));
    UpdateCounter();
    CreateAchievements(_achievementSystem->GetUnlockedAchievements());
    _setUp = true;
}

void AchievementsScreen::Dispose() {
    // The signal and the scroll listener are cut before the cards are destroyed, so neither can
    // reach a screen that is half taken down.
    _claimed.Disconnect();
    if (_scrollView && _scrollListener >= 0)
        _scrollView->OnValueChanged().RemoveListener(static_cast<uint64_t>(_scrollListener));
    _scrollListener = -1;
    _handlers.Clear();
    ClearViews();
    _achievementSystem = nullptr;
    _setUp = false;
    UIScreen::Dispose();
}

void AchievementsScreen::ClearViews() {
    // The screen destroys the cards it made, while the queue merely points to achievements owned
    // by the system and is just emptied.
    for (auto* view : _achievementViews) engine::GameObject::Destroy(&view->GetGameObject());
    _achievementViews.clear();
    _pending.clear();
}

// Runs at Setup and again after each claimed tier; both numbers count tiers, not cards.
void AchievementsScreen::UpdateCounter() {
    if (!_counterText || !_achievementSystem) return;
    _counterText->SetText(
        Localized(ScreenTable, "receivedCounter",
                  {{"current", std::to_string(_achievementSystem->GetClaimedRewardsCount())},
                   {"total", std::to_string(_achievementSystem->GetUnlockedRewardsCount())}},
                  "{current}/{total}"));
}

void AchievementsScreen::CreateAchievements(std::vector<Achievement*> achievements) {
    if (achievements.empty()) engine::Log::Error("Achievements list is Empty!");
    // A stable sort keeps achievements that CompareTo ranks as equal in the order of the system's
    // list.
    std::stable_sort(achievements.begin(), achievements.end(),
                     [](const Achievement* a, const Achievement* b) { return a->CompareTo(*b) < 0; });
    // The first card at once, the others one per frame (Update), last first in the queue.
    _pending.assign(achievements.rbegin(), achievements.rend());
    // Because the queue is reversed, its back is the next card to make: of three achievements, the
    // first is made here, the second and third in the next two updates, and pop_back never has to
    // shift the rest.
    if (!_pending.empty()) {
        CreateItem(_pending.back());
        _pending.pop_back();
    }
    // With no card or a single one, Update has nothing left to do and would not lay out the list,
    // so it happens here.
    if (_pending.empty()) LayoutContent();
}

void AchievementsScreen::Update(float /*deltaTime*/) {
    if (_pending.empty()) return;
    CreateItem(_pending.back());
    _pending.pop_back();
    // The content gets its height once, after the last card; scrolling over the full list is
    // possible from then on.
    if (_pending.empty()) LayoutContent();
}

// With no template, content or view nothing is added, but the callers take the entry off the queue
// all the same, so the queue always runs empty.
void AchievementsScreen::CreateItem(Achievement* achievement) {
    if (!_itemTemplate || !_content) return;
    auto* view = _itemTemplate(&_content->GetGameObject());
    if (!view) return;
    // Cards stack from the top of the list.
    if (auto* rect = view->_rectangle) {
        rect->SetAnchors({0.5f, 1}, {0.5f, 1});
        rect->SetPivot({0.5f, 1});
        // The number of cards already made gives the place: the first stands at 0, the second at
        // -324, the third at -648. The card must therefore join the list only after it is placed.
        rect->SetAnchoredPosition(
            {0, -static_cast<float>(_achievementViews.size()) * (kCardHeight + kCardGap)});
    }
    view->Setup(achievement);
    _achievementViews.push_back(view);
}

void AchievementsScreen::LayoutContent() {
    // Four cards give 4 * 324 = 1296 units, which fit the viewport of 1400; five give 1620, and
    // the list has something to scroll.
    if (_content)
        _content->SetSizeDelta(
            {kCardWidth, static_cast<float>(_achievementViews.size()) * (kCardHeight + kCardGap)});
    // New cards start out shown, so those below the viewport are hidden here without waiting for
    // the first scroll.
    ValidateVisibleItems();
}

// Testing corners is enough because a card (300) is lower than the viewport (1400), so one cut by
// the upper or lower edge still has a corner inside. The left edge lies within too: the viewport
// is 40 units wider than the centred card. A card taller than the viewport would need an overlap
// test.
void AchievementsScreen::ValidateVisibleItems() {
    if (!_viewport) return;
    const engine::Rect viewport = _viewport->WorldRect();
    auto inside = [&viewport](engine::Vector2 p) {
        return p.x >= viewport.xMin() && p.x <= viewport.xMax() && p.y >= viewport.yMin() &&
               p.y <= viewport.yMax();
    };
    for (auto* view : _achievementViews) {
        if (!view->_rectangle) continue;
        const engine::Rect card = view->_rectangle->WorldRect();
        // A card is drawn when its top or bottom left corner is in the viewport.
        const bool visible = inside({card.xMin(), card.yMin()}) || inside({card.xMin(), card.yMax()});
        if (visible)
            view->Show();
        else
            view->Hide();
    }
}

// ---- the scene ----

namespace {

std::string ScreenText(const char* key, const char* fallback) {
    return Gameplay::UI::LocalizedText(AchievementsScreen::ScreenTable, key, fallback);
}

// One card: the ribbon with the title across the top, the picture on the left, the description,
// the progress bar with its numbers, the stars and the reward under it; claim or go on the right.
AchievementView* MakeCard(engine::GameObject* parent) {
    auto* rect = Kit::Place(parent, "Achievement", {0.5f, 1}, {kCardWidth, kCardHeight});
    engine::GameObject* root = &rect->GetGameObject();
    auto* view = root->AddComponent<AchievementView>();
    view->_rectangle = rect;
    // All drawn parts go under this child, leaving the root with the component and the rectangle
    // that places the card in the list.
    auto* content = Kit::Fill(root, "View");
    view->_viewRectangle = &content->GetGameObject();
    engine::GameObject* c = view->_viewRectangle;
    view->_card = Kit::Panel(content, Kit::kPaper, 40);
    auto* ribbon = Kit::Place(c, "Ribbon", {0.5f, 1}, {kCardWidth, 78}, {0, -39});
    view->_ribbon = Kit::Panel(ribbon, Kit::kTeal, 38);
    view->_titleText = Kit::Label(Kit::Fill(&ribbon->GetGameObject(), "Title"), "", 44, Kit::kPaper, true);
    view->_icon = Kit::Label(Kit::Place(c, "Icon", {0, 0.5f}, {150, 150}, {100, -30}), "", 110, Kit::kInk);
    view->_descriptionText = Kit::Label(Kit::Place(c, "Description", {0, 1}, {470, 90}, {420, -130}), "", 34,
                                        Kit::kInk, false, engine::ui::TextAnchor::MiddleLeft);
    // The bar, its full variant (a reached or finished ladder) and the numbers over both.
    auto* bar = Kit::Place(c, "ProgressBar", {0, 1}, {470, 40}, {420, -200});
    view->_progressBar = &bar->GetGameObject();
    Kit::Panel(bar, Kit::kMist, 20);
    auto* fill = Kit::Panel(Kit::Fill(&bar->GetGameObject(), "Fill"), Kit::kLeaf, 20);
    // The fill must be of the filled type, as UpdateLayout shows progress through its fill amount
    // and not by resizing it.
    fill->SetType(engine::ui::ImageType::Filled);
    fill->SetFillMethod(engine::ui::FillMethod::Horizontal);
    view->_progressBarFill = fill;
    // Has the size and place of the running bar; UpdateLayout switches on one or the other, never
    // both.
    auto* complete = Kit::Place(c, "ProgressBarComplete", {0, 1}, {470, 40}, {420, -200});
    view->_progressBarComplete = &complete->GetGameObject();
    Kit::Panel(complete, Kit::kSun, 20);
    // A child of the card and not of either bar, so the numbers stay when the bars are swapped.
    view->_progressText =
        Kit::Label(Kit::Place(c, "Progress", {0, 1}, {470, 40}, {420, -200}), "", 30, Kit::kInk, true);
    // Three stars are the most a card can show, at offsets 230, 290 and 350; UpdateLayout hides
    // those beyond the number of tiers.
    for (int i = 0; i < 3; ++i)
        view->_stars.push_back(
            Kit::Label(Kit::Place(c, "Star" + std::to_string(i), {0, 0}, {60, 60}, {230 + 60.f * i, 55}), "☆",
                       50, Kit::kStone, true));
    view->_rewardText = Kit::Label(Kit::Place(c, "Reward", {0, 0}, {400, 60}, {620, 55}), "", 34,
                                   Kit::kDeepTeal, true, engine::ui::TextAnchor::MiddleLeft);
    view->_claimButton = Kit::PillButton(c, "ClaimButton", ScreenText("claim", "Claim"), {1, 0.5f},
                                         {200, 100}, {-125, -30}, Kit::kSun, Kit::kInk);
    // Shares its place with the claim button: this one shows only with nothing to claim, the other
    // only with something.
    view->_goButton = Kit::PillButton(c, "GoButton", ScreenText("go", "Go"), {1, 0.5f}, {200, 100},
                                      {-125, -30}, Kit::kLeaf, Kit::kPaper);
    view->_completeCheckmark = &Kit::Label(Kit::Place(c, "Complete", {1, 0.5f}, {150, 150}, {-125, -30}),
                                           Gameplay::UI::SpriteTag("check"), 90, Kit::kLeaf)
                                    ->GetGameObject();
    return view;
}

}  // namespace

void AchievementsScreen::Build(engine::Scene& scene) {
    auto [root, screen] = Kit::ScreenRoot<AchievementsScreen>(scene, SceneName, kSortingOrder);
    // The template is a function and not a hidden card: CreateItem calls it with the content
    // object as parent, and each call builds a new card.
    screen->_itemTemplate = &MakeCard;
    Kit::Panel(Kit::Fill(root, "Dim"), {0.03f, 0.06f, 0.08f, 0.6f});
    auto* panel = Kit::Place(root, "Panel", {0.5f, 0.5f}, {1000, 1640});
    Kit::Panel(panel, Kit::kMist, 56);
    engine::GameObject* p = &panel->GetGameObject();
    Kit::Label(Kit::Place(p, "Title", {0.5f, 1}, {700, 110}, {0, -80}),
               Gameplay::UI::SpriteTag("star") + " " + ScreenText("title", "Achievements"), 64, Kit::kInk,
               true);
    screen->_counterText =
        Kit::Label(Kit::Place(p, "Counter", {0.5f, 1}, {700, 60}, {0, -160}), "", 40, Kit::kDeepTeal, true);
    screen->_closeButton =
        Kit::PillButton(p, "CloseButton", "✕", {1, 1}, {110, 110}, {-80, -80}, Kit::kTeal, Kit::kPaper);
    auto* viewport = Kit::Place(p, "Viewport", {0.5f, 0}, {kCardWidth + 40, 1400}, {0, 740});
    // The nearly clear panel gives the mask its shape, and the mask is told not to draw it.
    Kit::Panel(viewport, {1, 1, 1, 0.001f});
    viewport->GetGameObject().AddComponent<engine::ui::Mask>()->SetShowMaskGraphic(false);
    screen->_viewport = viewport;
    auto* content = Kit::Place(&viewport->GetGameObject(), "Content", {0.5f, 1}, {kCardWidth, 0});
    // The pivot is at the top, so when LayoutContent raises the height from 0 the content grows
    // downwards and the first card stays at the top.
    content->SetPivot({0.5f, 1});
    content->SetAnchoredPosition({0, -10});
    screen->_content = content;
    auto* scroll = viewport->GetGameObject().AddComponent<engine::ui::ScrollRect>();
    scroll->SetContent(content);
    scroll->SetViewport(viewport);
    scroll->SetHorizontal(false);
    scroll->SetVertical(true);
    screen->_scrollView = scroll;
    // Switched on last, when all the parts the screen uses are wired.
    root->SetActive(true);
}

// ---- the badge ----

void RewardsReminder::Start() {
    Attach();
    // Needed for a start without the service: Attach then returns early, and this call sets the
    // count to 0 and hides the badge.
    UpdateLayout();
}

void RewardsReminder::Attach() {
    auto* system = Achievements();
    // Also true when both are null, so waiting for a service costs nothing but the comparison.
    if (system == _achievementSystem) return;
    _achievementSystem = system;
    // The connections to the former service are dropped before new ones are made, so the badge
    // listens to one service at a time.
    _claimed.Disconnect();
    _available.Disconnect();
    if (!system) return;
    _claimed = system->OnRewardClaimed().Connect([this] { UpdateLayout(); });
    // Both signals matter: a claim lowers the count, and a newly reached tier raises it.
    _available = system->OnRewardAvailable().Connect([this] { UpdateLayout(); });
    UpdateLayout();
}

void RewardsReminder::Update(float) {
    // The service comes and goes with the map's scene.
    if (Achievements() != _achievementSystem) Attach();
}

void RewardsReminder::OnDestroy() {
    // The handlers hold a pointer to this badge, so they must be disconnected before it is gone.
    _claimed.Disconnect();
    _available.Disconnect();
    _achievementSystem = nullptr;
}

void RewardsReminder::UpdateLayout() {
    // No service counts as 0 rewards, which hides the badge.
    const int count = _achievementSystem ? _achievementSystem->GetAvailableRewardsCount() : 0;
    if (_counterText) _counterText->SetText(std::to_string(count));
    if (_reminder) _reminder->SetActive(count > 0);
}

}  // namespace Voredude::Achievements
