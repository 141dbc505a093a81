#pragma once
// The test set of workstation data (a real bundle under tests/fixtures), a pet and its
// container for the tasks, and the event bus in GameServices.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/GameServices.h"
#include "core/KVEventManager.h"
#include "core/StatusEffectsComponent.h"
#include "engine/bundles/AssetBundle.h"
#include "engine/core/Folders.h"
#include "level/workstations/WorkstationDataSet.h"
#include "level/workstations/WorkstationTypes.h"

namespace workstations_test {

using namespace Voredude::Gameplay::Workstations;

// The fixture bundle "workstations-test", loaded the way the game loads bundles.
class FixtureBundle {
public:
    FixtureBundle() {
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

class TestPet final : public Pet {
public:
    explicit TestPet(float effortMultiplier = 1.f) { size_.Setup(effortMultiplier, 60.f); }
    bool IsMoving() const override { return false; }
    Voredude::StatusEffects::StatusEffectsComponent& StatusEffects() override { return effects_; }
    bool CanBeWorkedOn() const override { return workable; }
    void SetBusy(bool value) override { busy = value; }
    const PetSize* Size() const override { return &size_; }
    template <typename T>
    bool Has() {
        return effects_.HasEffect<T>();
    }

    bool workable = true;
    bool busy = false;

private:
    PetSize size_;
    Voredude::StatusEffects::StatusEffectsComponent effects_{this};
};

class TestPetContainer final : public IPetContainer {
public:
    Pet* GetPet() const override { return pet; }
    Pet* pet = nullptr;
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
