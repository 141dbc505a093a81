#pragma once
// The navigation behaviour of a pet-shop scene: owns the scene's surfaces, builds their
// connections when created, and answers nearest-surface queries as INavigationService while
// enabled.
#include <memory>
#include <vector>

#include "core/navigation/Connection.h"
#include "core/navigation/INavigationService.h"
#include "core/navigation/Surface.h"
#include "engine/scene/Behaviour.h"

namespace Voredude::Navigation {

class NavigationSystem : public engine::Behaviour, public INavigationService {
public:
    NavigationSystem() = default;
    explicit NavigationSystem(std::vector<std::unique_ptr<Surface>> surfaces);
    ~NavigationSystem() override;

    const std::vector<Surface*>& Surfaces() const { return _surfaceViews; }
    const std::vector<Connection>& Connections() const { return _connections; }

    bool TryGetNearestSurface(engine::Vector3 position, Surface*& nearestSurface,
                              engine::Vector3& positionInNearestSurface, float tolerance) const override;
    bool TryGetNearestValidSurface(engine::Vector3 position, const SurfaceKindList& validSurfaceTypes,
                                   Surface*& nearestSurface, engine::Vector3& positionInNearestSurface,
                                   float tolerance) const override;
    bool TryGetNearestForegroundConnection(engine::Vector3 position, Surface*& nearestSurface,
                                           engine::Vector3& positionInNearestSurface) const override;

    // Scene-editing tools. Removing a surface rebuilds the connections at once, so that no
    // connection is left pointing at the removed surface.
    void AddSurface(std::unique_ptr<Surface> surface);
    void RemoveSurface(size_t index);
    void SetupConnections();

    // The connection build on any list of surfaces: clears `connections`, joins touching
    // surfaces once, and fills each surface's own list with its connections in list order.
    static void BuildConnections(const std::vector<Surface*>& surfaces, std::vector<Connection>& connections);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    template <typename Accept>
    bool FindNearest(engine::Vector3 position, float tolerance, Accept accept, Surface*& nearestSurface,
                     engine::Vector3& positionInNearestSurface) const;

    std::vector<std::unique_ptr<Surface>> _surfaces;
    std::vector<Surface*> _surfaceViews;
    std::vector<Connection> _connections;
};

}  // namespace Voredude::Navigation
