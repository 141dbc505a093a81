#include "economy/dailybonus/DailyBonusScreen.h"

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
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/framework/localization/ILocalizationService.h"
#include "ui/framework/screens/ScreenLayoutKit.h"

namespace Voredude::Idle::DailyLoginBonus {

namespace {

using Kit = UI::ScreenLayoutKit;
using ServiceLocator::GameServices;

constexpr int kSortingOrder = 355;  // above the screen between levels, below the gift panel
constexpr float kCardWidth = 180, kCardHeight = 250;

// Through the localization service when there is one (its constants, "ResetBonusTime" among
// them, fill the text), else straight from the table.
std::string Text(const char* entry, const char* fallback) {
    if (auto* service = GameServices::GetService<Localization::ILocalizationService>()) {
        std::string text = service->GetLocalizedString(DailyBonusScreen::TableName, entry);
        if (!text.empty() && text != entry) return text;
    }
    return Gameplay::UI::LocalizedText(DailyBonusScreen::TableName, entry, fallback);
}

std::string FillConstant(std::string text, const std::string& key, const std::string& value) {
    const std::string tag = "{" + key + "}";
    for (size_t at = text.find(tag); at != std::string::npos; at = text.find(tag, at + value.size()))
        text.replace(at, tag.size(), value);
    return text;
}

std::string Describe(Rewards::IReward* reward, std::string& amount) {
    amount.clear();
    if (auto* gift = dynamic_cast<Rewards::Gift*>(reward)) return gift->Visuals().Icon;
    if (auto* r = dynamic_cast<Rewards::Reward*>(reward)) {
        if (auto* timed = dynamic_cast<Rewards::TimedBonusReward*>(r))
            amount = std::to_string(static_cast<int>(timed->DurationInMinutes())) + "m";
        else
            amount = "x" + std::to_string(r->Amount());
        return r->Icon();
    }
    return {};
}

}  // namespace

// ---- Card ---------------------------------------------------------------------------------

void PlainDailyBonusCard::Setup(const DailyLoginReward& reward, const std::string& dayText, int index) {
    if (_dayText) _dayText->SetText(dayText + " " + std::to_string(index + 1));
    std::vector<Rewards::IReward*> rewards;
    reward.GetRewards(rewards);
    std::string pictures, amounts;
    for (auto* r : rewards) {
        std::string amount;
        std::string icon = Describe(r, amount);
        if (!icon.empty()) pictures += Gameplay::UI::SpriteTag(icon);
        if (!amount.empty()) amounts += (amounts.empty() ? "" : " ") + amount;
    }
    if (_rewardText) _rewardText->SetText(pictures);
    if (_amountText) _amountText->SetText(amounts);
    SetLook(Look::Later);
}

const std::string& PlainDailyBonusCard::RewardText() const {
    static const std::string empty;
    return _rewardText ? _rewardText->GetText() : empty;
}

void PlainDailyBonusCard::SetLook(Look look) {
    _look = look;
    if (_background) {
        _background->SetColor(look == Look::Today     ? Kit::kSun
                              : look == Look::Claimed ? Kit::kMist
                                                      : Kit::kPaper);
    }
    if (_checkText) _checkText->GetGameObject().SetActive(look == Look::Claimed);
    GetGameObject().SetLocalScale(look == Look::Today ? engine::Vector3{1.08f, 1.08f, 1}
                                                      : engine::Vector3{1, 1, 1});
}

void PlainDailyBonusCard::PlayClaimAnimation() {
    SetLook(Look::Claimed);
}

// ---- Screen -------------------------------------------------------------------------------

void DailyBonusScreen::Setup(IDailyLoginBonusProvider* provider) {
    const auto now = engine::Clock::Current().Now();
    _dailyBonusProvider = provider;
    _claimed = false;
    auto* data = provider ? provider->Data() : nullptr;
    auto* localization = GameServices::GetService<Localization::ILocalizationService>();
    _constantProvider = std::make_unique<DailyLoginConstantProvider>();
    std::string daysLeft = provider ? std::to_string(provider->RemainingDaysToReset(now)) : "0";
    _constantProvider->SetResetTime(daysLeft);
    if (localization) localization->AddConstantProvider(_constantProvider.get());
    if (_titleText) _titleText->SetText(Text("title", "Daily bonus"));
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
    for (auto* item : _items) item->GetGameObject().SetActive(false);
    if (!data) return;
    const auto& days = data->DailyBonusData();
    for (size_t i = 0; i < days.size(); ++i) {
        if (i >= _items.size()) {
            engine::Log::Error("Failed to setup daily rewards. Exception:\nthe screen has " +
                               std::to_string(_items.size()) + " cards for a calendar of " +
                               std::to_string(days.size()) + " days");
            break;
        }
        auto* item = _items[i];
        item->GetGameObject().SetActive(true);
        item->Setup(days[i], _dayText, static_cast<int>(i));
        int current = provider->CurrentDayBonus();
        if (static_cast<int>(i) < current) item->SetLook(PlainDailyBonusCard::Look::Claimed);
        if (static_cast<int>(i) == current) {
            _activeItem = item;
            item->SetLook(PlainDailyBonusCard::Look::Today);
        }
    }
}

void DailyBonusScreen::SetButtonsInteractable(bool interactable) {
    if (_claimBonusButton) _claimBonusButton->SetInteractable(interactable);
    if (_rewardedButton) _rewardedButton->SetInteractable(interactable);
}

void DailyBonusScreen::HandleClaimBonusButtonClicked() {
    ProcessClaimDailyBonus(false);
    SetButtonsInteractable(false);
}

void DailyBonusScreen::HandleRewardedButtonClicked() {
    auto* ads = GameServices::GetService<Advertisement::IAdvertisementService>();
    if (!ads) {
        engine::Log::Warning("[DailyLoginBonus] No advertisement service: the doubled claim is not offered");
        return;
    }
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

void DailyBonusScreen::HandleAdCompleted() {
    ProcessClaimDailyBonus(true);
    SetButtonsInteractable(false);
}

void DailyBonusScreen::HandleAdFailed() {}

void DailyBonusScreen::ProcessClaimDailyBonus(bool doubled) {
    if (!_dailyBonusProvider || _claimed) return;
    if (_activeItem) _activeItem->PlayClaimAnimation();
    _rewards.clear();
    _dailyBonusProvider->ClaimDailyBonus(engine::Clock::Current().Now(), _rewards, doubled);
    std::vector<Currencies::Cost::Data> entries;
    for (auto* reward : _rewards) {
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
                entries.clear();
            }
        }
        if (!entries.empty() && bus) {
            Currencies::AnimateCurrencyEarnedEvent e(Currencies::Cost(entries), origin, nullptr);
            bus->DispatchEvent(e);
        }
    }
    _claimed = true;
    if (_collectButtonText) _collectButtonText->GetGameObject().SetActive(false);
    if (_collectedButtonText) _collectedButtonText->GetGameObject().SetActive(true);
}

