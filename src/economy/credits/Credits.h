/*
 * Declares the wallet in layers joined by interfaces. Credits takes the calls and raises the
 * change event; behind it a persistence manager holds the balances in memory and writes changes
 * through, and an analytics adapter turns changes into events. Credits::Create builds the chain in
 * order: database, loaded persistence manager, then the wallet, which creates its own analytics
 * adapter. Configuration, database and analytics are borrowed by reference and must outlive the
 * objects that use them.
 */
#pragma once
// The wallet of named credits: balances of any name (double values), their start values from
// the configuration "CreditConfig" (data/resources/CreditConfig.json), every change stored at once
// in the table CreditsDAO of "SaveData.db", a change event naming the credit, and a
// "kv_virtual_transaction" analytics event per change. The game's coins and gems live in the
// currency wallet, not here; the shop is this wallet's one user.
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Signal.h"
#include "engine/core/TaskFwd.h"
#include "persistence/RecordDescriptor.h"

namespace ZizivodiVuruv {
// Forward declarations are enough here, since this header uses these types only by pointer or
// reference.
class IAnalytics;
namespace Database {
class IDatabase;
class IDatabaseProvider;
}  // namespace Database
}  // namespace ZizivodiVuruv

namespace ZizivodiVuruv {

// A credit name with an amount, fixed at construction apart from assignment of the whole object. A
// vector of these may name a credit twice, which a map cannot.
class CreditAmount {
public:
    CreditAmount() = default;
    CreditAmount(std::string name, double amount) : name(std::move(name)), amount(amount) {}
    const std::string& Name() const { return name; }
    double Amount() const { return amount; }
    // Throws std::invalid_argument for two amounts of one name.
    static std::map<std::string, double> ToDict(const std::vector<CreditAmount>& creditAmounts);

private:
    std::string name;
    double amount = 0;
};

using CreditChanged = engine::Signal<const std::string&>;

// The wallet as its users see it. The placement given to a change ends up as transaction_source in
// analytics and has no effect on the balance.
class ICredits {
public:
    virtual ~ICredits() = default;
    // The signal carries only the credit's name; listeners fetch the balance with GetCreditValue,
    // which already returns the new one.
    virtual CreditChanged& CreditChangedEvent() = 0;
    virtual std::vector<std::string> CreditKeys() const = 0;
    // Gives 0 for a name the wallet does not hold.
    virtual double GetCreditValue(const std::string& creditName) const = 0;
    // A value of 0 does nothing. A negative value lowers the balance without checking that it
    // suffices.
    virtual void AddCredits(const std::string& creditName, double value, const std::string& placement) = 0;
    virtual void AddCredits(const CreditAmount& credit, const std::string& placement) = 0;
    // All credits of one call share a transaction id, and each nonzero one raises its own change
    // event.
    virtual void AddCredits(const std::map<std::string, double>& credits, const std::string& placement) = 0;
    virtual void AddCredits(const std::vector<CreditAmount>& creditAmounts, const std::string& placement) = 0;
    virtual void SetCredits(const std::string& creditName, double value, const std::string& placement) = 0;
    // Returns false and changes nothing when any amount in toSpend exceeds its balance; otherwise
    // it books both sides under one transaction id.
    virtual bool ExchangeCredits(const std::map<std::string, double>& toSpend,
                                 const std::map<std::string, double>& toReceive,
                                 const std::string& placement) = 0;
    virtual bool ExchangeCredits(const std::vector<CreditAmount>& toSpend,
                                 const std::vector<CreditAmount>& toReceive,
                                 const std::string& placement) = 0;
    virtual bool PlayerHasCredits(const std::map<std::string, double>& credits) const = 0;
    virtual bool PlayerHasCredits(const std::vector<CreditAmount>& creditAmounts) const = 0;
    // Loads the balances from storage again rather than clearing them.
    virtual engine::Task<> Reset() = 0;
};

namespace Persistence {

// One row per credit, as the name is the primary key.
struct CreditsDAO {
    std::string CreditId;
    double CreditValue = 0;
    static Database::RecordDescriptor<CreditsDAO> Describe() {
        using namespace Database;
        return Table<CreditsDAO>("CreditsDAO", PrimaryKey("CreditId", &CreditsDAO::CreditId),
                                 Column("CreditValue", &CreditsDAO::CreditValue));
    }
};

// Filled from the keys "Name" and "Value" of each element in the file's "credits" array.
struct CreditConfigEntry {
    std::string Name;
    double Value = 0;
};
// If a name occurs twice, the later entry gives the start value, because loading assigns them in
// order.
struct CreditConfig {
    std::vector<CreditConfigEntry> credits;
};

// The provider keeps ownership of the configuration; callers get a reference and must not outlive
// it with their use.
class ICreditsConfigProvider {
public:
    virtual ~ICreditsConfigProvider() = default;
    virtual const CreditConfig& GetCreditsConfig() = 0;
};

// Reads data/resources/CreditConfig.json once and keeps it for the process. A missing or
// unreadable file throws, naming what was wrong.
class ResourcesCreditsConfigProvider final : public ICreditsConfigProvider {
public:
    // Looked up in the "resources" folder below the streaming assets path.
    static constexpr const char* ConfigFile = "CreditConfig.json";
    const CreditConfig& GetCreditsConfig() override;
    // Destroys the kept configuration, so references returned earlier become invalid and the next
    // request reads the file again.
    static void ForgetForTesting();
};

// The storage side as Credits knows it, which lets the wallet run on another implementation passed
// to its constructor.
class ICreditsPersistenceManager {
public:
    virtual ~ICreditsPersistenceManager() = default;
    virtual std::vector<std::string> CreditsKeys() const = 0;
    virtual bool ContainsCredit(const std::string& creditName) const = 0;
    // Returns without waiting for the database; the new value can be read from memory at once.
    virtual void SetCredit(const std::string& creditName, double value) = 0;
    virtual double GetCredit(const std::string& creditName) const = 0;
    virtual engine::Task<> Reset() = 0;
};

// Can be built only through Create, which finishes the first load before giving the manager out.
class CreditsPersistenceManager final : public ICreditsPersistenceManager {
public:
    static engine::Task<std::unique_ptr<CreditsPersistenceManager>> Create(Database::IDatabase& database,
                                                                           ICreditsConfigProvider& config);
    std::vector<std::string> CreditsKeys() const override;
    bool ContainsCredit(const std::string& creditName) const override;
    void SetCredit(const std::string& creditName, double value) override;
    double GetCredit(const std::string& creditName) const override;
    engine::Task<> Reset() override;

private:
    CreditsPersistenceManager(Database::IDatabase& database, ICreditsConfigProvider& config)
        : database(database), creditsConfigProvider(config) {}
    engine::Task<> Init();
    // Shared by Init and Reset; it replaces the whole map, so credits absent from both the
    // configuration and the table disappear.
    engine::Task<> Load();

