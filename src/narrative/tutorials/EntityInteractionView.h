#pragma once
// The level-tutorial steps that point at something in the shop (a station, a client's pet, a
// pet's patience meter). They are highlight steps; the interaction steps add that the player
// must tap the highlighted entity: while such a step is active the level accepts taps only on
// the classes of entity it names (RestrictInteractionEvent at its entry), and it completes as
// soon as a tap on one of them has been turned into a worker order (InteractionPerformedEvent).
// Its exit lifts exactly the classes its entry restricted, whatever became of the entity.
//
// A step whose entity the level does not have (no such station, a pet gone) is logged and
// left, so the tutorial goes on.
#include <optional>
#include <typeindex>
#include <vector>

#include "narrative/dialogue/HighlightView.h"
#include "narrative/tutorials/GameplayTutorialData.h"

namespace Voredude::Gameplay {
class IInteractable;
}
namespace Voredude::Gameplay::Events {
class InteractionPerformedEvent;
}

namespace Voredude::Tutorials {

class EntityInteractionViewData : public Dialogues::HighlightViewData {
public:
    // Ready once bound to a live highlight whose object can be tapped.
    bool Initialized() const override;
    // The entity bound to the step (else the interactable on the bound highlight's object).
    virtual Gameplay::IInteractable* Interactable() const;
    std::optional<std::type_index> InteractableType() const;
    using HighlightViewData::Setup;
    // Binds the step to the entity's own highlight.
    void Setup(Gameplay::IInteractable* interactable);

private:
    Gameplay::IInteractable* _interactable = nullptr;
    engine::Ref<engine::Object> _interactableLife;
};

// Points at the station of a class (looked up on every read); its first container slot counts
// as the station.
class WorkstationInteractionViewData : public EntityInteractionViewData {
public:
    bool Initialized() const override { return true; }
    Dialogues::TutorialHighlight* MainObject() const override;
    // The station itself, whatever else its object carries.
    Gameplay::IInteractable* Interactable() const override;
    const std::optional<std::type_index>& Type() const { return _type; }
    void Read(const nlohmann::json& json, Dialogues::DialogueReadContext& context) override;

    std::optional<std::type_index> _type;
};

class PickupPetInWorkstationViewData : public WorkstationInteractionViewData {};

class PetInteractionViewData : public EntityInteractionViewData, public ClientBinding {
public:
    using EntityInteractionViewData::Setup;
    void Setup(Gameplay::Clients::Client* client) override;
};

class PetPatienceHighlightViewData : public Dialogues::HighlightViewData, public ClientBinding {
public:
    // Ready once its client is bound (the meter is found when the step enters).
    bool Initialized() const override { return Client() != nullptr; }
    using ClientBinding::Setup;
    using HighlightViewData::Setup;
};

class EntityInteractionView : public Dialogues::HighlightView {
public:
    EntityInteractionViewData* Data() const;
    // The classes the step restricted taps to at its entry.
    const std::vector<std::type_index>& RestrictedTypes() const { return _restricted; }

protected:
    void Enter() override;
    void Exit() override;
    engine::Task<> Show() override;
    virtual std::vector<std::type_index> GetInteractableTypes() const;

private:
    void HandleInteraction(Gameplay::Events::InteractionPerformedEvent* performed);
    std::vector<std::type_index> _restricted;
    bool _listening = false;
    bool _completed = false;
};

class WorkstationInteractionView : public EntityInteractionView {
protected:
    std::vector<std::type_index> GetInteractableTypes() const override;
};

class PickupPetInWorkstationView : public EntityInteractionView {
protected:
    void Enter() override;
};

class PetInteractionView : public Dialogues::HighlightView {};

class PetPatienceHighlightView : public Dialogues::HighlightView {
protected:
    void Enter() override;
};

}  // namespace Voredude::Tutorials
