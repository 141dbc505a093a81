#pragma once
// Offer bundles: a shop item turned into a limited offer by decorators around a plain bundle. It
// goes on sale the first time its show condition holds (UnlockableDecorator), stays on sale for a
// number of seconds from then (ExpirableDecorator) and is withdrawn once bought
// (OnePurchaseOnlyDecorator). The state of every bundle (unlocked, bought, time of the last
// unlock in whole seconds since 1970 UTC) is one row per bundle id in the table OfferBundleDao of
// "SaveData.db", read once into a cache and written through on every change: with the save's
// own next write when the game joins them (WriteWithSave), so a bundle marked bought and the
// payout of its purchase reach the file in one transaction. The older table
// BundleDao is read only by the "1.0.0" data fix of the package "com.zizivodivuruv.offer-bundles".
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "economy/shop/Shop.h"
#include "engine/core/DateTime.h"
#include "persistence/RecordDescriptor.h"

namespace ZizivodiVuruv::Database {
class IDatabase;
class IDatabaseProvider;
class TableWrite;
}  // namespace ZizivodiVuruv::Database

namespace ZizivodiVuruv::Shop::OfferBundles {

struct OfferBundleDao {
    std::string BundleId;
    bool IsUnlocked = false;
    bool WasPreviouslyPurchased = false;
    int64_t LastUnlockEpochTime = 0;
    static Database::RecordDescriptor<OfferBundleDao> Describe() {
        using namespace Database;
        return Table<OfferBundleDao>(
            "OfferBundleDao", PrimaryKey("BundleId", &OfferBundleDao::BundleId),
            Column("IsUnlocked", &OfferBundleDao::IsUnlocked),
            Column("WasPreviouslyPurchased", &OfferBundleDao::WasPreviouslyPurchased),
            Column("LastUnlockEpochTime", &OfferBundleDao::LastUnlockEpochTime));
    }
};

// The older form of the record; only the data fix reads it.
struct BundleDao {
    std::string BundleId;
    bool IsUnlocked = false;
    bool WasPreviouslyPurchased = false;
    engine::DateTime LastUnlockTime;
    static Database::RecordDescriptor<BundleDao> Describe() {
        using namespace Database;
        return Table<BundleDao>("BundleDao", PrimaryKey("BundleId", &BundleDao::BundleId),
                                Column("IsUnlocked", &BundleDao::IsUnlocked),
                                Column("WasPreviouslyPurchased", &BundleDao::WasPreviouslyPurchased),
                                Column("LastUnlockTime", &BundleDao::LastUnlockTime));
    }
};

class BundlesSave {
public:
    static constexpr const char* LogTag = "KVOfferBundles";

    static engine::Task<std::unique_ptr<BundlesSave>> Create(Database::IDatabaseProvider& provider,
                                                             Logging::ILogger* logger);
    // Adds a row for every id that has none (flags false, last unlock 0).
    void InitializeBundlesSave(const std::vector<std::string>& bundleIds);
    // Reads the rows again from the file (another save file took its place): every row held
    // before is replaced by the file's, except those changed while the read ran; the ids given
    // to InitializeBundlesSave that the file lacks get their first row again. When the read
    // fails the rows held stay, and the failure is logged.
    engine::Task<> ReloadFromStore();
    bool GetBundleIsUnlocked(const std::string& bundleId) const;
    bool GetBundleWasPreviouslyPurchased(const std::string& bundleId) const;
    bool TryGetBundleLastUnlockTime(const std::string& bundleId, engine::DateTime& lastUnlockTime) const;
    void SetBundleIsUnlocked(const std::string& bundleId, bool value);
    void SetBundleWasPreviouslyPurchased(const std::string& bundleId, bool value);
    void SetBundleLastUnlockTime(const std::string& bundleId, engine::DateTime dateTime);
    bool HasRow(const std::string& bundleId) const { return saveDataCache->count(bundleId) > 0; }

    // The rows of the table as they are when asked.
    using TableRows = std::function<std::unique_ptr<Database::TableWrite>()>;
    // Takes the rows into the save's next write; false when it cannot (the row is then written
    // on its own).
    using SaveWriter = std::function<bool(TableRows)>;
    void WriteWithSave(SaveWriter writer) { writeWithSave = std::move(writer); }

private:
    BundlesSave(Database::IDatabase& database, Logging::ILogger* logger)
        : database(database), logger(logger) {}
    OfferBundleDao& RowFor(const std::string& bundleId);
    void Write(const OfferBundleDao& row);
    void Changed(const std::string& bundleId);

