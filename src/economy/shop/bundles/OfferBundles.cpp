/*
 * Keeps the state of limited offers in a cached table and decides from it whether an offer is
 * active. A setter changes the cached row, notes the change for a reload that may be running, then
 * writes. Each decorator asks the bundle it wraps before making its own test, down to the plain
 * bundle, which says yes, so one refusal withdraws the offer. Asking can also write: when a show
 * condition first holds, the unlock and its time are stored.
 */
#include "economy/shop/bundles/OfferBundles.h"

#include <algorithm>
#include <cmath>

#include "core/ILogger.h"
#include "core/clocks/Epoch.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "persistence/DataMigration.h"
#include "persistence/DatabaseRequests.h"
#include "persistence/IDatabase.h"
#include "persistence/IDatabaseProvider.h"

namespace ZizivodiVuruv::Shop::OfferBundles {

using EpochTime::Epoch;

engine::Task<std::unique_ptr<BundlesSave>> BundlesSave::Create(Database::IDatabaseProvider& provider,
                                                               Logging::ILogger* logger) {
    auto& database = provider.GetDatabase(false);
    std::unique_ptr<BundlesSave> save(new BundlesSave(database, logger));
    auto read = database.GetTable<OfferBundleDao>();
    auto rows = co_await read;
    for (auto& row : rows) (*save->saveDataCache)[row.BundleId] = row;
    co_return save;
}

void BundlesSave::Write(const OfferBundleDao& row) {
    // Every row as the cache holds it when the save writes: a later change before that write
    // is in it too, and no row another writer keeps in the table is removed.
    auto rows = [cache = saveDataCache]() -> std::unique_ptr<Database::TableWrite> {
        std::vector<OfferBundleDao> all;
        for (const auto& [id, each] : *cache) all.push_back(each);
        return std::make_unique<Database::TableUpsert<OfferBundleDao>>(std::move(all));
    };
    // The joined write covers the whole cache; without a writer, or when it declines, just the
    // changed row is inserted, and nobody waits for that insert.
    if (writeWithSave && writeWithSave(std::move(rows))) return;
    database.InsertData(row).Forget();
}

void BundlesSave::InitializeBundlesSave(const std::vector<std::string>& bundleIds) {
    for (const auto& id : bundleIds) {
        // Ids are remembered even when their row exists, because a later reload may bring a file
        // that lacks them.
        if (std::find(knownIds.begin(), knownIds.end(), id) == knownIds.end()) knownIds.push_back(id);
        if (saveDataCache->count(id)) continue;
        auto& row = (*saveDataCache)[id] = OfferBundleDao{id, false, false, 0};
        Write(row);
    }
}

engine::Task<> BundlesSave::ReloadFromStore() {
    if (reloading) co_return;  // the running reload reads the same file
    reloading = true;
    changedWhileReloading.clear();
    // This object may be destroyed while the read is suspended. The weak pointer lives in the
    // coroutine, so it can be checked after each resumption before a member is touched.
    std::weak_ptr<int> life = alive;
    std::vector<OfferBundleDao> rows;
    bool read = false;
    try {
        auto table = database.GetTable<OfferBundleDao>();
        rows = co_await table;
        read = true;
    } catch (const engine::OperationCanceledException&) {
        if (!life.expired()) reloading = false;
        throw;
    } catch (const std::exception& e) {
        if (life.expired()) co_return;
        const std::string message = "The offer bundles could not be read again; the ones in memory stay: " +
                                    engine::DescribeException(e);
        if (logger)
            logger->LogError(LogTag, message);
        else
            engine::Log::Error(message);
    }
    if (life.expired()) co_return;
    reloading = false;
    auto changed = std::move(changedWhileReloading);
    // A moved-from set has no guaranteed content, so it is emptied explicitly.
    changedWhileReloading.clear();
    if (!read) co_return;
    // The file's rows, in the same map the rows handed to a pending write read from.
    std::map<std::string, OfferBundleDao> fresh;
    for (auto& row : rows) fresh[row.BundleId] = std::move(row);
    // The whole row in memory wins, not just the changed field: a bundle marked bought during the
    // read stays bought although the file's row says false.
    for (const auto& id : changed)
        if (auto it = saveDataCache->find(id); it != saveDataCache->end()) fresh[id] = it->second;
    *saveDataCache = std::move(fresh);
    for (const auto& id : knownIds) {
        if (saveDataCache->count(id)) continue;
        auto& row = (*saveDataCache)[id] = OfferBundleDao{id, false, false, 0};
        Write(row);
    }
}

// Setters call this after changing the row; outside a reload there is nothing to protect, so the
// id is not kept.
void BundlesSave::Changed(const std::string& bundleId) {
    if (reloading) changedWhileReloading.insert(bundleId);
}

namespace {
void NoRow(Logging::ILogger* logger, const std::string& id) {
    const std::string message = "Could not get Bundle with id: " + id;
    if (logger)
        logger->LogError(BundlesSave::LogTag, message);
    else
        engine::Log::Error(message);
}
}  // namespace

bool BundlesSave::GetBundleIsUnlocked(const std::string& bundleId) const {
    auto it = saveDataCache->find(bundleId);
    if (it == saveDataCache->end()) {
        NoRow(logger, bundleId);
        return false;
    }
    return it->second.IsUnlocked;
}

bool BundlesSave::GetBundleWasPreviouslyPurchased(const std::string& bundleId) const {
    auto it = saveDataCache->find(bundleId);
    if (it == saveDataCache->end()) {
        NoRow(logger, bundleId);
        return false;
    }
    return it->second.WasPreviouslyPurchased;
}

// Unlike the two getters above, a missing row is not logged: callers use the false result to
// detect a bundle without one.
bool BundlesSave::TryGetBundleLastUnlockTime(const std::string& bundleId,
                                             engine::DateTime& lastUnlockTime) const {
    auto it = saveDataCache->find(bundleId);
    if (it == saveDataCache->end()) {
        lastUnlockTime = engine::DateTime();
        return false;
    }
    lastUnlockTime = Epoch::ToDateTimeUtc(it->second.LastUnlockEpochTime);
    return true;
}

// A row created here starts with the current time, not the 0 that InitializeBundlesSave gives, so
// a bundle first met through a setter has its period running from now. The row is not written
// here; the calling setter does that.
OfferBundleDao& BundlesSave::RowFor(const std::string& bundleId) {
    auto it = saveDataCache->find(bundleId);
    if (it != saveDataCache->end()) return it->second;
    return (*saveDataCache)[bundleId] = OfferBundleDao{bundleId, false, false, Epoch::Now()};
}

void BundlesSave::SetBundleIsUnlocked(const std::string& bundleId, bool value) {
    auto& row = RowFor(bundleId);
    row.IsUnlocked = value;
    Changed(bundleId);
    Write(row);
}

void BundlesSave::SetBundleWasPreviouslyPurchased(const std::string& bundleId, bool value) {
    auto& row = RowFor(bundleId);
    row.WasPreviouslyPurchased = value;
    Changed(bundleId);
    Write(row);
}

void BundlesSave::SetBundleLastUnlockTime(const std::string& bundleId, engine::DateTime dateTime) {
    auto& row = RowFor(bundleId);
    row.LastUnlockEpochTime = Epoch::ToEpoch(dateTime);
    Changed(bundleId);
    Write(row);
}

// ---- the data fix ----

engine::Task<std::vector<BundleDao>> BundleDataMigration::Load(Database::IDatabase& database) {
    auto read = database.GetTable<BundleDao>();
    co_return co_await read;
}

// Converts the old date to epoch seconds and inserts straight into the database, without going
// through a BundlesSave cache.
void BundleDataMigration::UpdateSave(Database::IDatabase& database, const std::vector<BundleDao>& oldData) {
    for (const auto& old : oldData)
        database
            .InsertData(OfferBundleDao{old.BundleId, old.IsUnlocked, old.WasPreviouslyPurchased,
                                       Epoch::ToEpoch(old.LastUnlockTime)})
            .Forget();
}

engine::Task<> BundleDataMigration::MigrateData(Database::IDatabaseProvider& provider) {
    auto& database = provider.GetDatabase(true);
    auto load = Load(database);
    auto old = co_await load;
    if (!old.empty()) UpdateSave(database, old);
}

REGISTER_DATA_MIGRATION_METHOD("com.zizivodivuruv.offer-bundles", "1.0.0", BundleDataMigration, MigrateData);

// ---- bundles ----

void BasicBundle::ResetTimeToExpire() {
    save.SetBundleLastUnlockTime(id, engine::Clock::Current().UtcNow());
}

ExpirableDecorator::ExpirableDecorator(std::shared_ptr<IBundle> wrapee, int32_t validForSeconds,
                                       BundlesSave& save)
    : BundleDecorator(std::move(wrapee)), validForSeconds(validForSeconds), save(save) {
    EnsureExpirableInitialization();
}

// Starts the period only when no row exists. A row from InitializeBundlesSave has time 0, which
// counts as present, so such a bundle stays expired until its time is reset.
void ExpirableDecorator::EnsureExpirableInitialization() {
    engine::DateTime last;
    if (!save.TryGetBundleLastUnlockTime(Id(), last)) ResetTimeToExpire();
}

int32_t ExpirableDecorator::GetRemainingSecondsToExpire() {
    engine::DateTime last;
    if (!save.TryGetBundleLastUnlockTime(Id(), last)) return 0;
    // With the last unlock at second 1000, 600 seconds of validity and now at 1300.5, the end is
    // 1600 and 299.5 is cut to 299. After the end the result turns negative.
    const engine::DateTime end = last.AddSeconds(validForSeconds);
    const double seconds = (end - engine::Clock::Current().UtcNow()).TotalSeconds();
    return static_cast<int32_t>(std::trunc(seconds));
}

bool ExpirableDecorator::ShouldBeActive() {
    // The wrapped bundle must answer first: an UnlockableDecorator inside may unlock right now and
    // restart the time read below. Wrapped the other way round, a bundle with time 0 is refused as
    // expired before its show condition is asked.
    if (!BundleDecorator::ShouldBeActive()) return false;
    // Less than one full second left is cut to 0 and already counts as expired.
    return GetRemainingSecondsToExpire() > 0;
}

bool OnePurchaseOnlyDecorator::ShouldBeActive() {
    if (!BundleDecorator::ShouldBeActive()) return false;
    return !WasPreviouslyPurchased();
}

// The stored flag is tested first, so the condition no longer matters after the first unlock and
// the time is not restarted by later calls. Without a condition a locked bundle stays locked.
bool UnlockableDecorator::IsUnlocked() {
    if (save.GetBundleIsUnlocked(Id())) return true;
    if (!showCondition || !showCondition()) return false;
    TriggerFirstUnlock();
    return true;
}

void UnlockableDecorator::TriggerFirstUnlock() {
    save.SetBundleIsUnlocked(Id(), true);
    // The period counts from the unlock; the call passes down the wrapped bundles to BasicBundle,
    // which stores the current time.
    ResetTimeToExpire();
}

bool UnlockableDecorator::ShouldBeActive() {
    if (!BundleDecorator::ShouldBeActive()) return false;
    return IsUnlocked();
}

}  // namespace ZizivodiVuruv::Shop::OfferBundles
