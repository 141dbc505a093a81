/*
 * Fills a product's view with title, price, payouts and a status line, and carries a buy press
 * through to the granted purchase. Setup stores the product and hooks the button; a press then
 * runs the owner's override or asks the purchase service, whose answer ends in
 * HandlePurchaseComplete or ShowFailure. A store card wraps one such view and passes it a
 * completion handler, which can ask over the event bus for the store to be rebuilt. Setup must
 * come before a press, because the press buys the stored product. Widget fields may be null, so
 * they are tested before use.
 */
#include "ui/idle/store/IAPItemView.h"

#include <cmath>
#include <sstream>

#include "core/GameServices.h"
#include "core/IEventManager.h"
#include "economy/SaveModules.h"
#include "economy/boosters/BoosterSaveData.h"
#include "economy/currencies/CurrencyProvider.h"
#include "economy/iap/IIAPService.h"
#include "economy/offers/IStarterBundleService.h"
#include "economy/timedbonus/ITimedBonusService.h"
#include "economy/timedbonus/TimedBonusData.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "level/controller/ControllerEvents.h"
#include "ui/idle/store/StoreScreen.h"
#include "ui/level/screens/LevelScreens.h"

namespace Voredude::Idle::UI::Store {

namespace {

using Economy::ProductPayout;
using Economy::IAP::IIAPService;
using ServiceLocator::GameServices;

std::string Text(const char* entry, const char* fallback) {
    return Gameplay::UI::LocalizedText(IAPItemView::TableName, entry, fallback);
}

// Default stream formatting drops trailing zeros, so a quantity of 3.0 reads "3" and 1.5 reads
// "1.5".
std::string Number(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

}  // namespace

// ---- booster list ----

void StoreCatalogueBoosterItem::Setup(const std::string& icon, const std::string& boosterId,
                                      double quantity) {
    _boosterId = boosterId;
    if (_icon) _icon->SetText(Gameplay::UI::SpriteTag(icon));
    if (_quantityText) _quantityText->SetText("x" + Number(quantity));
}

void StoreCatalogueBoosterView::Add(const std::string& icon, const std::string& boosterId, double quantity) {
    if (!_content) return;
    auto* rect = engine::ui::CreateRect("Booster_" + boosterId, &_content->GetGameObject());
    rect->SetAnchors({0, 0.5f}, {0, 0.5f});
    rect->SetPivot({0.5f, 0.5f});
    rect->SetSizeDelta({_itemWidth, 110});
    // Items run from left to right, each centred in its own slot. With the default width of 150
    // the first sits at 75, the second at 225 and the third at 375.
    rect->SetAnchoredPosition({_itemWidth * (static_cast<float>(_itemCount) + 0.5f), 0});
    auto* item = rect->GetGameObject().AddComponent<StoreCatalogueBoosterItem>();
    auto label = [&](const char* name, float size, engine::Vector2 offset, float width) {
        auto* r = engine::ui::CreateRect(name, &rect->GetGameObject());
        r->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        r->SetSizeDelta({width, size * 1.3f});
        r->SetAnchoredPosition(offset);
        auto* t = r->GetGameObject().AddComponent<engine::ui::Text>();
        t->SetFontSize(size);
        t->SetColor({0.16f, 0.20f, 0.26f, 1});
        t->SetBold(true);
        t->SetRichText(true);
        t->SetAlignment(engine::ui::TextAnchor::MiddleCenter);
        t->SetRaycastTarget(false);
        return t;
    };
    // The labels are assigned before Setup runs, because Setup skips a label that is still null
    // and the item would stay blank.
    item->_icon = label("Icon", 56, {-25, 0}, 80);
    item->_quantityText = label("Quantity", 36, {40, -20}, 80);
    item->Setup(icon, boosterId, quantity);
    ++_itemCount;
}

// ---- product view ----

void IAPItemView::Setup(const ProductData& productData, engine::ui::RectTransform* tooltipClampRect,
                        std::string currencyLocation, Callback onPurchaseComplete) {
    _productData = productData;
    _tooltipClampRect = tooltipClampRect;
    _currencyLocation = std::move(currencyLocation);
    _onPurchaseComplete = std::move(onPurchaseComplete);
    // The listener is added once even if Setup runs again for another product; a second one would
    // turn a single press into two purchase requests. It reads the members at press time, so it
    // follows the latest product.
    if (_buyButton && !_listening) {
        _listening = true;
        _buyButton->OnClick().AddListener([this] { HandleBuyButtonClicked(); });
    }
    // SetupPayouts and the title and price lines read _productData, so they come after it is
    // stored.
    SetupPayouts();
    if (_titleText) _titleText->SetText(Economy::IAP::IAPExtensions::GetLocalizedTitle(_productData));
    if (_buyButtonText) _buyButtonText->SetText(Economy::IAP::IAPExtensions::PriceText(_productData));
    if (_statusText) _statusText->SetText("");
}

// The action replaces the whole purchase path, including the payout and the status text. Passing
// an empty callback brings the normal purchase back.
void IAPItemView::OverrideBuyButton(Callback onClick) {
    _buyButtonClickedOverride = std::move(onClick);
}

void IAPItemView::UpdateTimerText(const std::string& text) {
    if (_timerText) _timerText->SetText(text);
}

std::string IAPItemView::TranslatedDuration(double durationInMinutes) {
    // Anything up to an hour reads the same, so 30 minutes is also "1 hour". Above that the
    // division may leave a fraction: 90 gives "1.5 hours" and 1440 gives "24 hours".
    if (durationInMinutes <= 60) return Gameplay::UI::LocalizedText("DateTimeTable", "1_hour", "1 hour");
    return Gameplay::UI::LocalizedText("DateTimeTable", "x_hours", "{X} hours",
                                       {{"X", Number(durationInMinutes / 60)}});
}

// Goes through the payouts once and sends each kind to its own widget. There is a single currency
// label and a single bonus group, so a later payout of the same kind overwrites the earlier one,
// while boosters are appended to a list.
void IAPItemView::SetupPayouts() {
    // Hidden first and shown again only by a currency payout that is found, so a product without
    // one leaves no old amount on screen.
    if (_currencyText) _currencyText->GetGameObject().SetActive(false);
    bool timedBonus = false;
    auto* boosters = Economy::CurrentSaveModule<Boosters::Save::BoosterSaveData>();
    for (const auto& payout : _productData.Payouts) {
        if (payout.Type == ProductPayout::PayoutType::Currency) {
            auto* currency = Currencies::CurrencyProvider::Find(payout.Subtype);
            if (!currency) {
                engine::Log::Error("Failed to get currency with key '" + payout.Subtype + "'");
                // An unknown currency drops just this payout; the remaining ones are still shown.
                continue;
            }
            if (_currencyText) {
                const std::string amount = Number(payout.Quantity);
                _currencyText->SetText(_showIconOnCurrencyText
                                           ? Gameplay::UI::SpriteTag(payout.Subtype) + " " + amount
                                           : amount);
                _currencyText->GetGameObject().SetActive(true);
            }
        } else if (payout.Type == ProductPayout::PayoutType::Item && payout.Subtype == "timed_bonus") {
            if (!_timedBonusGroup) continue;
            // The bonus is needed for its icon alone. With no service or an unknown id the
            // "infinity" glyph stands in, and the duration is still shown.
            auto* service = GameServices::GetService<TimedBonus::ITimedBonusService>();
            auto* bonus = service ? service->GetTimedBonusFromID(payout.Data) : nullptr;
            if (_bonusImage)
                _bonusImage->SetText(Gameplay::UI::SpriteTag(bonus ? bonus->Icon() : "infinity"));
            if (_bonusText) _bonusText->SetText(TranslatedDuration(payout.Quantity));
            timedBonus = true;
        } else if (payout.Type == ProductPayout::PayoutType::Item &&
                   payout.Subtype.find("booster") != std::string::npos && payout.Quantity > 0) {
            // The subtype merely has to contain "booster"; which booster it is comes from Data.
            // One that the save module does not know, or a missing module, adds no entry.
            auto* booster = boosters ? boosters->GetBooster(payout.Data) : nullptr;
            if (booster && _boosterView) _boosterView->Add(booster->Icon(), booster->ID(), payout.Quantity);
        }
    }
    // Covers both directions: the group is shown when a timed bonus was found and hidden when none
    // was. It is left alone if it is already in the right state.
    if (_timedBonusGroup && _timedBonusGroup->ActiveSelf() != timedBonus)
        _timedBonusGroup->SetActive(timedBonus);
}

void IAPItemView::HandleBuyButtonClicked() {
    if (_buyButtonClickedOverride) {
        _buyButtonClickedOverride();
        return;
    }
    auto* iap = GameServices::GetService<IIAPService>();
    if (!iap) {
        ShowFailure(Economy::IAP::PurchaseFailure::Failed);
        return;
    }
    // Clears the message of an earlier attempt, so that it is not taken for the result of this
    // one.
    if (_statusText) _statusText->SetText("");
    // The callback holds its own reference to the flag, so the flag can still be read after the
    // view is gone. Nothing of `this` may be used before that check.
    auto alive = _alive;
    iap->BuyProduct(_productData, _currencyLocation, [this, alive](bool success, const std::string& reason) {
        // A view destroyed meanwhile does nothing: the service pays the purchase out itself.
        if (!*alive) return;
        if (success)
            HandlePurchaseComplete();
        else
            ShowFailure(reason);
    });
}

void IAPItemView::HandlePurchaseComplete() {
    if (auto* iap = GameServices::GetService<IIAPService>())
        iap->GivePayouts(_productData, _currencyLocation);
    if (_statusText) _statusText->SetText(Text("purchase_done", "Thank you! Your purchase is yours."));
    // The owner is called last because a store card's handler may trigger a refresh that discards
    // the card holding this view.
    if (_onPurchaseComplete) _onPurchaseComplete();
}

// Compares the reason with the known constants; any other value, including Failed itself, ends in
// the general failure text.
void IAPItemView::ShowFailure(const std::string& reason) {
    namespace F = Economy::IAP;
    std::string text;
    if (reason == F::PurchaseFailure::Cancelled)
        text = Text("purchase_cancelled", "Purchase cancelled: nothing was charged.");
    else if (reason == F::PurchaseFailure::Pending)
        text = Text("purchase_pending", "The purchase is pending: nothing is given until it completes.");
    else if (reason == F::PurchaseFailure::InProgress)
        text = Text("purchase_busy", "Another purchase is in progress.");
    else
        text = Text("purchase_failed", "The purchase failed: nothing was charged.");
    if (_statusText) _statusText->SetText(text);
}

// Tells a purchase callback still under way that the view is gone, so it returns before using a
// dangling pointer.
void IAPItemView::OnDestroy() {
    *_alive = false;
}

// ---- store cards ----

engine::ui::RectTransform* StoreCatalogueItem::RectTransform() const {
    return GetGameObject().GetComponent<engine::ui::RectTransform>();
}

void StoreCatalogueItem::Setup(const ProductData& item, const BundleViewConfig& viewConfig,
                               engine::ui::RectTransform* tooltipClampRect) {
    _productData = item;
    _viewConfig = viewConfig;
    // The call goes through the virtual method, so a starter bundle card gets its own handler.
    if (_iapItemView)
        _iapItemView->Setup(item, tooltipClampRect, "IAP", [this] { HandlePurchaseComplete(); });
    SetCurrencyActive(item.HasCurrencyPayout());
    SetupThumb();
}

void StoreCatalogueItem::HandlePurchaseComplete() {
    // Buying a one-time offer asks for a rebuild of the store; for other products the cards stay
    // as they are.
    if (!_productData.OneTimeOffer) return;
    if (auto* bus = GameServices::GetService<IEventManager>()) {
        RefreshStoreEvent refresh;
        bus->DispatchEvent(refresh);
    }
}

void StoreCatalogueItem::SetCurrencyActive(bool active) {
    if (_currencyContainer) _currencyContainer->SetActive(active);
}

void StoreCatalogueItem::SetupThumb() {
    if (_thumbnail && !_viewConfig.BundleIcon().empty())
        _thumbnail->SetText(Gameplay::UI::SpriteTag(_viewConfig.BundleIcon()));
}

void StarterBundlePackItem::Setup(const ProductData& item, const BundleViewConfig& viewConfig,
                                  engine::ui::RectTransform* tooltipClampRect) {
    StoreCatalogueItem::Setup(item, viewConfig, tooltipClampRect);
    // The store id alone decides this. CataloguePage::TryCreateItem looks the product up under the
    // discounted offer's id while the discount is active.
    _isDiscounted = item.StoreId.find("discount") != std::string::npos;
    if (!_isDiscounted) {
        if (_timerGroup) _timerGroup->SetActive(false);
        if (_discountTag) _discountTag->SetActive(false);
    }
}

// Rewrites the remaining time on each update; a card without a discount leaves at once.
void StarterBundlePackItem::Update(float) {
    if (!_isDiscounted || !_iapItemView) return;
    if (auto* starter = GameServices::GetService<IStarterBundleService>())
        _iapItemView->UpdateTimerText(starter->GetDiscountTimeLeftText());
}

// Replaces the base handler, so the refresh is sent whether or not the product is marked as a
// one-time offer. No member is used after the first dispatch, since the refresh clears the store's
// cards, possibly this one too.
void StarterBundlePackItem::HandlePurchaseComplete() {
    if (auto* bus = GameServices::GetService<IEventManager>()) {
        RefreshStoreEvent refresh;
        bus->DispatchEvent(refresh);
        bus->DispatchEvent<Gameplay::Events::StarterBundlePurchasedEvent>();
    }
}

}  // namespace Voredude::Idle::UI::Store
