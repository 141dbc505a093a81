#pragma once
#include <gtest/gtest.h>

// Small stand-ins for the logic side of a character, for the character view tests: a mover
// whose velocity is set by hand, a carrier, a carried pet of a breed, and a test state machine.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/IHasStates.h"
#include "core/IState.h"
#include "core/StateMachine.h"
#include "core/navigation/ICanMove.h"
#include "engine/bundles/AssetBundle.h"
#include "engine/bundles/AssetTypeRegistry.h"
#include "engine/core/Folders.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "level/rules/pets/PetSize.h"
#include "ui/framework/ViewKitContracts.h"

namespace charactertest {

// Answers as a mover that has no path and refuses each destination, so the velocity is whatever
// the test last wrote. The class itself emits none of its signals; a test that needs one emits it
// through the reference the accessor returns.
class ManualMover : public Voredude::ICanMove {
public:
    engine::Vector3 velocity{};
    Voredude::Navigation::Stat speed{1, {0, 100}};

    engine::Signal<>& OnPathStarted() override { return started_; }
    engine::Signal<>& OnPathFinished() override { return finished_; }
    engine::Signal<Voredude::Navigation::Surface*, Voredude::Navigation::Surface*>& OnSurfaceChanged()
        override {
        return surface_;
    }
    engine::Signal<>& OnPauseMovement() override { return paused_; }
    Voredude::Navigation::PositionInSurface CurrentDestination() const override { return {}; }
    engine::Vector3 Velocity() const override { return velocity; }
    Voredude::Navigation::Stat& Speed() override { return speed; }
    bool HasPath() const override { return false; }
    bool IsPaused() const override { return false; }
    Voredude::Navigation::Path* GetPath() const override { return nullptr; }
    const Voredude::Navigation::SurfaceKindList& ValidSurfaceTypes() const override { return kinds_; }
    bool SetDestination(Voredude::Navigation::IGrounded&) override { return false; }
    bool SetDestination(const Voredude::Navigation::PositionInSurface&) override { return false; }
    void Stop() override {}
    bool PathHasSurface(const Voredude::Navigation::Surface*) const override { return false; }
    bool TryGetTimeToReachDestination(float& time) const override {
        // The out value is filled even though the answer is false, so a caller that reads it
        // anyway sees an arrival far in the future instead of an uninitialised number.
        time = 1e30f;
        return false;
    }
    bool TryGetTimeToReachConnection(const Voredude::Navigation::Connection&, float& time) const override {
        time = 1e30f;
        return false;
    }
    void PauseMovement(bool) override {}
    void NudgeToDirection(bool) override {}

private:
    engine::Signal<> started_, finished_, paused_;
    engine::Signal<Voredude::Navigation::Surface*, Voredude::Navigation::Surface*> surface_;
    Voredude::Navigation::SurfaceKindList kinds_;
};

// Something carriable that is not a pet (a cage, a food item).
class Carried : public Voredude::ViewKit::ICarriableObject {
public:
    Voredude::Gameplay::IHasObject* Container() override { return container_; }
    bool IsInContainer() override { return container_ != nullptr; }
    engine::GameObject& transform() override { return *object_; }
    // Records the pointer and nothing else. ManualCarrier::Hold does not call this, so a test that
    // needs both sides to agree has to set the container as well as hold the object.
    void SetContainer(Voredude::Gameplay::IHasObject* container) override { container_ = container; }
    bool CanBeTransferred(Voredude::Gameplay::IHasObject*, std::string&) override { return true; }
    // CarriedPet inherits this null answer too; what marks it as a pet here is its IHasBreed side.
    Voredude::Gameplay::Pets::Pet* AsPet() override { return nullptr; }
    const Voredude::Gameplay::Pets::PetType* CarriedPetType() override { return nullptr; }

private:
    engine::GameObject* object_ = engine::GameObject::Create("Carried");
    Voredude::Gameplay::IHasObject* container_ = nullptr;
};

// A carried pet of a breed.
class CarriedPet : public Carried, public Voredude::ViewKit::IHasBreed {
public:
    // The size goes to the breed unchecked, including the null that FixturePetSize returns when
    // its bundle could not be loaded.
    explicit CarriedPet(std::shared_ptr<Voredude::Gameplay::Pets::PetSize> size) {
        breed_.SetSize(std::move(size));
    }
    Voredude::ViewKit::PetBreed* Breed() const override { return &breed_; }

private:
    // Mutable because Breed() is const in the interface yet hands out a non-const pointer to this
    // member.
    mutable Voredude::ViewKit::PetBreed breed_;
};

// Pet sizes named "Small" and "Large", read from a small bundle written for the run (a size's
// name comes from its bundle), loaded once.
inline std::shared_ptr<Voredude::Gameplay::Pets::PetSize> FixturePetSize(const std::string& name) {
    // The lambda runs on the first call and its result is kept for the whole process. A failed
    // load is kept as well: the expectation below fails in the test that came first, and later
    // calls return null without trying again.
    static std::shared_ptr<engine::AssetBundle> bundle = [] {
        // The type has to be registered before the bundle is loaded, since the manifest refers to
        // it by name. The factory ignores its source, which is why the asset files can be empty
        // objects.
        engine::AssetTypeRegistry::Register("TestPetSize", [](const engine::AssetSource&) {
            return std::make_shared<Voredude::Gameplay::Pets::PetSize>();
        });
        // The process id keeps test processes running side by side in separate folders; with a
        // shared one, the removal at the end could delete files another process is still reading.
        auto root =
            std::filesystem::temp_directory_path() / ("petshop-pet-sizes-" + std::to_string(::getpid()));
        auto folder = root / "Bundles" / "Android" / "pet-sizes";
        std::filesystem::create_directories(folder);
        // Each stream is a temporary that closes at the end of its statement, so the files are
        // complete on disk before LoadFromFile reads them.
        std::ofstream(folder / "manifest.json")
            << R"({"name": "pet-sizes", "assets": [{"name": "Small", "type": "TestPetSize", "file": "Small.json"},
                  {"name": "Large", "type": "TestPetSize", "file": "Large.json"}]})";
        std::ofstream(folder / "Small.json") << "{}";
        std::ofstream(folder / "Large.json") << "{}";
        engine::Folders::SetPersistentDataPath(root);
        std::string error;
        auto loaded = engine::AssetBundle::LoadFromFile(folder, &error);
        // An EXPECT rather than an ASSERT, because ASSERT returns without a value and would not
        // compile in a lambda that returns the bundle.
        EXPECT_NE(loaded, nullptr) << error;
        if (loaded) {
            // Both sizes are loaded while their files still exist. The folder is deleted a few
            // lines below, so later requests by name depend on the bundle already holding them.
            loaded->LoadAsset("Small");
            loaded->LoadAsset("Large");
        }
        // The path goes back to empty, not to its earlier value, so a test that sets its own
        // persistent path should do so after the first call of this function.
        engine::Folders::SetPersistentDataPath({});
        std::filesystem::remove_all(root);
        return loaded;
    }();
    return bundle ? bundle->LoadAsset<Voredude::Gameplay::Pets::PetSize>(name) : nullptr;
}

