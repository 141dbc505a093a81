#pragma once
// The control steps: they set the level up for what the tutorial is about to teach. Each has
// no visible content: when entered it applies its change and completes itself at once. None
// pauses the level or keeps the back key.
//
// What they leave changed in the level is undone when the tutorial ends in any way: spawning
// paused by the tutorial resumes, a cushion's patience multiplier goes back to its value. A
// pet patience change waits for its client when reached before the client is bound; a worker,
// station or mechanic the level does not have is logged and the step completes.
#include <optional>
#include <string>
#include <typeindex>

#include "core/ModularMechanicReference.h"
#include "narrative/dialogue/DialogueData.h"
#include "narrative/dialogue/DialogueView.h"
#include "narrative/tutorials/GameplayTutorialData.h"

namespace Voredude::Gameplay::Workstations {
class IWorkstation;
}
namespace Voredude::Gameplay::Pets {
class Pet;
}

namespace Voredude::Tutorials {

class ControlViewData : public Dialogues::ViewData {
public:
    bool Initialized() const override { return true; }
    // The level tutorial the step belongs to (none in a plain dialogue).
    GameplayTutorialData* Tutorial() const { return dynamic_cast<GameplayTutorialData*>(Owner()); }
};

class ControlView : public Dialogues::DialogueView {
protected:
    void Enter() override;
    // The change; Enter completes the step afterwards.
    virtual void Apply() = 0;
};

class PauseClientSpawningViewData : public ControlViewData {};
class PauseClientSpawningView : public ControlView {
protected:
    void Apply() override;
};

class UnPauseClientSpawningViewData : public ControlViewData {};
class UnPauseClientSpawningView : public ControlView {
protected:
    void Apply() override;
};

class StopWorkerOrdersViewData : public ControlViewData {
public:
    const std::optional<std::type_index>& WorkerType() const { return _workerType; }
    void Read(const nlohmann::json& json, Dialogues::DialogueReadContext& context) override;
    std::optional<std::type_index> _workerType;
};
class StopWorkerOrdersView : public ControlView {
protected:
    void Apply() override;
};

class ClearWorkerOrdersViewData : public StopWorkerOrdersViewData {};
class ClearWorkerOrdersView : public ControlView {
protected:
    void Apply() override;
};

class ChangePetPatienceViewData : public ControlViewData, public ClientBinding {
public:
    Gameplay::Pets::Pet* Pet() const;
    float NewPetPatience() const { return _newPetPatience; }
    bool CurrentPatienceOnly() const { return _currentPatienceOnly; }
    void Read(const nlohmann::json& json, Dialogues::DialogueReadContext& context) override;

    float _newPetPatience = 0;
    bool _currentPatienceOnly = false;
};
class ChangePetPatienceView : public Dialogues::DialogueView {
protected:
    void Enter() override;

private:
    void Apply(Gameplay::Clients::Client& client);
};

class ChangeWorkstationPatienceMultiplierViewData : public ControlViewData {
public:
    const std::optional<std::type_index>& Type() const { return _type; }
    float NewPatienceMultiplier() const { return _newPatienceMultiplier; }
    void Read(const nlohmann::json& json, Dialogues::DialogueReadContext& context) override;

    std::optional<std::type_index> _type;
    float _newPatienceMultiplier = 1;
};
class ChangeWorkstationPatienceMultiplierView : public ControlView {
protected:
    void Apply() override;

private:
    Gameplay::Workstations::IWorkstation* _workstation = nullptr;
};

class SetWorkstationDirtyViewData : public ControlViewData {
public:
    const std::optional<std::type_index>& Type() const { return _type; }
    bool IsDirty() const { return _isDirty; }
    void Read(const nlohmann::json& json, Dialogues::DialogueReadContext& context) override;

    std::optional<std::type_index> _type;
    bool _isDirty = true;
};
class SetWorkstationDirtyView : public ControlView {
protected:
    void Apply() override;
};

class ToggleMechanicViewData : public ControlViewData {
public:
    ModularMechanic* Mechanic() const { return _mechanicReference.Load(); }
    bool ShouldEnable() const { return _enabled; }
    void Read(const nlohmann::json& json, Dialogues::DialogueReadContext& context) override;

    ModularMechanicReference _mechanicReference;
    bool _enabled = true;
};
class ToggleMechanicView : public ControlView {
protected:
    void Apply() override;
};

}  // namespace Voredude::Tutorials
