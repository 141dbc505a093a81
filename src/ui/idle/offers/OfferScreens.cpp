/*
 * Carries the bundle offers from announcement to purchase. An idle event records its offer, tells
 * the bus that it is available, opens the offer screen and finishes once that screen is disposed.
 * The HUD buttons listen to the same bus events to show or hide themselves, and a tap on one opens
 * the screen again. The screens ask the offer services for the current id and look up what is sold
 * under it; after a sale they send the purchased event, which hides the button, and close.
 * Services are fetched at each use and checked for null.
 */
#include "ui/idle/offers/OfferScreens.h"

#include "core/GameServices.h"
#include "core/IEventManager.h"
#include "economy/SaveModules.h"
#include "economy/iap/IIAPService.h"
#include "economy/offers/IOfferServices.h"
#include "economy/offers/IStarterBundleService.h"
#include "economy/offers/ProductOfferSaveData.h"
#include "economy/shop/Shop.h"
#include "economy/shop/bundles/OfferBundles.h"
#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "level/controller/ControllerEvents.h"
#include "level/rules/events/OfferEvents.h"
#include "ui/framework/screens/IUIService.h"
#include "ui/framework/screens/ScreenData.h"
#include "ui/framework/widgets/text/TimeUtils.h"
#include "ui/idle/store/IAPItemView.h"
#include "ui/level/screens/LevelScreens.h"

