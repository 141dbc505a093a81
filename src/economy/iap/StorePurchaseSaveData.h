#pragma once
// The store purchases that have paid out in this save, one row per purchase token in the table
// StorePurchaseDao of "SaveData.db". A row is written in the same transaction as what the
// purchase paid, so after a kill a purchase is either paid and recorded or neither.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "persistence/RecordDescriptor.h"
#include "persistence/save/SaveDataModule.h"
#include "persistence/save/SaveDataModuleSerializer.h"

namespace Voredude::Economy::IAP {

namespace Serialization {

struct StorePurchaseDao {
    std::string Token;
    std::string ProductId;
    std::string Source;
    int64_t GrantedUtcTicks = 0;

    static ZizivodiVuruv::Database::RecordDescriptor<StorePurchaseDao> Describe() {
        using namespace ZizivodiVuruv::Database;
        return Table<StorePurchaseDao>("StorePurchaseDao", PrimaryKey("Token", &StorePurchaseDao::Token),
                                       Column("ProductId", &StorePurchaseDao::ProductId),
                                       Column("Source", &StorePurchaseDao::Source),
                                       Column("GrantedUtcTicks", &StorePurchaseDao::GrantedUtcTicks));
    }
};

}  // namespace Serialization

class StorePurchaseSaveData final : public SaveService::SaveDataModule {
public:
    bool Holds(const std::string& token) const { return _byToken.count(token) > 0; }
    bool HoldsProduct(const std::string& productId) const;
    void Add(Serialization::StorePurchaseDao row);
    const std::vector<Serialization::StorePurchaseDao>& Rows() const { return _rows; }

private:
    std::vector<Serialization::StorePurchaseDao> _rows;
    std::map<std::string, size_t> _byToken;
};

class StorePurchaseSaveDataSerializer final
    : public SaveService::SaveDataModuleSerializer<StorePurchaseSaveData, Serialization::StorePurchaseDao> {
public:
    std::unique_ptr<StorePurchaseSaveData> Deserialize(
        const std::vector<Serialization::StorePurchaseDao>& rows) override;
    void Serialize(const StorePurchaseSaveData& module,
                   std::vector<Serialization::StorePurchaseDao>& rows) override;
};

}  // namespace Voredude::Economy::IAP
