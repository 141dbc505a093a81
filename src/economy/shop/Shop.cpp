/*
 * Sells catalogue items through strategies looked up by id and relays the wallet's change signal
 * to the shop's own listeners. Create reads the items and registers the strategies before it hands
 * the shop out. A sale goes from Shop::Buy to the item's strategy, for credit items on to one
 * exchange in the wallet, and comes back as a BuyResult. Overlapping Buy calls share the set of
 * ids being sold.
 */
#include "economy/shop/Shop.h"

#include <stdexcept>

#include "core/ILogger.h"
#include "core/PrettyPrint.h"
#include "engine/core/Log.h"

namespace ZizivodiVuruv::Shop {

namespace {
const std::string kCreditStrategy = CreditBuyStrategy::Id;

// Labels a wallet change with the item behind it: id "gems" gives "shop_buy_gems".
std::string Placement(const IBuyable& buyable) {
    return "shop_buy_" + buyable.Id();
}
}  // namespace

const std::string& CreditBuyable::StrategyID() const {
    return kCreditStrategy;
}

std::string BuyResult::ToString() const {
    using ZizivodiVuruv::Logging::PrettyPrint;
    std::string text =
        "Purchase of " +
        PrettyPrint::Bold(PrettyPrint::Yellow(Buyable ? Buyable->ToString() : std::string("nothing"))) +
        " - Result: ";
    if (Success()) return text + PrettyPrint::Bold(PrettyPrint::Green("SUCCESS."));
    return text + PrettyPrint::Bold(PrettyPrint::Red("FAILED.")) +
           " Reason: " + PrettyPrint::Red(FailureReason) + ".";
}

const std::string& CreditBuyStrategy::StrategyID() const {
    return kCreditStrategy;
}

engine::Task<BuyResult> CreditBuyStrategy::Buy(std::shared_ptr<ICreditBuyable> item) {
    // Payment and grant are one wallet call, so its single answer decides the sale: true leaves
    // the reason empty, which Success reads as sold.
    const bool exchanged = credits.ExchangeCredits(item->Price(), item->CreditsToAdd(), Placement(*item));
    co_return BuyResult{item, exchanged ? "" : Shop::Reasons::NotEnoughCredits};
}

PurchaseAvailability CreditBuyStrategy::IsAvailableForBuying(const ICreditBuyable& item) const {
    // Consumables can be bought repeatedly. Any other type counts as owned once the wallet holds
    // what it grants: an item granting 1 of a credit turns Unavailable when the player has that 1.
    // The price is not looked at here.
    if (item.Type() == BuyableType::Consumable) return PurchaseAvailability::Available;
    return credits.PlayerHasCredits(item.CreditsToAdd()) ? PurchaseAvailability::Unavailable
                                                         : PurchaseAvailability::Available;
}

void Shop::Log(Logging::ILogger* logger, const std::string& message) {
    if (logger)
        logger->Log(LogTag, message);
    else
        engine::Log::Info("[Shop] " + message);
}
void Shop::Warning(Logging::ILogger* logger, const std::string& message) {
    if (logger)
        logger->LogWarning(LogTag, message);
    else
        engine::Log::Warning("[Shop] " + message);
}
void Shop::Error(Logging::ILogger* logger, const std::string& message) {
    if (logger)
        logger->LogError(LogTag, message);
    else
        engine::Log::Error("[Shop] " + message);
}

void Shop::AddCredits(ICredits& wallet, const IBuyable& buyable) {
    wallet.AddCredits(buyable.CreditsToAdd(), Placement(buyable));
}

engine::Task<std::unique_ptr<Shop>> Shop::Create(
    ICredits& credits, Logging::ILogger* logger, IBuyablesProvider* buyablesProvider,
    std::vector<std::shared_ptr<IBuyStrategy>> customStrategies) {
    std::unique_ptr<Shop> shop(new Shop(credits, logger));
    Log(logger, "Initializing Shop.");
    shop->buyablesProvider = buyablesProvider;
    auto read = shop->ReadBuyables();
    co_await read;
    // Custom strategies go in before the built-in one, which is added only if its id is still
    // free, so a custom strategy can take over "credit". Of two with the same id the later stays.
    for (auto& strategy : customStrategies)
        if (strategy) shop->strategies[strategy->StrategyID()] = strategy;
    if (!shop->strategies.count(kCreditStrategy))
        shop->strategies[kCreditStrategy] = std::make_shared<CreditBuyStrategy>(credits);
    for (auto& [id, strategy] : shop->strategies) strategy->Initialize(*shop);
    // A plain pointer is enough for the handler: moving the unique_ptr out to the caller does not
    // move the Shop itself.
    Shop* raw = shop.get();
    shop->walletChanged = credits.CreditChangedEvent().Connect(
        [raw](const std::string& name) { raw->creditChangedEvent.Emit(name); });
    Log(logger, "Shop initialized.");
    co_return shop;
}

engine::Task<> Shop::ReadBuyables() {
    buyables.clear();
    order.clear();
    if (!buyablesProvider) {
        Warning(logger, "No provider of buyable items: the shop sells nothing.");
        co_return;
    }
    auto get = buyablesProvider->GetBuyables();
    auto items = co_await get;
    for (auto& item : items) {
        if (!item) continue;
        // emplace refuses an id already present, so a duplicate fails the read instead of being
        // dropped silently.
        if (!buyables.emplace(item->Id(), item).second)
            throw std::invalid_argument("Two buyable items share the id " + item->Id());
        // The map sorts by id; this list keeps the provider's order.
        order.push_back(item->Id());
    }
}

engine::Task<BuyResult> Shop::Buy(std::shared_ptr<IBuyable> buyable) {
    if (!buyable) co_return BuyResult{nullptr, Reasons::NoStrategy};
    Log(logger, "Initiating shop purchase of " +
                    ZizivodiVuruv::Logging::PrettyPrint::Bold(
                        ZizivodiVuruv::Logging::PrettyPrint::Yellow(buyable->ToString())) +
                    ".");
    auto strategy = strategies.find(buyable->StrategyID());
    if (strategy == strategies.end()) {
        // Answered as a failed sale: an unknown strategy must not end the caller's task.
        BuyResult result{buyable, Reasons::NoStrategy};
        Error(logger, result.ToString() + " No strategy \"" + buyable->StrategyID() + "\".");
        co_return result;
    }
    if (buying.count(buyable->Id())) {
        // A second tap while its sale runs: one sale of an item at a time.
        BuyResult result{buyable, Reasons::InProgress};
        Warning(logger, result.ToString());
        co_return result;
    }
    // Marked before the sale can suspend, so a call arriving while it waits finds the id. Another
    // object with the same id is held back too.
    buying.insert(buyable->Id());
    BuyResult result;
    // An exception must release the id as well, or later purchases of this item would end as
    // PurchaseInProgress. The caller still gets the strategy's own exception.
    try {
        auto sale = strategy->second->Buy(buyable);
        result = co_await sale;
    } catch (...) {
        buying.erase(buyable->Id());
        throw;
    }
    buying.erase(buyable->Id());
    Log(logger, result.ToString());
    co_return result;
}

bool Shop::TryGetBuyableByPredicate(const std::function<bool(const IBuyable&)>& predicate,
                                    std::shared_ptr<IBuyable>& buyable) const {
    // Searches in the provider's order, so the earliest of several matches wins.
    for (const auto& id : order) {
        const auto& item = buyables.at(id);
        if (predicate(*item)) {
            buyable = item;
            return true;
        }
    }
    buyable = nullptr;
    return false;
}

std::shared_ptr<IBuyable> Shop::FindBuyable(const std::string& id) const {
    auto it = buyables.find(id);
    return it == buyables.end() ? nullptr : it->second;
}

engine::Task<> Shop::Reset() {
    // The catalogue comes first: if reading it throws, the wallet is not reset.
    auto read = ReadBuyables();
    co_await read;
    auto reset = credits.Reset();
    co_await reset;
}

}  // namespace ZizivodiVuruv::Shop
