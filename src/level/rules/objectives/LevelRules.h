#pragma once
// Fills a level content's rule builders with the goals, the level ends with their client
// spawning and the defeat conditions. The process-wide content is filled at start-up.
namespace Voredude::Gameplay::Levels {
struct LevelContent;
}

namespace Voredude::Gameplay::Goals {

void InstallLevelRules(Levels::LevelContent& content);

}  // namespace Voredude::Gameplay::Goals
