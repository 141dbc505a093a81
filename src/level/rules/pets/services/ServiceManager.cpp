/*
 * Collects the service types that the given workstations offer and relays pet generation and both
 * second-chance events to the current behaviour. Begin has to run before GeneratePet can filter
 * anything, because it stores the behaviour pointer and fills its list of available services. The
 * _listening flag pairs registration with removal, so Begin can be repeated and Stop can run
 * twice. Stop ends only the listening: the behaviour pointer stays, and later pets still go
 * through it.
 */
#include "level/rules/pets/services/ServiceManager.h"

#include "core/GameServices.h"
#include "core/IEventManager.h"
#include "level/rules/levels/LevelState.h"
#include "level/rules/pets/services/ServicingBehaviour.h"
#include "level/stations/services/PetServiceStation.h"
#include "level/workstations/IWorkstation.h"

namespace Voredude::Gameplay::Pets {

namespace {
IEventManager* Events() {
    return ServiceLocator::GameServices::GetService<IEventManager>();
}
}  // namespace

// The listeners are registered with this object's address, so they have to be removed before it is
// destroyed.
ServiceManager::~ServiceManager() {
    Stop();
}

void ServiceManager::Begin(const std::vector<Workstations::IWorkstation*>& workstations,
                           const Levels::LevelState& level) {
    Begin(workstations, level.ServicingBehaviour());
}

void ServiceManager::Begin(const std::vector<Workstations::IWorkstation*>& workstations,
                           ServicingBehaviour* behaviour) {
    _servicingBehaviour = behaviour;
    std::vector<const ServiceType*> available;
    for (Workstations::IWorkstation* workstation : workstations) {
        // The pet service stations and the food dispensers: every station that performs one.
        if (auto* station = dynamic_cast<Stations::IServiceStation*>(workstation)) {
            // Two stations with the same service add it twice, which makes no difference to the
            // lookup in IsAvailable.
            if (const auto* service = station->ServiceType()) available.push_back(service);
        }
    }
    if (_servicingBehaviour != nullptr) _servicingBehaviour->Setup(available);
    // A repeated Begin swaps the behaviour and its services but does not register the handlers a
    // second time.
    if (auto* events = Events(); events != nullptr && !_listening) {
        events->AddEventListener<Events::SecondChanceOfferedEvent>(
            this, &ServiceManager::HandleSecondChanceOffered);
        events->AddEventListener<Events::SecondChanceAcceptedEvent>(
            this, &ServiceManager::HandleSecondChanceAccepted);
        _listening = true;
    }
}

void ServiceManager::Stop() {
    if (!_listening) return;
    // The flag drops even when no event manager is found, so a later Begin registers again.
    _listening = false;
    if (auto* events = Events()) {
        events->RemoveEventListener<Events::SecondChanceOfferedEvent>(
            this, &ServiceManager::HandleSecondChanceOffered);
        events->RemoveEventListener<Events::SecondChanceAcceptedEvent>(
            this, &ServiceManager::HandleSecondChanceAccepted);
    }
}

IServiceFactory::GeneratedPet ServiceManager::GeneratePet(PetBreed* breed,
                                                          const Services::ServiceCollection& collection) {
    if (_servicingBehaviour == nullptr) return {breed, collection.Services()};
    return _servicingBehaviour->GeneratePet(breed, collection);
}

void ServiceManager::HandleSecondChanceOffered(Events::SecondChanceOfferedEvent*) {
    if (_servicingBehaviour != nullptr) _servicingBehaviour->SetupSecondChance();
}

void ServiceManager::HandleSecondChanceAccepted(Events::SecondChanceAcceptedEvent*) {
    if (_servicingBehaviour != nullptr) _servicingBehaviour->HandleSecondChance();
}

}  // namespace Voredude::Gameplay::Pets
