/*
 * Rebuilds the whole map from the save module instead of patching single entries: each record is
 * matched to its shop by key, and the shop supplies the name of the constant.
 */
#include "idle/rescue/PetNameConstantProvider.h"

#include "idle/petshop/PetShopBundleData.h"
#include "idle/petshop/PetShopDataSet.h"

namespace Voredude::Idle::Rescue {

PetNameConstantProvider::PetNameConstantProvider(
    SaveService::PetShopSaveData& saveData, std::shared_ptr<const PetShop::PetShopDataSet> petShopDataSet)
    : _saveData(&saveData), _petShopDataSet(std::move(petShopDataSet)) {
    _changed = _saveData->OnChanged.Connect([this](SaveService::SaveDataModule&) { Rebuild(); });
    Rebuild();
}

PetNameConstantProvider::~PetNameConstantProvider() {
    Dispose();
}

void PetNameConstantProvider::Rebuild() {
    // Emptied before the null check, so a Rebuild after Dispose leaves no old names behind.
    _constants.clear();
    if (!_saveData || !_petShopDataSet) return;
    _data.clear();
    _saveData->GetAllData(_data);
    for (const auto& record : _data) {
        const int index = _petShopDataSet->GetPetShopIndex(record.PetShopKey);
        // A negative index means the record has no shop in the data set, and it could not address
        // the list below.
        if (index < 0) continue;
        const auto& shop = _petShopDataSet->PetShops()[static_cast<size_t>(index)];
        if (!shop || shop->RescuePetNameKey().empty()) continue;
        _constants[shop->RescuePetNameKey()] = record.RescuedPetName;
    }
}

void PetNameConstantProvider::Dispose() {
    _changed.Disconnect();
    _saveData = nullptr;
    _constants.clear();
    _data.clear();
}

}  // namespace Voredude::Idle::Rescue
