#pragma once
// The test set of workstation data (a real bundle under tests/fixtures), a pet and its
// container for the tasks, and the event bus in GameServices.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "../pets/PetTestWorld.h"
#include "BuildPaths.h"
#include "core/GameServices.h"
#include "core/KVEventManager.h"
#include "core/StatusEffectsComponent.h"
#include "economy/currencies/CurrencyProvider.h"
#include "engine/bundles/AssetBundle.h"
#include "engine/core/Engine.h"
#include "engine/core/Folders.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "level/rules/pets/PetBreed.h"
#include "level/rules/pets/PetPatience.h"
#include "level/rules/pets/PetPatienceLevel.h"
#include "level/rules/pets/PetType.h"
#include "level/rules/pets/states/PetStateFactory.h"
#include "level/rules/pets/states/PetStates.h"
#include "level/workstations/WorkstationDataSet.h"
#include "level/workstations/WorkstationTypes.h"

namespace workstations_test {

using namespace Voredude::Gameplay::Workstations;
using Voredude::Gameplay::ICarriableObject;

// The pet state classes, registered once for the pets the tests make.
inline void RegisterPetStatesOnce() {
    static const bool registered =
        (Voredude::Gameplay::Pets::States::RegisterPetStateTypes(engine::TypeRegistry::Global()), true);
    (void)registered;
}

// The fixture bundle "workstations-test", loaded the way the game loads bundles. Its costs name
// the game's own currencies, which are read first from the game's "currencies" bundle.
class FixtureBundle {
public:
    FixtureBundle() {
        if (Voredude::Currencies::CurrencyProvider::Find("coins") == nullptr) {
            Voredude::Currencies::CurrencyProvider::ResetForTesting();
            engine::Folders::SetStreamingAssetsPath(PETSHOP_SOURCE_DATA_DIR);
            auto provider = std::make_unique<ZizivodiVuruv::AssetBundleSimplified::BundleResourcesProvider>();
            provider->Init();
            ZizivodiVuruv::AssetBundleSimplified::BundleResources::SetProviderForTesting(std::move(provider));
            if (Voredude::Currencies::CurrencyProvider::Find("coins") == nullptr)
                ADD_FAILURE() << "the game's currencies did not load";
            ZizivodiVuruv::AssetBundleSimplified::BundleResources::SetProviderForTesting(nullptr);
        }
        const auto root = std::filesystem::path(PETSHOP_FIXTURES_DIR) / "workstations";
        engine::Folders::SetStreamingAssetsPath(root);
        std::string error;
        bundle_ =
            engine::AssetBundle::LoadFromFile(root / "Bundles" / "Android" / "workstations-test", &error);
        if (!bundle_) ADD_FAILURE() << error;
    }
    ~FixtureBundle() { engine::Folders::SetStreamingAssetsPath({}); }

    std::shared_ptr<WorkstationDataSet> Set(const std::string& name) {
        auto set = bundle_ ? bundle_->LoadAsset<WorkstationDataSet>(name) : nullptr;
        if (!set) ADD_FAILURE() << "no data set " << name;
        return set;
    }
    template <typename T>
    T* Level(const std::string& name, int level) {
        auto set = Set(name);
        return set ? dynamic_cast<T*>(set->Datas().at(static_cast<size_t>(level)).get()) : nullptr;
    }

private:
    std::shared_ptr<engine::AssetBundle> bundle_;
};

// A real pet of a plain cat breed, with a service queue that pays nothing and a walker that
// stays put, made in the current engine (or in one of its own when there is none).
class TestPet {
public:
    explicit TestPet(float effortMultiplier = 1.f,
                     std::vector<const Voredude::Gameplay::ServiceType*> services = {}) {
        using namespace Voredude::Gameplay::Pets;
        if (engine::Engine::Current() == nullptr) engine_ = std::make_unique<engine::Engine>();
        RegisterPetStatesOnce();
        breed_ = std::make_shared<PetBreed>();
        breed_->SetBreedName("TestCat");
        auto size = std::make_shared<PetSize>();
        size->Setup(effortMultiplier, 60.f);
        breed_->SetSize(size);
        breed_->SetPatienceLevels(
            {PetPatienceLevel::FromJson(nlohmann::json::parse(R"({"prizeMultiplier": 1.5})")),
             PetPatienceLevel::FromJson(nlohmann::json::parse(R"({"prizeMultiplier": 1})")),
             PetPatienceLevel::FromJson(nlohmann::json::parse(R"({"isAnxious": true})"))});
        breed_->SetType(PetType::FromJson(nlohmann::json::parse(
            R"({"states": ["Waiting", "Busy", "Carried", "Released", "JumpingToGround",
                           "ReturningToOwner", "Escaping"]})")));
        object_ = engine::GameObject::Create("TestPet");
        object_->AddComponent<PetPatience>();
        object_->AddComponent<PetTests::TestPetServices>();
        object_->AddComponent<PetTests::TestMover>();
        pet_ = object_->AddComponent<Pet>();
        pet_->SetBreed(breed_.get());
        pet_->Setup(services, {});
    }
    ~TestPet() {
        pet_->Dispose();
        if (!engine_) engine::GameObject::Destroy(object_);
    }
    TestPet(const TestPet&) = delete;
    TestPet& operator=(const TestPet&) = delete;

    Pet* get() const { return pet_; }
    Pet* operator->() const { return pet_; }
    template <typename T>
    bool Has() {
        return pet_->StatusEffects().HasEffect<T>();
    }
    bool Busy() const {
        return dynamic_cast<Voredude::Gameplay::Pets::States::Busy*>(pet_->StateMachine().State()) != nullptr;
    }
    // A pet that is carried cannot be worked on.
    void SetWorkable(bool workable) {
        if (workable)
            pet_->StateMachine().SetState<Voredude::Gameplay::Pets::States::Waiting>();
        else
            pet_->StateMachine().SetState<Voredude::Gameplay::Pets::States::Carried>();
    }
    PetTests::TestPetServices& Services() const { return *pet_->GetComponent<PetTests::TestPetServices>(); }

private:
    std::unique_ptr<engine::Engine> engine_;
    std::shared_ptr<Voredude::Gameplay::Pets::PetBreed> breed_;
    engine::GameObject* object_ = nullptr;
    Pet* pet_ = nullptr;
};

// A slot that only reports the pet it was given.
class TestPetContainer final : public IPetContainer {
public:
    PetChangeHandler& OnPetChanged() override { return changed_; }
    Pet* GetPet() override { return pet; }
    bool HasPet() override { return pet != nullptr; }
    ICarriableObject* Object() override { return pet; }
    engine::GameObject* AttachPosition() override { return nullptr; }
    void Store(ICarriableObject*) override {}
    ICarriableObject* Remove(ICarriableObject*) override { return nullptr; }
    Pet* pet = nullptr;

private:
    PetChangeHandler changed_;
};

// The event bus registered for the scope.
class ScopedEventBus {
public:
    ScopedEventBus() { ServiceLocator::GameServices::RegisterService<Voredude::IEventManager>(&bus_); }
    ~ScopedEventBus() { ServiceLocator::GameServices::DeregisterService<Voredude::IEventManager>(); }
    Voredude::KVEventManager& Bus() { return bus_; }

private:
    Voredude::KVEventManager bus_;
};

}  // namespace workstations_test
