#pragma once
// Publishes every pet shop's rescued-pet name to the localized texts: the constant named by the
// shop's `rescuePetNameKey` (e.g. "RescuedPetName_001") holds the name saved for that shop. The
// map is rebuilt when the provider is made and at every change of the shops' save module, so a
// new name shows in the texts at once. The name is a value, never a pattern: the texts take it
// as it stands.
#include <memory>
#include <vector>

#include "engine/core/Signal.h"
#include "persistence/save/PetShopSaveData.h"
#include "ui/framework/localization/ILocalizationConstantProvider.h"

namespace Voredude::Idle::PetShop {
class PetShopDataSet;
}

namespace Voredude::Idle::Rescue {

class PetNameConstantProvider final : public Localization::LocalizationConstantProvider {
public:
    PetNameConstantProvider(SaveService::PetShopSaveData& saveData,
                            std::shared_ptr<const PetShop::PetShopDataSet> petShopDataSet);
    ~PetNameConstantProvider() override;

    const Localization::Constants& GetConstants() const override { return _constants; }
    void Rebuild();
    // Stops listening to the save module and empties the map.
    void Dispose();

private:
    Localization::Constants _constants;
    std::vector<SaveService::PetShopSaveData::Data> _data;
    SaveService::PetShopSaveData* _saveData;
    std::shared_ptr<const PetShop::PetShopDataSet> _petShopDataSet;
    engine::ScopedConnection _changed;
};

}  // namespace Voredude::Idle::Rescue
