#pragma once
// The shop: a catalogue of buyable items keyed by id, each sold by the strategy its StrategyID
// names. Buy gives a BuyResult that says whether the sale succeeded and, if not, why: an item
// whose strategy is not registered fails with "NoStrategy" (never an exception), and an item
// whose sale is still running fails with "PurchaseInProgress" (two taps never buy it twice). The
// shop also stands for the named-credits wallet, forwarding every operation to it. One strategy
// is built in: "credit", which exchanges an item's credit price for the credits it grants.
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "economy/credits/Credits.h"
#include "engine/core/Signal.h"
#include "engine/core/Task.h"

namespace ZizivodiVuruv::Logging {
class ILogger;
}

namespace ZizivodiVuruv::Shop {

enum class BuyableType { Consumable = 0, NonConsumable = 1, Subscription = 2 };
enum class PurchaseAvailability { Unknown = 0, Available = 1, Unavailable = 2 };

class IBuyable {
public:
    virtual ~IBuyable() = default;
    virtual const std::string& Id() const = 0;
    virtual std::vector<CreditAmount> CreditsToAdd() const = 0;
    virtual const std::string& StrategyID() const = 0;
    virtual BuyableType Type() const = 0;
    virtual std::string ToString() const { return Id(); }
};

class ICreditBuyable : public IBuyable {
public:
    virtual std::vector<CreditAmount> Price() const = 0;
};

class CreditBuyable final : public ICreditBuyable {
public:
    CreditBuyable(std::string id, BuyableType type, std::vector<CreditAmount> price,
                  std::vector<CreditAmount> creditsToAdd)
        : id(std::move(id)), type(type), price(std::move(price)), creditsToAdd(std::move(creditsToAdd)) {}
    const std::string& Id() const override { return id; }
    std::vector<CreditAmount> CreditsToAdd() const override { return creditsToAdd; }
    const std::string& StrategyID() const override;
    BuyableType Type() const override { return type; }
    std::vector<CreditAmount> Price() const override { return price; }

private:
    std::string id;
    BuyableType type;
    std::vector<CreditAmount> price;
    std::vector<CreditAmount> creditsToAdd;
};

struct BuyResult {
    std::shared_ptr<IBuyable> Buyable;
    std::string FailureReason;  // empty on success
    bool Success() const { return FailureReason.empty(); }
    // "Purchase of <b>..</b> - Result: SUCCESS." with rich-text markup.
    std::string ToString() const;
};

class IShop;

class IBuyStrategy {
public:
    virtual ~IBuyStrategy() = default;
    virtual engine::Task<BuyResult> Buy(std::shared_ptr<IBuyable> buyable) = 0;
    virtual const std::string& StrategyID() const = 0;
    virtual void Initialize(IShop& shop) = 0;
};

// Sells one kind of item; an item of another kind fails with "WrongStrategy".
template <typename T>
class BuyStrategy : public IBuyStrategy {
public:
    engine::Task<BuyResult> Buy(std::shared_ptr<IBuyable> buyable) override;
    void Initialize(IShop& s) override { shop = &s; }
    virtual engine::Task<BuyResult> Buy(std::shared_ptr<T> item) = 0;
    virtual PurchaseAvailability IsAvailableForBuying(const T& item) const = 0;

protected:
    IShop* shop = nullptr;
};

template <typename T>
engine::Task<BuyResult> BuyStrategy<T>::Buy(std::shared_ptr<IBuyable> buyable) {
    auto item = std::dynamic_pointer_cast<T>(buyable);
    if (!item) co_return BuyResult{buyable, "WrongStrategy"};
    auto sale = Buy(item);
    co_return co_await sale;
}

class CreditBuyStrategy final : public BuyStrategy<ICreditBuyable> {
public:
    static constexpr const char* Id = "credit";
    explicit CreditBuyStrategy(ICredits& credits) : credits(credits) {}
    const std::string& StrategyID() const override;
    using BuyStrategy<ICreditBuyable>::Buy;
    engine::Task<BuyResult> Buy(std::shared_ptr<ICreditBuyable> item) override;
    PurchaseAvailability IsAvailableForBuying(const ICreditBuyable& item) const override;

private:
    ICredits& credits;
};

class IBuyablesProvider {
public:
    virtual ~IBuyablesProvider() = default;
    virtual engine::Task<std::vector<std::shared_ptr<IBuyable>>> GetBuyables() = 0;
};

class IShop {
public:
    virtual ~IShop() = default;
    virtual engine::Task<BuyResult> Buy(std::shared_ptr<IBuyable> buyable) = 0;
    virtual bool TryGetBuyableByPredicate(const std::function<bool(const IBuyable&)>& predicate,
                                          std::shared_ptr<IBuyable>& buyable) const = 0;
    template <typename T>
    bool TryGetBuyableById(const std::string& id, std::shared_ptr<T>& buyable) const {
        buyable = std::dynamic_pointer_cast<T>(FindBuyable(id));
        return buyable != nullptr;
    }
    // Whether a sale of the item is running.
    virtual bool IsBuying(const std::string& id) const = 0;

protected:
    virtual std::shared_ptr<IBuyable> FindBuyable(const std::string& id) const = 0;
};

class Shop final : public IShop, public ICredits {
public:
    static constexpr const char* LogTag = "Shop";
    struct Reasons {
        static constexpr const char* WrongStrategy = "WrongStrategy";
        static constexpr const char* NotEnoughCredits = "NotEnoughCredits";
        static constexpr const char* NoStrategy = "NoStrategy";
        static constexpr const char* InProgress = "PurchaseInProgress";
    };

