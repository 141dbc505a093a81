/*
 * Keeps the record of when the two bundles were offered and carries it between memory and its
 * table. Registering an offer stamps flag and time together and then reports the change; the
 * serializer turns the module into one row and back. A migration method changes the rows of older
 * saves before they are used as the current record. The offer managers measure their windows from
 * these dates.
 */
#include "economy/offers/ProductOfferSaveData.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "persistence/DataMigration.h"
#include "persistence/IDatabase.h"
#include "persistence/IDatabaseProvider.h"
#include "persistence/save/SaveDataModuleSerializers.h"

namespace Voredude::Idle::ProductOffer {

void ProductOfferSaveData::RegisterStarterBundleOffered() {
    _starterBundleOffered = true;
    _starterBundleOfferDate = engine::Clock::Current().Now();
    InvokeChanged();
}

// Can run again for each new offer: the new date replaces the old one and restarts the window,
// since MilestoneBundlesManager reads the date and not the flag.
void ProductOfferSaveData::RegisterMilestoneBundleOffered() {
    _milestoneBundleOffered = true;
    _milestoneBundleOfferDate = engine::Clock::Current().Now();
    InvokeChanged();
}

std::unique_ptr<ProductOfferSaveData> ProductOfferDataSerializer::Deserialize(
    const std::vector<ProductOfferDao>& rows) {
    // An empty table gives the defaults: nothing offered, both dates MinValue.
    if (rows.empty()) return std::make_unique<ProductOfferSaveData>();
    if (rows.size() > 1) {
        std::string text =
            "Multiple entries found in 'ProductOfferSaveData' database. Only the first will be used:\n";
        for (size_t i = 0; i < rows.size(); ++i)
            text += "  [" + std::to_string(i) + "]: " + rows[i].ToString() + "\n";
        engine::Log::Warning(text);
    }
    const auto& row = rows.front();
    return std::make_unique<ProductOfferSaveData>(row.StarterBundleOfferDate, row.MilestoneBundleOfferDate,
                                                  row.StarterBundleOffered, row.MilestoneBundleOffered);
}

void ProductOfferDataSerializer::Serialize(const ProductOfferSaveData& module,
                                           std::vector<ProductOfferDao>& rows) {
    // The row's constructor takes date, flag, date, flag, whereas the module's takes both dates
    // and then both flags.
    rows.emplace_back(module.StarterBundleOfferDate(), module.StarterBundleOffered(),
                      module.MilestoneBundleOfferDate(), module.MilestoneBundleOffered());
}

engine::Task<> ProductOfferDataSerializer::UpdateStarterBundleOfferData(
    ZizivodiVuruv::Database::IDatabaseProvider& provider) {
    engine::Log::Info("Old Save data detected. Updating ProductOffer data");
    auto& database = provider.GetDatabase(true);
    auto read = database.GetTable<ProductOfferDao>();
    auto rows = co_await read;
    if (rows.empty()) co_return;
    // Local time: every reader of the date treats it as local (a UTC time would shift the offer's
    // windows by the time zone's offset).
    const engine::DateTime now = engine::Clock::Current().Now();
    // The flag keeps StarterBundleOfferManager from making the offer again, while the fresh date
    // opens its sale: with 48 hours configured, it runs for 48 hours from now. The milestone
    // columns stay as read.
    for (auto& row : rows) {
        row.StarterBundleOffered = true;
        row.StarterBundleOfferDate = now;
    }
    // Cleared and written back in one transaction: a kill between the two loses no row.
    database.ReplaceTable<ProductOfferDao>(std::move(rows)).Forget();
}

REGISTER_SAVE_MODULE_SERIALIZER(ProductOfferDataSerializer);
REGISTER_DATA_MIGRATION_METHOD("Application", "1.2.16", ProductOfferDataSerializer,
                               UpdateStarterBundleOfferData);

}  // namespace Voredude::Idle::ProductOffer
