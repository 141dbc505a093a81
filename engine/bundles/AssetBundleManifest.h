#pragma once
// The bundle manifest: every bundle of the game (built-in and downloadable) with the bundles it
// depends on directly. It is the asset "AssetBundleManifest" (type "AssetBundleManifest") of
// the application's manifest bundle. File form:
//   { "bundles": [ { "name": "ui", "dependencies": ["fonts"] }, ... ] }
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/bundles/Asset.h"

namespace engine {

class AssetBundleManifest : public Asset {
public:
    // Throws std::runtime_error on a malformed document or an unsafe bundle name.
    explicit AssetBundleManifest(const nlohmann::json& document);

    // Bundle names in manifest order.
    const std::vector<std::string>& GetAllAssetBundles() const { return order_; }
    bool Contains(const std::string& bundle) const { return direct_.count(bundle) != 0; }
    std::vector<std::string> GetDirectDependencies(const std::string& bundle) const;
    // Every bundle the bundle depends on, directly or indirectly, each once: depth first in the
    // order the dependencies are listed, a bundle's own dependencies before it. Cycles are cut.
    // Throws std::runtime_error for a chain deeper than MaxDependencyDepth (the manifest's
    // constructor checks every bundle, so a loaded manifest never does).
    std::vector<std::string> GetAllDependencies(const std::string& bundle) const;
    static constexpr size_t MaxDependencyDepth = 64;

private:
    std::vector<std::string> order_;
    std::map<std::string, std::vector<std::string>> direct_;
};

}  // namespace engine
