#pragma once
// The pictures of the data's icon names: the station and service data name their icons as the
// art did ("icon_shower"), and each stands for the nearest emoji picture of the game.
#include <string>

namespace Voredude::Gameplay {

// The emoji sprite that stands for an icon name of the station or service data ("icon_coin" is
// "coins"); a name that already is a sprite name is kept, an unknown one gives "".
std::string StationIconSprite(const std::string& dataIcon);

}  // namespace Voredude::Gameplay
