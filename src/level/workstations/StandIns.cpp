/*
 * Finds a currency by id in a table built on first use and kept until the program ends, so the
 * returned pointers stay valid between calls.
 */
#include "level/workstations/StandIns.h"

#include <map>

namespace Voredude::Gameplay::Workstations::StandIns {

const Currencies::CurrencyType* CurrencyLookup::Get(const std::string& id) {
    static const std::map<std::string, Currencies::CurrencyType> types = {
        {"coins", Currencies::CurrencyType("coins", "coins", true)},
        {"gems", Currencies::CurrencyType("gems", "gems", false)}};
    auto it = types.find(id);
    return it == types.end() ? nullptr : &it->second;
}

}  // namespace Voredude::Gameplay::Workstations::StandIns
