#pragma once
// Sorting layers by name: world renderers draw layer by layer (bottom first), then by their
// order within the layer. The list always holds "Default"; an unknown name sorts as "Default"
// (with one warning per name).
#include <string>
#include <vector>

namespace engine {

class SortingLayer {
public:
    // Sets the layers, bottom first. "Default" is added at the bottom when missing.
    static void SetLayers(std::vector<std::string> bottomToTop);
    static const std::vector<std::string>& Layers();
    // The layer's place relative to "Default" (negative below it).
    static int GetLayerValueFromName(const std::string& name);
    static bool Exists(const std::string& name);
};

}  // namespace engine
