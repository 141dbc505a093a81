#pragma once
// The loaded bundles and their reference counts. Every bundle counts one reference for each
// cached bundle that depends on it, plus one for itself when it was loaded as a main bundle.
#include <map>
#include <memory>
#include <string>

#include "engine/bundles/AssetBundle.h"
#include "engine/bundles/AssetBundleManifest.h"

namespace ZizivodiVuruv::AssetBundleSimplified {

class AssetBundleCache {
public:
    explicit AssetBundleCache(std::shared_ptr<const engine::AssetBundleManifest> manifest);

    bool Contains(const std::string& name) const { return loadedBundles_.count(name) != 0; }
    std::shared_ptr<engine::AssetBundle> Get(const std::string& name) const;
    // A missing bundle (a failed load) is never cached.
    void AddBundle(const std::string& name, std::shared_ptr<engine::AssetBundle> bundle, bool isDependency);
    void AddReferenceToBundle(const std::string& name);
    void RemoveReferenceToBundle(const std::string& name);
    void RemoveBundle(const std::string& name, bool ignoreReferenceCount);
    // -1 when the name has no counter.
    int ReferenceCount(const std::string& name) const;
    size_t Count() const { return loadedBundles_.size(); }

private:
    std::map<std::string, std::shared_ptr<engine::AssetBundle>> loadedBundles_;
    std::map<std::string, int> referenceCounters_;
    std::shared_ptr<const engine::AssetBundleManifest> manifest_;
};

}  // namespace ZizivodiVuruv::AssetBundleSimplified
