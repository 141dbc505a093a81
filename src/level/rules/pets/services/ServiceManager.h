#pragma once
// The level scene's service choice: at level begin it gathers the services the shop's stations
// perform and hands them to the level's servicing behaviour, which then chooses the services
// of every new pet. It forwards the second-chance offer and acceptance to the behaviour.
#include <vector>

#include "engine/scene/Behaviour.h"
#include "level/controller/LevelManagers.h"
#include "level/rules/events/LevelEvents.h"
#include "level/rules/pets/services/IServiceFactory.h"

namespace Voredude::Gameplay::Pets {

class ServicingBehaviour;

class ServiceManager : public engine::Behaviour, public IServiceFactory, public IServiceManager {
public:
    ~ServiceManager() override;

    void Begin(const std::vector<Workstations::IWorkstation*>& workstations,
               const Levels::LevelState& level) override;
    // The same with the behaviour given directly.
    void Begin(const std::vector<Workstations::IWorkstation*>& workstations, ServicingBehaviour* behaviour);
    void Stop() override;
    IServiceFactory* ServiceFactory() override { return this; }

    // Throws InvalidManualServicingConfigurationException; without a level begun the services
    // are kept as listed.
    GeneratedPet GeneratePet(PetBreed* breed, const Services::ServiceCollection& collection) override;

    ServicingBehaviour* CurrentServicingBehaviour() const { return _servicingBehaviour; }

private:
    void HandleSecondChanceOffered(Events::SecondChanceOfferedEvent* event);
    void HandleSecondChanceAccepted(Events::SecondChanceAcceptedEvent* event);

    ServicingBehaviour* _servicingBehaviour = nullptr;
    bool _listening = false;
};

}  // namespace Voredude::Gameplay::Pets
