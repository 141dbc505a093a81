/*
 * Opens a bundle folder after checking its name, its place and its manifest, then makes assets on
 * demand with the loader registered for each type. LoadFromFile gives either a fully checked
 * bundle or null with a reason. The asynchronous forms run the same synchronous code some frames
 * later, fill in the operation, mark it done and only then raise Completed, so handlers see the
 * final result. Loaded assets are cached by name, and repeated loads share one object.
 */
#include "engine/bundles/AssetBundle.h"

#include <set>
#include <stdexcept>

#include "engine/bundles/AssetTypeRegistry.h"
#include "engine/bundles/BundlePaths.h"
#include "engine/core/Engine.h"
#include "engine/core/Folders.h"
#include "engine/core/Log.h"
#include "engine/core/Task.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

std::function<int(const fs::path&)>& LoadFrames() {
    static std::function<int(const fs::path&)> frames;
    return frames;
}

int FramesFor(const fs::path& folder) {
    auto& frames = LoadFrames();
    // At least one frame even when the hook gives 0 or less, so an asynchronous load does not end
    // before its caller has the operation.
    return frames ? std::max(1, frames(folder)) : 1;
}

void RequireEngine() {
    if (!Engine::Current()) throw std::logic_error("asynchronous bundle loads need a running engine");
}

// The coroutine holds `work` by value, which keeps its captures, the operation and the bundle,
// alive across the frames.
template <typename F>
Task<> AfterFrames(int frames, F work) {
    for (int i = 0; i < frames; ++i) co_await NextFrame();
    work();
}

