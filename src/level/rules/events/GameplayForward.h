#pragma once
// Forward declarations of the level's types that the gameplay events name. Their owners
// define them; the events only carry pointers to them.
namespace Voredude::Gameplay {
class ServiceType;
class IInteractable;
class IEquipment;
}  // namespace Voredude::Gameplay
namespace Voredude::Gameplay::Pets {
class Pet;
}
namespace Voredude::Gameplay::Clients {
class Client;
}
namespace Voredude::Gameplay::Goals {
class Goal;
class IDefeatCondition;
}  // namespace Voredude::Gameplay::Goals
namespace Voredude::Gameplay::Levels {
class LevelState;
}
namespace Voredude::Gameplay::UI {
class GameplayFeedbackUI;
}
namespace Voredude::Tutorials {
class GameplayTutorialData;
}
namespace Voredude::Boosters {
class PreGameBooster;
}
