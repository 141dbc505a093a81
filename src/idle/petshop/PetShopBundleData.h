#pragma once
// One pet shop as the catalogue knows it before its content is loaded (or downloaded): its key,
// the scene and the bundles that hold it, the text constant of its rescued pet's name, and the
// pictures of the cards, travel and download screens (emoji glyphs). Designer asset type
// "PetShopBundleData":
//
//   { "petShopKey": "pet_shop_001", "sceneName": "pet_shop_001", "sceneBundleName": "pet_shop_001",
//     "dataBundleName": "pet_shop_001", "rescuePetNameKey": "RescuedPetName_001",
//     "thumbnail": "🏡", "icon": "🐶", "smallIcon": "🐾", "dlcPreviewImage": "🏡" }
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "core/PetShopKey.h"
#include "engine/bundles/Asset.h"

namespace Voredude::Idle::PetShop {

class PetShopBundleData : public engine::Asset {
public:
    static constexpr const char* AssetType = "PetShopBundleData";

    // Throws std::runtime_error naming the field that is missing or not a text.
    static std::shared_ptr<PetShopBundleData> FromJson(const nlohmann::json& data);

    const std::string& PetShopKeyText() const { return _petShopKey.Key(); }
    const ::PetShopKey& Key() const { return _petShopKey; }
    const std::string& SceneName() const { return _sceneName; }
    const std::string& SceneBundleName() const { return _sceneBundleName; }
    // The bundle with the shop's PetShopData; also the name of its downloadable bundle group.
    const std::string& DataBundleName() const { return _dataBundleName; }
    const std::string& RescuePetNameKey() const { return _rescuePetNameKey; }
    const std::string& Thumbnail() const { return _thumbnail; }
    const std::string& Icon() const { return _icon; }
    const std::string& SmallIcon() const { return _smallIcon; }
    const std::string& DLCPreviewImage() const { return _dlcPreviewImage; }

    PetShopBundleData(std::string petShopKey, std::string sceneName, std::string sceneBundleName,
                      std::string dataBundleName)
        : _petShopKey(std::move(petShopKey)),
          _sceneName(std::move(sceneName)),
          _sceneBundleName(std::move(sceneBundleName)),
          _dataBundleName(std::move(dataBundleName)) {}

private:
    ::PetShopKey _petShopKey;
    std::string _sceneName;
    std::string _sceneBundleName;
    std::string _dataBundleName;
    std::string _rescuePetNameKey;
    std::string _thumbnail, _icon, _smallIcon, _dlcPreviewImage;
};

}  // namespace Voredude::Idle::PetShop
