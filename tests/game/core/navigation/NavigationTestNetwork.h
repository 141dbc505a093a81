/*
 * Turns short specs into real surfaces whose ID equals their list index. Network keeps the
 * surfaces and joins them, while MakeSurfaces hands them over to a caller that builds a system of
 * its own.
 */
#pragma once
// Builds surface networks for tests without a scene: surfaces in list order, connections
// computed the way the navigation behaviour computes them.
#include <memory>
#include <vector>

#include "core/navigation/NavigationSystem.h"
#include "core/navigation/Surface.h"

namespace NavigationTest {

// A floor segment of a class of its own: another kind than DefaultSurface, though it is one.
class NarrowSurface : public Voredude::Navigation::DefaultSurface {
public:
    using DefaultSurface::DefaultSurface;
};

enum class Kind { Default, Elevator, Narrow };

// The defaults let a plain floor be written as just two points.
struct SurfaceSpec {
    engine::Vector3 start;
    engine::Vector3 end;
    Kind kind = Kind::Default;
    float cost = 1;
};

inline std::unique_ptr<Voredude::Navigation::Surface> MakeSurface(const SurfaceSpec& spec, int id) {
    using namespace Voredude::Navigation;
    std::unique_ptr<Surface> surface;
    // A new Kind needs a case here: without one, surface stays null and is dereferenced right
    // after the switch.
    switch (spec.kind) {
        case Kind::Default:
            surface = std::make_unique<DefaultSurface>(spec.start, spec.end);
            break;
        case Kind::Elevator:
            surface = std::make_unique<ElevatorSurface>(spec.start, spec.end);
            break;
        case Kind::Narrow:
            surface = std::make_unique<NarrowSurface>(spec.start, spec.end);
            break;
    }
    surface->SetID(id);
    surface->SetCost(spec.cost);
    return surface;
}

// The connections refer to surfaces held by owned, so neither they nor a path over them may be
// used once the Network is gone.
struct Network {
    std::vector<std::unique_ptr<Voredude::Navigation::Surface>> owned;
    std::vector<Voredude::Navigation::Surface*> surfaces;
    std::vector<Voredude::Navigation::Connection> connections;

    explicit Network(const std::vector<SurfaceSpec>& specs) {
        for (size_t i = 0; i < specs.size(); ++i) {
            owned.push_back(MakeSurface(specs[i], static_cast<int>(i)));
            // The raw pointer survives growth of owned, which moves the unique_ptrs but not the
            // surfaces.
            surfaces.push_back(owned.back().get());
        }
        Voredude::Navigation::NavigationSystem::BuildConnections(surfaces, connections);
    }
    // A wrong index in a test throws here instead of reading past the end.
    Voredude::Navigation::Surface* operator[](size_t i) const { return surfaces.at(i); }
    int IndexOf(const Voredude::Navigation::Surface* s) const {
        for (size_t i = 0; i < surfaces.size(); ++i) {
            if (surfaces[i] == s) return static_cast<int>(i);
        }
        // Also the result for a null surface, as the list holds none.
        return -1;
    }
};

inline std::vector<std::unique_ptr<Voredude::Navigation::Surface>> MakeSurfaces(
    const std::vector<SurfaceSpec>& specs) {
    std::vector<std::unique_ptr<Voredude::Navigation::Surface>> result;
    for (size_t i = 0; i < specs.size(); ++i) result.push_back(MakeSurface(specs[i], static_cast<int>(i)));
    return result;
}

}  // namespace NavigationTest
