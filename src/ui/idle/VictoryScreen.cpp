/*
 * Presents a won level's earnings, from the counting numbers to the coins' flight, then offers one
 * ad that multiplies them. Build makes the object tree, the plain Setup binds the buttons and
 * hides the screen, and the overload with the figures fills the texts and keeps the numbers that
 * Show's timed sequence reads later. The sequence ends by dispatching an animation event whose
 * callback sets _finishedRegularAnimations. An ad completed before that is parked in _adPending
 * and paid from the callback. Only the ad bonus is added to the wallet here. Leave fades out first
 * and closes when the fade has ended.
 */
#include "ui/idle/VictoryScreen.h"

#include "core/GameServices.h"
#include "core/IEventManager.h"
#include "core/IModularMechanicService.h"
#include "core/ModularMechanic.h"
#include "economy/ads/IAdvertisementService.h"
#include "economy/currencies/AnimateCurrencyEarnedEvent.h"
#include "economy/currencies/CurrencyLocation.h"
#include "economy/currencies/CurrencyProvider.h"
#include "economy/currencies/CurrencySaveData.h"
#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenExtensions.h"
#include "engine/tween/UiTweens.h"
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
#include "ui/framework/widgets/text/NumberAnimationUI.h"
#include "ui/framework/widgets/transitions/UIFader.h"
#include "ui/framework/widgets/tweeners/ScalingTweener.h"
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

// Looked up afresh on each call and may be null, so callers test the result before they use it.
Advertisement::IAdvertisementService* AdService() {
    return GameServices::GetService<Advertisement::IAdvertisementService>();
}

// "+150": a number counting up from `from` to `to` over `seconds`.
void CountUp(engine::ui::Text* text, int from, int to, float seconds, engine::GameObject* link) {
    if (!text) return;
    text->SetText("+" + std::to_string(from));
    // With nothing to count or no time to count in, the final number is written at once and no
    // tween is made.
    if (to == from || seconds <= 0) {
        text->SetText("+" + std::to_string(to));
        return;
    }
    // Shared because the getter and the setter must see the same number, and both live on in the
    // tween after this function has returned.
    auto value = std::make_shared<float>(static_cast<float>(from));
    engine::tween::To([value] { return *value; },
                      [value, text](float v) {
                          *value = v;
                          // Adding a half before the cast rounds to the nearest whole number:
                          // 149.6 becomes 150, where the cast alone would give 149. This holds for
                          // the non-negative values counted here.
                          text->SetText("+" + std::to_string(static_cast<int>(v + 0.5f)));
                      },
                      static_cast<float>(to), seconds)
        .SetLink(link)
        .SetUpdate(true);
}

}  // namespace

