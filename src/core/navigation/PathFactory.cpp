/*
 * Recycles paths through a queue, taken from the front and refilled at the back, while _owned
 * keeps each one alive at a fixed address. The _idle mark follows whether a path is queued.
 */
#include "core/navigation/PathFactory.h"

#include "engine/core/Log.h"

namespace Voredude::Navigation {

PathFactory::PathFactory(int poolSize) {
    for (int i = 0; i < poolSize; ++i) {
        Path* path = MakePath();
        path->_idle = true;
        _paths.push_back(path);
    }
}

Path* PathFactory::MakePath() {
    _owned.push_back(std::make_unique<Path>(_pathID++));
    return _owned.back().get();
}

Path* PathFactory::CreatePath() {
    if (_paths.empty()) return MakePath();
    Path* path = _paths.front();
    _paths.pop_front();
    path->_idle = false;
    return path;
}

void PathFactory::DestroyPath(Path* path) {
    if (!path) return;
    if (path->_idle) {
        // Queued twice, it would later be handed to two owners at once.
        engine::Log::Warning("Path '" + std::to_string(path->ID()) + "' was given back twice");
        return;
    }
    // Emptied on the way in, so an idle path holds no surface pointers and CreatePath hands it out
    // blank.
    path->Dispose();
    path->_idle = true;
    _paths.push_back(path);
}

}  // namespace Voredude::Navigation
