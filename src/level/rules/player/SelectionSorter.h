#pragma once
// Ranks what a tap hit: clients first, pets second, everything else (stations, slots, items)
// after them. A type takes the priority of the first entry it is, or derives from.
#include <functional>
#include <vector>

namespace Voredude::Gameplay {
class IInteractable;
}

namespace Voredude::Gameplay::Playing {

class SelectionSorter {
public:
    static constexpr int DefaultPriority = 0;

    // Clients at -2, then pets at -1.
    SelectionSorter();

    // Negative when x sorts before y, 0 when they rank the same (also the same object, or two
    // objects of the same class), positive otherwise.
    int Compare(IInteractable* x, IInteractable* y) const;
    int PriorityOf(IInteractable* interactable) const;
    bool operator()(IInteractable* x, IInteractable* y) const { return Compare(x, y) < 0; }

private:
    struct Entry {
        std::function<bool(IInteractable*)> Is;
        int Priority;
    };
    std::vector<Entry> _priorities;
};

}  // namespace Voredude::Gameplay::Playing
