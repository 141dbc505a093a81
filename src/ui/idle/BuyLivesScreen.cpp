/*
 * Runs a popup that offers more lives for a price or for a rewarded ad. Build lays out the widgets
 * and hands them to the screen; Setup fills in the count and cost from LivesData and attaches the
 * handlers. A purchase or a finished ad sets _done, dispatches its event and closes the screen;
 * the lives themselves are not added here.
 */
#include "ui/idle/BuyLivesScreen.h"

#include "core/GameServices.h"
#include "core/IEventManager.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "idle/events/IdleEvents.h"
#include "idle/lives/LivesData.h"
#include "ui/framework/ViewKitContracts.h"
#include "ui/framework/screens/ScreenData.h"
#include "ui/framework/screens/ScreenLayoutKit.h"
#include "ui/framework/widgets/buttons/CostButton.h"

namespace Voredude::UI {

namespace {

using Kit = ScreenLayoutKit;
using ServiceLocator::GameServices;

// Over the lose screen it may stand on.
constexpr int kSortingOrder = 400;

std::string Text(const char* entry, const char* fallback) {
    return Gameplay::UI::LocalizedText(BuyLivesScreen::TableName, entry, fallback);
}

}  // namespace

void BuyLivesScreen::Setup() {
    UIScreen::Setup();
    // Reset on each Setup, so a screen that is set up again can take an offer again.
    _done = false;
    auto data = Idle::Lives::LivesData::Load();
    if (_bundleCountLabel)
        _bundleCountLabel->SetText("x" + std::to_string(data ? data->LivesBundleCount() : 0));
    // Without the data the count shows "x0" and the cost button gets neither a price nor an
    // action.
    if (_costButton && data) _costButton->Setup(data->LivesBundleCost(), [this] { HandleBought(); });
    // Clearing first keeps a repeated Setup from attaching the handlers twice.
    _handlers.Clear();
    _handlers.Add(_closeButton, [this] { CloseSelf(); });
    _handlers.Add(_rewardedButton, [this] {
        auto* ads = GameServices::GetService<ViewKit::IAdvertisementService>();
        if (!ads || _done) return;
        // The screen may be gone when the ad ends, so the callback holds a Ref and does nothing if
        // that yields null.
        engine::Ref<BuyLivesScreen> self(this);
        ads->ShowRewardedAd(
            AdId,
            [self] {
                if (auto* live = self.Get()) live->HandleRewarded();
            },
            [] {}, true);
    });
    // Without an ad service the offer of a life for an ad cannot be kept.
    if (_rewardedButton)
        _rewardedButton->GetGameObject().SetActive(
            GameServices::GetService<ViewKit::IAdvertisementService>() != nullptr);
}

void BuyLivesScreen::HandleBought() {
    // Both offers share _done, so only the first to finish dispatches its event: a purchase made
    // while an ad is pending leaves the later reward without effect.
    if (_done) return;
    // Set before the dispatch, so a listener that leads back here finds the offer already taken.
    _done = true;
    if (auto* bus = GameServices::GetService<IEventManager>())
        bus->DispatchEvent<Idle::Events::LivesBundleBought>();
    Close();
}

void BuyLivesScreen::HandleRewarded() {
    if (_done) return;
    _done = true;
    if (auto* bus = GameServices::GetService<IEventManager>())
        bus->DispatchEvent<Idle::Events::LivesRewardedAdCompleted>();
    if (_rewardedButton) _rewardedButton->SetInteractable(false);
    CloseSelf();
}

void BuyLivesScreen::Dispose() {
    // The handlers capture this screen, so they are dropped before the base disposes of it.
    _handlers.Clear();
    UIScreen::Dispose();
}

void BuyLivesScreen::Build(engine::Scene& scene) {
    auto [root, screen] = Kit::ScreenRoot<BuyLivesScreen>(scene, SceneName, kSortingOrder);
    auto* panel = Kit::PopupPanel(root, {900, 980});
    engine::GameObject* p = &panel->GetGameObject();
    Kit::Label(Kit::Place(p, "Title", {0.5f, 1}, {760, 120}, {0, -100}), Text("title", "Out of lives"), 66,
               Kit::kInk, true);
    Kit::Label(Kit::Place(p, "Heart", {0.5f, 1}, {220, 200}, {0, -280}), Gameplay::UI::SpriteTag("hearts"),
               150, Kit::kInk);
    Kit::Label(Kit::Place(p, "Description", {0.5f, 1}, {800, 120}, {0, -440}),
               Text("description", "Wait for a life to come back, or get more now."), 40, Kit::kDeepTeal);
    // The "x5" only fills the layout; Setup replaces it with the loaded bundle count.
    screen->_bundleCountLabel =
        Kit::Label(Kit::Place(p, "BundleCount", {0.5f, 1}, {400, 90}, {0, -560}), "x5", 64, Kit::kInk, true);
    auto* pay =
        Kit::PillButton(p, "CostButton", "", {0.5f, 0}, {560, 150}, {0, 330}, Kit::kLeaf, Kit::kPaper);
    // Relies on PillButton making a child named "Label"; its text, built empty, is reused to show
    // the cost.
    auto* label = pay->GetGameObject().Find("Label")->GetComponent<engine::ui::Text>();
    label->SetRichText(true);
    auto* costLabel = pay->GetGameObject().AddComponent<ViewKit::CostLabel>();
    costLabel->_text = label;
    // The object is switched off while CostButton is added, so the button, label and currency
    // screen are in place before it becomes active again.
    pay->GetGameObject().SetActive(false);
    auto* costButton = pay->GetGameObject().AddComponent<CostButton>();
    costButton->_button = pay;
    costButton->_label = costLabel;
    costButton->_buyCurrencyScreenData = ScreenData::Load("BuyCurrencyScreen");
    costButton->_analyticsLocation = SceneName;
    pay->GetGameObject().SetActive(true);
    screen->_costButton = costButton;
    screen->_rewardedButton = Kit::PillButton(p, "RewardedButton", Text("watch_ad", "Watch an ad: one life"),
                                              {0.5f, 0}, {560, 120}, {0, 190}, Kit::kSun, Kit::kInk);
    screen->_closeButton = Kit::PillButton(p, "CloseButton", Text("close", "Not now"), {0.5f, 0}, {400, 100},
                                           {0, 70}, Kit::kStone, Kit::kPaper);
    // Activated last, once the widgets are built and assigned to the screen.
    root->SetActive(true);
}

}  // namespace Voredude::UI
