#include "level/rules/levels/LevelContent.h"

#include "economy/currencies/CurrencyProvider.h"

namespace Voredude::Gameplay::Levels {

LevelContent& LevelContent::Current() {
    static LevelContent content = [] {
        LevelContent c;
        c.FindCurrency = [](const std::string& id) { return Currencies::CurrencyProvider::Find(id); };
        return c;
    }();
    return content;
}

}  // namespace Voredude::Gameplay::Levels
