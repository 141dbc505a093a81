/*
 * Fills a level content's builder slots with functions that turn designer type names into goals,
 * defeat conditions and level ends, and adds the configured client manager to a scene object.
 * Names are matched exactly, and an unknown one gives a null pointer instead of an exception, so
 * callers must check the result. The builders capture nothing and work only from their arguments
 * and the goal data provider. Client spawning is not chosen by name: it comes from a level end
 * already built, so that one has to be made first.
 */
#include "level/rules/objectives/LevelRules.h"

#include <memory>

#include "engine/scene/GameObject.h"
#include "level/controller/LevelManagers.h"
#include "level/rules/clients/ClientManager.h"
#include "level/rules/clients/ClientSpawningBehaviour.h"
#include "level/rules/levels/LevelContent.h"
#include "level/rules/objectives/DefeatConditionKinds.h"
#include "level/rules/objectives/GoalDataProvider.h"
#include "level/rules/objectives/Goals.h"

namespace Voredude::Gameplay::Goals {

void InstallLevelRules(Levels::LevelContent& content) {
    content.MakeGoal = [](const std::string& type, int amount) -> std::shared_ptr<Goal> {
        // The lookup runs before the type is compared, so an unknown type is looked up too and its
        // data dropped.
        const GoalData* data = Serialization::GoalDataProvider::GetGoalData(type);
        if (type == "EarnCoins") return std::make_shared<EarnCoins>(data, amount);
        if (type == "EarnSmiles") return std::make_shared<EarnSmiles>(data, amount);
        if (type == "EarnHearts") return std::make_shared<EarnHearts>(data, amount);
        if (type == "ServeClients") return std::make_shared<ServeClients>(data, amount);
        return nullptr;
    };
    content.MakeDefeatCondition = [](const std::string& name) -> std::shared_ptr<IDefeatCondition> {
        std::shared_ptr<IDefeatCondition> condition;
        if (name == "PetAnxious")
            condition = std::make_shared<PetAnxious>();
        else if (name == "PetPatienceExhausted")
            condition = std::make_shared<PetPatienceExhausted>();
        else if (name == "PetWish")
            condition = std::make_shared<PetWish>();
        else if (name == "ReturnOfTheOwner")
            condition = std::make_shared<ReturnOfTheOwner>();
        // The name that chose the class also selects its data, so both sides must use the same
        // spelling. An unknown name skips this and returns null.
        if (condition) condition->Initialize(Serialization::GoalDataProvider::GetDefeatConditionData(name));
        return condition;
    };
    // The two numbers are passed on in the same order for either type; what they mean is up to the
    // chosen class.
    content.MakeLevelEnd = [](const std::string& type, int first, int second) -> std::shared_ptr<LevelEnd> {
        if (type == "Time") return std::make_shared<LevelEndByTime>(first, second);
        if (type == "Clients") return std::make_shared<LevelEndByClients>(first, second);
        return nullptr;
    };
    content.MakeClientSpawning = [](LevelEnd& levelEnd, const Levels::LevelContent::ClientList& firstChance,
                                    const Levels::LevelContent::ClientList& secondChance,
                                    float burstSpawnInterval, float timeBetweenLoops) {
        return levelEnd.CreateClientSpawningBehaviour(firstChance, secondChance, burstSpawnInterval,
                                                      timeBetweenLoops);
    };
    content.CanOfferSecondChance = [](const Clients::ClientSpawningBehaviour& spawning) {
        return spawning.CanOfferSecondChance();
    };
}

Clients::ClientManager* AddClientManager(engine::GameObject& managersObject, LevelManagers& managers,
                                         const ClientPlaces& places) {
    auto* clients = managersObject.AddComponent<Clients::ClientManager>();
    clients->SetStoreExit(places.StoreExit);
    clients->SetReturnPosition(places.ReturnPosition);
    clients->SetShopEnterPosition(places.ShopEnterPosition);
    clients->SetDespawnPoint(places.DespawnPoint);
    // Published only after the places are set, so whoever reads the list of managers finds this
    // one configured.
    managers.ClientManager = clients;
    return clients;
}

}  // namespace Voredude::Gameplay::Goals