    // Shared with the rows handed to the save's write, which may run after this object is gone.
    std::shared_ptr<std::map<std::string, OfferBundleDao>> saveDataCache =
        std::make_shared<std::map<std::string, OfferBundleDao>>();
    SaveWriter writeWithSave;
    Database::IDatabase& database;
    Logging::ILogger* logger;
    std::vector<std::string> knownIds;
    // While a reload reads the file: the ids changed meanwhile, whose rows in memory win.
    bool reloading = false;
    std::set<std::string> changedWhileReloading;
    std::shared_ptr<int> alive = std::make_shared<int>(0);
};

class BundleDataMigration {
public:
    static engine::Task<> MigrateData(Database::IDatabaseProvider& provider);
    static engine::Task<std::vector<BundleDao>> Load(Database::IDatabase& database);
    static void UpdateSave(Database::IDatabase& database, const std::vector<BundleDao>& oldData);
};

class IBundle : public IBuyable {
public:
    virtual bool ShouldBeActive() = 0;
    virtual int32_t GetRemainingSecondsToExpire() = 0;
    virtual void ResetTimeToExpire() = 0;
    virtual void SetWasPreviouslyPurchased() = 0;
    virtual void ForgetWasPreviouslyPurchased() = 0;
    virtual bool WasPreviouslyPurchased() = 0;
};

class BasicBundle final : public IBundle {
public:
    BasicBundle(BundlesSave& save, std::string id, std::string strategyId)
        : save(save), id(std::move(id)), strategyId(std::move(strategyId)) {}
    bool ShouldBeActive() override { return true; }
    int32_t GetRemainingSecondsToExpire() override { return 0; }
    void ResetTimeToExpire() override;
    void SetWasPreviouslyPurchased() override { save.SetBundleWasPreviouslyPurchased(id, true); }
    void ForgetWasPreviouslyPurchased() override { save.SetBundleWasPreviouslyPurchased(id, false); }
    bool WasPreviouslyPurchased() override { return save.GetBundleWasPreviouslyPurchased(id); }
    const std::string& Id() const override { return id; }
    std::vector<CreditAmount> CreditsToAdd() const override { return {}; }
    const std::string& StrategyID() const override { return strategyId; }
    BuyableType Type() const override { return BuyableType::Consumable; }

private:
    BundlesSave& save;
    std::string id;
    std::string strategyId;
};

// Forwards everything to the bundle it wraps.
class BundleDecorator : public IBundle {
public:
    explicit BundleDecorator(std::shared_ptr<IBundle> wrapee) : wrapee(std::move(wrapee)) {}
    bool ShouldBeActive() override { return wrapee->ShouldBeActive(); }
    int32_t GetRemainingSecondsToExpire() override { return wrapee->GetRemainingSecondsToExpire(); }
    void ResetTimeToExpire() override { wrapee->ResetTimeToExpire(); }
    void SetWasPreviouslyPurchased() override { wrapee->SetWasPreviouslyPurchased(); }
    void ForgetWasPreviouslyPurchased() override { wrapee->ForgetWasPreviouslyPurchased(); }
    bool WasPreviouslyPurchased() override { return wrapee->WasPreviouslyPurchased(); }
    const std::string& Id() const override { return wrapee->Id(); }
    std::vector<CreditAmount> CreditsToAdd() const override { return wrapee->CreditsToAdd(); }
    const std::string& StrategyID() const override { return wrapee->StrategyID(); }
    BuyableType Type() const override { return wrapee->Type(); }

protected:
    std::shared_ptr<IBundle> wrapee;
};

class ExpirableDecorator final : public BundleDecorator {
public:
    ExpirableDecorator(std::shared_ptr<IBundle> wrapee, int32_t validForSeconds, BundlesSave& save);
    bool ShouldBeActive() override;
    int32_t GetRemainingSecondsToExpire() override;
    bool IsExpired() { return GetRemainingSecondsToExpire() <= 0; }
    void EnsureExpirableInitialization();

private:
    int32_t validForSeconds;
    BundlesSave& save;
};

class OnePurchaseOnlyDecorator final : public BundleDecorator {
public:
    using BundleDecorator::BundleDecorator;
    bool ShouldBeActive() override;
};

class UnlockableDecorator final : public BundleDecorator {
public:
    UnlockableDecorator(std::shared_ptr<IBundle> wrapee, std::function<bool()> showCondition,
                        BundlesSave& save)
        : BundleDecorator(std::move(wrapee)), showCondition(std::move(showCondition)), save(save) {}
    bool ShouldBeActive() override;
    bool IsUnlocked();
    void TriggerFirstUnlock();

private:
    std::function<bool()> showCondition;
    BundlesSave& save;
};

}  // namespace ZizivodiVuruv::Shop::OfferBundles