    // Throws when two items share an id or the provider fails. Without a provider the shop has
    // no items (the game always passes its own).
    static engine::Task<std::unique_ptr<Shop>> Create(
        ICredits& credits, Logging::ILogger* logger, IBuyablesProvider* buyablesProvider,
        std::vector<std::shared_ptr<IBuyStrategy>> customStrategies);

    engine::Task<BuyResult> Buy(std::shared_ptr<IBuyable> buyable) override;
    bool TryGetBuyableByPredicate(const std::function<bool(const IBuyable&)>& predicate,
                                  std::shared_ptr<IBuyable>& buyable) const override;
    bool IsBuying(const std::string& id) const override { return buying.count(id) > 0; }
    template <typename T>
    std::vector<std::shared_ptr<T>> GetBuyablesOfType() const {
        std::vector<std::shared_ptr<T>> items;
        for (const auto& id : order)
            if (auto item = std::dynamic_pointer_cast<T>(buyables.at(id))) items.push_back(item);
        return items;
    }
    const std::vector<std::string>& Order() const { return order; }

    // ICredits, forwarded to the wallet.
    CreditChanged& CreditChangedEvent() override { return creditChangedEvent; }
    std::vector<std::string> CreditKeys() const override { return credits.CreditKeys(); }
    double GetCreditValue(const std::string& n) const override { return credits.GetCreditValue(n); }
    void AddCredits(const std::string& n, double v, const std::string& p) override {
        credits.AddCredits(n, v, p);
    }
    void AddCredits(const CreditAmount& c, const std::string& p) override { credits.AddCredits(c, p); }
    void AddCredits(const std::map<std::string, double>& c, const std::string& p) override {
        credits.AddCredits(c, p);
    }
    void AddCredits(const std::vector<CreditAmount>& c, const std::string& p) override {
        credits.AddCredits(c, p);
    }
    void SetCredits(const std::string& n, double v, const std::string& p) override {
        credits.SetCredits(n, v, p);
    }
    bool ExchangeCredits(const std::map<std::string, double>& s, const std::map<std::string, double>& r,
                         const std::string& p) override {
        return credits.ExchangeCredits(s, r, p);
    }
    bool ExchangeCredits(const std::vector<CreditAmount>& s, const std::vector<CreditAmount>& r,
                         const std::string& p) override {
        return credits.ExchangeCredits(s, r, p);
    }
    bool PlayerHasCredits(const std::map<std::string, double>& c) const override {
        return credits.PlayerHasCredits(c);
    }
    bool PlayerHasCredits(const std::vector<CreditAmount>& c) const override {
        return credits.PlayerHasCredits(c);
    }
    // Reads the catalogue again from the provider, then resets the wallet.
    engine::Task<> Reset() override;

    static void AddCredits(ICredits& wallet, const IBuyable& buyable);
    static void Log(Logging::ILogger* logger, const std::string& message);
    static void Warning(Logging::ILogger* logger, const std::string& message);
    static void Error(Logging::ILogger* logger, const std::string& message);

protected:
    std::shared_ptr<IBuyable> FindBuyable(const std::string& id) const override;

private:
    Shop(ICredits& credits, Logging::ILogger* logger) : credits(credits), logger(logger) {}
    engine::Task<> ReadBuyables();

    ICredits& credits;
    Logging::ILogger* logger;
    IBuyablesProvider* buyablesProvider = nullptr;
    std::map<std::string, std::shared_ptr<IBuyable>> buyables;
    std::vector<std::string> order;
    std::map<std::string, std::shared_ptr<IBuyStrategy>> strategies;
    std::set<std::string> buying;
    CreditChanged creditChangedEvent;
    engine::ScopedConnection walletChanged;
};

}  // namespace ZizivodiVuruv::Shop