// Must run before Play: it sets the counters' targets and decides _shouldDisplayBeActive, which
// Play reads to choose whether the bonus part follows.
void PerformanceItemUI::Setup(int count, int coins) {
    // Both parts wait, unseen, for the row's turn.
    for (engine::GameObject* part : {_basePart, _bonusPart})
        if (auto* group = part ? part->GetComponent<engine::ui::CanvasGroup>() : nullptr) group->SetAlpha(0);
    // Only prepares the count from 0 to the row's number. The counting itself starts in PlayBonus.
    if (_baseNumberAnimation) {
        _baseNumberAnimation->_countDuration = _countSeconds;
        _baseNumberAnimation->SetStartValue(0);
        _baseNumberAnimation->Setup(static_cast<float>(count));
    }
    // The bonus reads as a plus sign, the number and the coin sprite, so 30 coins end as "+30"
    // followed by the coin.
    if (_bonusNumberAnimation) {
        _bonusNumberAnimation->_countDuration = _countSeconds;
        _bonusNumberAnimation->SetStartValue(0);
        _bonusNumberAnimation->Setup("+", static_cast<float>(coins), " " + Gameplay::UI::SpriteTag("coins"));
    }
    if (_tooltipText && !_localizationTable.empty() && !_localizationKey.empty())
        _tooltipText->SetText(
            Gameplay::UI::LocalizedText(_localizationTable, _localizationKey, _localizationKey));
    // The row's feature switch: off dims the icon and hides the numbers.
    bool enabled = true;
    // An empty id means the row has no switch, and enabled stays true.
    if (!_modularMechanicId.empty()) {
        auto* switches = GameServices::GetService<IModularMechanicService>();
        ModularMechanic* mechanic = nullptr;
        if (!switches || !switches->TryGetMechanicData(_modularMechanicId, mechanic) || !mechanic) {
            // An unknown switch keeps the row as it is built, without counting.
            _shouldDisplayBeActive = false;
            return;
        }
        enabled = mechanic->IsEnabled();
    }
    _shouldDisplayBeActive = enabled;
    if (_iconImage) _iconImage->SetColor(enabled ? engine::Color{1, 1, 1, 1} : engine::Color{1, 1, 1, 0.35f});
    // Set both ways, so a later Setup with the switch on brings the numbers back. The parts
    // themselves stay active, and a row that is off still slides in its card with the dimmed icon.
    for (engine::GameObject* part : {_rectangleImage, _amountText ? &_amountText->GetGameObject() : nullptr,
                                     _bonusText ? &_bonusText->GetGameObject() : nullptr})
        if (part) part->SetActive(enabled);
}

// The part's present position is taken as its resting place, and the slide starts 40 below it: a
// part resting at y 26 jumps to -14 and rises back to 26. Calling this again during a slide would
// take the halfway position as the new resting place.
void PerformanceItemUI::SlideIn(engine::GameObject* part, float seconds) {
    if (!part) return;
    auto* rect = part->GetComponent<engine::ui::RectTransform>();
    auto* group = part->GetComponent<engine::ui::CanvasGroup>();
    if (rect) {
        const engine::Vector2 end = rect->AnchoredPosition();
        rect->SetAnchoredPosition({end.x, end.y - 40});
        engine::tween::AnchorPos(rect, end, seconds)
            .SetEase(engine::tween::Ease::OutBack)
            .SetLink(part)
            .SetUpdate(true);
    }
    // Setup left the group at alpha 0, so without this fade the part would slide in unseen.
    if (group) {
        group->SetAlpha(0);
        engine::tween::To([group] { return group->Alpha(); }, [group](float a) { group->SetAlpha(a); }, 1.0f,
                          seconds)
            .SetLink(part)
            .SetUpdate(true);
    }
}

// Returns at once: the slide and the bonus task run on by themselves. A row that is off gets only
// the slide.
void PerformanceItemUI::Play() {
    SlideIn(_basePart, _moveSeconds);
    if (_shouldDisplayBeActive) StartTask([this] { return PlayBonus(); }).Forget();
}

// Waits _baseMoveInterval seconds, turned into milliseconds (0.3 becomes 300). With the default
// values that equals the base part's slide time, so the bonus sets off as the card settles. Both
// counters start here, which is why a row that is off counts nothing.
engine::Task<> PerformanceItemUI::PlayBonus() {
    co_await engine::DelayRealtime(static_cast<int>(_baseMoveInterval * 1000));
    SlideIn(_bonusPart, _moveSeconds);
    if (_bonusPart)
        engine::tween::PunchScale(_bonusPart, {0.2f, 0.2f, 0}, 0.3f).SetLink(_bonusPart).SetUpdate(true);
    if (_baseNumberAnimation) _baseNumberAnimation->Play().SetLink(&GetGameObject()).SetUpdate(true);
    if (_bonusNumberAnimation) _bonusNumberAnimation->Play().SetLink(&GetGameObject()).SetUpdate(true);
}

