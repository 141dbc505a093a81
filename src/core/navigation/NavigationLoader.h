#pragma once
// Reads a pet shop's surfaces and waypoints from designer JSON (format in docs/navigation.md)
// and builds the scene objects: one "Navigation" object with the NavigationSystem, and one
// child object per waypoint. A bad file fails with a NavigationLoadError naming the file and
// the field.
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/navigation/Surface.h"
#include "engine/core/Math.h"

namespace engine {
class GameObject;
}

namespace Voredude {
class Waypoint;
}

namespace Voredude::Navigation {

class NavigationSystem;

class NavigationLoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct WaypointData {
    std::string name;
    engine::Vector3 position{};
};

struct NavigationData {
    std::vector<std::unique_ptr<Surface>> surfaces;
    std::vector<WaypointData> waypoints;
};

struct NavigationScene {
    engine::GameObject* root = nullptr;
    NavigationSystem* system = nullptr;
    std::vector<Waypoint*> waypoints;
};

struct NavigationLoader {
    // `source` names the file in error messages.
    static NavigationData Parse(const nlohmann::json& document, const std::string& source);
    static NavigationData LoadFile(const std::filesystem::path& file);
    // Creates the objects under `parent`, or at the root of the active scene.
    static NavigationScene Build(NavigationData data, engine::GameObject* parent = nullptr);
};

}  // namespace Voredude::Navigation
