/*
 * Keeps one process-wide table from type name to loader behind a mutex, and reads JSON files for
 * the loaders. The table starts with the built-in types, and callers add, replace or remove
 * entries by name. Find hands out a copy of the loader, so the lock covers the lookup and not the
 * reading of the asset.
 */
#include "engine/bundles/AssetTypeRegistry.h"

#include <fstream>
#include <stdexcept>
#include <string_view>

#include "engine/bundles/AssetBundleManifest.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/JsonLimits.h"

namespace engine {

namespace {

struct Registry {
    std::mutex mutex;
    std::map<std::string, AssetLoader> loaders;

    Registry() {
        loaders["json"] = [](const AssetSource& s) -> std::shared_ptr<Asset> {
            return std::make_shared<JsonAsset>(ReadJsonFile(s.file));
        };
        loaders["scene"] = [](const AssetSource& s) -> std::shared_ptr<Asset> {
            return std::make_shared<SceneAsset>(ReadJsonFile(s.file));
        };
        loaders["template"] = [](const AssetSource& s) -> std::shared_ptr<Asset> {
            return std::make_shared<ObjectTemplateAsset>(ReadJsonFile(s.file));
        };
        // The image and sound loaders check that the file exists and pass its path on; unlike the
        // JSON types they do not read the content here.
        loaders["image"] = [](const AssetSource& s) -> std::shared_ptr<Asset> {
            if (!std::filesystem::is_regular_file(s.file))
                throw std::runtime_error("missing file " + s.file.string());
            return std::make_shared<ImageAsset>(s.file);
        };
        loaders["sound"] = [](const AssetSource& s) -> std::shared_ptr<Asset> {
            if (!std::filesystem::is_regular_file(s.file))
                throw std::runtime_error("missing file " + s.file.string());
            return std::make_shared<SoundAsset>(s.file);
        };
        loaders["AssetBundleManifest"] = [](const AssetSource& s) -> std::shared_ptr<Asset> {
            return std::make_shared<AssetBundleManifest>(ReadJsonFile(s.file));
        };
    }
};

// Built on the first call, so code that registers types during static initialisation finds the
// built-in ones already there.
Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

}  // namespace

void AssetTypeRegistry::Register(const std::string& typeName, AssetLoader loader) {
    auto& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    r.loaders[typeName] = std::move(loader);
}

void AssetTypeRegistry::Unregister(const std::string& typeName) {
    auto& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    r.loaders.erase(typeName);
}

bool AssetTypeRegistry::Contains(const std::string& typeName) {
    auto& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    return r.loaders.count(typeName) != 0;
}

// An unknown name gives an empty function, which throws std::bad_function_call when called, so
// test it first. The copy stays usable if the type is replaced or removed meanwhile.
AssetLoader AssetTypeRegistry::Find(const std::string& typeName) {
    auto& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    auto it = r.loaders.find(typeName);
    return it == r.loaders.end() ? AssetLoader{} : it->second;
}

std::vector<std::string> AssetTypeRegistry::TypeNames() {
    auto& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    std::vector<std::string> names;
    for (const auto& [name, loader] : r.loaders) names.push_back(name);
    return names;
}

nlohmann::json ReadJsonFile(const std::filesystem::path& file) {
    std::vector<uint8_t> bytes;
    try {
        bytes = ReadFileLimited(file, MaxJsonFileBytes);
    } catch (const std::exception& e) {
        throw std::runtime_error("cannot read " + file.string() + ": " + e.what());
    }
    // A view into bytes, not a copy, so bytes must live until parsing ends.
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // Runs before the parser, so that a document nested too deeply is refused before any values
    // are built from it.
    CheckJsonDepth(text, file.string());
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        // The library's exceptions do not derive from std::runtime_error, so they are turned into
        // one here.
        throw std::runtime_error("invalid JSON in " + file.string() + ": " + e.what());
    }
}

}  // namespace engine