class ManualCarrier : public Voredude::ViewKit::IObjectCarrier {
public:
    Voredude::ViewKit::ICarriableObject* Object() override { return held_; }
    engine::GameObject* AttachPosition() override { return object_; }
    void Store(Voredude::ViewKit::ICarriableObject* object) override { Hold(object); }
    Voredude::ViewKit::ICarriableObject* Remove(Voredude::ViewKit::ICarriableObject* object) override {
        // A request for some other object changes nothing and emits nothing. Passing null while
        // nothing is held does match, so it emits a change from null to null.
        if (object != held_) return nullptr;
        Hold(nullptr);
        return object;
    }
    ObjectChangedHandler& OnCarriedObjectChanged() override { return changed_; }
    engine::GameObject& transform() override { return *object_; }
    bool IsCarryingObject() override { return held_ != nullptr; }
    void Release() override { Hold(nullptr); }

    // Store, Remove and Release all end up here. The held pointer is updated before the signal
    // goes out, so a handler that asks Object() already sees the new object. There is no equality
    // check: holding the same object twice emits twice.
    void Hold(Voredude::ViewKit::ICarriableObject* object) {
        auto* previous = held_;
        held_ = object;
        changed_.Emit(previous, object);
    }

private:
    engine::GameObject* object_ = engine::GameObject::Create("Carrier");
    Voredude::ViewKit::ICarriableObject* held_ = nullptr;
    ObjectChangedHandler changed_;
};

// Logic states of a test character kind.
class TestState : public Voredude::Utilities::IState {
public:
    void Enter() override {}
    void Exit() override {}
    void Tick(float) override {}
};
// These states have no behaviour; their C++ type is what tells them apart.
class Moving : public TestState {};
class Working : public TestState {};
class Celebrating : public TestState {};
class Unmarked : public TestState {};

// A logic entity on a scene object: the replicator finds its machine when the view starts.
class TestCharacter : public engine::Behaviour, public Voredude::IHasStates<TestState> {
public:
    Moving moving;
    // A second object of the same type as moving, so a test can change the state object without
    // changing the state's type.
    Moving movingAgain;
    Working working;
    Celebrating celebrating;
    Unmarked unmarked;
    // Members are initialised in declaration order: the state objects first, then this list of
    // their addresses, then the machine that receives the list. Moving the machine above the list
    // would hand it an unconstructed vector.
    std::vector<TestState*> states{&moving, &movingAgain, &working, &celebrating, &unmarked};
    Voredude::Utilities::StateMachine<TestState> machine{states};
    Voredude::Utilities::StateMachine<TestState>& StateMachine() override { return machine; }
};

}  // namespace charactertest
