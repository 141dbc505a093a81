/*
 * Keeps the paid-out purchases as rows in the order they were added, with an index by token beside
 * them, so that adding a known token changes nothing. The serializer rebuilds the module through
 * Add, which fills both, and writes the rows back in the same order.
 */
#include "economy/iap/StorePurchaseSaveData.h"

#include "persistence/save/SaveDataModuleSerializers.h"

namespace Voredude::Economy::IAP {

using Serialization::StorePurchaseDao;

bool StorePurchaseSaveData::HoldsProduct(const std::string& productId) const {
    for (const auto& row : _rows)
        if (row.ProductId == productId) return true;
    return false;
}

void StorePurchaseSaveData::Add(StorePurchaseDao row) {
    if (Holds(row.Token)) return;
    // The size before the push is the index the new row gets: 2 for the third row. It must also
    // come before the move, which takes the token out of the row.
    _byToken[row.Token] = _rows.size();
    _rows.push_back(std::move(row));
    InvokeChanged();
}

std::unique_ptr<StorePurchaseSaveData> StorePurchaseSaveDataSerializer::Deserialize(
    const std::vector<StorePurchaseDao>& rows) {
    auto module = std::make_unique<StorePurchaseSaveData>();
    for (const auto& row : rows) {
        if (module->Holds(row.Token)) continue;
        // Built without the change notification: reading is no change.
        module->Add(row);
    }
    return module;
}

void StorePurchaseSaveDataSerializer::Serialize(const StorePurchaseSaveData& module,
                                                std::vector<StorePurchaseDao>& rows) {
    for (const auto& row : module.Rows()) rows.push_back(row);
}

REGISTER_SAVE_MODULE_SERIALIZER(StorePurchaseSaveDataSerializer);

}  // namespace Voredude::Economy::IAP
