#pragma once
// A straight walking segment of a pet-shop scene, with its cost, drawing layer, kind and the
// connections to the surfaces it touches. Surfaces are compared by identity.
#include <cstdint>
#include <string>
#include <typeindex>
#include <vector>

#include "core/navigation/Connection.h"
#include "engine/core/Math.h"

namespace Voredude::Navigation {

class Surface;

// A character that draws itself on a surface-dependent layer.
class ICanOverridePath {
public:
    virtual ~ICanOverridePath() = default;
    virtual std::string GetOverrideLayer(const Surface& surface) const = 0;
};

class Surface {
public:
    // Replaces the drawing layer for characters of one exact class.
    struct LayerOverride {
        std::string OverrideLayer;
        std::type_index Entity;
    };

    Surface();
    Surface(engine::Vector3 startPosition, engine::Vector3 endPosition);
    virtual ~Surface();
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    // "Surface '<id>' from '<start>' to <end>, canWalk: <True|False>"
    virtual std::string ToString() const;
    virtual bool Equals(const Surface* other) const { return this == other; }

    int ID() const { return _id; }
    void SetID(int id) { _id = id; }
    float Cost() const { return _cost; }
    void SetCost(float cost) {
        _cost = cost;
        ++_costVersion;
    }
    const std::string& SortingLayer() const { return _sortingLayer; }
    void SetSortingLayer(std::string layer) { _sortingLayer = std::move(layer); }
    engine::Vector3 StartPosition() const { return _startPosition; }
    void SetStartPosition(engine::Vector3 p) { _startPosition = p; }
    engine::Vector3 EndPosition() const { return _endPosition; }
    void SetEndPosition(engine::Vector3 p) { _endPosition = p; }
    bool CanWalk() const { return _canWalk; }
    void SetCanWalk(bool canWalk) { _canWalk = canWalk; }

    // A surface without a layer of its own is a default, foreground surface.
    bool IsDefault() const { return _sortingLayer.empty(); }
    // True only for an automatic elevator surface.
    virtual bool IsAutomatic() const { return false; }

    const std::vector<LayerOverride>& SortingLayerOverrides() const { return _sortingLayerOverride; }
    void AddSortingLayerOverride(LayerOverride layerOverride) {
        _sortingLayerOverride.push_back(std::move(layerOverride));
    }
    // The layer of the first override for exactly the entity's class, else the own layer.
    const std::string& GetOverrideSortingLayer(const ICanOverridePath& entity) const;

    const std::vector<Connection>& Connections() const { return _connections; }
    void AddConnection(const Connection& connection) {
        _connections.push_back(connection);
        ++_networkVersion;
    }
    void ClearConnections() {
        _connections.clear();
        ++_networkVersion;
    }

    // Counts the changes to any surface's connections and the surfaces made or destroyed, so that
    // what the route search works out about a network can be kept for as long as this stays the
    // same; CostVersion counts the changes of costs, which the search reads as it goes.
    static uint64_t NetworkVersion() { return _networkVersion; }
    static uint64_t CostVersion() { return _costVersion; }

private:
    friend class RouteSearch;
    int _id = 0;
    float _cost = 1;
    std::string _sortingLayer;
    engine::Vector3 _startPosition{};
    engine::Vector3 _endPosition{};
    bool _canWalk = true;
    std::vector<LayerOverride> _sortingLayerOverride;
    std::vector<Connection> _connections;
    // Where in which network a route search last indexed this surface.
    uint64_t _searchMark = 0;
    static inline uint64_t _networkVersion = 0;
    static inline uint64_t _costVersion = 0;
};

// An ordinary floor segment.
class DefaultSurface : public Surface {
public:
    using Surface::Surface;
};

// A segment inside an elevator shaft; an automatic elevator carries its riders itself.
class ElevatorSurface : public Surface {
public:
    using Surface::Surface;
    bool IsAutomatic() const override { return _isAutomatic; }
    void SetIsAutomatic(bool automatic) { _isAutomatic = automatic; }

private:
    bool _isAutomatic = false;
};

}  // namespace Voredude::Navigation
