#include "engine/bundles/AssetBundleManifest.h"

#include <functional>
#include <set>
#include <stdexcept>

#include "engine/bundles/BundlePaths.h"

namespace engine {

AssetBundleManifest::AssetBundleManifest(const nlohmann::json& document) {
    if (!document.is_object() || !document.contains("bundles") || !document["bundles"].is_array()) {
        throw std::runtime_error("a bundle manifest is an object with a \"bundles\" array");
    }
    for (const auto& item : document["bundles"]) {
        if (!item.is_object() || !item.contains("name") || !item["name"].is_string()) {
            throw std::runtime_error("every manifest entry needs a \"name\" text");
        }
        auto name = item["name"].get<std::string>();
        if (!BundlePaths::IsValidBundleName(name))
            throw std::runtime_error("invalid bundle name '" + name + "'");
        if (direct_.count(name)) throw std::runtime_error("bundle '" + name + "' is listed twice");
        std::vector<std::string> dependencies;
        if (item.contains("dependencies")) {
            if (!item["dependencies"].is_array())
                throw std::runtime_error("dependencies of '" + name + "' are not an array");
            for (const auto& d : item["dependencies"]) {
                if (!d.is_string() || !BundlePaths::IsValidBundleName(d.get<std::string>())) {
                    throw std::runtime_error("invalid dependency of '" + name + "'");
                }
                dependencies.push_back(d.get<std::string>());
            }
        }
        order_.push_back(name);
        direct_[name] = std::move(dependencies);
    }
}

std::vector<std::string> AssetBundleManifest::GetDirectDependencies(const std::string& bundle) const {
    auto it = direct_.find(bundle);
    return it == direct_.end() ? std::vector<std::string>{} : it->second;
}

std::vector<std::string> AssetBundleManifest::GetAllDependencies(const std::string& bundle) const {
    std::vector<std::string> result;
    std::set<std::string> visited{bundle};
    std::function<void(const std::string&)> visit = [&](const std::string& name) {
        for (const auto& dependency : GetDirectDependencies(name)) {
            if (!visited.insert(dependency).second) continue;
            visit(dependency);
            result.push_back(dependency);
        }
    };
    visit(bundle);
    return result;
}

}  // namespace engine
