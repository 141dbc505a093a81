#include "ui/idle/VictoryScreen.h"

#include "core/GameServices.h"
#include "core/IEventManager.h"
#include "core/IModularMechanicService.h"
#include "economy/ads/IAdvertisementService.h"
#include "economy/currencies/CurrencyLocation.h"
#include "economy/currencies/CurrencyProvider.h"
#include "economy/currencies/CurrencySaveData.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenExtensions.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "idle/levels/ILevelStarter.h"
#include "persistence/save/ISaveService.h"
#include "persistence/save/SaveData.h"
#include "ui/framework/ViewKitContracts.h"
#include "ui/framework/screens/ScreenLayoutKit.h"
#include "ui/framework/screens/VisibilityState.h"
#include "ui/framework/widgets/transitions/UIFader.h"
#include "ui/idle/CurrencyToHudAnimator.h"

namespace Voredude::UI {

namespace {

using Kit = ScreenLayoutKit;
using ServiceLocator::GameServices;

constexpr int kSortingOrder = 350;
constexpr const char* kCurrencyKey = "coins";

std::string Text(const char* entry, const char* fallback) {
    return Gameplay::UI::LocalizedText(VictoryScreen::TableName, entry, fallback);
}

Advertisement::IAdvertisementService* AdService() {
    return GameServices::GetService<Advertisement::IAdvertisementService>();
}

// "+150": a number counting up from `from` to `to` over `seconds`.
void CountUp(engine::ui::Text* text, int from, int to, float seconds, engine::GameObject* link) {
    if (!text) return;
    text->SetText("+" + std::to_string(from));
    if (to == from || seconds <= 0) {
        text->SetText("+" + std::to_string(to));
        return;
    }
    auto value = std::make_shared<float>(static_cast<float>(from));
    engine::tween::To([value] { return *value; },
                      [value, text](float v) {
                          *value = v;
                          text->SetText("+" + std::to_string(static_cast<int>(v + 0.5f)));
                      },
                      static_cast<float>(to), seconds)
        .SetLink(link)
        .SetUpdate(true);
}

}  // namespace

void PerformanceItemUI::Setup(int count, int coins) {
    if (_countText) _countText->SetText(std::to_string(count));
    if (_coinsText) _coinsText->SetText("+" + std::to_string(coins));
    GetGameObject().SetLocalScale({0, 0, 1});
}

void PerformanceItemUI::Play() {
    engine::tween::Scale(&GetGameObject(), 1.0f, 0.3f)
        .SetEase(engine::tween::Ease::OutBack)
        .SetLink(&GetGameObject())
        .SetUpdate(true);
}

void VictoryScreen::Setup() {
    _handlers.Clear();
    _handlers.Add(_continueButton, [this] { Leave(); });
    _handlers.Add(_adButton, [this] { HandleAdClicked(); });
    SetUseBackKeyToReturn(true);
    // Held faded out until the level's end has played out.
    SetVisibility(VisibilityState::Hidden);
    if (_uiFader) _uiFader->GetGameObject().SetActive(false);
}

void VictoryScreen::Setup(const LevelWinFigures& figures, Idle::Levels::ILevelStarter&) {
    _figures = figures;
    // The won level's number was read when it was won: by now the progression has moved on.
    if (_levelText)
        _levelText->SetText(Text("level", "Level") + " " + std::to_string(figures.LevelNumber) + " " +
                            Text("complete", "complete!"));
    if (_baseRewardText) _baseRewardText->SetText("+0");
    if (_doubleProfitRow) _doubleProfitRow->SetActive(figures.BoosterCoins > 0);
    if (_clientsItem) _clientsItem->Setup(figures.ServedClients, figures.BaseCoins);
    if (_starsItem) _starsItem->Setup(figures.EarnedHearts, figures.HeartBonusCoins);
    if (_smilesItem) _smilesItem->Setup(figures.EarnedSmiles, figures.SmileBonusCoins);
    // The ad bonus only with an ad service to show it and its switch on; without either the
    // screen never reaches for the service.
    bool adEnabled = AdService() != nullptr;
    if (auto* switches = GameServices::GetService<IModularMechanicService>()) {
        ModularMechanic* mechanic = nullptr;
        if (switches->TryGetMechanicData(AdModularMechanicId, mechanic))
            adEnabled = adEnabled && switches->GetMechanicState(AdModularMechanicId);
    }
    if (_adButtonParentGroup) _adButtonParentGroup->SetActive(adEnabled);
    if (auto* ads = AdService()) _multiplier = ads->GameplayCurrencyBonusMultiplier();
    if (_adMultiplierText) _adMultiplierText->SetText("x" + std::to_string(_multiplier));
}

bool VictoryScreen::AdOffered() const {
    return _adButtonParentGroup && _adButtonParentGroup->ActiveSelf() && !_adWatched;
}

void VictoryScreen::Show() {
    if (_uiFader) _uiFader->Show();
    SetVisibility(VisibilityState::Interactable);
    StartTask([this] { return PlaySequence(); }).Forget();
}

engine::Task<> VictoryScreen::PlaySequence() {
    co_await engine::DelayRealtime(static_cast<int>(_delayToPlaySequence * 1000));
    CountUp(_baseRewardText, 0, _figures.BaseTotal(), _countSeconds, &GetGameObject());
    for (auto* item : {_clientsItem, _starsItem, _smilesItem}) {
        if (item) item->Play();
        co_await engine::DelayRealtime(200);
    }
    co_await engine::DelayRealtime(static_cast<int>(_countSeconds * 1000));
    if (_figures.BoosterCoins > 0) {
        CountUp(_doubleProfitText, _figures.BaseTotal(), _figures.EarnedCoins(), _countSeconds,
                &GetGameObject());
        co_await engine::DelayRealtime(static_cast<int>(_countSeconds * 1000));
    }
    // The coins fly from the counter to the HUD.
    const auto* coins = Currencies::CurrencyProvider::Find(kCurrencyKey);
    if (!coins) {
        engine::Log::Error("Currency type not found.");
        _finishedRegularAnimations = true;
        co_return;
    }
    engine::Vector2 origin{Kit::kDesignSize.x / 2, Kit::kDesignSize.y / 2};
    if (_baseRewardText) {
        const auto p = _baseRewardText->GetGameObject().GetComponent<engine::ui::RectTransform>()->Position();
        origin = {p.x, p.y};
    }
    engine::Ref<VictoryScreen> self(this);
    if (auto* bus = GameServices::GetService<IEventManager>()) {
        bus->DispatchEvent(
            AnimateCurrencyEarnedEvent(Currencies::Cost({{coins, _figures.EarnedCoins()}}), origin, [self] {
                if (auto* live = self.Get()) {
                    live->_finishedRegularAnimations = true;
                    if (live->_adPending) live->PayAdBonus();
                }
            }));
    }
}

void VictoryScreen::HandleAdClicked() {
    if (_adWatched) return;
    auto* ads = AdService();
    if (!ads) return;
    engine::Ref<VictoryScreen> self(this);
    ads->ShowRewardedAd(
        AdPlacementId,
        [self] {
            auto* live = self.Get();
            if (!live || live->_adWatched) return;
            live->_adWatched = true;
            if (live->_adButton) live->_adButton->SetInteractable(false);
            // Paid once the first flight has landed.
            if (live->_finishedRegularAnimations)
                live->PayAdBonus();
            else
                live->_adPending = true;
        },
        [] {}, true);
}

void VictoryScreen::PayAdBonus() {
    _adPending = false;
    if (_adBonusPaid > 0) return;
    const auto* coins = Currencies::CurrencyProvider::Find(kCurrencyKey);
    auto* service = GameServices::GetService<SaveService::ISaveService>();
    auto* wallet = service && service->SaveData()
                       ? service->SaveData()->GetData<Currencies::CurrencySaveData>()
                       : nullptr;
    if (!coins || !wallet) return;
    // Read again now: the multiplier may have changed while the ad played.
    if (auto* ads = AdService()) _multiplier = ads->GameplayCurrencyBonusMultiplier();
    const int64_t profit = static_cast<int64_t>(_figures.EarnedCoins()) * _multiplier;
    _adBonusPaid = static_cast<int>(profit - _figures.EarnedCoins());
    if (_adBonusPaid <= 0) return;
    wallet->Add(coins, _adBonusPaid, Currencies::CurrencyLocation::RewardedAd(AdPlacementId));
    if (auto* bus = GameServices::GetService<IEventManager>())
        bus->DispatchEvent(AnimateCurrencyEarnedEvent(Currencies::Cost({{coins, _adBonusPaid}}),
                                                      {Kit::kDesignSize.x / 2, Kit::kDesignSize.y / 2},
                                                      nullptr));
}

void VictoryScreen::Leave() {
    if (_leaving) return;
    _leaving = true;
    if (_continueButton) _continueButton->SetInteractable(false);
    if (!_uiFader || !_uiFader->GetGameObject().ActiveSelf()) {
        Close();
        return;
    }
    engine::Ref<VictoryScreen> self(this);
    auto connection = std::make_shared<engine::Connection>();
    *connection = _uiFader->OnFinished().Connect([self, connection](bool shown) {
        if (shown) return;
        connection->Disconnect();
        if (auto* live = self.Get()) live->Close();
    });
    _uiFader->Hide();
}

void VictoryScreen::Dispose() {
    _handlers.Clear();
    UIScreen::Dispose();
}

void VictoryScreen::Build(engine::Scene& scene) {
    auto* canvas = engine::ui::CreateCanvas(SceneName, scene, kSortingOrder);
    engine::GameObject* root = &canvas->GetGameObject();
    root->SetActive(false);
    auto* group = root->AddComponent<engine::ui::CanvasGroup>();
    auto* screen = root->AddComponent<VictoryScreen>();
    screen->_graphicRaycaster = root->GetComponent<engine::ui::GraphicRaycaster>();
    screen->_canvasGroup = group;
    auto* content = Kit::Fill(root, "Content");
    engine::GameObject* c = &content->GetGameObject();
    auto* fader = c->AddComponent<View::UIFader>();
    fader->_canvasGroup = c->AddComponent<engine::ui::CanvasGroup>();
    fader->_fadeDuration = 0.3f;
    screen->_uiFader = fader;
    Kit::Panel(Kit::Fill(c, "Dim"), {0.03f, 0.06f, 0.08f, 0.62f});
    auto* panel = Kit::Place(c, "Panel", {0.5f, 0.5f}, {940, 1160});
    Kit::Panel(panel, Kit::kPaper, 56);
    engine::GameObject* p = &panel->GetGameObject();
    auto* ribbon = Kit::Place(p, "Ribbon", {0.5f, 1}, {800, 150}, {0, -10});
    Kit::Panel(ribbon, Kit::kLeaf, 75);
    screen->_levelText = Kit::Label(Kit::Place(&ribbon->GetGameObject(), "Title", {0.5f, 0.5f}, {760, 120}),
                                    "", 62, Kit::kPaper, true);
    Kit::Label(
        Kit::Place(p, "Stars", {0.5f, 1}, {700, 130}, {0, -230}),
        Gameplay::UI::SpriteTag("star") + Gameplay::UI::SpriteTag("star") + Gameplay::UI::SpriteTag("star"),
        100, Kit::kInk);
    // The coins earned, counting up.
    auto* coinsRow = Kit::Place(p, "Coins", {0.5f, 1}, {700, 150}, {0, -390});
    Kit::Panel(coinsRow, {1, 0.95f, 0.78f, 1}, 60);
    engine::GameObject* cr = &coinsRow->GetGameObject();
    Kit::Label(Kit::Place(cr, "Icon", {0, 0.5f}, {130, 130}, {110, 0}), Gameplay::UI::SpriteTag("coins"), 90,
               Kit::kInk);
    screen->_baseRewardText = Kit::Label(Kit::Place(cr, "BaseReward", {0.5f, 0.5f}, {360, 120}, {40, 0}),
                                         "+0", 80, Kit::kInk, true);
    auto* doubleRow = Kit::Place(p, "DoubleProfit", {0.5f, 1}, {700, 90}, {0, -515});
    screen->_doubleProfitRow = &doubleRow->GetGameObject();
    screen->_doubleProfitText = Kit::Label(
        Kit::Place(screen->_doubleProfitRow, "Count", {0.5f, 0.5f}, {700, 80}), "", 50, Kit::kDeepTeal, true);
    // The performance row: clients served, hearts, smiles, each with its coins.
    auto item = [&](const char* name, const char* icon, const char* caption, float x) {
        auto* rect = Kit::Place(p, name, {0.5f, 1}, {270, 250}, {x, -700});
        Kit::Panel(rect, Kit::kMist, 36);
        engine::GameObject* g = &rect->GetGameObject();
        auto* ui = g->AddComponent<PerformanceItemUI>();
        Kit::Label(Kit::Place(g, "Icon", {0.5f, 1}, {120, 100}, {0, -60}), Gameplay::UI::SpriteTag(icon), 72,
                   Kit::kInk);
        Kit::Label(Kit::Place(g, "Caption", {0.5f, 1}, {260, 44}, {0, -128}), caption, 30, Kit::kDeepTeal);
        ui->_countText =
            Kit::Label(Kit::Place(g, "Count", {0.5f, 0}, {260, 56}, {0, 72}), "0", 44, Kit::kInk, true);
        ui->_coinsText = Kit::Label(Kit::Place(g, "CoinsEarned", {0.5f, 0}, {260, 50}, {0, 28}), "+0", 36,
                                    Kit::kDeepTeal, true);
        return ui;
    };
    screen->_clientsItem = item("Clients", "person", Text("clients", "Clients served").c_str(), -290);
    screen->_starsItem = item("Hearts", "hearts", Text("hearts", "Hearts").c_str(), 0);
    screen->_smilesItem = item("Smiles", "smiles", Text("smiles", "Smiles").c_str(), 290);
    // The ad bonus, shown only where it can be paid.
    auto* ad = Kit::Place(p, "AdGroup", {0.5f, 0}, {700, 130}, {0, 300});
    screen->_adButtonParentGroup = &ad->GetGameObject();
    screen->_adButton = Kit::PillButton(screen->_adButtonParentGroup, "AdButton",
                                        Text("double_coins", "Watch an ad: double coins"), {0.5f, 0.5f},
                                        {700, 120}, {0, 0}, Kit::kSun, Kit::kInk);
    screen->_adButtonParentGroup->SetActive(false);
    screen->_continueButton = Kit::PillButton(p, "ContinueButton", Text("continue", "Continue"), {0.5f, 0},
                                              {600, 160}, {0, 130}, Kit::kLeaf, Kit::kPaper);
    root->SetActive(true);
}

}  // namespace Voredude::UI