// Clearing the bindings first keeps a repeated Setup from binding a button twice. The figures come
// through the other overload, and both must have run before Show.
void VictoryScreen::Setup() {
    _handlers.Clear();
    _handlers.Add(_continueButton, [this] { Leave(); });
    _handlers.Add(_adButton, [this] { HandleAdClicked(); });
    SetUseBackKeyToReturn(true);
    // Held faded out until the level's end has played out.
    SetVisibility(VisibilityState::Hidden);
    // Leave also looks at this state: while the fader's object is inactive it closes the screen
    // without a fade.
    if (_uiFader) _uiFader->GetGameObject().SetActive(false);
    if (_victoryPanelTweener) _victoryPanelTweener->Setup();
}

void VictoryScreen::Setup(const LevelWinFigures& figures, Idle::Levels::ILevelStarter&) {
    // Kept for later, since PlaySequence and PayAdBonus read the figures long after this call.
    _figures = figures;
    // The won level's number was read when it was won: by now the progression has moved on.
    if (_levelText)
        _levelText->SetText(Text("level", "Level") + " " + std::to_string(figures.LevelNumber) + " " +
                            Text("complete", "complete!"));
    if (_baseRewardText) _baseRewardText->SetText("+0");
    // The same test decides in PlaySequence whether the booster coins are counted, so the row and
    // its count appear together.
    if (_doubleProfitRow) _doubleProfitRow->SetActive(figures.BoosterCoins > 0);
    if (_clientsItem) _clientsItem->Setup(figures.ServedClients, figures.BaseCoins);
    if (_starsItem) _starsItem->Setup(figures.EarnedHearts, figures.HeartBonusCoins);
    if (_smilesItem) _smilesItem->Setup(figures.EarnedSmiles, figures.SmileBonusCoins);
    // The ad bonus only with an ad service to show it and its switch on; without either the
    // screen never reaches for the service.
    bool adEnabled = AdService() != nullptr;
    // A switch that is found can only turn the offer off: the && keeps a missing ad service
    // decisive.
    if (auto* switches = GameServices::GetService<IModularMechanicService>()) {
        ModularMechanic* mechanic = nullptr;
        if (switches->TryGetMechanicData(AdModularMechanicId, mechanic))
            adEnabled = adEnabled && switches->GetMechanicState(AdModularMechanicId);
    }
    if (_adButtonParentGroup) _adButtonParentGroup->SetActive(adEnabled);
    // Without a service _multiplier keeps its default of 2. The value is for display and is read
    // again before the payout.
    if (auto* ads = AdService()) _multiplier = ads->GameplayCurrencyBonusMultiplier();
    if (_adMultiplierText) _adMultiplierText->SetText("x" + std::to_string(_multiplier));
}

// False before Setup as well, because Build leaves the group inactive. After a watched ad the
// group may still be visible, but the offer counts as used.
bool VictoryScreen::AdOffered() const {
    return _adButtonParentGroup && _adButtonParentGroup->ActiveSelf() && !_adWatched;
}

// Undoes the Hidden state set by Setup, then starts the sequence without waiting for it, so the
// screen can be left while the numbers still count.
void VictoryScreen::Show() {
    if (_uiFader) _uiFader->Show();
    SetVisibility(VisibilityState::Interactable);
    if (_victoryPanelTweener) _victoryPanelTweener->Play();
    StartTask([this] { return PlaySequence(); }).Forget();
}

