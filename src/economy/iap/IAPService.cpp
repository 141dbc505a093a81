/*
 * Sells the store's products for real money and grants what they pay. The constructor joins the
 * store's list with the payouts into a catalogue that is not changed afterwards. A purchase goes
 * from BuyProduct through the store's answer to HandleOutcome, which keeps a receipt by product
 * id, calls the buyer back and pays the receipt itself if it is still there. GivePayouts,
 * HandleOutcome and CompletePendingPurchases all end in Grant, which refuses a token that the
 * save's record already holds.
 */
#include "economy/iap/IAPService.h"

#include <cstdio>

#include "core/GameServices.h"
#include "economy/SaveModules.h"
#include "economy/iap/StorePurchaseSaveData.h"
#include "engine/core/Clock.h"
#include "engine/core/Folders.h"
#include "engine/core/Log.h"
#include "engine/sdk/StoreBilling.h"
#include "engine/sdk/StorePurchasePanel.h"
#include "persistence/save/CombinedSaveChange.h"
#include "persistence/save/ISaveService.h"

namespace Voredude::Economy::IAP {

namespace {

using engine::sdk::PurchaseState;
using engine::sdk::StoreBilling;

constexpr const char* kDefaultSource = "IAP";

}  // namespace

// Two decimals whatever the currency, so a price of 5 in USD gives "5.00 USD". snprintf cuts a
// longer text to the 63 characters that fit before the terminator.
std::string IAPExtensions::PriceText(const ProductData& product) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f %s", product.LocalizedPrice, product.IsoCurrencyCode.c_str());
    return text;
}

IAPService::IAPService() {
    auto& billing = StoreBilling::Instance();
    billing.Initialize(engine::Folders::StreamingAssetsPath() / "resources" / ProductsFile,
                       engine::Folders::PersistentDataPath());
    engine::sdk::StorePurchasePanel::Install();
    for (const auto& product : billing.Products()) {
        ProductData data;
        data.StoreId = product.id;
        data.Title = product.title;
        data.Description = product.description;
        data.LocalizedPrice = product.price;
        data.IsoCurrencyCode = product.currencyCode;
        data.OneTimeOffer = product.oneTime;
        // Read once, here: Grant pays from this copy, so a payout tuned later takes effect only
        // when the service is built again.
        data.Payouts = ProductPayouts::GetTunedPayouts(product.id);
        _catalog[product.id] = std::move(data);
    }
    engine::Log::Info(std::string(LogPrefix) + "The store sells " + std::to_string(_catalog.size()) +
                      " products");
}

// The flag is shared with the callback given to the store. An answer that arrives after the
// service is gone finds it false and returns before it touches a member.
IAPService::~IAPService() {
    *_alive = false;
}

std::optional<ProductData> IAPService::GetProduct(const std::string& storeId) const {
    auto it = _catalog.find(storeId);
    if (it == _catalog.end()) return std::nullopt;
    return it->second;
}

void IAPService::BuyProduct(const ProductData& product, const std::string& source, PurchaseCallback done) {
    if (_purchasing) {
        // A second tap while the store still asks: one purchase at a time, never two.
        engine::Log::Warning(std::string(LogPrefix) + "A purchase is in progress; " + product.StoreId +
                             " is not bought again");
        if (done) done(false, PurchaseFailure::InProgress);
        return;
    }
    if (!_catalog.count(product.StoreId)) {
        engine::Log::Error(std::string(LogPrefix) + "The store has no product " + product.StoreId);
        if (done) done(false, PurchaseFailure::UnknownProduct);
        return;
    }
    // Set before the store is asked: an answer given inside the Purchase call itself clears the
    // flag in HandleOutcome, and setting it afterwards would leave the service busy for good.
    _purchasing = true;
    auto alive = _alive;
    const std::string from = source.empty() ? std::string(kDefaultSource) : source;
    StoreBilling::Instance().Purchase(product.StoreId, from,
                                      [this, alive, from, done](const engine::sdk::PurchaseOutcome& outcome) {
                                          if (!*alive) return;
                                          HandleOutcome(outcome, from, done);
                                      });
}

