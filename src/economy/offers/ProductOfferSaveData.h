#pragma once
// Whether and when the starter bundle and the milestone bundle were last offered: one save
// module, one row without key in the table ProductOfferDao of "SaveData.db", saved at once on
// every change. The dates are local wall-clock times, as every reader reads them.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/DateTime.h"
#include "engine/core/TaskFwd.h"
#include "persistence/RecordDescriptor.h"
#include "persistence/save/SaveDataModule.h"
#include "persistence/save/SaveDataModuleSerializer.h"

namespace ZizivodiVuruv::Database {
class IDatabaseProvider;
}

namespace Voredude::Idle::ProductOffer {

class ProductOfferSaveData final : public SaveService::SaveDataModule {
public:
    ProductOfferSaveData() = default;
    ProductOfferSaveData(engine::DateTime starterDate, engine::DateTime milestoneDate, bool starterOffered,
                         bool milestoneOffered)
        : _starterBundleOfferDate(starterDate),
          _milestoneBundleOfferDate(milestoneDate),
          _starterBundleOffered(starterOffered),
          _milestoneBundleOffered(milestoneOffered) {}

    engine::DateTime StarterBundleOfferDate() const { return _starterBundleOfferDate; }
    engine::DateTime MilestoneBundleOfferDate() const { return _milestoneBundleOfferDate; }
    bool StarterBundleOffered() const { return _starterBundleOffered; }
    bool MilestoneBundleOffered() const { return _milestoneBundleOffered; }
    void RegisterStarterBundleOffered();
    void RegisterMilestoneBundleOffered();

private:
    engine::DateTime _starterBundleOfferDate = engine::DateTime::MinValue;
    engine::DateTime _milestoneBundleOfferDate = engine::DateTime::MinValue;
    bool _starterBundleOffered = false;
    bool _milestoneBundleOffered = false;
};

struct ProductOfferDao {
    engine::DateTime StarterBundleOfferDate;
    engine::DateTime MilestoneBundleOfferDate;
    bool StarterBundleOffered = false;
    bool MilestoneBundleOffered = false;

    ProductOfferDao() = default;
    ProductOfferDao(engine::DateTime starterDate, bool starterOffered, engine::DateTime milestoneDate,
                    bool milestoneOffered)
        : StarterBundleOfferDate(starterDate),
          MilestoneBundleOfferDate(milestoneDate),
          StarterBundleOffered(starterOffered),
          MilestoneBundleOffered(milestoneOffered) {}
    std::string ToString() const { return "Voredude.Idle.ProductOffer.ProductOfferDao"; }
    static ZizivodiVuruv::Database::RecordDescriptor<ProductOfferDao> Describe() {
        using namespace ZizivodiVuruv::Database;
        return Table<ProductOfferDao>(
            "ProductOfferDao", Column("StarterBundleOfferDate", &ProductOfferDao::StarterBundleOfferDate),
            Column("MilestoneBundleOfferDate", &ProductOfferDao::MilestoneBundleOfferDate),
            Column("StarterBundleOffered", &ProductOfferDao::StarterBundleOffered),
            Column("MilestoneBundleOffered", &ProductOfferDao::MilestoneBundleOffered));
    }
};

class ProductOfferDataSerializer final
    : public SaveService::SaveDataModuleSerializer<ProductOfferSaveData, ProductOfferDao> {
public:
    std::unique_ptr<ProductOfferSaveData> Deserialize(const std::vector<ProductOfferDao>& rows) override;
    void Serialize(const ProductOfferSaveData& module, std::vector<ProductOfferDao>& rows) override;
    // The "1.2.16" data fix: a save from before the starter bundle counts as offered, now (local
    // time, as the offer's readers read the date).
    static engine::Task<> UpdateStarterBundleOfferData(ZizivodiVuruv::Database::IDatabaseProvider& provider);
};

}  // namespace Voredude::Idle::ProductOffer