void DailyBonusScreen::Dispose() {
    *_alive = false;
    _alive = std::make_shared<bool>(true);
    _handlers.Clear();
    if (_constantProvider) {
        _constantProvider->ClearResetTime();
        if (auto* localization = GameServices::GetService<Localization::ILocalizationService>())
            localization->RemoveConstantProvider(_constantProvider.get());
        _constantProvider.reset();
    }
    _rewards.clear();
    UI::UIScreen::Dispose();
}

void DailyBonusScreen::Build(engine::Scene& scene) {
    auto* canvas = engine::ui::CreateCanvas(SceneName, scene, kSortingOrder);
    engine::GameObject* root = &canvas->GetGameObject();
    root->SetActive(false);
    auto* group = root->AddComponent<engine::ui::CanvasGroup>();
    auto* screen = root->AddComponent<DailyBonusScreen>();
    screen->_graphicRaycaster = root->GetComponent<engine::ui::GraphicRaycaster>();
    screen->_canvasGroup = group;
    Kit::Panel(Kit::Fill(root, "Dim"), {0.03f, 0.06f, 0.08f, 0.62f});
    auto* panel = Kit::Place(root, "Panel", {0.5f, 0.5f}, {1020, 1300});
    Kit::Panel(panel, Kit::kPaper, 56);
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
        auto* rect = Kit::Place(p, "Day" + std::to_string(i + 1), {0.5f, 1}, {kCardWidth, kCardHeight},
                                {(column - 2) * (kCardWidth + 14), -380.0f - row * (kCardHeight + 30)});
        auto* card = rect->GetGameObject().AddComponent<PlainDailyBonusCard>();
        card->_background = Kit::Panel(rect, Kit::kPaper, 28);
        auto* outline = Kit::Panel(Kit::Fill(&rect->GetGameObject(), "Frame"), {0, 0, 0, 0}, 28);
        outline->SetRaycastTarget(false);
        engine::GameObject* c = &rect->GetGameObject();
        card->_background->SetColor(Kit::kPaper);
        card->_dayText =
            Kit::Label(Kit::Place(c, "Day", {0.5f, 1}, {170, 50}, {0, -32}), "", 32, Kit::kInk, true);
        card->_rewardText =
            Kit::Label(Kit::Place(c, "Reward", {0.5f, 0.5f}, {170, 110}, {0, 5}), "", 72, Kit::kInk);
        card->_rewardText->SetRichText(true);
        card->_amountText =
            Kit::Label(Kit::Place(c, "Amount", {0.5f, 0}, {170, 50}, {0, 32}), "", 32, Kit::kDeepTeal, true);
        card->_checkText = Kit::Label(Kit::Place(c, "Check", {1, 1}, {60, 60}, {-28, -28}), "\xE2\x9C\x94",
                                      44, Kit::kLeaf, true);
        card->_checkText->GetGameObject().SetActive(false);
        screen->_items.push_back(card);
    }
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
    root->SetActive(true);
}

}  // namespace Voredude::Idle::DailyLoginBonus
