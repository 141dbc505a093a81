/*
 * Pays the login bonus into the save and then into memory. Apply turns the core data and the
 * wallet into rows as they look after payment, queues them as one request, and afterwards changes
 * the two live modules. The rows must be computed before the bonus is added to the wallet, or the
 * database would count it twice. Apply does not check whether the bonus was already paid; its
 * caller has to.
 */
#include "ui/idle/front/LoginBonusWrite.h"

#include <cstdint>
#include <memory>
#include <vector>

#include "economy/currencies/Cost.h"
#include "economy/currencies/CurrencySaveData.h"
#include "engine/core/Log.h"
#include "persistence/DatabaseRequests.h"
#include "persistence/IDatabase.h"
#include "persistence/save/CoreSaveData.h"
#include "persistence/save/CoreSaveDataSerializer.h"

namespace Voredude::Idle::UI {

namespace {

using Currencies::CurrencyDao;
using SaveService::Serialization::CoreSaveDao;
namespace Db = ZizivodiVuruv::Database;

// Both tables in one transaction; the base class rolls back everything on any failure.
class BonusRequest final : public Db::WriteRequest<std::vector<CoreSaveDao>> {
public:
    BonusRequest(Db::DatabaseRequestContext& database, std::vector<CoreSaveDao> core,
                 std::vector<CurrencyDao> wallet)
        : WriteRequest(database, "Failed to save the login bonus ({0}) with error {1}"),
          core_(std::move(core)),
          wallet_(std::move(wallet)) {}

protected:
    // Each table is emptied before its rows go in, so a row missing from the new list does not
    // survive. The rows belong to the request, so later changes to the live modules do not reach
    // it.
    void ExecuteTransaction(Db::ObjectTableConnection& connection) override {
        Database().AssureTableExistence<std::vector<CurrencyDao>>();
        connection.DeleteAll<CoreSaveDao>();
        for (const auto& row : core_) connection.InsertOrReplace(row);
        connection.DeleteAll<CurrencyDao>();
        for (const auto& row : wallet_) connection.InsertOrReplace(row);
    }

private:
    std::vector<CoreSaveDao> core_;
    std::vector<CurrencyDao> wallet_;
};

// Works on serialized rows and leaves the wallet itself unchanged. A currency listed twice in the
// bonus adds up: 20 and then 5 for one the wallet lacks append a row of 20, then raise it to 25.
std::vector<CurrencyDao> WalletRowsAfter(const Currencies::CurrencySaveData& wallet,
                                         const Currencies::Cost& bonus) {
    std::vector<CurrencyDao> rows;
    Currencies::CurrencySaveDataSerializer().Serialize(wallet, rows);
    for (const auto& entry : bonus.CostData()) {
        if (!entry.Currency || entry.Cost <= 0) continue;
        bool found = false;
        for (auto& row : rows) {
            if (row.Id != entry.Currency->Id()) continue;
            // An amount past the largest stays at the largest.
            const int64_t sum = static_cast<int64_t>(row.Amount) + entry.Cost;
            // The sum is held in 64 bits: 2147483640 plus 20 gives 2147483660, which is stored as
            // 2147483647 instead of wrapping negative.
            row.Amount = sum > INT32_MAX ? INT32_MAX : static_cast<int32_t>(sum);
            found = true;
            break;
        }
        if (!found) rows.emplace_back(entry.Currency->Id(), entry.Cost);
    }
    return rows;
}

}  // namespace

void LoginBonusWrite::Apply(Db::IDatabase* database, SaveService::CoreSaveData& core,
                            Currencies::CurrencySaveData& wallet, const Currencies::Cost& bonus,
                            const std::string& transactionSource) {
    // A null database and one that is no request context both end in the warning branch.
    auto* context = dynamic_cast<Db::DatabaseRequestContext*>(database);
    if (context) {
        try {
            std::vector<CoreSaveDao> coreRows;
            SaveService::Serialization::CoreSaveDataSerializer().Serialize(core, coreRows);
            // Set on the rows only; the module's own flag changes at the end.
            for (auto& row : coreRows) row.LoginBonus = true;
            database->EnqueueRequest(std::make_shared<BonusRequest>(*context, std::move(coreRows),
                                                                    WalletRowsAfter(wallet, bonus)));
        } catch (const std::exception& e) {
            // A closed database: the modules below still hold the bonus and write it again later.
            engine::Log::Error(std::string("[LoginScreen] The login bonus could not be queued: ") + e.what());
        }
    } else {
        engine::Log::Warning(
            "[LoginScreen] No save database for the login bonus: wallet and flag are written "
            "one after the other");
    }
    wallet.Add(bonus, transactionSource);
    core.SetLoginBonus(true);
}

}  // namespace Voredude::Idle::UI