// All or nothing: the first bad entry throws, and LoadFromFile then refuses the whole bundle. A
// manifest without "assets" is accepted and gives an empty bundle.
std::vector<AssetEntry> ReadEntries(const nlohmann::json& manifest, const fs::path& folder) {
    if (!manifest.is_object()) throw std::runtime_error("the manifest is not a JSON object");
    std::vector<AssetEntry> entries;
    if (!manifest.contains("assets")) return entries;
    if (!manifest["assets"].is_array()) throw std::runtime_error("\"assets\" is not an array");
    std::set<std::string> names;
    for (const auto& item : manifest["assets"]) {
        AssetEntry entry;
        const std::pair<const char*, std::string*> fields[] = {
            {"name", &entry.name}, {"type", &entry.type}, {"file", &entry.file}};
        for (auto [field, target] : fields) {
            if (!item.is_object() || !item.contains(field) || !item[field].is_string() ||
                item[field].get<std::string>().empty()) {
                throw std::runtime_error(std::string("every asset needs a non-empty \"") + field + "\" text");
            }
            *target = item[field].get<std::string>();
        }
        if (!IsSafeRelativePath(entry.name))
            throw std::runtime_error("invalid asset name '" + entry.name + "'");
        // FindEntry returns the first match, so a second entry of the same name could never be
        // reached.
        if (!names.insert(entry.name).second)
            throw std::runtime_error("asset '" + entry.name + "' is listed twice");
        // Checked for every entry while the bundle opens; LoadAsset later joins folder and file
        // without checking again.
        auto file = SafeJoin(folder, entry.file);
        if (!file || !BundlePaths::IsInside(folder, *file)) {
            throw std::runtime_error("asset file '" + entry.file + "' is not inside the bundle");
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

}  // namespace

void AssetBundle::SetLoadFramesForTesting(std::function<int(const fs::path&)> frames) {
    LoadFrames() = std::move(frames);
}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromFile(const fs::path& folder, std::string* error) {
    auto fail = [&](const std::string& why) -> std::shared_ptr<AssetBundle> {
        if (error) *error = why;
        return nullptr;
    };
    auto name = folder.filename().string();
    if (!BundlePaths::IsValidBundleName(name)) return fail("invalid bundle folder '" + folder.string() + "'");
    if (!BundlePaths::IsInsideBundleRoots(folder)) {
        return fail("bundle folder '" + folder.string() + "' is outside the bundle roots");
    }
    if (!fs::is_directory(folder)) return fail("no bundle at '" + folder.string() + "'");
    try {
        auto manifest = ReadJsonFile(folder / kManifestFile);
        // The name may be left out, but a given one has to equal the folder's. A manifest that is
        // no object contains nothing, passes here and is refused in ReadEntries.
        if (manifest.contains("name") && manifest["name"] != name) {
            return fail("the manifest of '" + folder.string() + "' names another bundle");
        }
        auto bundle = std::shared_ptr<AssetBundle>(new AssetBundle());
        bundle->name_ = name;
        bundle->folder_ = folder;
        bundle->entries_ = ReadEntries(manifest, folder);
        return bundle;
    } catch (const std::exception& e) {
        return fail(std::string("bad bundle '") + name + "': " + e.what());
    }
}

AssetBundleLoadOperationPtr AssetBundle::LoadFromFileAsync(const fs::path& folder) {
    RequireEngine();
    auto op = std::make_shared<AssetBundleLoadOperation>();
    op->path_ = folder;
    // The folder is checked and read only when the frames have passed, so the result reflects its
    // state at that moment. A failure also ends as done, with a null bundle and the reason in the
    // error.
    AfterFrames(FramesFor(folder), [op] {
        std::string error;
        op->bundle_ = LoadFromFile(op->path_, &error);
        op->error_ = error;
        op->done_ = true;
        op->Completed.Emit(*op);
    }).Forget();
    return op;
}

// The operation is already done when returned. Completed is not raised, since nobody can have
// subscribed yet, so callers have to check for a finished operation before waiting on the signal.
AssetBundleLoadOperationPtr AssetBundle::FailedLoad(const fs::path& folder, std::string error) {
    auto op = std::make_shared<AssetBundleLoadOperation>();
    op->path_ = folder;
    op->error_ = std::move(error);
    op->done_ = true;
    return op;
}

const AssetEntry* AssetBundle::FindEntry(const std::string& assetName) const {
    for (const auto& entry : entries_) {
        if (entry.name == assetName) return &entry;
    }
    return nullptr;
}

bool AssetBundle::Contains(const std::string& assetName) const {
    return FindEntry(assetName) != nullptr;
}

std::vector<std::string> AssetBundle::GetAllAssetNames() const {
    std::vector<std::string> names;
    for (const auto& entry : entries_) names.push_back(entry.name);
    return names;
}

// Returns the names of the scene entries, the same ones HasScene accepts, not their files.
std::vector<std::string> AssetBundle::GetAllScenePaths() const {
    std::vector<std::string> names;
    for (const auto& entry : entries_) {
        if (entry.type == "scene") names.push_back(entry.name);
    }
    return names;
}

bool AssetBundle::HasScene(const std::string& sceneName) const {
    auto* entry = FindEntry(sceneName);
    return entry && entry->type == "scene";
}

// Gives null without a log line after Unload, even for a cached asset, and for a name the manifest
// lacks; an unknown type or a failing loader logs an error. Failures are not cached, so the next
// call tries again.
std::shared_ptr<Asset> AssetBundle::LoadAsset(const std::string& assetName) {
    if (unloaded_) return nullptr;
    if (auto it = loaded_.find(assetName); it != loaded_.end()) return it->second;
    const auto* entry = FindEntry(assetName);
    if (!entry) return nullptr;
    auto loader = AssetTypeRegistry::Find(entry->type);
    if (!loader) {
        Log::Error("Unknown asset type '" + entry->type + "' of asset '" + assetName + "' in bundle '" +
                   name_ + "'");
        return nullptr;
    }
    try {
        auto asset = loader(AssetSource{name_, entry->name, entry->type, folder_ / entry->file});
        if (!asset) throw std::runtime_error("the loader made nothing");
        // Filled in here, so a loader need not know about them; an asset enters the cache only
        // once it is complete.
        asset->name_ = entry->name;
        asset->typeName_ = entry->type;
        asset->bundleName_ = name_;
        loaded_[assetName] = asset;
        return asset;
    } catch (const std::exception& e) {
        Log::Error("Could not load asset '" + assetName + "' of bundle '" + name_ + "' (" +
                   (folder_ / entry->file).string() + "): " + e.what());
        return nullptr;
    }
}

AssetLoadOperationPtr AssetBundle::LoadAssetAsync(const std::string& assetName) {
    RequireEngine();
    auto op = std::make_shared<AssetLoadOperation>();
    // Keeps the bundle alive until the load ends, even if the caller lets go of it. If it is
    // unloaded meanwhile, the operation still finishes, with no assets.
    auto self = shared_from_this();
    AfterFrames(1, [op, self, assetName] {
        if (auto asset = self->LoadAsset(assetName)) op->assets_.push_back(asset);
        op->done_ = true;
        op->Completed.Emit(*op);
    }).Forget();
    return op;
}

// Further loads are refused either way. Clearing the cache drops only the bundle's own references,
// so an asset held elsewhere lives on; with false, the cache keeps its assets as long as the
// bundle exists.
void AssetBundle::Unload(bool unloadAllLoadedObjects) {
    unloaded_ = true;
    if (unloadAllLoadedObjects) loaded_.clear();
}

}  // namespace engine
