/*
 * Builds and runs a gift dialog in two steps: the player opens the gift and sees the rewards, then
 * collects them. Build creates the object tree and fills the panel's fields, Setup binds a gift
 * and resets the state, Open gives the gift and draws its rewards, and Collect closes the screen.
 * The flags _opened and _collected let each step happen once per Setup. The rewards are given on
 * opening, so Collect itself grants nothing.
 */
#include "ui/launcher/PlainGiftPanel.h"

#include <cmath>

#include "economy/boosters/Booster.h"
#include "economy/display/RewardBoosterItem.h"
#include "economy/display/RewardItem.h"
#include "economy/display/RewardsStringExtensions.h"
#include "economy/rewards/GiftEarnedEvent.h"
#include "economy/rewards/RewardKinds.h"
#include "economy/timedbonus/TimedBonusData.h"
#include "engine/core/Format.h"
#include "engine/render/EmojiSprites.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/framework/screens/ScreenLayoutKit.h"

namespace Voredude::UI::Launcher {

namespace {

using Kit = ScreenLayoutKit;
namespace Rewards = Idle::Rewards;

// Above the screen between levels, below the loading screen and the dialogs.
constexpr int kSortingOrder = 360;
// Four items with the row's spacing of 14 take 4 × 190 + 3 × 14 = 802, which fits the row's width
// of 820.
constexpr float kItemWidth = 190;

std::string Text(const char* entry, const char* fallback) {
    return Gameplay::UI::LocalizedText(PlainGiftPanel::TableName, entry, fallback);
}

// The picture and amount a reward shows once given.
struct Shown {
    // The name under which the picture is looked up among the emoji sprites.
    std::string sprite;
    std::string amount;
};

// Chooses by the reward's concrete type. A currency's key serves as its sprite name; boosters,
// fragments and timed bonuses use the icon of what was earned and fall back to the reward's own
// icon when that is not set.
Shown Describe(Rewards::Reward& reward) {
    if (auto* currency = dynamic_cast<Rewards::CurrencyReward*>(&reward))
        return {currency->RewardKey(), "+" + std::to_string(reward.Amount())};
    if (auto* booster = dynamic_cast<Rewards::BoosterReward*>(&reward))
        return {booster->EarnedBooster() ? booster->EarnedBooster()->Icon() : reward.Icon(),
                "+" + std::to_string(reward.Amount())};
    if (auto* fragments = dynamic_cast<Rewards::BoosterFragmentReward*>(&reward))
        return {fragments->EarnedBooster() ? fragments->EarnedBooster()->Icon() : reward.Icon(),
                "+" + std::to_string(reward.Amount())};
    // A timed bonus shows its length instead of an amount, rounded to whole minutes with at least
    // two digits: 4.6 minutes becomes 05m.
    if (auto* timed = dynamic_cast<Rewards::TimedBonusReward*>(&reward))
        return {timed->Bonus() ? timed->Bonus()->Icon() : reward.Icon(),
                engine::Format("{0:00}m", static_cast<int>(std::lround(timed->DurationInMinutes())))};
    return {reward.Icon(), "+" + std::to_string(reward.Amount())};
}

}  // namespace

void PlainGiftPanel::Setup(std::shared_ptr<Rewards::GiftEarnedEvent> gift) {
    _gift = std::move(gift);
    _opened = _collected = false;
    if (_titleText) _titleText->SetText(Text("title", "You earned a gift!"));
    if (_gift) {
        if (_giftText) _giftText->SetText(Rewards::RewardsStringExtensions::GetIconString(*_gift->Gift()));
        if (_giftNameText)
            _giftNameText->SetText(Rewards::RewardsStringExtensions::GetLiteralString(*_gift->Gift()));
    }
    if (_openButton) {
        _openButton->GetGameObject().SetActive(true);
        _openButton->SetInteractable(true);
    }
    if (_collectButton) _collectButton->GetGameObject().SetActive(false);
    // Old handlers go first, so that a repeated Setup does not leave two on one button.
    _handlers.Clear();
    _handlers.Add(_openButton, [this] { Open(); });
    _handlers.Add(_collectButton, [this] { Collect(); });
}

void PlainGiftPanel::Open() {
    if (_opened || !_gift) return;
    // Set before the gift is given, so a second tap cannot give it again.
    _opened = true;
    // Comes before ShowRewards, which describes the rewards as they stand once given.
    _gift->GiveGift();
    if (_openButton) _openButton->GetGameObject().SetActive(false);
    if (_giftText) _giftText->GetGameObject().SetActive(false);
    ShowRewards();
    if (_collectButton) _collectButton->GetGameObject().SetActive(true);
}

void PlainGiftPanel::ShowRewards() {
    if (!_rewardsRow) return;
    int count = 0;
    for (const auto& reward : _gift->Rewards()) {
        // The test itself raises the count, so the first item is named Reward1 and the loop ends
        // once MaxRewardsShown items are drawn.
        if (!reward || count++ >= MaxRewardsShown) break;
        const Shown shown = Describe(*reward);
        auto* rect =
            Kit::Place(_rewardsRow, "Reward" + std::to_string(count), {0.5f, 0.5f}, {kItemWidth, 300});
        auto& object = rect->GetGameObject();
        // Stays inactive until its components and fields are in place, so a half-built item is
        // never active.
        object.SetActive(false);
        auto* star = Kit::Place(&object, "Star", {0.5f, 1}, {170, 170}, {0, -90});
        auto* starImage = star->GetGameObject().AddComponent<engine::ui::Image>();
        starImage->SetSprite(engine::EmojiSprites::Get("star"));
        starImage->SetColor({1, 1, 1, 0.35f});
        starImage->SetRaycastTarget(false);
        auto* icon = Kit::Place(&object, "Icon", {0.5f, 1}, {120, 120}, {0, -90});
        auto* iconImage = icon->GetGameObject().AddComponent<engine::ui::Image>();
        iconImage->SetPreserveAspect(true);
        iconImage->SetRaycastTarget(false);
        auto* amount = Kit::Label(Kit::Place(&object, "Amount", {0.5f, 0.5f}, {kItemWidth, 70}, {0, -30}), "",
                                  46, Kit::kInk, true);
        Rewards::RewardItem* item = nullptr;
        // Fragments get the item type with a progress bar, built here in full; every other reward
        // uses the plain one.
        if (auto* fragments = dynamic_cast<Rewards::BoosterFragmentReward*>(reward.get())) {
            auto* boosterItem = object.AddComponent<Rewards::RewardBoosterItem>();
            boosterItem->Booster = fragments;
            auto* bar = Kit::Place(&object, "Bar", {0.5f, 0}, {170, 30}, {0, 60});
            Kit::Panel(bar, Kit::kMist, 15)->SetRaycastTarget(false);
            auto* fill = Kit::Panel(Kit::Fill(&bar->GetGameObject(), "Fill"), Kit::kLeaf, 15);
            // A filled image can show a part of its width, which is what the item's slider needs.
            fill->SetType(engine::ui::ImageType::Filled);
            fill->SetFillMethod(engine::ui::FillMethod::Horizontal);
            fill->SetRaycastTarget(false);
            boosterItem->_slider = fill;
            boosterItem->_sliderText = Kit::Label(
                Kit::Place(&object, "BarText", {0.5f, 0}, {kItemWidth, 50}, {0, 20}), "", 34, Kit::kDeepTeal);
            item = boosterItem;
        } else {
            item = object.AddComponent<Rewards::RewardItem>();
        }
        // Both item types share these fields, so they are wired once, before the object is
        // activated and Setup uses them.
        item->_rewardIcon = iconImage;
        item->_amountText = amount;
        item->_starEffect = &star->GetGameObject();
        object.SetActive(true);
        item->Setup(engine::EmojiSprites::Get(shown.sprite), shown.amount);
        // The slider follows last, when the item is active and has its picture and amount.
        if (auto* boosterItem = dynamic_cast<Rewards::RewardBoosterItem*>(item)) {
            boosterItem->ShowSlider();
            boosterItem->AnimateSliderFill();
        }
        _shown.push_back(item);
    }
}

// The flag and the disabled button both keep a second tap from closing the screen again.
void PlainGiftPanel::Collect() {
    if (_collected) return;
    _collected = true;
    if (_collectButton) _collectButton->SetInteractable(false);
    CloseSelf();
}

// The handlers capture this panel, so they are removed before the gift is released; the base class
// cleans up last.
void PlainGiftPanel::Dispose() {
    _handlers.Clear();
    _gift.reset();
    _shown.clear();
    UIScreen::Dispose();
}

void PlainGiftPanel::Build(engine::Scene& scene) {
    auto* canvas = engine::ui::CreateCanvas(SceneName, scene, kSortingOrder);
    engine::GameObject* root = &canvas->GetGameObject();
    // The tree is built while the root is inactive and switched on in the last step, when all the
    // panel's fields are set.
    root->SetActive(false);
    auto* group = root->AddComponent<engine::ui::CanvasGroup>();
    auto* screen = root->AddComponent<PlainGiftPanel>();
    screen->_graphicRaycaster = root->GetComponent<engine::ui::GraphicRaycaster>();
    screen->_canvasGroup = group;
    // The dim layer keeps taps off everything behind: the gift is opened first.
    Kit::Panel(Kit::Fill(root, "Dim"), {0.03f, 0.06f, 0.08f, 0.62f});
    auto* panel = Kit::Place(root, "Panel", {0.5f, 0.5f}, {900, 1000});
    Kit::Panel(panel, Kit::kPaper, 56);
    engine::GameObject* p = &panel->GetGameObject();
    screen->_titleText = Kit::Label(Kit::Place(p, "Title", {0.5f, 1}, {800, 130}, {0, -110}),
                                    Text("title", "You earned a gift!"), 62, Kit::kInk, true);
    screen->_giftNameText =
        Kit::Label(Kit::Place(p, "GiftName", {0.5f, 1}, {800, 90}, {0, -225}), "", 48, Kit::kDeepTeal, true);
    screen->_giftText =
        Kit::Label(Kit::Place(p, "Gift", {0.5f, 0.5f}, {360, 360}, {0, 60}), "", 280, Kit::kInk);
    screen->_giftText->SetRichText(true);
    // Lies over the same area as the large gift picture, which Open hides before it fills the row.
    auto* row = Kit::Place(p, "Rewards", {0.5f, 0.5f}, {820, 320}, {0, 40});
    auto* layout = row->GetGameObject().AddComponent<engine::ui::HorizontalLayoutGroup>();
    layout->SetSpacing(14);
    layout->SetChildAlignment(engine::ui::TextAnchor::MiddleCenter);
    // The layout only positions the items, centred with a fixed gap. With size control and
    // expansion off, each keeps the size it was placed with.
    layout->SetChildControlWidth(false);
    layout->SetChildControlHeight(false);
    layout->SetChildForceExpandWidth(false);
    layout->SetChildForceExpandHeight(false);
    screen->_rewardsRow = &row->GetGameObject();
    screen->_openButton = Kit::PillButton(p, "OpenButton", Text("open", "Open"), {0.5f, 0}, {560, 160},
                                          {0, 150}, Kit::kLeaf, Kit::kPaper);
    // Takes the same place and size as the open button. It starts hidden, and Open swaps one for
    // the other.
    screen->_collectButton = Kit::PillButton(p, "CollectButton", Text("collect", "Collect"), {0.5f, 0},
                                             {560, 160}, {0, 150}, Kit::kSun, Kit::kInk);
    screen->_collectButton->GetGameObject().SetActive(false);
    root->SetActive(true);
}

}  // namespace Voredude::UI::Launcher
