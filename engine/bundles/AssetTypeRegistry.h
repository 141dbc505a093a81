#pragma once
// Asset types by name: the "type" of a manifest entry picks the loader that turns the file
// into a C++ object. The engine registers "json", "scene", "template", "image", "sound" and
// "AssetBundleManifest"; the game registers its data-asset types (a JSON object read into a
// data class) with RegisterJsonAssetType, from its subsystems' registration functions.
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/bundles/Asset.h"

namespace engine {

// Where the asset comes from; `file` is inside the bundle folder (checked by the bundle).
struct AssetSource {
    std::string bundleName;
    std::string assetName;
    std::string typeName;
    std::filesystem::path file;
};

// Makes the asset, or throws (the bundle logs the failure and hands out nothing).
using AssetLoader = std::function<std::shared_ptr<Asset>(const AssetSource&)>;

class AssetTypeRegistry {
public:
    // Registers or replaces the loader of a type name.
    static void Register(const std::string& typeName, AssetLoader loader);
    static void Unregister(const std::string& typeName);
    static bool Contains(const std::string& typeName);
    static AssetLoader Find(const std::string& typeName);
    static std::vector<std::string> TypeNames();
};

// Reads a file as JSON; throws std::runtime_error naming the file when it cannot, when it is
// larger than MaxJsonFileBytes or when it nests deeper than MaxJsonDepth.
inline constexpr size_t MaxJsonFileBytes = 16u << 20;
nlohmann::json ReadJsonFile(const std::filesystem::path& file);

// A data-asset type read from a JSON file: `read` builds the object from the document.
template <typename T>
void RegisterJsonAssetType(const std::string& typeName,
                           std::function<std::shared_ptr<T>(const nlohmann::json&)> read) {
    static_assert(std::is_base_of_v<Asset, T>, "data assets derive from engine::Asset");
    AssetTypeRegistry::Register(
        typeName, [read = std::move(read)](const AssetSource& source) -> std::shared_ptr<Asset> {
            return read(ReadJsonFile(source.file));
        });
}

}  // namespace engine