namespace Voredude::Idle::UI {

namespace {

using ServiceLocator::GameServices;
using ZizivodiVuruv::Shop::OfferBundles::IBundle;
namespace Events = Gameplay::Events;

// No shop or an empty id gives null, so callers need not check whether the offer service had a
// current offer.
std::shared_ptr<IBundle> FindBundle(const std::string& id) {
    auto* shop = GameServices::GetService<ZizivodiVuruv::Shop::IShop>();
    std::shared_ptr<IBundle> bundle;
    if (shop && !id.empty()) shop->TryGetBuyableById(id, bundle);
    return bundle;
}

std::string WelcomeBackOfferId() {
    auto* service = GameServices::GetService<IWelcomeBackService>();
    return service ? service->GetCurrentOfferId() : std::string();
}

std::string MilestoneOfferId() {
    auto* service = GameServices::GetService<IMilestoneBundleService>();
    return service ? service->CurrentOfferId() : std::string();
}

// A module given by the caller wins. With nullptr, as MapOffers passes it, the current save is
// looked up when the event runs, not when it was queued.
ProductOffer::ProductOfferSaveData* OfferSave(ProductOffer::ProductOfferSaveData* given) {
    return given ? given : Economy::CurrentSaveModule<ProductOffer::ProductOfferSaveData>();
}

// Opens a screen and waits until it is disposed.
template <typename TScreen>
engine::Task<TScreen*> OpenAndWait(const Voredude::UI::ScreenData* data) {
    auto* ui = GameServices::GetService<Voredude::UI::IUIService>();
    // Ends at once with null, so an event waiting on this goes straight on to RaiseFinished.
    if (!ui || !data) co_return nullptr;
    auto open = ui->OpenScreenAsync<TScreen>(data, true, false);
    TScreen* screen = co_await open;
    if (!screen) co_return nullptr;
    // The flag is shared with the handler, so the wait reads it without touching the screen, which
    // may be gone by then.
    auto closed = std::make_shared<bool>(false);
    engine::ScopedConnection disposed =
        screen->OnDisposed().Connect([closed](Voredude::UI::IUIScreen*) { *closed = true; });
    auto wait = engine::WaitUntil([closed] { return *closed; });
    co_await wait;
    co_return screen;
}

}  // namespace

bool OfferScreens::WelcomeBackOfferActive() {
    auto bundle = FindBundle(WelcomeBackOfferId());
    // An id alone is not enough: the shop must know the bundle, and the bundle must want to be
    // active.
    return bundle && bundle->ShouldBeActive();
}

engine::Task<> OfferScreens::OpenWelcomeBackBundle(Voredude::UI::IUIService& ui,
                                                   const Voredude::UI::ScreenData* data, std::string origin) {
    auto open = ui.TryOpenScreenAsync<WelcomeBackBundleScreen>(data, true, false);
    auto* screen = co_await open;
    // The origin is handed over after the opening has finished; when no screen comes back, nothing
    // more happens.
    if (screen) screen->Setup(std::move(origin));
}

// ---- offer-bundle screens ----

void BundleOfferScreen::Setup() {
    UIScreen::Setup();
    SetUseBackKeyToReturn(true);
    if (_closeButton) _closeButton->OnClick().AddListener([this] { Return(); });
    auto* iap = GameServices::GetService<Economy::IAP::IIAPService>();
    auto product = iap ? iap->GetProduct(CurrentOfferId()) : std::nullopt;
    // The close button is wired above this check, so a screen without a product can still be left.
    if (!product || !_iapItemView) {
        engine::Log::Error("[OfferScreen] No product " + CurrentOfferId() + " in the store");
        return;
    }
    _iapItemView->Setup(*product, nullptr, Source(), nullptr);
    // Replaces the view's own purchase: the sale then goes through the shop as a bundle, and
    // BuyAsync sees its result.
    _iapItemView->OverrideBuyButton([this] { HandleBuyButtonClick(); });
}

void BundleOfferScreen::Tick(float deltaTime) {
    UIScreen::Tick(deltaTime);
    auto bundle = FindBundle(CurrentOfferId());
    if (!bundle || !_iapItemView) return;
    const int seconds = bundle->GetRemainingSecondsToExpire();
    // The text is rebuilt only when the whole second changes: written at 3599, it is next written
    // at 3598, however many ticks lie between. A negative count is skipped, so the last text
    // stays.
    if (seconds >= 0 && seconds != _currentRemainingSeconds) {
        _currentRemainingSeconds = seconds;
        _iapItemView->UpdateTimerText(Gameplay::UI::LocalizedText(
            "OfferScreens", "ends_in", "Ends in {time}",
            {{"time", Voredude::UI::TimeUtils::GetTimeLeftText(seconds, false)}}));
    }
}

void BundleOfferScreen::HandleBuyButtonClick() {
    // One purchase at a time: a second tap while the first is waiting shows InProgress and starts
    // nothing.
    if (_buying) {
        if (_iapItemView) _iapItemView->ShowFailure(Economy::IAP::PurchaseFailure::InProgress);
        return;
    }
    StartTask([this] { return BuyAsync(); }).Forget();
}

engine::Task<> BundleOfferScreen::BuyAsync() {
    auto* shop = GameServices::GetService<ZizivodiVuruv::Shop::IShop>();
    auto bundle = FindBundle(CurrentOfferId());
    if (!shop || !bundle) {
        if (_iapItemView) _iapItemView->ShowFailure(Economy::IAP::PurchaseFailure::Failed);
        co_return;
    }
    // Raised only after the checks, so a failure above leaves the button free for another try.
    _buying = true;
    auto sale = shop->Buy(bundle);
    auto result = co_await sale;
    // The screen may have been taken down while the purchase ran; then there is no view to update
    // and nothing to close.
    if (_destroyed) co_return;
    _buying = false;
    if (!result.Success()) {
        // The screen stays; its view says why.
        if (_iapItemView) _iapItemView->ShowFailure(result.FailureReason);
        co_return;
    }
    // Runs before Close, while the screen still has its origin and can ask for its offer id.
    OnPurchased();
    Close();
}

std::string WelcomeBackBundleScreen::CurrentOfferId() const {
    return WelcomeBackOfferId();
}

void WelcomeBackBundleScreen::OnPurchased() {
    if (auto* bus = GameServices::GetService<IEventManager>()) {
        // The origin tells where the screen was opened from, for example "idle_hud_button" for a
        // tap on the HUD.
        Events::WelcomeBackBundlePurchasedEvent purchased(_origin);
        bus->DispatchEvent(purchased);
    }
}

std::string MilestoneBundleScreen::CurrentOfferId() const {
    return MilestoneOfferId();
}

void MilestoneBundleScreen::OnPurchased() {
    // Marked before the event goes out, so a listener that looks at the bundle finds it purchased
    // already.
    if (auto bundle = FindBundle(CurrentOfferId())) bundle->SetWasPreviouslyPurchased();
    if (auto* bus = GameServices::GetService<IEventManager>())
        bus->DispatchEvent<Events::MilestoneBundlePurchasedEvent>();
}

// ---- the starter bundle ----

void StarterBundleOfferScreen::Setup() {
    UIScreen::Setup();
    if (_closeButton) _closeButton->OnClick().AddListener([this] { Close(); });
    auto* iap = GameServices::GetService<Economy::IAP::IIAPService>();
    auto* starter = GameServices::GetService<IStarterBundleService>();
    if (!iap || !starter || !_iapItemView) return;
    // The choice between the discounted and the base offer is made once, here; Update goes by it
    // for as long as the screen is open.
    _isDiscounted = starter->IsDiscountActive();
    const std::string id = _isDiscounted ? starter->DiscountedOfferId() : starter->BaseOfferId();
    if (!_isDiscounted) {
        if (_timerGroup) _timerGroup->SetActive(false);
        if (_discountTag) _discountTag->SetActive(false);
    }
    auto product = iap->GetProduct(id);
    if (!product) {
        engine::Log::Error("[StarterBundleOfferScreen] No product " + id + " in the store");
        return;
    }
    // Unlike on the bundle screens, the view keeps its own buy handling here and reports the
    // finished purchase through the callback.
    _iapItemView->Setup(*product, nullptr, "StarterBundle", [this] { HandlePurchaseComplete(); });
}

void StarterBundleOfferScreen::Update(float) {
    if (!_isDiscounted || !_iapItemView) return;
    if (auto* starter = GameServices::GetService<IStarterBundleService>())
        _iapItemView->UpdateTimerText(starter->GetDiscountTimeLeftText());
}

void StarterBundleOfferScreen::HandlePurchaseComplete() {
    if (auto* bus = GameServices::GetService<IEventManager>())
        bus->DispatchEvent<Events::StarterBundlePurchasedEvent>();
    Close();
}

// ---- HUD buttons ----

void OfferButton::Show(bool shown) {
    // Compared first, so asking for the state it already has causes no SetActive call.
    if (_content && _content->ActiveSelf() != shown) _content->SetActive(shown);
}

void StarterBundleButton::Start() {
    // _listening keeps a second Start from adding the handlers twice and tells OnDestroy whether
    // there are any to remove.
    if (_button && !_listening) {
        _listening = true;
        _button->OnClick().AddListener([this] { OpenScreen(); });
        if (auto* bus = GameServices::GetService<IEventManager>()) {
            bus->AddEventListener<Events::StarterBundleAvailableEvent>(this,
                                                                       &StarterBundleButton::HandleAvailable);
            bus->AddEventListener<Events::StarterBundlePurchasedEvent>(this,
                                                                       &StarterBundleButton::HandlePurchased);
        }
    }
    // The available event may have gone out before this button existed, so the present state is
    // asked for as well.
    auto* starter = GameServices::GetService<IStarterBundleService>();
    Show(starter && starter->IsBundleOfferActive());
}

void StarterBundleButton::HandleAvailable(Events::StarterBundleAvailableEvent*) {
    Show(true);
}

void StarterBundleButton::HandlePurchased(Events::StarterBundlePurchasedEvent*) {
    Show(false);
}

void StarterBundleButton::Update(float) {
    // A hidden button has no time to follow; Start or HandleAvailable brings it back.
    if (!_content || !_content->ActiveSelf()) return;
    auto* starter = GameServices::GetService<IStarterBundleService>();
    if (!starter) {
        Show(false);
        return;
    }
    const double seconds = starter->GetDiscountTimeLeft().TotalSeconds();
    // The button follows the discount's time, not the whole offer's.
    if (seconds <= 0) {
        Show(false);
        return;
    }
    // Written only after a step of more than one second: with 100.0 on show, 99.0 changes nothing
    // and 98.9 does.
    if (std::abs(seconds - _currentSeconds) > 1) {
        _currentSeconds = seconds;
        if (_timerText) _timerText->SetText(starter->GetDiscountTimeLeftText());
    }
}

void StarterBundleButton::OnDestroy() {
    if (auto* bus = GameServices::GetService<IEventManager>(); bus && _listening) {
        bus->RemoveEventListener<Events::StarterBundleAvailableEvent>(this,
                                                                      &StarterBundleButton::HandleAvailable);
        bus->RemoveEventListener<Events::StarterBundlePurchasedEvent>(this,
                                                                      &StarterBundleButton::HandlePurchased);
    }
}

void StarterBundleButton::OpenScreen() {
    if (auto* ui = GameServices::GetService<Voredude::UI::IUIService>(); ui && _screenData)
        ui->TryOpenScreenAsync(_screenData, true, false).Forget();
}

std::string BundleOfferButton::OfferId() const {
    return _kind == Kind::WelcomeBack ? WelcomeBackOfferId() : MilestoneOfferId();
}

void BundleOfferButton::Start() {
    if (_button && !_listening) {
        _listening = true;
        _button->OnClick().AddListener([this] { OpenScreen(); });
        if (auto* bus = GameServices::GetService<IEventManager>()) {
            // Each button hears only the events of its own kind, so buying one bundle does not
            // hide the other's button.
            if (_kind == Kind::WelcomeBack) {
                bus->AddEventListener<Events::WelcomeBackBundleAvailableEvent>(
                    this, &BundleOfferButton::OnWelcomeBack);
                bus->AddEventListener<Events::WelcomeBackBundlePurchasedEvent>(
                    this, &BundleOfferButton::OnWelcomeBackBought);
            } else {
                bus->AddEventListener<Events::MilestoneBundleAvailableEvent>(this,
                                                                             &BundleOfferButton::OnMilestone);
                bus->AddEventListener<Events::MilestoneBundlePurchasedEvent>(
                    this, &BundleOfferButton::OnMilestoneBought);
            }
        }
    }
    // A running welcome-back offer is picked up here. The milestone button starts hidden and waits
    // for its event, which the map has announced again after a shop load while an offer is
    // running.
    if (_kind == Kind::WelcomeBack) {
        auto* welcome = GameServices::GetService<IWelcomeBackService>();
        Show(welcome && welcome->IsBundleOfferActive() && OfferScreens::WelcomeBackOfferActive());
    } else {
        Show(false);
    }
}

void BundleOfferButton::HandleAvailable() {
    // Kept for Update, which then reads the remaining time without asking the shop on every frame.
    _bundle = FindBundle(OfferId());
    // Shown only for an offer that can be bought.
    Show(_bundle && _bundle->ShouldBeActive());
}

void BundleOfferButton::HandlePurchased() {
    Show(false);
}

void BundleOfferButton::Update(float) {
    if (!_content || !_content->ActiveSelf()) return;
    const int seconds = _bundle ? _bundle->GetRemainingSecondsToExpire() : 0;
    // With a bundle at hand, 0 seconds still shows; only a negative count hides the button.
    if (_bundle && seconds < 0) {
        Show(false);
        return;
    }
    if (seconds != _currentRemainingSeconds) {
        _currentRemainingSeconds = seconds;
        if (_timerText) _timerText->SetText(Voredude::UI::TimeUtils::GetTimeLeftText(seconds, false));
    }
}

void BundleOfferButton::OnDestroy() {
    auto* bus = GameServices::GetService<IEventManager>();
    if (!bus || !_listening) return;
    // Removes the listeners of both kinds although Start added only one pair, so this relies on
    // the bus accepting a removal that matches nothing.
    bus->RemoveEventListener<Events::WelcomeBackBundleAvailableEvent>(this,
                                                                      &BundleOfferButton::OnWelcomeBack);
    bus->RemoveEventListener<Events::WelcomeBackBundlePurchasedEvent>(
        this, &BundleOfferButton::OnWelcomeBackBought);
    bus->RemoveEventListener<Events::MilestoneBundleAvailableEvent>(this, &BundleOfferButton::OnMilestone);
    bus->RemoveEventListener<Events::MilestoneBundlePurchasedEvent>(this,
                                                                    &BundleOfferButton::OnMilestoneBought);
}

void BundleOfferButton::OpenScreen() {
    auto* ui = GameServices::GetService<Voredude::UI::IUIService>();
    if (!ui || !_screenData) return;
    // The welcome-back screen needs an origin, which the general open call does not carry.
    if (_kind == Kind::WelcomeBack)
        OfferScreens::OpenWelcomeBackBundle(*ui, _screenData, "idle_hud_button").Forget();
    else
        ui->TryOpenScreenAsync(_screenData, true, false).Forget();
}

// ---- idle events ----

void ShowStarterBundleOffer::Execute() {
    RunGuarded(ExecuteAsync());
}

engine::Task<> ShowStarterBundleOffer::ExecuteAsync() {
    // Recorded before the screen opens, so the offer counts as made even if no screen can be
    // shown.
    if (auto* save = OfferSave(_saveData)) save->RegisterStarterBundleOffered();
    // Announced before the wait, so the HUD button can appear while the screen is still open.
    if (auto* bus = GameServices::GetService<IEventManager>())
        bus->DispatchEvent<Events::StarterBundleAvailableEvent>();
    auto shown = OpenAndWait<StarterBundleOfferScreen>(_screenData);
    co_await shown;
    // Also reached when no screen opened, since OpenAndWait then ends with null.
    RaiseFinished();
}

void MilestoneBundleEvent::Execute() {
    RunGuarded(ExecuteAsync());
}

engine::Task<> MilestoneBundleEvent::ExecuteAsync() {
    if (auto* save = OfferSave(_saveData)) save->RegisterMilestoneBundleOffered();
    // The bundle button looks its bundle up on hearing this, so the milestone service has to name
    // the offer by now.
    if (auto* bus = GameServices::GetService<IEventManager>())
        bus->DispatchEvent<Events::MilestoneBundleAvailableEvent>();
    auto shown = OpenAndWait<MilestoneBundleScreen>(_screenData);
    co_await shown;
    RaiseFinished();
}

}  // namespace Voredude::Idle::UI