// With the default times the flight starts after 300 ms, three row steps of 200 ms and a count of
// 800 ms, or 1700 ms in all. Booster coins add another 800 ms.
engine::Task<> VictoryScreen::PlaySequence() {
    co_await engine::DelayRealtime(static_cast<int>(_delayToPlaySequence * 1000));
    CountUp(_baseRewardText, 0, _figures.BaseTotal(), _countSeconds, &GetGameObject());
    for (auto* item : {_clientsItem, _starsItem, _smilesItem}) {
        if (item) item->Play();
        // The pause is kept for a missing row too, so the later steps don't shift.
        co_await engine::DelayRealtime(200);
    }
    // Measured from the first row, the last one starts at 400 ms and by default needs 300 ms of
    // pause and 600 ms of counting. It is done at 1300 ms, and this wait ends at 1400 ms.
    co_await engine::DelayRealtime(static_cast<int>(_countSeconds * 1000));
    if (_figures.BoosterCoins > 0) {
        // Goes on from the total already shown: a base of 100 with 100 booster coins counts from
        // "+100" to "+200".
        CountUp(_doubleProfitText, _figures.BaseTotal(), _figures.EarnedCoins(), _countSeconds,
                &GetGameObject());
        co_await engine::DelayRealtime(static_cast<int>(_countSeconds * 1000));
    }
    // The coins fly from the counter to the HUD.
    const auto* coins = Currencies::CurrencyProvider::Find(kCurrencyKey);
    // Without the currency there is no flight to wait for, so the regular animations count as
    // finished.
    if (!coins) {
        engine::Log::Error("Currency type not found.");
        _finishedRegularAnimations = true;
        co_return;
    }
    // The flight starts from a point, not an area. The middle of the design size serves only when
    // there is no reward text to start from.
    engine::Rect origin(Kit::kDesignSize.x / 2, Kit::kDesignSize.y / 2, 0, 0);
    if (_baseRewardText) {
        const auto p = _baseRewardText->GetGameObject().GetComponent<engine::ui::RectTransform>()->Position();
        origin = engine::Rect(p.x, p.y, 0, 0);
    }
    // The callback may come after the screen has closed, so it holds a Ref and asks for the live
    // screen instead of using this.
    engine::Ref<VictoryScreen> self(this);
    if (auto* bus = GameServices::GetService<IEventManager>()) {
        bus->DispatchEvent(Currencies::AnimateCurrencyEarnedEvent(
            Currencies::Cost({{coins, _figures.EarnedCoins()}}), origin, [self] {
                // The flight has landed. An ad that completed while the numbers were still
                // counting left its payout for this moment, which keeps the two coin flights
                // apart.
                if (auto* live = self.Get()) {
                    live->_finishedRegularAnimations = true;
                    if (live->_adPending) live->PayAdBonus();
                }
            }));
    }
}

