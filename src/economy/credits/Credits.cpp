/*
 * Implements the wallet from the configuration file up to the calls that change balances. Loading
 * lays stored rows over the configured start values; after that, reads come from the map in
 * memory, and each change updates the map and starts a database write without waiting for it.
 * Adding and exchanging end in ExchangeCreditsOp, which stores the balance, logs the transaction
 * and then raises the change event. Transactions that touch several credits share one generated
 * id, so their analytics events can be joined.
 */
#include "economy/credits/Credits.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/AtomicFile.h"
#include "engine/core/Folders.h"
#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "persistence/IDatabase.h"
#include "persistence/IDatabaseProvider.h"
#include "services/analytics/AnalyticsParameter.h"
#include "services/analytics/IAnalytics.h"

namespace ZizivodiVuruv {

// emplace leaves an existing key alone and reports false, which is how a repeated name is noticed;
// plain indexing would silently overwrite the first amount.
std::map<std::string, double> CreditAmount::ToDict(const std::vector<CreditAmount>& creditAmounts) {
    std::map<std::string, double> result;
    for (const auto& credit : creditAmounts)
        if (!result.emplace(credit.Name(), credit.Amount()).second)
            throw std::invalid_argument("An item with the same key has already been added: " + credit.Name());
    return result;
}

namespace Persistence {

namespace {
// A function-local static is built on first call, so the kept configuration does not depend on the
// initialization order of other globals.
std::unique_ptr<CreditConfig>& Kept() {
    static std::unique_ptr<CreditConfig> config;
    return config;
}
}  // namespace

const CreditConfig& ResourcesCreditsConfigProvider::GetCreditsConfig() {
    auto& kept = Kept();
    if (kept) return *kept;
    const auto path = engine::Folders::StreamingAssetsPath() / "resources" / ConfigFile;
    std::error_code ec;
    // With an error code, exists returns false instead of throwing, so a path that cannot be
    // examined ends in the same message as a missing file.
    if (!std::filesystem::exists(path, ec))
        throw std::runtime_error(
            "Could not find any CreditConfig. Create a config asset at the resources folder.");
    auto config = std::make_unique<CreditConfig>();
    // Everything that can fail while reading is caught here, such as broken JSON, a missing key or
    // a value of the wrong type, and rethrown with the path. The file may hold at most 1 << 20
    // bytes, which is 1 MiB.
    try {
        const auto bytes = engine::ReadFileLimited(path, 1 << 20);
        const auto data = nlohmann::json::parse(bytes.begin(), bytes.end());
        for (const auto& entry : data.at("credits"))
            config->credits.push_back({entry.at("Name").get<std::string>(), entry.at("Value").get<double>()});
    } catch (const std::exception& e) {
        throw std::runtime_error("The CreditConfig " + path.string() + " cannot be read: " + e.what());
    }
    // Kept only after the whole file was read, so a failed attempt leaves nothing behind and the
    // next call tries again.
    kept = std::move(config);
    return *kept;
}

void ResourcesCreditsConfigProvider::ForgetForTesting() {
    Kept().reset();
}

engine::Task<std::unique_ptr<CreditsPersistenceManager>> CreditsPersistenceManager::Create(
    Database::IDatabase& database, ICreditsConfigProvider& config) {
    // The constructor is private, so std::make_unique cannot reach it. Both references are stored
    // in the manager and have to outlive it.
    std::unique_ptr<CreditsPersistenceManager> manager(new CreditsPersistenceManager(database, config));
    auto init = manager->Init();
    co_await init;
    co_return manager;
}

engine::Task<> CreditsPersistenceManager::Load() {
    // Built apart and taken whole: a load after the file was replaced (a cloud save taken
    // over) keeps none of the balances read from the file before.
    std::map<std::string, double> loaded;
    // With start values A = 100 and B = 5 and a single stored row A = 40, the result is A = 40 and
    // B = 5. A stored credit missing from the configuration is kept as well.
    for (const auto& entry : creditsConfigProvider.GetCreditsConfig().credits)
        loaded[entry.Name] = entry.Value;
    auto read = database.GetTable<CreditsDAO>();
    auto rows = co_await read;
    // A stored balance replaces the configured start value.
    for (const auto& row : rows) loaded[row.CreditId] = row.CreditValue;
    // Locked only after the rows have arrived: the mutex is not held across the co_await, and
    // readers see either the old map or the complete new one.
    std::lock_guard lock(creditsLock);
    playerCredits = std::move(loaded);
}

engine::Task<> CreditsPersistenceManager::Init() {
    auto load = Load();
    co_await load;
    // Set after the load, so if the load throws, the module stays uninitialized.
    moduleInitialized = true;
}

// Reads the balances again from the configuration and the table; it deletes no rows, so stored
// balances survive a reset.
engine::Task<> CreditsPersistenceManager::Reset() {
    auto load = Load();
    co_await load;
}

std::vector<std::string> CreditsPersistenceManager::CreditsKeys() const {
    std::lock_guard lock(creditsLock);
    std::vector<std::string> keys;
    for (const auto& [name, value] : playerCredits) keys.push_back(name);
    return keys;
}

bool CreditsPersistenceManager::ContainsCredit(const std::string& creditName) const {
    if (!moduleInitialized)
        throw std::logic_error("Calling ContainsCredit before initializing Credits Module");
    std::lock_guard lock(creditsLock);
    return playerCredits.count(creditName) > 0;
}

// An unknown credit counts as 0. Before initialization this throws, because ContainsCredit does.
double CreditsPersistenceManager::GetCredit(const std::string& creditName) const {
    if (!ContainsCredit(creditName)) return 0;
    // Taken only after ContainsCredit has released it; std::mutex is not recursive, so calling
    // that method with the lock held would deadlock.
    std::lock_guard lock(creditsLock);
    return playerCredits.at(creditName);
}

// Before initialization this logs and drops the value, where the reading methods throw.
void CreditsPersistenceManager::SetCredit(const std::string& creditName, double value) {
    if (!moduleInitialized) {
        engine::Log::Error("Calling SetCredit before initializing Credits Module");
        return;
    }
    std::lock_guard lock(creditsLock);
    playerCredits[creditName] = value;
    // Started under the lock, so writes are issued in the same order as the changes to the map.
    // The caller is not told how the write ends.
    database.InsertData(CreditsDAO{creditName, value}).Forget();
}

}  // namespace Persistence

namespace Analytics {

void CreditsAnalytics::LogNoCurrency(const std::string& transactionId, const std::string& transactionCredit,
                                     double creditCurrent, double creditDelta,
                                     const std::string& transactionSource) {
    analytics.SendEvent("kv_no_currency", {{"fail_transaction_id", transactionId},
                                           {"fail_transaction_credit", transactionCredit},
                                           {"fail_credit_current", creditCurrent},
                                           {"fail_credit_delta", creditDelta},
                                           {"fail_transaction_source", transactionSource}});
}

void CreditsAnalytics::LogVirtualTransaction(const std::string& transactionId,
                                             const std::string& transactionCredit, double creditCurrent,
                                             double creditDelta, const std::string& transactionSource) {
    analytics.SendEvent("kv_virtual_transaction", {{"transaction_id", transactionId},
                                                   {"transaction_credit", transactionCredit},
                                                   {"credit_current", creditCurrent},
                                                   {"credit_delta", creditDelta},
                                                   {"transaction_source", transactionSource}});
}

std::string CreditsAnalytics::GenerateUniqueString() {
    return analytics.GenerateUniqueString();
}

}  // namespace Analytics

// The wallet is handed out only once its balances are loaded. Analytics is checked in the
// constructor, so a null one surfaces after the load.
engine::Task<std::unique_ptr<Credits>> Credits::Create(Persistence::ICreditsConfigProvider& config,
                                                       Database::IDatabaseProvider& databaseProvider,
                                                       IAnalytics* analytics) {
    auto& database = databaseProvider.GetDatabase(false);
    auto create = Persistence::CreditsPersistenceManager::Create(database, config);
    auto manager = co_await create;
    co_return std::make_unique<Credits>(std::move(manager), analytics);
}

Credits::Credits(std::unique_ptr<Persistence::ICreditsPersistenceManager> manager, IAnalytics* analytics)
    : persistenceManager(std::move(manager)) {
    if (!analytics) throw std::invalid_argument("Analytics can not be null");
    creditsAnalytics = std::make_unique<Analytics::CreditsAnalytics>(*analytics);
}

double Credits::GetCreditValue(const std::string& creditName) const {
    return persistenceManager->GetCredit(creditName);
}

// Applies one change to one credit. With a balance of 50 and a delta of -30 it stores 20 and logs
// current 50 with delta -30, so the logged balance is the one before the change. It does not check
// that the balance covers a negative delta; ExchangeCredits does that beforehand.
void Credits::ExchangeCreditsOp(const std::string& name, double delta, const std::string& source,
                                const std::string& transactionId) {
    if (!persistenceManager->ContainsCredit(name)) persistenceManager->SetCredit(name, 0);
    const double current = persistenceManager->GetCredit(name);
    persistenceManager->SetCredit(name, current + delta);
    creditsAnalytics->LogVirtualTransaction(transactionId, name, current, delta, source);
    // Emitted last and with no lock held, so a listener that reads the credit gets the new balance
    // and may call the wallet again.
    creditChangedEvent.Emit(name);
}

void Credits::AddCredits(const std::string& creditName, double value, const std::string& placement) {
    if (value == 0) return;
    ExchangeCreditsOp(creditName, value, placement, creditsAnalytics->GenerateUniqueString());
}

void Credits::AddCredits(const CreditAmount& credit, const std::string& placement) {
    AddCredits(credit.Name(), credit.Amount(), placement);
}

void Credits::AddCredits(const std::map<std::string, double>& credits, const std::string& placement) {
    // One id for the whole call; the single-credit overload draws a new one each time.
    const std::string id = creditsAnalytics->GenerateUniqueString();
    for (const auto& [name, value] : credits)
        if (value != 0) ExchangeCreditsOp(name, value, placement, id);
}

void Credits::AddCredits(const std::vector<CreditAmount>& creditAmounts, const std::string& placement) {
    const std::string id = creditsAnalytics->GenerateUniqueString();
    // A name listed twice is applied twice: 5 and 3 on a balance of 10 give 15, then 18, with two
    // events.
    for (const auto& credit : creditAmounts)
        if (credit.Amount() != 0) ExchangeCreditsOp(credit.Name(), credit.Amount(), placement, id);
}

// Sets an absolute balance and logs the difference: going from 70 to 100 is logged as delta 30.
// Unlike AddCredits it also logs and emits when nothing changes.
void Credits::SetCredits(const std::string& creditName, double value, const std::string& placement) {
    const double current = persistenceManager->GetCredit(creditName);
    persistenceManager->SetCredit(creditName, value);
    creditsAnalytics->LogVirtualTransaction(creditsAnalytics->GenerateUniqueString(), creditName, current,
                                            value - current, placement);
    creditChangedEvent.Emit(creditName);
}

bool Credits::PlayerHasCredits(const std::map<std::string, double>& credits) const {
    for (const auto& [name, amount] : credits)
        if (amount > GetCreditValue(name)) return false;
    return true;
}

bool Credits::PlayerHasCredits(const std::vector<CreditAmount>& creditAmounts) const {
    for (const auto& credit : creditAmounts)
        if (credit.Amount() > GetCreditValue(credit.Name())) return false;
    return true;
}

bool Credits::ExchangeCredits(const std::map<std::string, double>& toSpend,
                              const std::map<std::string, double>& toReceive, const std::string& placement) {
    // Checked before anything is changed, so a refused exchange leaves no balance, log entry or
    // event behind.
    if (!PlayerHasCredits(toSpend)) return false;
    const std::string id = creditsAnalytics->GenerateUniqueString();
    // Received amounts are booked before spent ones. Spending 30 and receiving 10 of a credit at
    // 50 goes to 60 and then to 30, yet the check above compared the price with the original 50.
    for (const auto& [name, value] : toReceive)
        if (value != 0) ExchangeCreditsOp(name, value, placement, id);
    for (const auto& [name, value] : toSpend)
        if (value != 0) ExchangeCreditsOp(name, -value, placement, id);
    return true;
}

bool Credits::ExchangeCredits(const std::vector<CreditAmount>& toSpend,
                              const std::vector<CreditAmount>& toReceive, const std::string& placement) {
    if (!PlayerHasCredits(toSpend)) return false;
    const std::string id = creditsAnalytics->GenerateUniqueString();
    for (const auto& credit : toReceive)
        if (credit.Amount() != 0) ExchangeCreditsOp(credit.Name(), credit.Amount(), placement, id);
    for (const auto& credit : toSpend)
        if (credit.Amount() != 0) ExchangeCreditsOp(credit.Name(), -credit.Amount(), placement, id);
    return true;
}

// Reloads the balances without raising the change event, so whoever shows them has to read them
// again afterwards.
engine::Task<> Credits::Reset() {
    auto reset = persistenceManager->Reset();
    co_await reset;
}

}  // namespace ZizivodiVuruv
