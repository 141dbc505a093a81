/*
 * Orders two interactables by the priority of the first type test each one passes, lower numbers
 * first.
 */
#include "level/rules/player/SelectionSorter.h"

#include <typeinfo>

#include "level/pets/Pet.h"
#include "level/rules/clients/Client.h"
#include "level/workers/IInteractable.h"

namespace Voredude::Gameplay::Playing {

namespace {
template <typename T>
bool Is(IInteractable* interactable) {
    return dynamic_cast<T*>(interactable) != nullptr;
}
}  // namespace

SelectionSorter::SelectionSorter() {
    _priorities.push_back({&Is<Clients::Client>, -2});
    _priorities.push_back({&Is<Pets::Pet>, -1});
}

int SelectionSorter::PriorityOf(IInteractable* interactable) const {
    if (interactable == nullptr) return DefaultPriority;
    for (const auto& entry : _priorities) {
        if (entry.Is(interactable)) return entry.Priority;
    }
    return DefaultPriority;
}

int SelectionSorter::Compare(IInteractable* x, IInteractable* y) const {
    if (x == y) return 0;
    // Equal classes tie without any lookup; the null checks come first because typeid of a
    // dereferenced null pointer throws.
    if (x != nullptr && y != nullptr && typeid(*x) == typeid(*y)) return 0;
    const int px = PriorityOf(x), py = PriorityOf(y);
    // A client against a pet compares -2 with -1 and gives -1; null ranks 0, like a station.
    return px < py ? -1 : (px > py ? 1 : 0);
}

}  // namespace Voredude::Gameplay::Playing
