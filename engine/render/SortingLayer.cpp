/*
 * Keeps one process-wide list of layer names, bottom first, and turns a name into its signed
 * distance from "Default" in that list.
 */
#include "engine/render/SortingLayer.h"

#include <algorithm>
#include <set>

#include "engine/core/Log.h"

namespace engine {

namespace {
struct State {
    std::vector<std::string> layers{"Default"};
    std::set<std::string> warned;
};
State& S() {
    static State s;
    return s;
}
}  // namespace

void SortingLayer::SetLayers(std::vector<std::string> bottomToTop) {
    if (std::find(bottomToTop.begin(), bottomToTop.end(), "Default") == bottomToTop.end())
        bottomToTop.insert(bottomToTop.begin(), "Default");
    S().layers = std::move(bottomToTop);
    // A name already reported may warn once more under the new list.
    S().warned.clear();
}

const std::vector<std::string>& SortingLayer::Layers() {
    return S().layers;
}

bool SortingLayer::Exists(const std::string& name) {
    auto& l = S().layers;
    return std::find(l.begin(), l.end(), name) != l.end();
}

int SortingLayer::GetLayerValueFromName(const std::string& name) {
    auto& l = S().layers;
    auto def = std::find(l.begin(), l.end(), "Default");
    auto it = std::find(l.begin(), l.end(), name);
    if (it == l.end()) {
        if (!name.empty() && S().warned.insert(name).second)
            Log::Warning("[SortingLayer] Unknown sorting layer '" + name + "'; drawing it as 'Default'");
        it = def;
    }
    // With layers Back, Default, Front, the results are -1, 0 and 1. An unknown name gives 0, and
    // an empty one does so without a warning.
    return static_cast<int>(it - def);
}

}  // namespace engine
