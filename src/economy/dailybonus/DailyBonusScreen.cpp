/*
 * Shows the login calendar as day cards and carries out the claim of the current day, plain or
 * doubled after a rewarded ad. Build lays out the scene and fills the widget pointers; Setup then
 * binds a provider, the texts, the buttons and the cards. Clicks and the ad callback lead into
 * ProcessClaimDailyBonus, which claims through the provider and sends earned currencies off as an
 * event. _claimed lets one claim through per Setup, and Dispose takes back what Setup registered
 * and cuts off ad callbacks still pending.
 */
#include "economy/dailybonus/DailyBonusScreen.h"

#include <algorithm>

#include "core/GameServices.h"
#include "core/IEventManager.h"
#include "economy/ads/IAdvertisementService.h"
#include "economy/currencies/AnimateCurrencyEarnedEvent.h"
#include "economy/currencies/Cost.h"
#include "economy/dailybonus/DailyLoginBonusData.h"
#include "economy/dailybonus/DailyLoginBonusManager.h"
#include "economy/rewards/Gift.h"
#include "economy/rewards/RewardKinds.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/render/EmojiSprites.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/framework/localization/ILocalizationService.h"
#include "ui/framework/screens/ScreenLayoutKit.h"
#include "ui/idle/daily/DailyLoginBonusItem.h"

