/*
 * Turns a JSON list of bundles into a list of names in file order and a map from each name to its
 * direct dependencies, then answers dependency questions from that map. The constructor fills both
 * and ends by walking every bundle, so a chain that is too deep fails there and not at a later
 * query. A name the map does not know counts as a bundle without dependencies.
 */
#include "engine/bundles/AssetBundleManifest.h"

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
                // Only the form of a dependency's name is checked; it may name a bundle that comes
                // later in the array or is not listed at all.
                if (!d.is_string() || !BundlePaths::IsValidBundleName(d.get<std::string>())) {
                    throw std::runtime_error("invalid dependency of '" + name + "'");
                }
                dependencies.push_back(d.get<std::string>());
            }
        }
        order_.push_back(name);
        direct_[name] = std::move(dependencies);
    }
    // A chain deeper than the limit is refused when the manifest is read, naming the bundle.
    for (const auto& name : order_) GetAllDependencies(name);
}

std::vector<std::string> AssetBundleManifest::GetDirectDependencies(const std::string& bundle) const {
    auto it = direct_.find(bundle);
    return it == direct_.end() ? std::vector<std::string>{} : it->second;
}

std::vector<std::string> AssetBundleManifest::GetAllDependencies(const std::string& bundle) const {
    // Walked with a stack of its own, deepest first: a long chain in a designer's manifest must
    // not exhaust the call stack, and one longer than the limit is an error in the data.
    static const std::vector<std::string> none;
    // Returns a reference because the frames keep its address; a copy would leave them pointing at
    // a dead temporary.
    auto directOf = [&](const std::string& name) -> const std::vector<std::string>& {
        auto it = direct_.find(name);
        return it == direct_.end() ? none : it->second;
    };
    struct Frame {
        const std::vector<std::string>* dependencies;
        size_t next;
    };
    std::vector<std::string> result;
    // The start bundle counts as visited, so with a needing b and b needing a, the result for a is
    // just b.
    std::set<std::string> visited{bundle};
    std::vector<Frame> stack{{&directOf(bundle), 0}};
    std::vector<std::string> names;  // the bundle of each frame above the first
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.next < top.dependencies->size()) {
            // Advances before the push below, which may move the frames and leave top dangling.
            const std::string& dependency = (*top.dependencies)[top.next++];
            if (!visited.insert(dependency).second) continue;
            // The first frame is the start bundle, so 64 dependencies in a row pass and the 65th
            // throws.
            if (stack.size() > MaxDependencyDepth) {
                throw std::runtime_error("the dependency chain of bundle '" + bundle + "' is deeper than " +
                                         std::to_string(MaxDependencyDepth) + " bundles");
            }
            names.push_back(dependency);
            stack.push_back({&directOf(dependency), 0});
            continue;
        }
        stack.pop_back();
        // A bundle is added when its frame ends, after all it needs: ui needing a and b, with a
        // needing c, gives c, a, b. The last frame to go is the start bundle, which has no entry
        // in names and is left out.
        if (!names.empty() && stack.size() == names.size()) {
            result.push_back(std::move(names.back()));
            names.pop_back();
        }
    }
    return result;
}

}  // namespace engine
