#pragma once
// A headless level for the station tests: the engine, the event bus, the workstation data of
// the test fixtures, service types, and real pets whose service queue records what it billed.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../workstations/WorkstationTestSupport.h"
#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"
#include "level/pets/ServiceType.h"
#include "level/stations/containers/ServicingStationPetContainer.h"
#include "level/stations/services/TreatmentStations.h"
#include "level/workstations/CleanableBase.h"

namespace stations_test {

using namespace Voredude::Gameplay;
using namespace Voredude::Gameplay::Stations;
using Voredude::Gameplay::ServiceType;
using Voredude::Gameplay::Pets::Pet;
using workstations_test::FixtureBundle;
using workstations_test::ScopedEventBus;

// A service queue that remembers every bill.
class BillingServices : public PetTests::TestPetServices {
public:
    void HandleServiced(const ServiceType* service, int cost) override {
        bills.emplace_back(service, cost);
        TestPetServices::HandleServiced(service, cost);
    }
    std::vector<std::pair<const ServiceType*, int>> bills;
};

// The service kinds a level offers.
struct ServiceKinds {
    static std::shared_ptr<ServiceType> Make(const char* name) {
        auto type = std::make_shared<ServiceType>();
        type->Setup(name, name);
        return type;
    }
    std::shared_ptr<ServiceType> grooming = Make("grooming"), shower = Make("shower"),
                                 esthetics = Make("esthetics"), clinic = Make("clinic"),
                                 surgery = Make("surgery");
};

// A real pet of a plain cat breed, made in the current engine.
class StationPet {
public:
    // A pet type that any number of pets can share.
    static std::shared_ptr<Pets::PetType> MakeType() {
        return Pets::PetType::FromJson(nlohmann::json::parse(
            R"({"states": ["Waiting", "Busy", "Carried", "Released", "JumpingToGround",
                           "ReturningToOwner", "Escaping"]})"));
    }

    explicit StationPet(std::vector<const ServiceType*> services, const std::string& name = "Pet",
                        std::shared_ptr<Pets::PetType> type = MakeType()) {
        using namespace Voredude::Gameplay::Pets;
        workstations_test::RegisterPetStatesOnce();
        breed_ = std::make_shared<PetBreed>();
        breed_->SetBreedName("TestCat");
        auto size = std::make_shared<PetSize>();
        size->Setup(1.f, 60.f);
        breed_->SetSize(size);
        breed_->SetPatienceLevels(
            {PetPatienceLevel::FromJson(nlohmann::json::parse(R"({"prizeMultiplier": 1.5})")),
             PetPatienceLevel::FromJson(nlohmann::json::parse(R"({"prizeMultiplier": 1})")),
             PetPatienceLevel::FromJson(nlohmann::json::parse(R"({"isAnxious": true})"))});
        breed_->SetType(std::move(type));
        object_ = engine::GameObject::Create(name);
        object_->AddComponent<PetPatience>();
        services_ = object_->AddComponent<BillingServices>();
        object_->AddComponent<PetTests::TestMover>();
        pet_ = object_->AddComponent<Pet>();
        pet_->SetBreed(breed_.get());
        pet_->Setup(services, {});
    }
    ~StationPet() { pet_->Dispose(); }
    StationPet(const StationPet&) = delete;
    StationPet& operator=(const StationPet&) = delete;

    Pet* get() const { return pet_; }
    Pet* operator->() const { return pet_; }
    BillingServices& Services() const { return *services_; }
    bool Busy() const { return dynamic_cast<Pets::States::Busy*>(pet_->StateMachine().State()) != nullptr; }
    float Decay() const { return pet_->Patience()->PatienceDecay().Value(); }

private:
    std::shared_ptr<Pets::PetBreed> breed_;
    engine::GameObject* object_ = nullptr;
    BillingServices* services_ = nullptr;
    Pet* pet_ = nullptr;
};

// A pair of hands that takes whatever it is given.
class Hands : public PetTests::TestCarrier {};

class StationWorld : public ::testing::Test {
protected:
    // A station of kind T on an object with its cleanable part and pet container.
    template <typename T, typename TCleanable = Voredude::Gameplay::Workstations::Cleanable>
    T* MakeStation(const std::string& dataSet, const ServiceType* service, int level = 0) {
        auto* object = engine::GameObject::Create(dataSet);
        object->AddComponent<TCleanable>();
        object->AddComponent<ServicingStationPetContainer>();
        if constexpr (std::is_same_v<T, SurgeryStation>) object->AddComponent<RecuperationTable>();
        auto* station = object->AddComponent<T>();
        station->SetDataSet(bundle_.Set(dataSet));
        station->SetServiceType(service);
        station->Setup(level);
        return station;
    }
    Hands* MakeHands() { return engine::GameObject::Create("Hands")->AddComponent<Hands>(); }

    // Frames of a quarter second.
    static engine::EngineConfig QuarterSecondFrames() {
        engine::EngineConfig config;
        config.fixedDeltaTime = 0.25f;
        return config;
    }

    engine::Engine engine_{QuarterSecondFrames()};
    ScopedEventBus bus_;
    FixtureBundle bundle_;
    ServiceKinds services_;
};

}  // namespace stations_test
