#include "level/rules/levels/LevelContent.h"

#include "economy/currencies/CurrencyProvider.h"
#include "level/rules/objectives/LevelRules.h"

namespace Voredude::Gameplay::Levels {

LevelContent& LevelContent::Current() {
    static LevelContent content = [] {
        LevelContent c;
        c.FindCurrency = [](const std::string& id) { return Currencies::CurrencyProvider::Find(id); };
        // The game's own content knows its goals, level ends and defeat conditions from the start.
        Goals::InstallLevelRules(c);
        return c;
    }();
    return content;
}

}  // namespace Voredude::Gameplay::Levels
