/*
 * Stores a route as a start, an end and the connections crossed, and flattens it on request into
 * the list of points that PathFollower walks. PathFinder fills it and PathFactory recycles it. An
 * end without a surface counts as no end.
 */
#include "core/navigation/Path.h"

#include "core/navigation/Surface.h"

namespace Voredude::Navigation {

Path::Path(int id) : _id(id) {
    _connections.reserve(3);
}

void Path::Copy(const Path& source) {
    // The ID and the idle mark stay the target's own, since they belong to its place in the pool.
    _start = source._start;
    _end = source._end;
    _connections.assign(source._connections.begin(), source._connections.end());
}

void Path::Dispose() {
    // Clearing keeps the vector's storage, so a recycled path can take new connections without
    // allocating until it outgrows it.
    _connections.clear();
    _start = {};
    _end = {};
}

void Path::Invalidate() {
    Dispose();
}

void Path::GetPositions(std::vector<PositionInSurface>& positions) const {
    positions.push_back(_start);
    // Two connections and an end give 1 + 2 * 2 + 1 = 6 points. The change of surface between From
    // and To is where PathFollower jumps.
    for (const ConnectionInPath& step : _connections) {
        positions.push_back({step.From, step.FromPosition()});
        positions.push_back({step.To, step.ToPosition()});
    }
    if (HasEnd()) positions.push_back(_end);
}

bool Path::HasSurface(const Surface* surface) const {
    if (_start.Surface == surface) return true;
    if (HasEnd() && _end.Surface == surface) return true;
    return HasAnyConnectionsToSurface(surface);
}

bool Path::HasAnyConnectionsToSurface(const Surface* surface) const {
    for (const ConnectionInPath& step : _connections) {
        if (step.Connection.HasSurface(surface)) return true;
    }
    return false;
}

bool Path::HasConnection(const Connection& connection) const {
    for (const ConnectionInPath& step : _connections) {
        if (step.Connection.Equals(connection)) return true;
    }
    return false;
}

std::string Path::ToString() const {
    auto surfaceText = [](const Surface* surface) {
        return surface ? surface->ToString() : std::string("Null");
    };
    return "Path '" + std::to_string(_id) + "' | From '" + surfaceText(_start.Surface) + "' to '" +
           (HasEnd() ? surfaceText(_end.Surface) : std::string("NO END")) + "' with '" +
           std::to_string(_connections.size()) + "' connections";
}

}  // namespace Voredude::Navigation
