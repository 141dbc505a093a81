/*
 * Reads the ordered list of pet shops and answers questions about it. Load registers the asset
 * types, fetches the catalogue, which at first holds only entry names, and then loads each named
 * entry from the same bundle. The lookups by key rest on GetPetShopIndex or on the first and last
 * entry. Returned entry pointers are raw and do not keep the entry alive, so a caller should hold
 * the set while using them.
 */
#include "idle/petshop/PetShopDataSet.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "content/BundleResources.h"
#include "engine/bundles/AssetTypeRegistry.h"
#include "idle/petshop/PetShopData.h"

namespace Voredude::Idle::PetShop {

using ZizivodiVuruv::AssetBundleSimplified::BundleResources;

// Each type is registered only when not yet present, so an earlier registration is kept.
// PetShopData is included although Load does not read it.
void PetShopDataSet::RegisterAssetTypes() {
    if (!engine::AssetTypeRegistry::Contains(PetShopBundleData::AssetType)) {
        engine::RegisterJsonAssetType<PetShopBundleData>(
            PetShopBundleData::AssetType,
            [](const nlohmann::json& data) { return PetShopBundleData::FromJson(data); });
    }
    if (!engine::AssetTypeRegistry::Contains(AssetType)) {
        engine::RegisterJsonAssetType<PetShopDataSet>(AssetType, [](const nlohmann::json& data) {
            auto set = std::make_shared<PetShopDataSet>();
            auto it = data.find("petShops");
            // On a JSON value that is no object, find gives end(), so a top-level list ends in
            // this error as well.
            if (it == data.end() || !it->is_array())
                throw std::runtime_error("PetShopDataSet: 'petShops' must be a list of asset names");
            for (const auto& name : *it) {
                if (!name.is_string())
                    throw std::runtime_error("PetShopDataSet: 'petShops' holds a name that is no text");
                set->_entryNames.push_back(name.get<std::string>());
            }
            return set;
        });
    }
    if (!engine::AssetTypeRegistry::Contains(PetShopData::AssetType)) {
        engine::RegisterJsonAssetType<PetShopData>(
            PetShopData::AssetType, [](const nlohmann::json& data) { return PetShopData::FromJson(data); });
    }
}

std::shared_ptr<PetShopDataSet> PetShopDataSet::Load(const std::string& bundleName,
                                                     const std::string& assetName) {
    RegisterAssetTypes();
    auto set = BundleResources::LoadAsset<PetShopDataSet>(bundleName, assetName);
    if (!set)
        throw std::runtime_error("The pet-shop catalogue '" + assetName + "' is not in bundle '" +
                                 bundleName + "'");
    // The bundle keeps the asset: the entries are read once.
    if (set->_petShops.empty()) {
        for (const auto& name : set->_entryNames) {
            auto entry = BundleResources::LoadAsset<PetShopBundleData>(bundleName, name);
            if (!entry)
                throw std::runtime_error("The pet-shop catalogue '" + assetName + "' names '" + name +
                                         "', which is not a PetShopBundleData of bundle '" + bundleName +
                                         "'");
            set->_petShops.push_back(entry);
        }
    }
    return set;
}

const PetShopBundleData* PetShopDataSet::DefaultPetShop() const {
    return _petShops.empty() ? nullptr : _petShops.front().get();
}

const PetShopBundleData* PetShopDataSet::LastPetShop() const {
    return _petShops.empty() ? nullptr : _petShops.back().get();
}

const PetShopBundleData* PetShopDataSet::GetPetShop(const std::string& key) const {
    const int index = GetPetShopIndex(key);
    return index < 0 ? nullptr : _petShops[static_cast<size_t>(index)].get();
}

// The first match wins if a key occurs twice. A null entry keeps its place in the count but
// matches no key.
int PetShopDataSet::GetPetShopIndex(const std::string& key) const {
    for (size_t i = 0; i < _petShops.size(); ++i)
        if (_petShops[i] && _petShops[i]->PetShopKeyText() == key) return static_cast<int>(i);
    return -1;
}

const PetShopBundleData* PetShopDataSet::GetNextPetShop(const std::string& key) const {
    const int index = GetPetShopIndex(key);
    // An unknown key must be caught first: its -1 plus 1 would point at the first shop. With two
    // shops, index 0 gives element 1, while index 1 stops here because 1 + 1 reaches the size.
    if (index < 0 || index + 1 >= static_cast<int>(_petShops.size())) return nullptr;
    return _petShops[static_cast<size_t>(index) + 1].get();
}

const PetShopBundleData* PetShopDataSet::GetPreviousPetShop(const std::string& key) const {
    const int index = GetPetShopIndex(key);
    // Covers both the unknown key (-1) and the first shop (0), which has none before it.
    if (index <= 0) return nullptr;
    return _petShops[static_cast<size_t>(index) - 1].get();
}

bool PetShopDataSet::IsFirstPetShop(const std::string& key) const {
    const auto* first = DefaultPetShop();
    return first && first->PetShopKeyText() == key;
}

bool PetShopDataSet::IsLastPetShop(const std::string& key) const {
    const auto* last = LastPetShop();
    return last && last->PetShopKeyText() == key;
}

// The added shop becomes the last one and follows the former last. Entries live behind shared
// pointers, so entry pointers handed out earlier stay valid when the vector grows.
void PetShopDataSet::AddPetShop(std::shared_ptr<PetShopBundleData> bundleData) {
    _petShops.push_back(std::move(bundleData));
}

}  // namespace Voredude::Idle::PetShop
