#pragma once
// A pet kind (cat, dog, rodent, bird, reptile): the states its pets have, the items they
// accept and the entities they cannot interact with. Designer data, shared by identity.
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/bundles/Asset.h"
#include "engine/core/TypeRegistry.h"

namespace Voredude {
class Entity;
}

namespace Voredude::Gameplay::Pets {

class PetType : public engine::Asset {
public:
    // { "states": [class name], "desiredItems": [class name], "invalidEntities": [class name] };
    // every list is optional.
    static std::shared_ptr<PetType> FromJson(const nlohmann::json& data);

    // The state classes of a pet of this type, built in this order.
    const std::vector<engine::TypeRef>& States() const { return _states; }
    // Item classes the pet accepts (matched by exact class).
    const std::vector<engine::TypeRef>& DesiredItems() const { return _desiredItems; }
    const std::vector<engine::TypeRef>& InvalidEntities() const { return _invalidEntities; }

    void SetStates(std::vector<engine::TypeRef> states) { _states = std::move(states); }
    void SetDesiredItems(std::vector<engine::TypeRef> items) { _desiredItems = std::move(items); }
    void SetInvalidEntities(std::vector<engine::TypeRef> entities) { _invalidEntities = std::move(entities); }

    // False when the entity's class is one of the invalid entity classes or derives from one.
    bool CanInteractWith(const Entity& entity) const;

    // Entity classes that designer data may name among the invalid entities, with their
    // "is a" test. Each subsystem registers the entity classes it defines.
    template <class T>
    static void RegisterEntityKind(const std::string& name) {
        RegisterEntityKind(name, [](const Entity& e) { return dynamic_cast<const T*>(&e) != nullptr; });
    }
    static void RegisterEntityKind(const std::string& name, std::function<bool(const Entity&)> isA);

private:
    std::vector<engine::TypeRef> _states;
    std::vector<engine::TypeRef> _desiredItems;
    std::vector<engine::TypeRef> _invalidEntities;
};

}  // namespace Voredude::Gameplay::Pets
