/*
 * Finds level objects and services for a tutorial to point at or listen to. Highlights are fetched
 * or added on demand, so asking again for the same object gives back the one it has. The patience
 * meters are reached through the view below the client or pet, while workers and stations are
 * looked up in GameServices on each call and not cached. A null result means that the thing is not
 * there now, and must be tested for.
 */
#include "narrative/tutorials/TutorialTargets.h"

#include <vector>

#include "core/GameServices.h"
#include "engine/scene/GameObject.h"
#include "level/pets/Pet.h"
#include "level/rules/clients/Client.h"
#include "level/workers/Courier.h"
#include "level/workers/IWorkerProvider.h"
#include "level/workstations/IWorkstation.h"
#include "level/workstations/IWorkstationService.h"
#include "narrative/dialogue/TutorialHighlight.h"
#include "ui/level/views/clients/ClientPatienceMeter.h"
#include "ui/level/views/clients/ClientView.h"
#include "ui/level/views/pets/PetPopups.h"
#include "ui/level/views/pets/PetView.h"

namespace Voredude::Tutorials {

using ServiceLocator::GameServices;

namespace {

// The lookup goes by the base class, so a highlight of either kind that is already there is kept
// and no second one is put beside it.
Dialogues::TutorialHighlight* EnsureScreenHighlight(engine::GameObject& object) {
    if (auto* highlight = object.GetComponent<Dialogues::TutorialHighlight>()) return highlight;
    return object.AddComponent<Dialogues::ScreenHighlight>();
}

}  // namespace

Dialogues::TutorialHighlight* TutorialTargets::EnsureWorldHighlight(engine::GameObject& object) {
    if (auto* highlight = object.GetComponent<Dialogues::TutorialHighlight>()) return highlight;
    return object.AddComponent<Dialogues::WorldHighlight>();
}

void TutorialTargets::MarkStations() {
    auto* stations = Workstations();
    if (!stations) return;
    std::vector<Gameplay::Workstations::IWorkstation*> all;
    stations->GetWorkstations(all);
    for (auto* station : all) {
        // The cast finds the engine behaviour behind the station interface; a station that is not
        // one is passed over.
        if (auto* behaviour = dynamic_cast<engine::Behaviour*>(station))
            EnsureWorldHighlight(behaviour->GetGameObject());
    }
}

Dialogues::TutorialHighlight* TutorialTargets::ClientPatienceMeter(Gameplay::Clients::Client& client) {
    auto* view = client.GetGameObject().GetComponentInChildren<Gameplay::Clients::View::ClientView>(true);
    if (!view || !view->_patienceMeter) return nullptr;
    return EnsureScreenHighlight(view->_patienceMeter->GetGameObject());
}

Dialogues::TutorialHighlight* TutorialTargets::PetPatienceMeter(Gameplay::Pets::Pet& pet) {
    auto* view = pet.GetGameObject().GetComponentInChildren<Gameplay::Pets::View::PetView>(true);
    if (!view || !view->_patienceMeter) return nullptr;
    return EnsureScreenHighlight(view->_patienceMeter->GetGameObject());
}

Gameplay::Workers::IWorkerProvider* TutorialTargets::Workers() {
    return GameServices::GetService<Gameplay::Workers::IWorkerProvider>();
}

// Without a worker provider there is no courier either, so callers have one null to test instead
// of two.
Gameplay::Workers::Courier* TutorialTargets::Courier() {
    auto* workers = Workers();
    return workers ? workers->GetWorker<Gameplay::Workers::Courier>() : nullptr;
}

Gameplay::Workstations::IWorkstationService* TutorialTargets::Workstations() {
    return GameServices::GetService<Gameplay::Workstations::IWorkstationService>();
}

}  // namespace Voredude::Tutorials
