/*
 * Ties each condition name to the event class that means defeat. Arming, listening and reporting
 * are inherited from DefeatCondition, so a kind here supplies just its event type and its name.
 */
#pragma once
// The four defeat conditions a level record can name.
#include "level/pets/PetWishMissedEvent.h"
#include "level/rules/events/ClientPetEvents.h"
#include "level/rules/objectives/DefeatConditions.h"

namespace Voredude::Gameplay::Goals {

class PetAnxious : public DefeatCondition<Events::PetAnxiousEvent> {
public:
    std::string TypeName() const override { return "PetAnxious"; }
};

class PetPatienceExhausted : public DefeatCondition<Events::PetPatienceExhaustedEvent> {
public:
    std::string TypeName() const override { return "PetPatienceExhausted"; }
};

class PetWish : public DefeatCondition<Events::PetWishMissedEvent> {
public:
    // The name differs from the event's; asset lookup compares names exactly, so
    // DefeatConditionType must read the same.
    std::string TypeName() const override { return "PetWish"; }
};

class ReturnOfTheOwner : public DefeatCondition<Events::ReturnOfTheOwnerEvent> {
public:
    std::string TypeName() const override { return "ReturnOfTheOwner"; }
};

}  // namespace Voredude::Gameplay::Goals
