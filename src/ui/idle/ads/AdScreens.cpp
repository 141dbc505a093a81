/*
 * Trades rewarded ads for prizes in two popups, a milestone track and a single ad gift, and adds
 * the HUD buttons that open them. Both screens share a base that binds the watch button and drops
 * ad answers arriving after Dispose. On the track a completed ad goes to the reward service, whose
 * signal comes back to the screen while the progress still points at the rewarded step. From there
 * events on the bus start the coin flight or the bonus burst. The gift screen closes before its ad
 * starts and leaves the answer to the gift service. Derived Setup methods must call the base
 * first, because it clears the click bindings.
 */
#include "ui/idle/ads/AdScreens.h"

#include "content/BundleResources.h"
#include "core/GameServices.h"
#include "core/IEventManager.h"
#include "economy/adgift/IdleScreenAdPlacementGift.h"
#include "economy/admilestones/AdMilestoneViews.h"
#include "economy/admilestones/AdMilestonesProgressData.h"
#include "economy/admilestones/AdMilestonesSaveData.h"
#include "economy/ads/IAdvertisementService.h"
#include "economy/boosters/Booster.h"
#include "economy/currencies/AnimateCurrencyEarnedEvent.h"
#include "economy/currencies/Cost.h"
#include "economy/rewards/Gift.h"
#include "economy/rewards/RewardKinds.h"
#include "economy/timedbonus/TimedBonusData.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "engine/render/EmojiSprites.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/TweenExtensions.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "idle/petshop/IPetShopDataProvider.h"
#include "persistence/save/ISaveService.h"
#include "persistence/save/SaveData.h"
#include "services/analytics/hub/IAnalyticsService.h"
#include "ui/framework/audio/IPetShopAudioService.h"
#include "ui/framework/audio/SoundGroupIDs.h"
#include "ui/framework/audio/SoundNames.h"
#include "ui/framework/screens/OpenScreenButton.h"
#include "ui/framework/screens/ScreenData.h"
#include "ui/framework/screens/ScreenLayoutKit.h"
#include "ui/framework/widgets/animations/IdleAdGiftButtonAnimation.h"
#include "ui/framework/widgets/text/TimeUtils.h"
#include "ui/framework/widgets/transitions/UIFader.h"
#include "ui/idle/ads/IdleAdGiftButton.h"

namespace Voredude::Idle {

// The icon is a sprite's name, not markup: it is wrapped in a sprite tag here. Either text may be
// missing.
void AdScreenGiftTooltip::SetReward(const std::string& icon, const std::string& text) {
    if (_rewardIcon) _rewardIcon->SetText(Gameplay::UI::SpriteTag(icon));
    if (_rewardText) _rewardText->SetText(text);
}

}  // namespace Voredude::Idle