namespace Voredude::Idle::DailyLoginBonus {

namespace {

using Kit = ::Voredude::UI::ScreenLayoutKit;
using Card = UI::DailyLoginBonus::DailyLoginBonusItem;
using ServiceLocator::GameServices;

constexpr int kSortingOrder = 355;  // above the screen between levels, below the gift panel
constexpr float kCardWidth = 180, kCardHeight = 250;

// Through the localization service when there is one (its constants, "ResetBonusTime" among
// them, fill the text), else straight from the table.
std::string Text(const char* entry, const char* fallback) {
    if (auto* service = GameServices::GetService<Localization::ILocalizationService>()) {
        std::string text = service->GetLocalizedString(DailyBonusScreen::TableName, entry);
        // An empty result, or the entry name handed back, counts as a missing text and falls
        // through to the table.
        if (!text.empty() && text != entry) return text;
    }
    return Gameplay::UI::LocalizedText(DailyBonusScreen::TableName, entry, fallback);
}

std::string FillConstant(std::string text, const std::string& key, const std::string& value) {
    const std::string tag = "{" + key + "}";
    // The search resumes behind the inserted value, so a value that contains the tag itself is not
    // replaced again and the loop ends. With the value "3", "in {ResetBonusTime} days" becomes "in
    // 3 days".
    for (size_t at = text.find(tag); at != std::string::npos; at = text.find(tag, at + value.size()))
        text.replace(at, tag.size(), value);
    return text;
}

}  // namespace

// ---- Screen -------------------------------------------------------------------------------

// The window's days left as the player reads them. The rules count past the window's end
// (below zero while an over window waits for its first claim) and past its length when the
// device clock is behind the save (clock set back, a save from another device): neither is a
// countdown a player can read, so the text stays within 0 .. window length - 1. The rules
// themselves (claims, the window's reset) keep the unclamped count.
int DailyBonusScreen::ShownDaysToReset(IDailyLoginBonusProvider* provider, engine::DateTime now) {
    const int days = provider->RemainingDaysToReset(now);
    const auto* data = provider->Data();
    // A window of 14 days gives a longest of 13, so a count of 20 shows as 13 and one of -2 as 0.
    // Without calendar data the count is its own upper limit and only the lower limit has an
    // effect.
    const int longest = data ? std::max(data->MaximumDaysToCollectReward() - 1, 0) : days;
    // std::clamp needs an upper bound that is not below the lower one; the inner max keeps that
    // true when there is no data and the count is negative.
    return std::clamp(days, 0, std::max(longest, 0));
}

// A null provider, or one without data, still gives a screen that can be closed: the texts and
// buttons are set up first, then the method returns with all cards hidden.
void DailyBonusScreen::Setup(IDailyLoginBonusProvider* provider) {
    const auto now = engine::Clock::Current().Now();
    _dailyBonusProvider = provider;
    _claimed = false;
    auto* data = provider ? provider->Data() : nullptr;
    auto* localization = GameServices::GetService<Localization::ILocalizationService>();
    _constantProvider = std::make_unique<DailyLoginConstantProvider>();
    std::string daysLeft = provider ? std::to_string(ShownDaysToReset(provider, now)) : "0";
    _constantProvider->SetResetTime(daysLeft);
    // Registered before the texts below are looked up, so the service can already fill the days
    // left into them. The service gets a raw pointer, so the object must live until Dispose has
    // removed it.
    if (localization) localization->AddConstantProvider(_constantProvider.get());
    if (_titleText) _titleText->SetText(Text("title", "Daily bonus"));
    // When the service has already filled the constant, FillConstant finds no tag and changes
    // nothing; a text straight from the table gets its number here.
    if (_resetTimeText)
        _resetTimeText->SetText(
            FillConstant(Text("reset_time", "A new streak begins in {ResetBonusTime} days"),
                         DailyLoginConstantProvider::ResetTimeKey, daysLeft));
    _dayText = Text(DayTextKey, "Day");
    SetButtonsInteractable(true);
    _handlers.Clear();
    _handlers.Add(_claimBonusButton, [this] { HandleClaimBonusButtonClicked(); });
    _handlers.Add(_rewardedButton, [this] { HandleRewardedButtonClicked(); });
    _handlers.Add(_closeButton, [this] { CloseSelf(); });
    SetUseBackKeyToReturn(true);
    if (_collectButtonText) _collectButtonText->GetGameObject().SetActive(true);
    if (_collectedButtonText) _collectedButtonText->GetGameObject().SetActive(false);
    _activeItem = nullptr;
    // All cards start hidden, so a calendar of 7 days leaves the last three of the ten out of
    // sight.
    for (auto* item : _items) item->GetGameObject().SetActive(false);
    if (!data) return;
    const auto& days = data->DailyBonusData();
    for (size_t i = 0; i < days.size(); ++i) {
        // A calendar longer than the row of cards is logged once and shown as far as the cards
        // reach.
        if (i >= _items.size()) {
            engine::Log::Error("Failed to setup daily rewards. Exception:\nthe screen has " +
                               std::to_string(_items.size()) + " cards for a calendar of " +
                               std::to_string(days.size()) + " days");
            break;
        }
        auto* item = _items[i];
        item->GetGameObject().SetActive(true);
        item->Setup(days[i], _dayText, static_cast<int>(i));
    }
    // The current day is used as a zero-based index: with 3, cards 0 to 2 are ticked, card 3
    // becomes the active one and the later ones stay as Setup left them. An index past the shown
    // cards leaves _activeItem null, which the claim allows for.
    const int current = provider->CurrentDayBonus();
    for (int i = 0; i < static_cast<int>(_items.size()) && i < static_cast<int>(days.size()); ++i) {
        if (i < current) _items[i]->SetRewardClaimed();
        if (i == current) {
            _activeItem = _items[i];
            _activeItem->SetActiveDaily();
        }
    }
}

// Returns a reference, so the case without a text widget needs a string that outlives the call.
const std::string& DailyBonusScreen::ResetTimeText() const {
    static const std::string none;
    return _resetTimeText ? _resetTimeText->GetText() : none;
}

void DailyBonusScreen::SetButtonsInteractable(bool interactable) {
    if (_claimBonusButton) _claimBonusButton->SetInteractable(interactable);
    if (_rewardedButton) _rewardedButton->SetInteractable(interactable);
}

void DailyBonusScreen::HandleClaimBonusButtonClicked() {
    ProcessClaimDailyBonus(false);
    // Switches off both buttons, so the doubled claim can no longer be started once the plain one
    // is made.
    SetButtonsInteractable(false);
}

void DailyBonusScreen::HandleRewardedButtonClicked() {
    auto* ads = GameServices::GetService<Advertisement::IAdvertisementService>();
    if (!ads) {
        engine::Log::Warning("[DailyLoginBonus] No advertisement service: the doubled claim is not offered");
        return;
    }
    // The ad can outlast the screen. Both callbacks hold only a weak reference to the flag and
    // touch the screen after finding it alive and true; Dispose sets it to false and drops it, so
    // a late callback does nothing.
    std::weak_ptr<bool> alive = _alive;
    ads->ShowRewardedAd(
        AdId,
        [this, alive] {
            if (auto a = alive.lock(); a && *a) HandleAdCompleted();
        },
        [this, alive] {
            if (auto a = alive.lock(); a && *a) HandleAdFailed();
        },
        false);
}

// If the plain claim was made while the ad was running, _claimed is already set and the doubled
// claim is passed over.
void DailyBonusScreen::HandleAdCompleted() {
    ProcessClaimDailyBonus(true);
    SetButtonsInteractable(false);
}

// A failed ad changes neither the claim nor the buttons, so the player can try the ad again or
// collect the plain reward.
void DailyBonusScreen::HandleAdFailed() {}

void DailyBonusScreen::ProcessClaimDailyBonus(bool doubled) {
    // Two ways lead here, the collect button and the finished ad; the flag keeps the second from
    // claiming again.
    if (!_dailyBonusProvider || _claimed) return;
    if (_activeItem) _activeItem->HandleClaimed();
    _rewards.clear();
    _dailyBonusProvider->ClaimDailyBonus(engine::Clock::Current().Now(), _rewards, doubled);
    // The claim is recorded: the day before the new current day is the one just claimed.
    const int claimedDay = _dailyBonusProvider->CurrentDayBonus() - 1;
    // Usually this is the active card: with card 3 active, the provider moves on to 4 and 4 - 1 is
    // card 3, so nothing is left to do. Should the provider start the calendar over during the
    // claim, the new index is 1 and card 0 gets its tick as well.
    if (claimedDay >= 0 && claimedDay < static_cast<int>(_items.size()) && _items[claimedDay] != _activeItem)
        _items[claimedDay]->SetRewardClaimed();
    std::vector<Currencies::Cost::Data> entries;
    for (auto* reward : _rewards) {
        // Only currency rewards are animated. Other kinds, and null entries, fail the cast and are
        // passed over.
        if (auto* currency = dynamic_cast<Rewards::CurrencyReward*>(reward))
            entries.push_back({currency->Currency(), static_cast<int32_t>(currency->Amount())});
    }
    if (!entries.empty()) {
        auto* bus = GameServices::GetService<IEventManager>();
        engine::Rect origin{};
        if (_activeItem) {
            if (auto* rect = _activeItem->GetGameObject().GetComponent<engine::ui::RectTransform>()) {
                Currencies::AnimateCurrencyEarnedEvent e(Currencies::Cost(entries), *rect, nullptr);
                if (bus) bus->DispatchEvent(e);
                // Emptied so that the fallback below does not send the same currencies a second
                // time.
                entries.clear();
            }
        }
        // Reached with entries left when there is no active card or it has no RectTransform; the
        // animation then starts from an empty rectangle instead of the card.
        if (!entries.empty() && bus) {
            Currencies::AnimateCurrencyEarnedEvent e(Currencies::Cost(entries), origin, nullptr);
            bus->DispatchEvent(e);
        }
    }
    // Stays set until the next Setup, which also brings back the "Collect" label that is swapped
    // for "Collected" here.
    _claimed = true;
    if (_collectButtonText) _collectButtonText->GetGameObject().SetActive(false);
    if (_collectedButtonText) _collectedButtonText->GetGameObject().SetActive(true);
}

void DailyBonusScreen::Dispose() {
    *_alive = false;
    // A fresh flag lets the same screen object be set up and show an ad again, while callbacks
    // from before keep pointing at the old one and stay cut off.
    _alive = std::make_shared<bool>(true);
    _handlers.Clear();
    // Null when Setup never ran. The order matters: the service holds a raw pointer, so the object
    // is removed from it before reset destroys it.
    if (_constantProvider) {
        _constantProvider->ClearResetTime();
        if (auto* localization = GameServices::GetService<Localization::ILocalizationService>())
            localization->RemoveConstantProvider(_constantProvider.get());
        _constantProvider.reset();
    }
    _rewards.clear();
    for (auto* item : _items) item->Dispose();
    ::Voredude::UI::UIScreen::Dispose();
}

// Creates the whole screen in code and stores the widgets in the designer fields. Within a card
// the children are created from back to front: stars, body, glow, check mark. Moving one of these
// blocks changes what covers what.
void DailyBonusScreen::Build(engine::Scene& scene) {
    auto [root, screen] = Kit::ScreenRoot<DailyBonusScreen>(scene, SceneName, kSortingOrder);
    auto* panel = Kit::PopupPanel(root, {1020, 1300});
    engine::GameObject* p = &panel->GetGameObject();
    screen->_titleText = Kit::Label(Kit::Place(p, "Title", {0.5f, 1}, {800, 120}, {0, -90}), "Daily bonus",
                                    66, Kit::kInk, true);
    screen->_resetTimeText =
        Kit::Label(Kit::Place(p, "ResetTime", {0.5f, 1}, {900, 70}, {0, -175}), "", 38, Kit::kDeepTeal);
    screen->_closeButton =
        Kit::PillButton(p, "CloseButton", "X", {1, 1}, {110, 110}, {-80, -80}, Kit::kStone, Kit::kPaper);
    // Two rows of five cards.
    for (int i = 0; i < CardCount; ++i) {
        int row = i / 5, column = i % 5;
        // Cards stand 194 apart across and 280 apart down, with the middle column at 0. Card 0
        // lands at (-388, -380) and card 7, in row 1 and column 2, at (0, -660). The outer cards
        // end 478 from the centre, inside the panel's half width of 510.
        auto* rect = Kit::Place(p, "Day" + std::to_string(i + 1), {0.5f, 1}, {kCardWidth, kCardHeight},
                                {(column - 2) * (kCardWidth + 14), -380.0f - row * (kCardHeight + 30)});
        engine::GameObject* c = &rect->GetGameObject();
        auto* card = c->AddComponent<Card>();
        auto* animator = c->AddComponent<UI::DailyLoginBonus::DailyLoginBonusItemAnimator>();
        // Behind the body: two stars that turn while the day is today's.
        auto* stars = &Kit::Place(c, "Stars", {0.5f, 0.5f}, {kCardWidth, kCardHeight})->GetGameObject();
        for (int s = 0; s < 2; ++s) {
            auto* star = Kit::Place(stars, s == 0 ? "BackStar1" : "BackStar2", {0.5f, 0.5f}, {170, 170},
                                    {s == 0 ? -30.0f : 30.0f, s == 0 ? 60.0f : -60.0f})
                             ->GetGameObject()
                             .AddComponent<engine::ui::Image>();
            star->SetSprite(engine::EmojiSprites::Get("star"));
            star->SetColor({1, 1, 1, 0.45f});
            // Decoration is taken out of pointer hits, here and for the other pictures of the
            // card, so it does not catch clicks meant for something else.
            star->SetRaycastTarget(false);
            (s == 0 ? animator->_backStar1 : animator->_backStar2) = star;
        }
        stars->SetActive(false);
        animator->_starGroup = stars;
        auto* body = Kit::Fill(c, "Body");
        engine::GameObject* bo = &body->GetGameObject();
        // The stars, the glow and the check mark are siblings of the body, not children, so a
        // change of this group's alpha leaves them as they are.
        card->_bodyGroup = bo->AddComponent<engine::ui::CanvasGroup>();
        card->_backImage = Kit::Panel(Kit::Fill(bo, "Back"), {0.96f, 0.94f, 0.88f, 1}, 28);
        card->_backImage->SetRaycastTarget(false);
        card->_dayLabelText =
            Kit::Label(Kit::Place(bo, "Day", {0.5f, 1}, {170, 50}, {0, -32}), "", 32, Kit::kInk, true);
        auto* sprite = Kit::Place(bo, "RewardSprite", {0.5f, 0.5f}, {100, 100}, {0, 12})
                           ->GetGameObject()
                           .AddComponent<engine::ui::Image>();
        // Reward pictures differ in shape; this fits them into the 100 by 100 box without
        // stretching.
        sprite->SetPreserveAspect(true);
        sprite->SetRaycastTarget(false);
        card->_rewardSprite = sprite;
        card->_rewardLabel = Kit::Label(Kit::Place(bo, "RewardLabel", {0.5f, 0}, {172, 64}, {0, 40}), "", 28,
                                        Kit::kDeepTeal, true);
        card->_rewardLabel->SetRichText(true);
        auto* status = Kit::Place(bo, "Claimed", {1, 1}, {56, 56}, {-2, -2})
                           ->GetGameObject()
                           .AddComponent<engine::ui::Image>();
        status->SetSprite(engine::EmojiSprites::Get("check"));
        status->SetRaycastTarget(false);
        status->GetGameObject().SetActive(false);
        card->_rewardStatusImage = status;
        // Over the body, clipped to the card: the sheen that sweeps today's card and the flash
        // of the claim.
        auto* glow = Kit::Fill(c, "Glow");
        engine::GameObject* g = &glow->GetGameObject();
        // The mask takes its shape from a graphic on the same object. This rounded panel supplies
        // it, with the card's corner radius of 28, and is itself kept from being drawn.
        Kit::Panel(glow, {1, 1, 1, 0}, 28)->SetRaycastTarget(false);
        g->AddComponent<engine::ui::Mask>()->SetShowMaskGraphic(false);
        // Longer than the card is high, so the tilted strip still spans it. At (-270, -250) it
        // lies wholly to the left of the card, whose half width is 90, and the mask hides it until
        // it is moved.
        auto* sheen = Kit::Place(g, "Sheen", {0.5f, 0.5f}, {40, 420}, {-270, -250});
        sheen->GetGameObject().SetRotation(-35);
        animator->_sheenLine = Kit::Panel(sheen, {1, 1, 1, 0.35f});
        animator->_sheenLine->SetRaycastTarget(false);
        // Starts fully transparent, so switching on the glow group does not flash the card by
        // itself.
        animator->_whiteGlow = Kit::Panel(Kit::Fill(g, "WhiteGlow"), {1, 1, 1, 0}, 28);
        animator->_whiteGlow->SetRaycastTarget(false);
        g->SetActive(false);
        animator->_glowGroup = g;
        auto* check = Kit::Place(c, "CheckMark", {0.5f, 0.5f}, {120, 120}, {0, 12});
        auto* checkImage = check->GetGameObject().AddComponent<engine::ui::Image>();
        checkImage->SetSprite(engine::EmojiSprites::Get("check"));
        checkImage->SetRaycastTarget(false);
        check->GetGameObject().SetActive(false);
        animator->_checkMark = &check->GetGameObject();
        card->_usedBackColor = Kit::kMist;
        card->_activeBackColor = Kit::kSun;
        // The order of this list is the order of the days: Setup pairs _items[i] with day i, and
        // the claim finds its card by the same index.
        screen->_items.push_back(card);
    }
    // The button's own label stays empty because two labels lie on top of each other inside it,
    // "Collect" and "Collected", of which one is shown at a time.
    screen->_claimBonusButton =
        Kit::PillButton(p, "CollectButton", "", {0.5f, 0}, {700, 150}, {0, 330}, Kit::kLeaf, Kit::kPaper);
    auto* b = &screen->_claimBonusButton->GetGameObject();
    screen->_collectButtonText =
        Kit::Label(Kit::Fill(b, "Collect"), Text("collect", "Collect"), 46, Kit::kPaper, true);
    screen->_collectedButtonText =
        Kit::Label(Kit::Fill(b, "Collected"), Text("collected", "Collected"), 46, Kit::kPaper, true);
    screen->_collectedButtonText->GetGameObject().SetActive(false);
    screen->_rewardedButton =
        Kit::PillButton(p, "CollectDoubledButton", Text("collect_doubled", "\xF0\x9F\x93\xBA Collect x2"),
                        {0.5f, 0}, {700, 150}, {0, 150}, Kit::kSun, Kit::kInk);
    // Switched on last, when all widget pointers of the screen are set.
    root->SetActive(true);
}

}  // namespace Voredude::Idle::DailyLoginBonus
