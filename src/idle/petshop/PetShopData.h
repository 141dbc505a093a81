#pragma once
// One pet shop's designer data, exactly one per shop data bundle (asset type "PetShopData"):
//
//   { "petShopKey": "pet_shop_001", "cameraData": "CameraData",
//     "levelsAmount": 12, "extraLevelsAmount": 1,
//     "catalogueData": ["Grooming", "Shower"],
//     "upgradeRecommendation": [ { "station": "Shower", "level": 1 } ],
//     "completionReward": [ { "currency": "coins", "amount": 500 } ],
//     "rescueCutscenes": { ... }, "rescuedPet": { ... } }
//
// `cameraData` and the catalogue's entries name assets of the same bundle, resolved by
// Resolve(bundle) once the data is loaded. The level lists are not designer data: the loading
// flow reads them from remote configuration (with their local defaults) and sets them.
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "core/PetShopKey.h"
#include "core/camera/PetShopCameraData.h"
#include "economy/currencies/Cost.h"
#include "engine/bundles/Asset.h"
#include "idle/rescue/RescueCutscenesDataSet.h"

namespace Voredude::Gameplay::Levels {
class LevelCollection;
}
namespace Voredude::Gameplay::Workstations {
class WorkstationData;
class WorkstationDataSet;
}  // namespace Voredude::Gameplay::Workstations

namespace Voredude::Idle::PetShop {

// The workstation upgrades a shop offers: one item per station kind, with its data set.
struct UpgradeCatalogueData {
    struct Item {
        std::string DataSetName;
        std::shared_ptr<Gameplay::Workstations::WorkstationDataSet> DataSet;  // set by Resolve
    };
    std::vector<Item> Items;
    // The designer's order of suggested purchases: levels of the catalogue's stations.
    struct Recommendation {
        std::string DataSetName;
        int Level = 0;
        const Gameplay::Workstations::WorkstationData* Data = nullptr;  // set by Resolve
    };
    std::vector<Recommendation> RecommendationData;
};

class PetShopData : public engine::Asset {
public:
    static constexpr const char* AssetType = "PetShopData";

    // Throws std::runtime_error naming the field that is wrong.
    static std::shared_ptr<PetShopData> FromJson(const nlohmann::json& data);
    explicit PetShopData(std::string petShopKey);
    ~PetShopData() override;

    // Loads what the fields name from `bundleName`: the camera data (a "json" asset read as
    // PetShopCameraData) and the catalogue's data sets. Throws std::runtime_error naming the
    // bundle and the asset that is missing or unreadable.
    void Resolve(const std::string& bundleName);

    const std::string& PetShopKeyText() const { return _petShopKey.Key(); }
    const ::PetShopKey& Key() const { return _petShopKey; }
    const Cameras::PetShopCameraData& CameraData() const { return _cameraData; }
    // 0: the shop has no regular levels; otherwise they come from remote configuration.
    int LevelsAmount() const { return _levelsAmount; }
    int ExtraLevelsAmount() const { return _extraLevelsAmount; }
    const UpgradeCatalogueData& CatalogueData() const { return _catalogueData; }
    // Given once when the shop is completed.
    const Currencies::Cost& CompletionReward() const { return _completionReward; }
    // The rescue story (idle/rescue/RescueCutscenesDataSet.h); empty when the shop tells none.
    const Rescue::RescueCutscenesDataSet& RescueCutscenes() const { return _rescueCutscenes; }
    // The resident animal; none when the shop has no rescue story.
    const std::optional<Rescue::RescuedPetTemplate>& RescuedPet() const { return _rescuedPet; }

    // The remote-tuned lists; empty until set.
    const std::shared_ptr<const Gameplay::Levels::LevelCollection>& Levels() const { return _levels; }
    const std::shared_ptr<const Gameplay::Levels::LevelCollection>& ExtraLevels() const {
        return _extraLevels;
    }
    void SetLevels(std::shared_ptr<const Gameplay::Levels::LevelCollection> levels) {
        _levels = std::move(levels);
    }
    void SetExtraLevels(std::shared_ptr<const Gameplay::Levels::LevelCollection> levels) {
        _extraLevels = std::move(levels);
    }

    // For tests and tools.
    void SetLevelsAmount(int regular, int extra) {
        _levelsAmount = regular;
        _extraLevelsAmount = extra;
    }
    void SetCompletionReward(Currencies::Cost reward) { _completionReward = std::move(reward); }
    void SetCatalogueData(UpgradeCatalogueData catalogue) { _catalogueData = std::move(catalogue); }
    void SetRescue(Rescue::RescueCutscenesDataSet cutscenes, std::optional<Rescue::RescuedPetTemplate> pet) {
        _rescueCutscenes = std::move(cutscenes);
        _rescuedPet = std::move(pet);
    }

private:
    ::PetShopKey _petShopKey;
    std::string _cameraDataName;
    Cameras::PetShopCameraData _cameraData;
    int _levelsAmount = 0;
    int _extraLevelsAmount = 0;
    UpgradeCatalogueData _catalogueData;
    std::vector<std::pair<std::string, int>> _completionRewardEntries;  // currency id, amount
    Currencies::Cost _completionReward;
    Rescue::RescueCutscenesDataSet _rescueCutscenes;
    std::optional<Rescue::RescuedPetTemplate> _rescuedPet;
    std::shared_ptr<const Gameplay::Levels::LevelCollection> _levels;
    std::shared_ptr<const Gameplay::Levels::LevelCollection> _extraLevels;
};

// True when the shop is the first one ("pet_shop_001").
struct PetShopDataExtensions {
    static bool IsFistLevel(const PetShopData& petShopData);
};

}  // namespace Voredude::Idle::PetShop