namespace Voredude::Idle::UI {

namespace {

using Kit = ::Voredude::UI::ScreenLayoutKit;
using ServiceLocator::GameServices;
namespace tw = engine::tween;
namespace Ads = OneAdOneHc;

constexpr int kSortingOrder = 355;

std::string Text(const char* entry, const char* fallback) {
    return Gameplay::UI::LocalizedText(AdScreen::TableName, entry, fallback);
}

// Rich text is on because these labels receive sprite tags, which would otherwise show as plain
// characters. Raycasts are off so that a tap reaches the button underneath.
engine::ui::Text* GlyphText(engine::GameObject* parent, const std::string& name, engine::Vector2 anchor,
                            engine::Vector2 size, engine::Vector2 offset, float fontSize) {
    auto* text = Kit::Label(Kit::Place(parent, name, anchor, size, offset), "", fontSize, Kit::kInk);
    text->SetRichText(true);
    text->SetRaycastTarget(false);
    return text;
}

// The canvas, its group and the screen component of a popup scene; the panel under a dim layer.
template <typename TScreen>
TScreen* Popup(engine::Scene& scene, const char* name, engine::Vector2 panelSize,
               engine::GameObject*& panel) {
    // The screen is the return value, and the panel comes back through the reference for Build to
    // fill.
    auto [root, screen] = Kit::ScreenRoot<TScreen>(scene, name, kSortingOrder);
    auto* rect = Kit::PopupPanel(root, panelSize);
    panel = &rect->GetGameObject();
    return screen;
}

}  // namespace

// ---- Base ----------------------------------------------------------------------------------

void BaseAdScreen::Setup() {
    ::Voredude::UI::UIScreen::Setup();
    // Kept for the life of the screen and possibly null, so it is tested before each ad.
    _adService = GameServices::GetService<Advertisement::IAdvertisementService>();
    SetUseBackKeyToReturn(true);
    // The derived screens add their close button after this call. Clearing later would wipe that
    // binding, and not clearing would bind the watch button again on a second Setup.
    _handlers.Clear();
    _handlers.Add(_watchButton, [this] { HandleWatchButtonClicked(); });
}

// An ad can outlast its screen. Lowering the shared flag silences the callbacks that are still
// waiting for an answer, before the rest is torn down.
void BaseAdScreen::Dispose() {
    *_alive = false;
    // A fresh flag lets the same object be set up again without waking callbacks from before, as
    // those hold the old one.
    _alive = std::make_shared<bool>(true);
    _handlers.Clear();
    ::Voredude::UI::UIScreen::Dispose();
}

// The answer arrives later through HandleAdCompleted or HandleAdFailed, which the derived screens
// may override. Without a service neither of them is called.
void BaseAdScreen::ShowRewardedAd(const std::string& placementId, bool bypassCooldown) {
    if (!_adService) {
        engine::Log::Warning("[AdScreen] No advertisement service: no ad is shown");
        return;
    }
    // Held weakly, so a waiting callback doesn't keep the flag alive. Once the screen is gone the
    // lock fails, and this is never touched.
    std::weak_ptr<bool> alive = _alive;
    _adService->ShowRewardedAd(
        placementId,
        [this, alive] {
            if (auto a = alive.lock(); a && *a) HandleAdCompleted();
        },
        [this, alive] {
            if (auto a = alive.lock(); a && *a) HandleAdFailed();
        },
        bypassCooldown);
}

// ---- Milestone track -----------------------------------------------------------------------

void AdScreen::Setup() {
    // Comes first because it fetches the ad service and clears the bindings that the close button
    // joins further down.
    BaseAdScreen::Setup();
    if (_watchButtonClockText) {
        _watchButtonClockText->SetText("");
        _watchButtonClockText->GetGameObject().SetActive(false);
    }
    auto* service = GameServices::GetService<SaveService::ISaveService>();
    auto* save = service ? service->SaveData() : nullptr;
    _milestonesSaveData = save ? save->GetData<Save::AdMilestonesSaveData>() : nullptr;
    // Loaded only once; a second Setup keeps the track it already has.
    if (!_milestonesProgressData)
        _milestonesProgressData =
            ZizivodiVuruv::AssetBundleSimplified::BundleResources::LoadAsset<Ads::AdMilestonesProgressData>(
                "rewards", Ads::AdMilestonesProgressData::AssetName);
    // Leaves _oneAdService empty, and the later handlers test for that.
    if (!_milestonesProgressData || !_milestonesSaveData) {
        engine::Log::Error("[AdScreen] No milestone track or no save module: nothing to watch for");
        if (_watchButton) _watchButton->SetInteractable(false);
        return;
    }
    // The track must know its saved state before the service, the cooldown and the bar below read
    // it.
    _milestonesProgressData->Setup(_milestonesSaveData);
    // The shop is asked for when a reward needs it, not fixed when the screen opens, so a shop
    // unlocked in between counts. Without a provider the name is empty.
    _oneAdService =
        std::make_unique<Ads::OneAdOneHcService>(_milestonesSaveData, _milestonesProgressData.get(), [] {
            auto* shops = GameServices::GetService<PetShop::IPetShopDataProvider>();
            return shops ? shops->GetLastUnlockedPetShop() : std::string();
        });
    // The connection is kept so that Dispose can cut it before the service goes.
    _rewardGiven =
        _oneAdService->OnRewardGiven().Connect([this](Rewards::Reward& r) { HandleRewardGiven(r); });
    // A cooldown from an earlier visit is picked up here, and the screen then opens with the clock
    // instead of the watch label.
    SetCooldown();
    SetTooltip();
    // The bar is set up as the screen opens.
    if (_progressBarView)
        _progressBarView->Setup(_milestonesProgressData.get(), [](const Ads::AdRewardMilestoneData& step) {
            // The bar gets a function instead of a number, because the bonus depends on the last
            // unlocked shop. Without a provider it is 0.
            auto* shops = GameServices::GetService<PetShop::IPetShopDataProvider>();
            return shops ? step.GetCurrencyBonus(shops->GetLastUnlockedPetShop()) : 0;
        });
    // This screen also sends the event itself, from HandleRewardGiven, and draws the burst when it
    // comes back over the bus. The flag tells Dispose that there is a listener to remove.
    if (auto* bus = GameServices::GetService<IEventManager>()) {
        bus->AddEventListener<AnimateTimedBoosterEarnedEvent>(this, &AdScreen::HandleTimedBoosterEarned);
        _listening = true;
    }
    // The screen owns this object and registers it by reference, so it must stay alive until
    // Dispose has unregistered it.
    _rewardedMilestoneAnalytics = std::make_unique<Ads::RewardedAdMilestoneAnalytics>();
    if (auto* analytics = GameServices::GetService<Analytics::IAnalyticsService>())
        analytics->RegisterEvent(*_rewardedMilestoneAnalytics);
    _handlers.Add(_closeButton, [this] { Return(); });
}

// Does nothing unless the track is on cooldown, so it can be called after each ad as well as on
// opening. The direct call to UpdateCooldown gives the clock its text at once instead of on the
// next Tick.
void AdScreen::SetCooldown() {
    if (!_milestonesProgressData || !_milestonesProgressData->IsOnCooldown()) return;
    _cooldownEnabled = true;
    if (_watchButton) _watchButton->SetInteractable(false);
    if (_watchButtonText) _watchButtonText->GetGameObject().SetActive(false);
    if (_watchButtonClockText) _watchButtonClockText->GetGameObject().SetActive(true);
    UpdateCooldown();
}

// Shows the first timed bonus found in the gift and ignores its other rewards. Without one the
// tooltip keeps its empty texts.
void AdScreen::SetTooltip() {
    if (!_tooltip || !_milestonesProgressData) return;
    auto* gift = _milestonesProgressData->GiftMilestoneData().Gift();
    if (!gift) return;
    for (const auto& reward : gift->Rewards()) {
        if (auto* timed = dynamic_cast<Rewards::TimedBonusReward*>(reward.get())) {
            // The bonus's own icon comes first, and the reward's icon steps in when no bonus is
            // attached. The cast drops parts of a minute: 12.5 becomes "12m".
            _tooltip->SetReward(timed->Bonus() ? timed->Bonus()->Icon() : timed->Icon(),
                                std::to_string(static_cast<int>(timed->DurationInMinutes())) + "m");
            return;
        }
    }
}

void AdScreen::Tick(float deltaTime) {
    BaseAdScreen::Tick(deltaTime);
    UpdateCooldown();
}

// Called on every Tick but leaves at once while no cooldown runs. As long as time is left it only
// rewrites the clock; at zero it undoes what SetCooldown did.
void AdScreen::UpdateCooldown() {
    if (!_cooldownEnabled || !_milestonesProgressData) return;
    const int64_t left = _milestonesProgressData->GetRemainingTime();
    if (_watchButtonClockText)
        _watchButtonClockText->SetText(
            ::Voredude::UI::TimeUtils::GetTimeLeftText(left > 0 ? left : 0, false));
    if (left > 0) return;
    // Cleared here so that the unlocking below runs once for each cooldown and not on every later
    // Tick.
    _cooldownEnabled = false;
    if (_watchButtonClockText) {
        _watchButtonClockText->SetText("");
        _watchButtonClockText->GetGameObject().SetActive(false);
    }
    if (_watchButton) _watchButton->SetInteractable(true);
    if (_watchButtonText) _watchButtonText->GetGameObject().SetActive(true);
    // Progress back at zero means the track begins again, so the bar must drop the steps it still
    // shows as done.
    if (_milestonesProgressData->Progress() == 0 && _progressBarView) _progressBarView->ResetProgress();
}

// The cooldown is tested here too and not left to the disabled button alone. Without a current
// step there is no placement to ask an ad for.
void AdScreen::HandleWatchButtonClicked() {
    if (!_milestonesProgressData || _cooldownEnabled) return;
    const auto* step = _milestonesProgressData->CurrentMilestone();
    if (!step) return;
    // The track has its own cooldown.
    ShowRewardedAd(step->PlacementId(), true);
}

// The order matters: the event is logged and the reward given while Progress still names the step
// just watched, and only afterwards are the bar and the cooldown brought up to date.
void AdScreen::HandleAdCompleted() {
    if (!_milestonesProgressData || !_oneAdService) return;
    if (_rewardedMilestoneAnalytics)
        _rewardedMilestoneAnalytics->InvokeRewardGivenEvent(_milestonesProgressData->Progress());
    // HandleRewardGiven runs from inside this call, through the signal connected in Setup.
    _oneAdService->GiveReward(_milestonesProgressData->CurrentMilestone());
    // The opened gift ends the track, so the screen closes instead of moving the bar or starting
    // the clock.
    if (_milestonesProgressData->IsGiftOpened()) {
        Close();
        return;
    }
    if (_progressBarView) _progressBarView->UpdateProgress();
    // Giving the reward may have put the track on cooldown. If it hasn't, this call changes
    // nothing and the button stays usable.
    SetCooldown();
}

// Falls back from the marker's icon to the marker itself, and to null when there is no bar or no
// such marker. Callers must cope with null.
engine::GameObject* AdScreen::MilestoneIcon(int index) const {
    auto* marker = _progressBarView ? _progressBarView->GetMilestone(index) : nullptr;
    if (!marker) return nullptr;
    return marker->Icon() ? &marker->Icon()->GetGameObject() : &marker->GetGameObject();
}

void AdScreen::HandleRewardGiven(Rewards::Reward& reward) {
    // Raised before the progress moves on: the marker is the one of the step just rewarded.
    auto* bus = GameServices::GetService<IEventManager>();
    if (!bus || !_milestonesProgressData) return;
    // May be null. The coins then start from an empty rectangle instead of a marker.
    auto* origin = MilestoneIcon(_milestonesProgressData->Progress());
    auto* rect = origin ? origin->GetComponent<engine::ui::RectTransform>() : nullptr;
    // Only shows the reward that the service is giving. Currencies fly to the HUD and timed
    // bonuses become a burst; other kinds have no animation here.
    if (auto* currency = dynamic_cast<Rewards::CurrencyReward*>(&reward)) {
        if (!currency->Currency()) return;
        Currencies::Cost amount({{currency->Currency(), reward.Amount()}});
        if (rect) {
            Currencies::AnimateCurrencyEarnedEvent flight(amount, *rect, nullptr);
            bus->DispatchEvent(flight);
        } else {
            Currencies::AnimateCurrencyEarnedEvent flight(amount, engine::Rect{}, nullptr);
            bus->DispatchEvent(flight);
        }
    } else if (auto* timed = dynamic_cast<Rewards::TimedBonusReward*>(&reward)) {
        // Sent over the bus instead of calling the burst directly, so other listeners can react to
        // it as well.
        AnimateTimedBoosterEarnedEvent shown(timed);
        bus->DispatchEvent(shown);
    }
}

void AdScreen::HandleTimedBoosterEarned(AnimateTimedBoosterEarnedEvent* e) {
    if (!e || !_timedBoosterParticles || !_milestonesProgressData) return;
    auto* burst = &_timedBoosterParticles->GetGameObject();
    // Relies on the event arriving while Progress still names the rewarded step. Later the burst
    // would stand at the next marker.
    if (auto* at = MilestoneIcon(_milestonesProgressData->Progress())) burst->SetPosition(at->Position());
    auto* bonus = e->Reward ? e->Reward->Bonus() : nullptr;
    // An event without a reward or a bonus still gets a burst, with sparkles as its picture.
    _timedBoosterParticles->SetSprite(engine::EmojiSprites::Get(bonus ? bonus->Icon() : "sparkles"));
    // A burst: the bonus's picture swells and fades where its step stands.
    _burst.Kill();
    // A killed burst may have stopped half grown and half faded, so visibility, scale and colour
    // are all set back before the next one starts.
    burst->SetActive(true);
    burst->SetLocalScale({0.3f, 0.3f, 1});
    _timedBoosterParticles->SetColor({1, 1, 1, 1});
    // Growth and fade run side by side for 0.6 seconds, then the callback hides the object.
    // Killing the old sequence first keeps its callback from hiding a burst that has just begun.
    _burst = tw::NewSequence()
                 .Append(tw::Scale(burst, 1.6f, 0.6f).SetEase(tw::Ease::OutQuad))
                 .Join(tw::Fade(_timedBoosterParticles, 0, 0.6f))
                 .AppendCallback([burst] { burst->SetActive(false); })
                 .SetLink(&GetGameObject());
    if (auto* audio = GameServices::GetService<Audio::IPetShopAudioService>()) {
        ZizivodiVuruv::SoundPlayerProperties properties;
        properties.Additively = true;
        audio
            ->PlayAudio(ZizivodiVuruv::SoundNames::BOOSTER_OUTGAME, properties,
                        ZizivodiVuruv::SoundGroupIDs::UI)
            .Forget();
    }
}

void AdScreen::Dispose() {
    // First, so that a late ad answer can't reach a screen whose parts are being released below.
    BaseAdScreen::Dispose();
    // The signal belongs to _oneAdService, so the connection is cut before that service is
    // destroyed.
    _rewardGiven.Disconnect();
    _burst.Kill();
    // Setup may have stopped early or found no bus, so a listener is removed only if one was
    // added.
    if (_listening) {
        if (auto* bus = GameServices::GetService<IEventManager>())
            bus->RemoveEventListener<AnimateTimedBoosterEarnedEvent>(this,
                                                                     &AdScreen::HandleTimedBoosterEarned);
        _listening = false;
    }
    if (_rewardedMilestoneAnalytics) {
        // Unregistered before the reset, because the analytics service was given a reference to
        // this object.
        if (auto* analytics = GameServices::GetService<Analytics::IAnalyticsService>())
            analytics->UnregisterEvent(*_rewardedMilestoneAnalytics);
        _rewardedMilestoneAnalytics.reset();
    }
    // The service was built on plain pointers to the save data and the track, so it must not
    // outlive them.
    _oneAdService.reset();
}

void AdScreen::Build(engine::Scene& scene) {
    engine::GameObject* p = nullptr;
    auto* screen = Popup<AdScreen>(scene, SceneName, {980, 1100}, p);
    Kit::Label(Kit::Place(p, "Title", {0.5f, 1}, {820, 120}, {0, -100}), Text("title", "Watch and win"), 64,
               Kit::kInk, true);
    Kit::Label(Kit::Place(p, "Description", {0.5f, 1}, {860, 120}, {0, -210}),
               Text("description", "Every ad gives the next prize. The last one opens the gift!"), 38,
               Kit::kDeepTeal);
    screen->_closeButton =
        Kit::PillButton(p, "CloseButton", "X", {1, 1}, {110, 110}, {-80, -80}, Kit::kStone, Kit::kPaper);

    // The track: a bar with one marker per step and the gift at its end.
    auto* track = Kit::Place(p, "Track", {0.5f, 0.5f}, {860, 360}, {0, -20});
    engine::GameObject* t = &track->GetGameObject();
    auto* bar = screen->_progressBarView = t->AddComponent<Ads::AdProgressBarView>();
    // Shifted 40 to the left, the bar runs from -420 to 340 in a track that reaches 430 to each
    // side. That leaves the right end to the gift, centred at 390.
    auto* back = Kit::Place(t, "Bar", {0.5f, 0.5f}, {760, 40}, {-40, -40});
    Kit::Panel(back, Kit::kMist, 20)->SetRaycastTarget(false);
    auto* fill = Kit::Panel(Kit::Fill(&back->GetGameObject(), "Fill"), Kit::kLeaf, 20);
    // Progress is shown by filling the image from one side, so its rounded shape keeps its full
    // size.
    fill->SetType(engine::ui::ImageType::Filled);
    fill->SetFillMethod(engine::ui::FillMethod::Horizontal);
    fill->SetRaycastTarget(false);
    bar->_progressBar = fill;
    // Must equal the width of the bar and of the marker container, both 760 and both shifted by
    // 40. Otherwise the markers would drift away from the fill.
    bar->_barWidth = 760;
    bar->_milestoneTemplateYOffset = -40;
    auto* markers = Kit::Place(t, "Milestones", {0.5f, 0.5f}, {760, 360}, {-40, 0});
    bar->_milestonesContainer = &markers->GetGameObject();
    // A function that builds one marker under the container it is given. It captures nothing from
    // Build and so can be called long after Build has returned.
    bar->_milestoneTemplate = [](engine::GameObject* container) {
        auto* rect = Kit::Place(container, "Milestone", {0.5f, 0.5f}, {170, 300});
        engine::GameObject* m = &rect->GetGameObject();
        auto* view = m->AddComponent<Ads::AdMilestoneView>();
        auto* glow = Kit::Place(m, "Glow", {0.5f, 0.5f}, {150, 150}, {0, 90});
        Kit::Panel(glow, {1.0f, 0.78f, 0.28f, 0.45f}, 75)->SetRaycastTarget(false);
        view->_stepGlow = &glow->GetGameObject();
        view->_rewardIcon = GlyphText(m, "Icon", {0.5f, 0.5f}, {150, 120}, {0, 90}, 84);
        view->_rewardText = Kit::Label(Kit::Place(m, "Amount", {0.5f, 0.5f}, {170, 60}, {0, 10}), "", 40,
                                       Kit::kDeepTeal, true);
        auto* step = Kit::Place(m, "StepMark", {0.5f, 0.5f}, {56, 56}, {0, -40});
        Kit::Panel(step, Kit::kSun, 28)->SetRaycastTarget(false);
        view->_stepCheck = &step->GetGameObject();
        // Shares its centre with the glow and the icon, 90 above the marker's middle, so the check
        // lies on the reward's picture.
        auto* check = GlyphText(m, "Check", {0.5f, 0.5f}, {90, 90}, {0, 90}, 70);
        check->SetText(Gameplay::UI::SpriteTag("check"));
        view->_rewardCheck = &check->GetGameObject();
        return view;
    };
    bar->_gift = GlyphText(t, "Gift", {1, 0.5f}, {150, 150}, {-40, 50}, 110);
    bar->_closedGiftSprite = "small_gift";
    bar->_openGiftSprite = "party";
    // The gift's tooltip: tap the gift to read its bonus.
    auto* tipRect = Kit::Place(t, "GiftTooltip", {1, 0.5f}, {260, 110}, {-60, 170});
    engine::GameObject* tip = &tipRect->GetGameObject();
    // The fader below works on this group, so the plate, the icon and the text fade as one.
    auto* tipGroup = tip->AddComponent<engine::ui::CanvasGroup>();
    Kit::Panel(tipRect, Kit::kDeepTeal, 30)->SetRaycastTarget(false);
    auto* tooltip = screen->_tooltip = tip->AddComponent<AdScreenGiftTooltip>();
    auto* tipFader = tip->AddComponent<View::UIFader>();
    tipFader->_canvasGroup = tipGroup;
    tipFader->_fadeDuration = 0.2f;
    tooltip->_uiFader = tipFader;
    tooltip->_rewardIcon = GlyphText(tip, "Icon", {0, 0.5f}, {100, 100}, {60, 0}, 60);
    tooltip->_rewardText =
        Kit::Label(Kit::Place(tip, "Text", {1, 0.5f}, {150, 100}, {-80, 0}), "", 44, Kit::kPaper, true);
    // Out of sight until the gift is tapped.
    tip->SetActive(false);
    auto* giftButton = bar->_gift->GetGameObject().AddComponent<engine::ui::Button>();
    // GlyphText switched raycasts off, but this glyph is itself the button and needs them to
    // receive taps.
    bar->_gift->SetRaycastTarget(true);
    // The plain pointer is fine to hold because the tooltip and the gift sit in the same track and
    // are destroyed with it.
    giftButton->OnClick().AddListener([tooltip] { tooltip->Show(); });

    auto* burst = Kit::Place(t, "TimedBoosterBurst", {0.5f, 0.5f}, {160, 160});
    screen->_timedBoosterParticles = burst->GetGameObject().AddComponent<engine::ui::Image>();
    // The burst swells over the track, so it must not catch taps meant for the gift.
    screen->_timedBoosterParticles->SetRaycastTarget(false);
    screen->_timedBoosterParticles->SetPreserveAspect(true);
    burst->GetGameObject().SetActive(false);

    // The button's own label stays empty. It carries two labels of its own on the same area, one
    // for watching and one for the clock, and the cooldown code shows one of them at a time.
    screen->_watchButton =
        Kit::PillButton(p, "WatchButton", "", {0.5f, 0}, {700, 160}, {0, 150}, Kit::kSun, Kit::kInk);
    auto* w = &screen->_watchButton->GetGameObject();
    screen->_watchButtonText =
        Kit::Label(Kit::Fill(w, "Watch"), Gameplay::UI::SpriteTag("tv") + " " + Text("watch", "Watch an ad"),
                   48, Kit::kInk, true);
    screen->_watchButtonText->SetRichText(true);
    screen->_watchButtonClockText = Kit::Label(Kit::Fill(w, "Clock"), "", 48, Kit::kInk, true);
    screen->_watchButtonClockText->GetGameObject().SetActive(false);
    // Popup returns the panel but not its parent, so the parent is reached through the panel. It
    // is activated last, when the fields are wired.
    p->Parent()->SetActive(true);
}

// ---- Ad gift -------------------------------------------------------------------------------

void IdleAdGiftScreen::Setup() {
    BaseAdScreen::Setup();
    _handlers.Add(_closeButton, [this] { Return(); });
    _idleAdPlacementGift = GameServices::GetService<IIdleScreenAdPlacementGift>();
    // Emptied first, so a missing service or gift leaves an empty pool instead of the one from an
    // earlier Setup.
    _rewardPool.clear();
    if (auto* gift = _idleAdPlacementGift ? _idleAdPlacementGift->AdGift() : nullptr)
        _rewardPool = gift->RewardPool();
    SetRewardIcons();
}

// Spreads the pool over the icon slots, starting again from the first reward when the pool is
// shorter: three rewards on four slots show 0, 1, 2, 0. Rewards beyond the last slot aren't shown.
void IdleAdGiftScreen::SetRewardIcons() {
    const size_t n = _rewardPool.size(), m = _rewardIcons.size();
    // Only a report. The loop still fills the slots by repeating rewards.
    if (n < m) engine::Log::Error(engine::Format("There are {0} rewards in the pool for {1} icons.", n, m));
    // A pool with no rewards has nothing to show: the icons stay hidden.
    for (size_t i = 0; i < m; ++i) {
        auto& icon = _rewardIcons[i];
        const bool shown = n > 0;
        if (icon.Icon) icon.Icon->GetGameObject().SetActive(shown);
        if (icon.QuantityText) icon.QuantityText->GetGameObject().SetActive(shown);
        if (!shown) continue;
        const auto& reward = _rewardPool[i % n];
        // The picture is chosen in steps: the reward's own icon, then the currency's key if that
        // icon is empty. A booster or a timed bonus replaces either with its own icon.
        std::string picture = reward->Icon();
        if (auto* currency = dynamic_cast<Rewards::CurrencyReward*>(reward.get());
            currency && picture.empty())
            picture = currency->RewardKey();
        if (auto* booster = dynamic_cast<Rewards::BoosterReward*>(reward.get());
            booster && booster->EarnedBooster())
            picture = booster->EarnedBooster()->Icon();
        if (auto* timed = dynamic_cast<Rewards::TimedBonusReward*>(reward.get()); timed && timed->Bonus())
            picture = timed->Bonus()->Icon();
        if (icon.Icon) icon.Icon->SetText(Gameplay::UI::SpriteTag(picture));
        if (icon.QuantityText) icon.QuantityText->SetText(engine::Format("x{0}", reward->Amount()));
    }
}

void IdleAdGiftScreen::HandleWatchButtonClicked() {
    // The screen goes first; the ad's answer is taken by the gift service, not by this screen.
    CloseSelf();
    auto* ads = _adService;
    if (!ads) {
        engine::Log::Warning("[IdleAdGiftScreen] No advertisement service: no ad is shown");
        return;
    }
    // Goes to the service directly instead of through the base method, whose callbacks fall silent
    // once the screen is disposed. The lambdas capture nothing from the screen. Unlike the track,
    // this ad doesn't bypass the ad cooldown.
    ads->ShowRewardedAd(
        AdPlacementId,
        [] {
            // Looked up again: the gift service outlives the screen, not necessarily this call.
            if (auto* live = GameServices::GetService<IIdleScreenAdPlacementGift>()) {
                live->StopAdGiftClock();
                live->GiveAdPlacementGift();
            }
        },
        [] {}, false);
}

void IdleAdGiftScreen::HandleAdCompleted() {
    if (auto* live = GameServices::GetService<IIdleScreenAdPlacementGift>()) {
        live->StopAdGiftClock();
        live->GiveAdPlacementGift();
    }
}

void IdleAdGiftScreen::Build(engine::Scene& scene) {
    engine::GameObject* p = nullptr;
    auto* screen = Popup<IdleAdGiftScreen>(scene, SceneName, {940, 980}, p);
    Kit::Label(Kit::Place(p, "Title", {0.5f, 1}, {800, 120}, {0, -100}),
               Text("gift_title", "A gift for an ad"), 62, Kit::kInk, true);
    Kit::Label(Kit::Place(p, "Description", {0.5f, 1}, {820, 110}, {0, -210}),
               Text("gift_description", "Watch one ad and open a surprise gift. It may hold:"), 38,
               Kit::kDeepTeal);
    screen->_closeButton =
        Kit::PillButton(p, "CloseButton", "X", {1, 1}, {110, 110}, {-80, -80}, Kit::kStone, Kit::kPaper);
    for (int i = 0; i < 4; ++i) {
        // Subtracting 1.5 centres the four slots: they stand at -307.5, -102.5, 102.5 and 307.5.
        // At 190 wide they leave gaps of 15, and a fifth slot would need a new centre.
        auto* slot = Kit::Place(p, "Reward" + std::to_string(i + 1), {0.5f, 0.5f}, {190, 240},
                                {(i - 1.5f) * 205.0f, 20});
        Kit::Panel(slot, Kit::kMist, 30)->SetRaycastTarget(false);
        RewardIcon icon;
        icon.Icon = GlyphText(&slot->GetGameObject(), "Icon", {0.5f, 0.5f}, {170, 130}, {0, 30}, 90);
        icon.QuantityText =
            Kit::Label(Kit::Place(&slot->GetGameObject(), "Quantity", {0.5f, 0}, {180, 60}, {0, 40}), "", 40,
                       Kit::kDeepTeal, true);
        // Pushed from left to right, which is the order in which SetRewardIcons hands out the
        // pool.
        screen->_rewardIcons.push_back(icon);
    }
    screen->_watchButton =
        Kit::PillButton(p, "WatchButton", "", {0.5f, 0}, {700, 160}, {0, 140}, Kit::kSun, Kit::kInk);
    auto* label =
        Kit::Label(Kit::Fill(&screen->_watchButton->GetGameObject(), "Watch"),
                   Gameplay::UI::SpriteTag("tv") + " " + Text("watch", "Watch an ad"), 48, Kit::kInk, true);
    // Needed for the sprite tag at the start of the label.
    label->SetRichText(true);
    p->Parent()->SetActive(true);
}

// ---- Scenes and HUD buttons ----------------------------------------------------------------

void AdScreenScenes::Register() {
    // Ties each scene name to its Build function. The open buttons below use the same names, so a
    // renamed scene stays in step as long as both use the constant.
    engine::SceneRegistry::Register(AdScreen::SceneName, &AdScreen::Build);
    engine::SceneRegistry::Register(IdleAdGiftScreen::SceneName, &IdleAdGiftScreen::Build);
}

// x and y are distances inwards from the parent's top right corner, hence the minus signs. The
// gift button sits 160 lower, which leaves 30 between two buttons 130 high.
void AdScreenScenes::AddOpenButtons(engine::GameObject* parent, float x, float y) {
    auto add = [parent](const char* name, const char* glyph, const char* scene, engine::Vector2 offset) {
        auto* rect = Kit::Place(parent, name, {1, 1}, {130, 130}, offset);
        auto* go = &rect->GetGameObject();
        auto* image = Kit::Panel(rect, Kit::kPaper, 65);
        auto* button = go->AddComponent<engine::ui::Button>();
        // The panel made above is the graphic that the button acts on.
        button->SetTargetGraphic(image);
        Kit::AddClickSound(*go, ::Voredude::UI::ButtonSound::General);
        auto* label = GlyphText(go, "Glyph", {0.5f, 0.5f}, {130, 130}, {}, 80);
        label->SetText(Gameplay::UI::SpriteTag(glyph));
        auto* open = go->AddComponent<::Voredude::UI::OpenScreenButton>();
        open->_screenButton = button;
        open->_screenData = ::Voredude::UI::ScreenData::Load(scene);
        // Opens the popup on top of the running scene instead of replacing it.
        open->_additive = true;
        return button;
    };
    add("AdButton", "tv", AdScreen::SceneName, {-x, -y});
    auto* giftButton = add("IdleAdGiftButton", "small_gift", IdleAdGiftScreen::SceneName, {-x, -y - 160});
    auto* go = &giftButton->GetGameObject();
    // The gift button comes and goes with its offer, so it needs a group and a fader; the ad
    // button has neither.
    auto* group = go->AddComponent<engine::ui::CanvasGroup>();
    auto* fader = go->AddComponent<View::UIFader>();
    fader->_canvasGroup = group;
    fader->_fadeDuration = 0.3f;
    auto* offer = go->AddComponent<IdleAdGiftButton>();
    offer->_uiFader = fader;
    offer->_button = giftButton;
    // Its idle loop calls the eye: the button pulses, the gift stretches and hops, and a glint
    // sweeps across it.
    auto* glint = Kit::Place(go, "Highlight", {0.5f, 0.5f}, {26, 110}, {-48, 0});
    Kit::Panel(glint, {1, 1, 1, 0.55f}, 13);
    glint->GetGameObject().SetRotation(-20);
    // Has no graphic and only marks where the glint's sweep ends: from -48 to 48, a path of 96
    // across the button.
    auto* glintEnd = Kit::Place(go, "HighlightEnd", {0.5f, 0.5f}, {1, 1}, {48, 0});
    auto* loop = go->AddComponent<IdleAdGiftButtonAnimation>();
    // The base is the whole button, so its pulse carries the glyph and the glint along. The icon
    // below is animated on its own on top of that.
    loop->_buttonBase = go;
    // Found by the name given in the add lambda; the two must be changed together.
    loop->_buttonIcon = go->Find("Glyph");
    loop->_highlight = &glint->GetGameObject();
    loop->_highlightFinalPos = &glintEnd->GetGameObject();
    loop->_buttonBaseFinalScale = {1.12f, 1.12f, 1};
    loop->_buttonBaseTime = 0.15f;
    // Wider but lower than normal, which gives the squash of the gift's hop.
    loop->_buttonIconFinalScale = {1.15f, 0.9f, 1};
    loop->_buttonIconTime = 0.35f;
    loop->_highlightTime = 0.5f;
}

}  // namespace Voredude::Idle::UI
