#pragma once
// The catalogue of pet shops, in the order they unlock. Designer asset type "PetShopDataSet" in
// the bundle "core": { "petShops": ["PetShop001", "PetShop002"] }, naming PetShopBundleData assets
// of the same bundle. Every query is by key text and walks the list in order.
#include <memory>
#include <string>
#include <vector>

#include "idle/petshop/PetShopBundleData.h"

namespace Voredude::Idle::PetShop {

class PetShopDataSet : public engine::Asset {
public:
    static constexpr const char* AssetType = "PetShopDataSet";
    static constexpr const char* BundleName = "core";
    static constexpr const char* AssetName = "PetShopDataSet";

    PetShopDataSet() = default;
    explicit PetShopDataSet(std::vector<std::shared_ptr<PetShopBundleData>> petShops)
        : _petShops(std::move(petShops)) {}

    // The shipped catalogue (bundle "core", asset "PetShopDataSet"), loaded on first use with the
    // entries it names. Throws std::runtime_error naming the bundle and the asset that is missing.
    static std::shared_ptr<PetShopDataSet> Load(const std::string& bundleName = BundleName,
                                                const std::string& assetName = AssetName);
    // Registers the two asset types with the bundles (again changes nothing).
    static void RegisterAssetTypes();

    const std::vector<std::shared_ptr<PetShopBundleData>>& PetShops() const { return _petShops; }
    const PetShopBundleData* DefaultPetShop() const;
    const PetShopBundleData* LastPetShop() const;
    const PetShopBundleData* GetPetShop(const std::string& key) const;
    // 0-based, or -1.
    int GetPetShopIndex(const std::string& key) const;
    const PetShopBundleData* GetNextPetShop(const std::string& key) const;
    const PetShopBundleData* GetPreviousPetShop(const std::string& key) const;
    bool IsFirstPetShop(const std::string& key) const;
    bool IsLastPetShop(const std::string& key) const;
    void AddPetShop(std::shared_ptr<PetShopBundleData> bundleData);

    // The number used in remote keys: the 0-based index plus 1 (0 for an unknown key).
    int ShopId(const std::string& key) const { return GetPetShopIndex(key) + 1; }

    // Names of the entries as the asset lists them (filled by the reader).
    std::vector<std::string> _entryNames;

private:
    std::vector<std::shared_ptr<PetShopBundleData>> _petShops;
};

}  // namespace Voredude::Idle::PetShop
