#pragma once
// The wait steps: they hold a level tutorial until something happens in the level (a client
// arrives, a pet is put into a container, a station becomes clean...). They show no balloon
// and do not pause the level; the step completes itself when its condition is met. With
// `_restrictInteraction` set, a faint cover keeps the player's taps off the level while it
// waits; clear, the level stays playable.
//
// Eleven kinds are bound to one client (IClientDependency); those that need their client wait
// for it frame by frame, and every wait and subscription ends at the step's exit.
#include <functional>
#include <optional>
#include <typeindex>
#include <vector>

#include "engine/core/Signal.h"
#include "narrative/dialogue/DialogueData.h"
#include "narrative/dialogue/DialogueView.h"
#include "narrative/tutorials/GameplayTutorialData.h"

namespace engine {
class GameObject;
}
namespace Voredude::Gameplay::Pets {
class Pet;
}
namespace Voredude::Gameplay::Events {
class CleanStationBoosterAnimationFinishedEvent;
class WorkstationUpgradeFinishedEvent;
}  // namespace Voredude::Gameplay::Events

namespace Voredude::Tutorials {

class WaitViewData : public Dialogues::ViewData {
public:
    bool Initialized() const override { return true; }
    bool AllowReturnInput() const override { return _allowReturnInput; }
    // Whether the step keeps taps off the level while it waits (kinds without the field: no).
    bool RestrictInteraction() const { return _hasRestrictField && _restrictInteraction; }
    void Read(const nlohmann::json& json, Dialogues::DialogueReadContext& context) override;

    bool _restrictInteraction = true;

protected:
    WaitViewData(bool restrictInteraction, bool allowReturnInput, bool hasRestrictField = true)
        : _restrictInteraction(restrictInteraction),
          _allowReturnInput(allowReturnInput),
          _hasRestrictField(hasRestrictField) {}

private:
    bool _allowReturnInput;
    bool _hasRestrictField;
};

class ClientWaitViewData : public WaitViewData, public ClientBinding {
public:
    Gameplay::Pets::Pet* Pet() const;

protected:
    using WaitViewData::WaitViewData;
};

// A wait step that names a class (`_object`, `_container` or `_type`).
class TypedWaitViewData : public WaitViewData {
public:
    const std::optional<std::type_index>& Type() const { return _type; }
    void Read(const nlohmann::json& json, Dialogues::DialogueReadContext& context) override;

    std::optional<std::type_index> _type;

protected:
    TypedWaitViewData(const char* field, bool required, bool restrictInteraction, bool allowReturnInput)
        : WaitViewData(restrictInteraction, allowReturnInput), _field(field), _required(required) {}

private:
    const char* _field;
    bool _required;
};

class WaitView : public Dialogues::DialogueView {
public:
    engine::GameObject* _background = nullptr;
    bool IsComplete() const { return _complete; }

protected:
    void Enter() override;
    void Exit() override;
    virtual void OnEnter() = 0;

    // Completes the step once.
    void Complete();
    // Runs `then` with the data's client once it is bound and alive (at once when it is),
    // looking once per frame until the step is left.
    void WhenClientBound(std::function<void(Gameplay::Clients::Client&)> then);
    ClientWaitViewData* ClientData() const { return dynamic_cast<ClientWaitViewData*>(Data()); }