    // Ordered by name, so CreditsKeys returns the names sorted.
    std::map<std::string, double> playerCredits;
    Database::IDatabase& database;
    ICreditsConfigProvider& creditsConfigProvider;
    // Guards playerCredits. It is mutable because the const readers lock it too, and it is not
    // recursive, so no method may call another locking one while holding it.
    mutable std::mutex creditsLock;
    // Becomes true after the first load and stays so during a Reset, when the old balances remain
    // readable until the new ones are in.
    bool moduleInitialized = false;
};

}  // namespace Persistence

namespace Analytics {

// Reports the wallet's transactions and supplies the ids that tie the events of one transaction
// together.
class ICreditsAnalytics {
public:
    virtual ~ICreditsAnalytics() = default;
    virtual void LogNoCurrency(const std::string& transactionId, const std::string& transactionCredit,
                               double creditCurrent, double creditDelta,
                               const std::string& transactionSource) = 0;
    // creditCurrent is the balance before the change and creditDelta the signed change, so their
    // sum is the new balance.
    virtual void LogVirtualTransaction(const std::string& transactionId, const std::string& transactionCredit,
                                       double creditCurrent, double creditDelta,
                                       const std::string& transactionSource) = 0;
    virtual std::string GenerateUniqueString() = 0;
};

class CreditsAnalytics final : public ICreditsAnalytics {
public:
    explicit CreditsAnalytics(IAnalytics& analytics) : analytics(analytics) {}
    void LogNoCurrency(const std::string& transactionId, const std::string& transactionCredit,
                       double creditCurrent, double creditDelta,
                       const std::string& transactionSource) override;
    void LogVirtualTransaction(const std::string& transactionId, const std::string& transactionCredit,
                               double creditCurrent, double creditDelta,
                               const std::string& transactionSource) override;
    std::string GenerateUniqueString() override;

private:
    // Borrowed from whoever created the wallet.
    IAnalytics& analytics;
};

}  // namespace Analytics

class Credits final : public ICredits {
public:
    // Both provider references are used inside the task, so they must live at least until it has
    // finished.
    static engine::Task<std::unique_ptr<Credits>> Create(Persistence::ICreditsConfigProvider& config,
                                                         Database::IDatabaseProvider& databaseProvider,
                                                         IAnalytics* analytics);
    // Throws std::invalid_argument "Analytics can not be null" without analytics.
    Credits(std::unique_ptr<Persistence::ICreditsPersistenceManager> manager, IAnalytics* analytics);

    CreditChanged& CreditChangedEvent() override { return creditChangedEvent; }
    std::vector<std::string> CreditKeys() const override { return persistenceManager->CreditsKeys(); }
    double GetCreditValue(const std::string& creditName) const override;
    void AddCredits(const std::string& creditName, double value, const std::string& placement) override;
    void AddCredits(const CreditAmount& credit, const std::string& placement) override;
    void AddCredits(const std::map<std::string, double>& credits, const std::string& placement) override;
    void AddCredits(const std::vector<CreditAmount>& creditAmounts, const std::string& placement) override;
    void SetCredits(const std::string& creditName, double value, const std::string& placement) override;
    bool ExchangeCredits(const std::map<std::string, double>& toSpend,
                         const std::map<std::string, double>& toReceive,
                         const std::string& placement) override;
    bool ExchangeCredits(const std::vector<CreditAmount>& toSpend, const std::vector<CreditAmount>& toReceive,
                         const std::string& placement) override;
    bool PlayerHasCredits(const std::map<std::string, double>& credits) const override;
    bool PlayerHasCredits(const std::vector<CreditAmount>& creditAmounts) const override;
    engine::Task<> Reset() override;

private:
    // The common last step of adding and exchanging. The caller supplies the transaction id so
    // that several changes can share it.
    void ExchangeCreditsOp(const std::string& name, double delta, const std::string& source,
                           const std::string& transactionId);

    CreditChanged creditChangedEvent;
    std::unique_ptr<Analytics::ICreditsAnalytics> creditsAnalytics;
    std::unique_ptr<Persistence::ICreditsPersistenceManager> persistenceManager;
};

}  // namespace ZizivodiVuruv
