#pragma once
// A route over the surface network: where it starts, where it ends and the connections it
// crosses in walking order. Paths come from a pool (PathFactory) and keep their ID for life.
#include <string>
#include <vector>

#include "core/navigation/Connection.h"
#include "core/navigation/PositionInSurface.h"

namespace Voredude::Navigation {

class Surface;

// One step of a route: leaving `From` for `To` across `Connection`.
struct ConnectionInPath {
    Surface* From = nullptr;
    Surface* To = nullptr;
    Navigation::Connection Connection;

    engine::Vector3 FromPosition() const {
        return From == Connection.A() ? Connection.PointInA() : Connection.PointInB();
    }
    engine::Vector3 ToPosition() const {
        return To == Connection.B() ? Connection.PointInB() : Connection.PointInA();
    }
};

class Path {
public:
    explicit Path(int id);

    const PositionInSurface& Start() const { return _start; }
    void SetStart(const PositionInSurface& start) { _start = start; }
    const PositionInSurface& End() const { return _end; }
    void SetEnd(const PositionInSurface& end) { _end = end; }
    const std::vector<ConnectionInPath>& Connections() const { return _connections; }
    int ID() const { return _id; }
    void SetID(int id) { _id = id; }
    int HashCode() const { return _id; }

    bool HasEnd() const { return _end.Surface != nullptr; }
    bool HasAnyConnections() const { return !_connections.empty(); }
    bool IsValid() const { return _start.Surface != nullptr && _end.Surface != nullptr; }

    void AddConnection(const ConnectionInPath& connection) { _connections.push_back(connection); }
    // Takes the source's start, end and connections.
    void Copy(const Path& source);
    // Both clear the connections and empty the start and the end.
    void Dispose();
    void Invalidate();

    // Appends the points to walk: the start, both sides of every connection crossed (each
    // with its surface), then the end when there is one.
    void GetPositions(std::vector<PositionInSurface>& positions) const;
    bool HasSurface(const Surface* surface) const;
    bool HasAnyConnectionsToSurface(const Surface* surface) const;
    // Crosses a connection between the same two surfaces (either order).
    bool HasConnection(const Connection& connection) const;

    // "Path '<id>' | From '<start surface>' to '<end surface|NO END>' with '<n>' connections"
    std::string ToString() const;

private:
    friend class PathFactory;
    PositionInSurface _start;
    PositionInSurface _end;
    std::vector<ConnectionInPath> _connections;
    int _id;
    bool _idle = false;  // queued in the pool
};

}  // namespace Voredude::Navigation