    std::vector<engine::ScopedConnection> _connections;

private:
    bool _complete = false;
};

// --- Client-bound kinds ---

class WaitClientSpawnedViewData : public ClientWaitViewData {
public:
    WaitClientSpawnedViewData() : ClientWaitViewData(true, true) {}
};
class WaitClientSpawnedView : public WaitView {
protected:
    void OnEnter() override;
};

class WaitClientEnterPetshopViewData : public ClientWaitViewData {
public:
    WaitClientEnterPetshopViewData() : ClientWaitViewData(true, true) {}
};
class WaitClientEnterPetshopView : public WaitView {
protected:
    void OnEnter() override;
};

class WaitClientCheckingInRequestViewData : public ClientWaitViewData {
public:
    WaitClientCheckingInRequestViewData() : ClientWaitViewData(true, true) {}
};
class WaitClientCheckingInRequestView : public WaitView {
protected:
    void OnEnter() override;
};

class WaitClientCheckingOutRequestViewData : public ClientWaitViewData {
public:
    WaitClientCheckingOutRequestViewData() : ClientWaitViewData(false, true, false) {}
    bool Initialized() const override { return Client() != nullptr; }
};
class WaitClientCheckingOutRequestView : public WaitView {
public:
    bool HasBegunCheckingOut() const { return _hasBegunCheckingOut; }

protected:
    void OnEnter() override;

private:
    bool _hasBegunCheckingOut = false;
};

class WaitClientShoppingRequestViewData : public ClientWaitViewData {
public:
    WaitClientShoppingRequestViewData() : ClientWaitViewData(true, false) {}
};
class WaitClientShoppingRequestView : public WaitView {
protected:
    void OnEnter() override;
};

class WaitClientShoppingFinishedViewData : public ClientWaitViewData {
public:
    WaitClientShoppingFinishedViewData() : ClientWaitViewData(false, false, false) {}
    bool Initialized() const override { return Client() != nullptr; }
};
class WaitClientShoppingFinishedView : public WaitView {
protected:
    void OnEnter() override;
};

class WaitClientLeavingViewData : public ClientWaitViewData {
public:
    WaitClientLeavingViewData() : ClientWaitViewData(true, true) {}
};
class WaitClientLeavingView : public WaitView {
protected:
    void OnEnter() override;
};

class WaitPetContainerChangeViewData : public ClientWaitViewData {
public:
    WaitPetContainerChangeViewData() : ClientWaitViewData(true, true) {}
    const std::optional<std::type_index>& ContainerType() const { return _container; }
    void Read(const nlohmann::json& json, Dialogues::DialogueReadContext& context) override;
    std::optional<std::type_index> _container;
};
class WaitPetContainerChangeView : public WaitView {
protected:
    void OnEnter() override;
};

class WaitPetPatienceChangeViewData : public ClientWaitViewData {
public:
    WaitPetPatienceChangeViewData() : ClientWaitViewData(false, false) {}
};
class WaitPetPatienceChangeView : public WaitView {
protected:
    void OnEnter() override;
};

class WaitPetServiceFinishedViewData : public ClientWaitViewData {
public:
    WaitPetServiceFinishedViewData() : ClientWaitViewData(true, true) {}
};
class WaitPetServiceFinishedView : public WaitView {
protected:
    void OnEnter() override;
};

class WaitPetStatusEffectAddedViewData : public ClientWaitViewData {
public:
    WaitPetStatusEffectAddedViewData() : ClientWaitViewData(true, false) {}
    const std::optional<std::type_index>& StatusEffectType() const { return _type; }
    void Read(const nlohmann::json& json, Dialogues::DialogueReadContext& context) override;
    std::optional<std::type_index> _type;
};
class WaitPetStatusEffectAddedView : public WaitView {
protected:
    void OnEnter() override;
};

// --- Courier, station and event kinds ---

class WaitCarriableObjectChangeViewData : public TypedWaitViewData {
public:
    WaitCarriableObjectChangeViewData() : TypedWaitViewData("_object", false, true, true) {}
    const std::optional<std::type_index>& ObjectType() const { return Type(); }
};
class WaitCarriableObjectChangeView : public WaitView {
protected:
    void OnEnter() override;
};

class WaitEquipmentChangeViewData : public TypedWaitViewData {
public:
    WaitEquipmentChangeViewData() : TypedWaitViewData("_object", true, true, false) {}
    const std::optional<std::type_index>& EquipmentType() const { return Type(); }
};
class WaitEquipmentChangeView : public WaitView {
protected:
    void OnEnter() override;
};

class WaitCourierInteractionFailedViewData : public WaitViewData {
public:
    WaitCourierInteractionFailedViewData() : WaitViewData(true, false) {}
};
class WaitCourierInteractionFailedView : public WaitView {
protected:
    void OnEnter() override;
};

class WaitCleaningFinishedViewData : public TypedWaitViewData {
public:
    WaitCleaningFinishedViewData() : TypedWaitViewData("_type", true, false, true) {}
    // Ready while a station of the class exists and can be cleaned.
    bool Initialized() const override;
};
class WaitCleaningFinishedView : public WaitView {
protected:
    void OnEnter() override;
};

class WaitCleaningBoosterFinishedViewData : public WaitViewData {
public:
    WaitCleaningBoosterFinishedViewData() : WaitViewData(false, true) {}
    // Ready once every station that can get dirty is clean.
    bool Initialized() const override;
    static bool AreAllWorkstationsClean();
};
class WaitCleaningBoosterFinishedView : public WaitView {
protected:
    void OnEnter() override;
    void Exit() override;

private:
    void HandleFinished(Gameplay::Events::CleanStationBoosterAnimationFinishedEvent*);
    bool _listening = false;
};

class WaitWorkstationServiceFinishedViewData : public TypedWaitViewData {
public:
    WaitWorkstationServiceFinishedViewData() : TypedWaitViewData("_type", true, true, true) {}
    bool Initialized() const override;
};
class WaitWorkstationServiceFinishedView : public WaitView {
protected:
    void OnEnter() override;
};

class WaitWorkstationUpgradeFinishedViewData : public WaitViewData {
public:
    WaitWorkstationUpgradeFinishedViewData() : WaitViewData(false, false) {}
};
class WaitWorkstationUpgradeFinishedView : public WaitView {
protected:
    void OnEnter() override;
    void Exit() override;

private:
    void HandleFinished(Gameplay::Events::WorkstationUpgradeFinishedEvent*);
    bool _listening = false;
};

}  // namespace Voredude::Tutorials
