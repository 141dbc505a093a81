#pragma once
// Designer data naming an asset by bundle and asset name ({"BundleName": ..., "AssetName": ...}
// in JSON). AssetReference<> is the common base; AssetReference<T>::Load() =
// BundleResources::LoadAsset<T>(BundleName, AssetName).
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "content/BundleResources.h"
#include "engine/bundles/Asset.h"

namespace ZizivodiVuruv::AssetBundleSimplified {

template <typename T = void>
struct AssetReference;

template <>
struct AssetReference<void> {
    virtual ~AssetReference() = default;
};

template <typename T>
struct AssetReference : AssetReference<void> {
    std::string AssetName;
    std::string BundleName;

    std::shared_ptr<T> Load() const { return BundleResources::LoadAsset<T>(BundleName, AssetName); }

    static AssetReference FromJson(const nlohmann::json& json) {
        AssetReference reference;
        reference.AssetName = json.value("AssetName", "");
        reference.BundleName = json.value("BundleName", "");
        return reference;
    }
};

// The reference of a scene-object template.
struct SceneObjectTemplateReference : AssetReference<engine::ObjectTemplateAsset> {};

}  // namespace ZizivodiVuruv::AssetBundleSimplified
