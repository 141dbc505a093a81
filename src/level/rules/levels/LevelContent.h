#pragma once
// What a level definition is resolved against: the catalogues of breeds, service types and
// currencies, and the builders of the level's rule objects (goal, defeat conditions, level end
// with its client spawning, servicing behaviour). The subsystems that own those types fill the
// process-wide instance when they are set up; a builder nobody filled stays empty, and the
// level simply lacks that object. The catalogues decide which names a level record may use: a
// record naming a breed, service or currency they do not know is rejected.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "level/rules/levels/LevelClientRecords.h"

namespace Voredude::Currencies {
class CurrencyType;
}
namespace Voredude::Gameplay::Goals {
class Goal;
class IDefeatCondition;
class LevelEnd;
}  // namespace Voredude::Gameplay::Goals
namespace Voredude::Gameplay::Clients {
class ClientSpawningBehaviour;
}
namespace Voredude::Gameplay::Pets {
class ServicingBehaviour;
}

namespace Voredude::Gameplay::Levels {

struct LevelContent {
    using ClientList = std::vector<RemoteSerialization::ClientSpecs>;

    // Catalogues: nullptr for an unknown name. Without a breed or service catalogue no record
    // naming a breed or service can be checked, so none is accepted.
    std::function<const Pets::PetBreed*(const std::string& breedName)> FindBreed;
    std::function<const Gameplay::ServiceType*(const std::string& serviceName)> FindService;
    // Defaults to the currency registry.
    std::function<const Currencies::CurrencyType*(const std::string& currencyId)> FindCurrency;
    // The services the stations of the pet shop that plays the levels perform; none: records are
    // not checked against a shop. A record asking for a service none of them performs is
    // rejected (the level could never end); a wish needs no station, a random service one that
    // can be assigned at random.
    std::optional<std::vector<const Gameplay::ServiceType*>> ShopServices;

    // Rule builders; the names given are already checked against the known kinds.
    std::function<std::shared_ptr<Goals::Goal>(const std::string& goalType, int amount)> MakeGoal;
    std::function<std::shared_ptr<Goals::IDefeatCondition>(const std::string& className)> MakeDefeatCondition;
    std::function<std::shared_ptr<Goals::LevelEnd>(const std::string& levelEndType, int firstChance,
                                                   int secondChance)>
        MakeLevelEnd;
    std::function<std::shared_ptr<Clients::ClientSpawningBehaviour>(
        Goals::LevelEnd& levelEnd, const ClientList& firstChance, const ClientList& secondChance,
        float burstSpawnInterval, float timeBetweenLoops)>
        MakeClientSpawning;
    std::function<bool(const Clients::ClientSpawningBehaviour&)> CanOfferSecondChance;
    std::function<std::shared_ptr<Pets::ServicingBehaviour>()> MakeServicingBehaviour;

    // The process-wide content, filled by the owners of the catalogues and builders.
    static LevelContent& Current();
};

}  // namespace Voredude::Gameplay::Levels
