#include "level/workstations/StandIns.h"

#include <map>

namespace Voredude::Gameplay::Workstations::StandIns {

const CurrencyType* CurrencyProvider::Get(const std::string& id) {
    static const std::map<std::string, CurrencyType> types = {{"coins", CurrencyType("coins")},
                                                              {"gems", CurrencyType("gems")}};
    auto it = types.find(id);
    return it == types.end() ? nullptr : &it->second;
}

}  // namespace Voredude::Gameplay::Workstations::StandIns
