#pragma once
// Which class of drop-off station a breed asks for. Breeds name the class (a type reference);
// a drop-off point answers when it is of that class or of a class derived from it, which a name
// alone cannot tell: every drop-off class registers a matcher under its name here.
#include <functional>
#include <string>

#include "engine/core/TypeRegistry.h"
#include "level/workstations/StationInterfaces.h"

namespace Voredude::Gameplay::Stations {

class DropOffClass {
public:
    using Matcher = std::function<bool(const Workstations::IPetDropOff&)>;

    // T and every class derived from it match `name`.
    template <class T>
    static void Register(const std::string& name) {
        RegisterMatcher(name, [](const Workstations::IPetDropOff& dropOff) {
            return dynamic_cast<const T*>(&dropOff) != nullptr;
        });
    }
    static void RegisterMatcher(const std::string& name, Matcher matches);

    // Whether the drop-off point is of the referenced class or derives from it. The game's own
    // drop-off stations are registered on first use; a name no matcher knows matches only a
    // point whose exact class the type registry gives that name. An empty reference matches
    // nothing.
    static bool Matches(const engine::TypeRef& type, const Workstations::IPetDropOff& dropOff);
};

}  // namespace Voredude::Gameplay::Stations
