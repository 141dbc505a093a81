#pragma once
// Where a level tutorial finds what it points at: the highlight of a station, a client or a pet
// (a WorldHighlight over the object's tap area, given to the object when the tutorial first
// needs it), the patience meters of a client and of a pet (a ScreenHighlight over the meter),
// and the level's workers and stations.
namespace engine {
class GameObject;
}
namespace Voredude::Dialogues {
class TutorialHighlight;
}
namespace Voredude::Gameplay::Clients {
class Client;
}
namespace Voredude::Gameplay::Pets {
class Pet;
}
namespace Voredude::Gameplay::Workers {
class Courier;
class IWorkerProvider;
}  // namespace Voredude::Gameplay::Workers
namespace Voredude::Gameplay::Workstations {
class IWorkstationService;
}

namespace Voredude::Tutorials {

class TutorialTargets {
public:
    // The object's highlight; a WorldHighlight over its tap area is added when it has none.
    static Dialogues::TutorialHighlight* EnsureWorldHighlight(engine::GameObject& object);
    // Gives every station of the level its highlight.
    static void MarkStations();
    // The patience meter's highlight of a client's view and of a pet's view; none when the view
    // shows no meter.
    static Dialogues::TutorialHighlight* ClientPatienceMeter(Gameplay::Clients::Client& client);
    static Dialogues::TutorialHighlight* PetPatienceMeter(Gameplay::Pets::Pet& pet);

    static Gameplay::Workers::IWorkerProvider* Workers();
    static Gameplay::Workers::Courier* Courier();
    static Gameplay::Workstations::IWorkstationService* Workstations();
};

}  // namespace Voredude::Tutorials
