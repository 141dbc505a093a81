#pragma once
// A small carriable standing in for a pet or a cage: it remembers its holder, re-parents to
// the holder's attach point, and can be told to refuse transfers or to report a pet type.
#include <string>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "level/carrying/ICarriableObject.h"

namespace CarryTest {

class TestCarriable : public engine::Behaviour, public Voredude::Gameplay::ICarriableObject {
public:
    using IHasObject = Voredude::Gameplay::IHasObject;
    IHasObject* Container() override { return container; }
    bool IsInContainer() override { return container != nullptr; }
    engine::GameObject& transform() override { return GetGameObject(); }
    void SetContainer(IHasObject* holder) override {
        container = holder;
        holders.push_back(holder);
    }
    bool CanBeTransferred(IHasObject*, std::string& blockType) override {
        blockType = refusal;
        return refusal.empty();
    }
    Voredude::Gameplay::Pets::Pet* AsPet() override { return nullptr; }
    const Voredude::Gameplay::Pets::PetType* CarriedPetType() override { return petType; }

    IHasObject* container = nullptr;
    std::vector<IHasObject*> holders;
    std::string refusal;
    const Voredude::Gameplay::Pets::PetType* petType = nullptr;
};

inline TestCarriable* MakeCarriable(const std::string& name) {
    return engine::GameObject::Create(name)->AddComponent<TestCarriable>();
}

}  // namespace CarryTest