void IAPService::HandleOutcome(const engine::sdk::PurchaseOutcome& outcome, const std::string& source,
                               PurchaseCallback done) {
    // Cleared before the callback runs, so that the callback may start the next purchase without
    // being refused as InProgress.
    _purchasing = false;
    switch (outcome.state) {
        case PurchaseState::Purchased: {
            const Receipt receipt{outcome.purchase.token, outcome.purchase.productId, source};
            engine::Log::Info(std::string(LogPrefix) + "Purchase of " + receipt.productId + " completed");
            // The receipt has to be in place before the callback, because the callback may call
            // GivePayouts, which looks for it here and takes it out.
            _awaitingPayout[receipt.productId] = receipt;
            if (done) done(true, "");
            // Nobody paid it out (the asking card is gone): the service does, once.
            auto it = _awaitingPayout.find(receipt.productId);
            // A missing entry means the callback has paid it. The token is compared as well,
            // because the map is keyed by product: an entry with another token belongs to a
            // different purchase of the same product and is left alone.
            if (it != _awaitingPayout.end() && it->second.token == receipt.token) {
                _awaitingPayout.erase(it);
                Grant(receipt, receipt.source);
            }
            return;
        }
        case PurchaseState::Cancelled:
            engine::Log::Info(std::string(LogPrefix) + "The purchase was cancelled");
            if (done) done(false, PurchaseFailure::Cancelled);
            return;
        case PurchaseState::Pending:
            engine::Log::Warning(std::string(LogPrefix) + "The purchase is pending; nothing is granted");
            if (done) done(false, PurchaseFailure::Pending);
            return;
        case PurchaseState::Failed:
            engine::Log::Error(std::string(LogPrefix) + "The purchase failed: " + outcome.error);
            if (done) done(false, PurchaseFailure::Failed);
            return;
    }
}

// Pays the receipt kept by HandleOutcome and not the product passed in, of which only the store id
// is used. An empty source falls back to the one given to BuyProduct. The result is also false
// when Grant finds the token already recorded.
bool IAPService::GivePayouts(const ProductData& product, const std::string& source) {
    auto it = _awaitingPayout.find(product.StoreId);
    if (it == _awaitingPayout.end()) {
        engine::Log::Error(std::string(LogPrefix) + "No completed purchase of " + product.StoreId +
                           " waits for its payouts; nothing is granted");
        return false;
    }
    const Receipt receipt = it->second;
    // Taken out before the grant, so a listener of OnPaidOut that calls GivePayouts for the same
    // product finds nothing to pay again. The receipt is a copy because erasing destroys the
    // entry.
    _awaitingPayout.erase(it);
    return Grant(receipt, source.empty() ? receipt.source : source);
}

bool IAPService::Grant(const Receipt& receipt, const std::string& source) {
    // A purchase left from an earlier start can name a product that the store's list no longer
    // has; its payouts are then looked up directly by id.
    auto catalogued = _catalog.find(receipt.productId);
    const auto payouts = catalogued != _catalog.end() ? catalogued->second.Payouts
                                                      : ProductPayouts::GetTunedPayouts(receipt.productId);
    auto* record = CurrentSaveModule<StorePurchaseSaveData>();
    if (record && record->Holds(receipt.token)) {
        engine::Log::Warning(std::string(LogPrefix) + "The purchase " + receipt.token +
                             " has paid out already");
        return false;
    }
    {
        // What it pays and the record that it paid reach the save file together.
        SaveService::CombinedSaveChange together(
            ServiceLocator::GameServices::GetService<SaveService::ISaveService>());
        ProductPayouts::GivePayouts(payouts, source);
        if (record)
            record->Add(
                {receipt.token, receipt.productId, source, engine::Clock::Current().UtcNow().Ticks()});
        _paidOut.Emit(receipt.productId);
    }
    engine::Log::Info(std::string(LogPrefix) + "Paid out " + receipt.productId + " (" + source + ")");
    return true;
}

// A completed purchase counts from the moment its receipt is kept, before a row exists in the
// save. Without the save module only those receipts can answer.
bool IAPService::WasBought(const std::string& storeId) const {
    if (_awaitingPayout.count(storeId)) return true;
    auto* record = CurrentSaveModule<StorePurchaseSaveData>();
    return record && record->HoldsProduct(storeId);
}

// Sorts the store's unconsumed purchases into three cases: recorded ones are consumed, ones with a
// receipt in this session are skipped, and the rest are paid. A purchase paid here is not consumed
// in the same pass; it stays with the store until a later call finds its token in the record.
void IAPService::CompletePendingPurchases() {
    auto* record = CurrentSaveModule<StorePurchaseSaveData>();
    // Without the record, paid and unpaid purchases cannot be told apart, so nothing is consumed
    // or granted.
    if (!record) return;
    auto& billing = StoreBilling::Instance();
    for (const auto& purchase : billing.UnconsumedPurchases()) {
        if (record->Holds(purchase.token)) {
            // Paid and on disk since an earlier start: the store may forget it.
            billing.Consume(purchase.token);
            continue;
        }
        // Such a purchase is still being handled by HandleOutcome, which pays it itself if the
        // callback does not. The search goes by token, since the map's key is the product id.
        bool inSession = false;
        for (const auto& [id, receipt] : _awaitingPayout)
            inSession = inSession || receipt.token == purchase.token;
        if (inSession) continue;
        engine::Log::Warning(std::string(LogPrefix) + "The purchase of " + purchase.productId +
                             " completed before the game ended without paying out; it pays out now");
        Grant({purchase.token, purchase.productId,
               purchase.payload.empty() ? kDefaultSource : purchase.payload},
              purchase.payload.empty() ? kDefaultSource : purchase.payload);
    }
}

}  // namespace Voredude::Economy::IAP
