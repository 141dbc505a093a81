/*
 * Builds a row of slots from the settings and stores checked-out pets in it. Setup replaces the
 * base version, so each slot gets the surface position found at its own place instead of the
 * group's. Configure has to come before the group starts: with the default SlotCount of 0 no slot
 * is made.
 */
#include "level/carrying/PetCleanupContainerGroup.h"

#include <memory>

#include "core/GameServices.h"
#include "core/navigation/INavigationService.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "level/carrying/InvalidObjectStoredException.h"
#include "level/pets/effects/PatienceEffects.h"

namespace Voredude::Gameplay {

namespace {
constexpr float kSurfaceSearchTolerance = 0.05f;
}

void PetCleanupContainerGroup::Setup() {
    for (int i = 0; i < _settings.SlotCount; ++i) CreateSlot(i);
}

void PetCleanupContainerGroup::CreateSlot(int index) {
    auto* object = engine::GameObject::Create(engine::Format("Slot_{0:000}", index), _settings.SlotsRoot);
    auto* slot = object->AddComponent<ContainerSlot>();
    float side = _settings.ReverseArrangement ? -1.f : 1.f;
    // Index 2 with spacing 1.5 lands at x 3, or -3 when reversed. This comes before the surface
    // search, which starts from the object's resulting position.
    object->SetLocalPosition({index * _settings.SlotSpacing * side, 0, 0});

    Navigation::PositionInSurface position;
    auto* navigation = ServiceLocator::GameServices::GetService<Navigation::INavigationService>();
    Navigation::Surface* surface = nullptr;
    engine::Vector3 onSurface{};
    if (navigation &&
        navigation->TryGetNearestSurface(object->Position(), surface, onSurface, kSurfaceSearchTolerance))
        position = {surface, onSurface};
    else
        engine::Log::Error("No valid position has been found on the surface.");
    slot->Setup(position);

    auto* group = object->AddComponent<engine::SortingGroup>();
    group->SetSortingLayerName(_settings.LayerOverride);
    // With 4 slots the orders run 3, 2, 1, 0 from the root outwards, or 0, 1, 2, 3 when reversed.
    group->SetSortingOrder(_settings.ReverseArrangement ? index : _settings.SlotCount - 1 - index);
    AddSlot(slot);
}

void PetCleanupContainerGroup::Store(ICarriableObject* object) {
    if (!object) throw InvalidObjectStoredException(this, nullptr);
    ContainerSlot* slot = nullptr;
    if (!TryGetAvailableSlot(object, slot)) {
        engine::Log::Error("A valid slot was not found.");
        return;
    }
    slot->Store(object);
    if (Pets::Pet* pet = object->AsPet()) {
        (void)pet;
        // An object without status effects is still stored, just not marked.
        if (auto* subject = dynamic_cast<IHasStatusEffects*>(object))
            subject->StatusEffects().Add(std::make_shared<StatusEffects::CheckedOut>());
    }
}

}  // namespace Voredude::Gameplay
