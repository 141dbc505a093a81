/*
 * Keeps loaded bundles and their reference counts in two maps keyed by name, and unloads a bundle
 * when its count runs out. Adding a bundle counts a reference on every dependency the manifest
 * lists for it; removing one releases them, which can unload further bundles in turn. A counter
 * can exist before its bundle is cached, so the two maps need not hold the same names.
 */
#include "content/AssetBundleCache.h"

#include "content/BundleLog.h"

namespace ZizivodiVuruv::AssetBundleSimplified {

AssetBundleCache::AssetBundleCache(std::shared_ptr<const engine::AssetBundleManifest> manifest)
    : manifest_(std::move(manifest)) {}

std::shared_ptr<engine::AssetBundle> AssetBundleCache::Get(const std::string& name) const {
    auto it = loadedBundles_.find(name);
    return it == loadedBundles_.end() ? nullptr : it->second;
}

// A null bundle or a name already cached changes no count. Adding main bundle A with dependency D
// takes both from no counter to 1, even if D is cached only later.
void AssetBundleCache::AddBundle(const std::string& name, std::shared_ptr<engine::AssetBundle> bundle,
                                 bool isDependency) {
    if (!bundle) return;
    if (Contains(name)) {
        detail::LogBundles(engine::LogLevel::Error, "Can not load two bundles with the same name!");
        return;
    }
    loadedBundles_[name] = std::move(bundle);
    if (!isDependency) AddReferenceToBundle(name);
    for (const auto& dependency : manifest_->GetAllDependencies(name)) AddReferenceToBundle(dependency);
}

void AssetBundleCache::AddReferenceToBundle(const std::string& name) {
    ++referenceCounters_[name];
}

void AssetBundleCache::RemoveReferenceToBundle(const std::string& name) {
    auto it = referenceCounters_.find(name);
    if (it == referenceCounters_.end()) {
        detail::LogBundles(engine::LogLevel::Error, "There isn't a reference counter for " + name);
        return;
    }
    // RemoveBundle lowers the counter once more: a count of 1 becomes 0 here and -1 there, which
    // still passes its <= 0 test, so the bundle is unloaded.
    if (--it->second <= 0) RemoveBundle(name, false);
}

void AssetBundleCache::RemoveBundle(const std::string& name, bool ignoreReferenceCount) {
    if (!Contains(name)) {
        detail::LogBundles(engine::LogLevel::Warning, name + " is already unloaded!");
        return;
    }
    for (const auto& dependency : manifest_->GetAllDependencies(name)) RemoveReferenceToBundle(dependency);
    bool unload = ignoreReferenceCount;
    // Looked up only after the walk, which may itself erase counters.
    if (auto it = referenceCounters_.find(name); it != referenceCounters_.end()) {
        if (--it->second <= 0) {
            referenceCounters_.erase(it);
            unload = true;
        }
    }
    if (!unload) return;
    auto it = loadedBundles_.find(name);
    if (it == loadedBundles_.end()) return;  // a dependency walk above already unloaded it
    it->second->Unload(true);
    loadedBundles_.erase(it);
}

int AssetBundleCache::ReferenceCount(const std::string& name) const {
    auto it = referenceCounters_.find(name);
    return it == referenceCounters_.end() ? -1 : it->second;
}

}  // namespace ZizivodiVuruv::AssetBundleSimplified
