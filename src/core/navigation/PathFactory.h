#pragma once
// The pool of routes: idle paths are handed out oldest first; a new one (with the next ID) is
// made only when none is idle. The pool owns every path it made and never shrinks.
#include <deque>
#include <memory>
#include <vector>

#include "core/navigation/Path.h"

namespace Voredude::Navigation {

class PathFactory {
public:
    explicit PathFactory(int poolSize);
    Path* CreatePath();
    // Disposes the path and queues it as idle. A path already idle is left alone.
    void DestroyPath(Path* path);
    // How many paths were ever made.
    int AllocatedPaths() const { return _pathID; }
    int IdlePaths() const { return static_cast<int>(_paths.size()); }

private:
    Path* MakePath();
    std::deque<Path*> _paths;
    std::vector<std::unique_ptr<Path>> _owned;
    int _pathID = 0;
};

}  // namespace Voredude::Navigation