// _adWatched is set when the ad completes, not on the click, so a failed ad leaves the button
// usable for another try.
void VictoryScreen::HandleAdClicked() {
    if (_adWatched) return;
    auto* ads = AdService();
    if (!ads) return;
    engine::Ref<VictoryScreen> self(this);
    ads->ShowRewardedAd(
        AdPlacementId,
        [self] {
            auto* live = self.Get();
            // Tested again because two clicks can start two requests before the first is answered.
            // Only the first completion counts.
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

// Reached straight from a completed ad, or from the flight callback when the ad was faster. A
// bonus above zero is remembered in _adBonusPaid and blocks a second payout.
void VictoryScreen::PayAdBonus() {
    _adPending = false;
    if (_adBonusPaid > 0) return;
    const auto* coins = Currencies::CurrencyProvider::Find(kCurrencyKey);
    auto* service = GameServices::GetService<SaveService::ISaveService>();
    auto* wallet = service && service->SaveData()
                       ? service->SaveData()->GetData<Currencies::CurrencySaveData>()
                       : nullptr;
    // Leaves before _adBonusPaid is touched, so AdBonusPaid() goes on reporting 0 when nothing
    // could be credited.
    if (!coins || !wallet) return;
    // Read again now: the multiplier may have changed while the ad played.
    if (auto* ads = AdService()) _multiplier = ads->GameplayCurrencyBonusMultiplier();
    // The regular coins are taken off again, since the win has already credited them: 150 earned
    // with a multiplier of 3 makes a profit of 450 and a bonus of 300. The cast widens the product
    // to 64 bits before it is multiplied.
    const int64_t profit = static_cast<int64_t>(_figures.EarnedCoins()) * _multiplier;
    _adBonusPaid = static_cast<int>(profit - _figures.EarnedCoins());
    // No earnings or a multiplier of 1 gives a bonus of 0, and neither the wallet nor the HUD is
    // touched.
    if (_adBonusPaid <= 0) return;
    // Credited before the event goes out. The flight is only for show, and the coins are in the
    // wallet even without an event manager.
    wallet->Add(coins, _adBonusPaid, Currencies::CurrencyLocation::RewardedAd(AdPlacementId));
    if (auto* bus = GameServices::GetService<IEventManager>())
        bus->DispatchEvent(Currencies::AnimateCurrencyEarnedEvent(
            Currencies::Cost({{coins, _adBonusPaid}}),
            engine::Rect(Kit::kDesignSize.x / 2, Kit::kDesignSize.y / 2, 0, 0), nullptr));
}

// Both the Continue button and the back key end up here. The flag lets only the first call
// through, so the fade and the close aren't started twice.
void VictoryScreen::Leave() {
    if (_leaving) return;
    _leaving = true;
    if (_continueButton) _continueButton->SetInteractable(false);
    // Without an active fader there is no fade whose end could be awaited.
    if (!_uiFader || !_uiFader->GetGameObject().ActiveSelf()) {
        Close();
        return;
    }
    engine::Ref<VictoryScreen> self(this);
    // The callback has to drop its own connection, which exists only once Connect has returned.
    // The shared holder is captured first and filled afterwards.
    auto connection = std::make_shared<engine::Connection>();
    *connection = _uiFader->OnFinished().Connect([self, connection](bool shown) {
        // The end of a fade-in reports true and must not close the screen, which matters when the
        // player leaves while it is still appearing.
        if (shown) return;
        connection->Disconnect();
        if (auto* live = self.Get()) live->Close();
    });
    // Started after connecting, so the end of the fade can't be missed.
    _uiFader->Hide();
}

void VictoryScreen::Dispose() {
    _handlers.Clear();
    UIScreen::Dispose();
}

void VictoryScreen::Build(engine::Scene& scene) {
    auto [root, screen] = Kit::ScreenRoot<VictoryScreen>(scene, SceneName, kSortingOrder);
    auto [c, fader] = Kit::FadedContent(root, "Content", 0.3f);
    screen->_uiFader = fader;
    Kit::Shade(c);
    auto* panel = Kit::Place(c, "Panel", {0.5f, 0.5f}, {940, 1160});
    Kit::Panel(panel, Kit::kPaper, 56);
    engine::GameObject* p = &panel->GetGameObject();
    // The panel grows from 60% to full size in 0.35 seconds, and OutBack carries it slightly past
    // full size before it settles.
    auto* scaleIn = p->AddComponent<Tweeners::ScalingTweener>();
    scaleIn->_startValue = {0.6f, 0.6f, 1};
    scaleIn->_endValue = {1, 1, 1};
    scaleIn->_duration = 0.35f;
    scaleIn->_ease = engine::tween::Ease::OutBack;
    screen->_victoryPanelTweener = scaleIn;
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
    auto item = [&](const char* name, const char* icon, const char* captionKey, const char* caption,
                    const char* mechanic, float x) {
        // Cards 270 wide stand 290 apart, which leaves 20 between neighbours.
        auto* rect = Kit::Place(p, name, {0.5f, 1}, {270, 250}, {x, -700});
        engine::GameObject* g = &rect->GetGameObject();
        auto* ui = g->AddComponent<PerformanceItemUI>();
        ui->_modularMechanicId = mechanic;
        ui->_localizationTable = TableName;
        ui->_localizationKey = captionKey;
        // The base part: the card, its icon, caption and count.
        auto* base = Kit::Fill(g, "Base");
        ui->_basePart = &base->GetGameObject();
        // Setup and SlideIn fade a part through its CanvasGroup. Without one the part would be
        // visible before its turn.
        ui->_basePart->AddComponent<engine::ui::CanvasGroup>();
        Kit::Panel(base, Kit::kMist, 36);
        // The plate and the count share one spot, and Setup hides them together when the row is
        // off.
        ui->_rectangleImage =
            &Kit::Place(ui->_basePart, "Rectangle", {0.5f, 0}, {230, 60}, {0, 72})->GetGameObject();
        Kit::Panel(ui->_rectangleImage->GetComponent<engine::ui::RectTransform>(), Kit::kPaper, 30);
        ui->_iconImage = Kit::Label(Kit::Place(ui->_basePart, "Icon", {0.5f, 1}, {120, 100}, {0, -60}),
                                    Gameplay::UI::SpriteTag(icon), 72, Kit::kInk);
        ui->_tooltipText = Kit::Label(Kit::Place(ui->_basePart, "Caption", {0.5f, 1}, {260, 44}, {0, -128}),
                                      caption, 30, Kit::kDeepTeal);
        ui->_amountText = Kit::Label(Kit::Place(ui->_basePart, "Count", {0.5f, 0}, {260, 56}, {0, 72}), "0",
                                     44, Kit::kInk, true);
        ui->_baseNumberAnimation = ui->_amountText->GetGameObject().AddComponent<NumberAnimationUI>();
        ui->_baseNumberAnimation->_numberText = ui->_amountText;
        // The bonus part: the coins it brought.
        auto* bonus = Kit::Place(g, "Bonus", {0.5f, 0}, {260, 50}, {0, 26});
        ui->_bonusPart = &bonus->GetGameObject();
        ui->_bonusPart->AddComponent<engine::ui::CanvasGroup>()->SetAlpha(0);
        ui->_bonusText = Kit::Label(Kit::Fill(ui->_bonusPart, "CoinsEarned"), "+0", 36, Kit::kDeepTeal, true);
        ui->_bonusNumberAnimation = ui->_bonusText->GetGameObject().AddComponent<NumberAnimationUI>();
        ui->_bonusNumberAnimation->_numberText = ui->_bonusText;
        return ui;
    };
    // The empty mechanic id leaves this row without a switch. The string behind c_str() lives
    // until the end of the statement, so the lambda may use the caption but not keep the pointer.
    screen->_clientsItem =
        item("Clients", "person", "clients", Text("clients", "Clients served").c_str(), "", -290);
    screen->_starsItem = item("Hearts", "hearts", "hearts", Text("hearts", "Hearts").c_str(), "heart", 0);
    screen->_smilesItem = item("Smiles", "smiles", "smiles", Text("smiles", "Smiles").c_str(), "smile", 290);
    // The ad bonus, shown only where it can be paid.
    // It fits between the cards (their lowest edge 335 above the panel's) and Continue (210).
    auto* ad = Kit::Place(p, "AdGroup", {0.5f, 0}, {800, 110}, {0, 272});
    // Centred at 272 and 110 high, the group reaches from 217 to 327, which clears the button by 7
    // and the cards by 8.
    screen->_adButtonParentGroup = &ad->GetGameObject();
    screen->_adButton = Kit::PillButton(screen->_adButtonParentGroup, "AdButton",
                                        Text("double_coins", "Watch an ad: double coins"), {0.5f, 0.5f},
                                        {800, 100}, {0, 0}, Kit::kSun, Kit::kInk);
    // Stays hidden until Setup has looked at the ad service and the switch.
    screen->_adButtonParentGroup->SetActive(false);
    screen->_continueButton = Kit::PillButton(p, "ContinueButton", Text("continue", "Continue"), {0.5f, 0},
                                              {600, 160}, {0, 130}, Kit::kLeaf, Kit::kPaper);
    // Activated last, once the fields above are wired.
    root->SetActive(true);
}

}  // namespace Voredude::UI
