#pragma once
// The dialogue of a level tutorial. Many of its steps act on a particular client of the level
// (wait until that client checks in, point at its pet, change its pet's patience), and the
// clients do not exist when the tutorial starts, so the tutorial declares client dependencies:
// the first stands for the first client spawned after the tutorial was set up, the second for
// the second, and so on. A binding pass hands each recorded client (or its pet, or one of their
// patience meters) to the steps the dependency lists.
//
// While a level tutorial is set up, the courier's cancel-orders control is blocked.
//
// What the tutorial's control steps change in the level is undone when the tutorial ends in
// any way (its last step, its skip button, or the level closing it): client spawning it paused
// resumes, and a cushion's patience multiplier it changed is put back. The binding pass ends
// with the tutorial.
#include <string>
#include <vector>

#include "engine/core/TaskFwd.h"
#include "engine/scene/Object.h"
#include "narrative/dialogue/DialogueData.h"

namespace Voredude::Gameplay::Clients {
class Client;
}
namespace Voredude::Gameplay::Events {
class ClientSpawnedEvent;
}
namespace Voredude::Gameplay::Workstations {
class CushionData;
}
namespace Voredude::Dialogues {
class UIInteractionViewData;
}

namespace Voredude::Tutorials {

class EntityInteractionViewData;

// Step data that acts on one client.
class IClientDependency {
public:
    virtual ~IClientDependency() = default;
    // The client bound to the step, none while unbound or gone.
    virtual Gameplay::Clients::Client* Client() const = 0;
    virtual void Setup(Gameplay::Clients::Client* client) = 0;
};

// The binding of IClientDependency steps, shared by their data classes.
class ClientBinding : public IClientDependency {
public:
    Gameplay::Clients::Client* Client() const override;
    void Setup(Gameplay::Clients::Client* client) override;

private:
    Gameplay::Clients::Client* _client = nullptr;
    engine::Ref<engine::Object> _life;
};

class GameplayTutorialData : public Dialogues::DialogueData {
public:
    struct ClientDependency {
        std::vector<Dialogues::ViewData*> _viewDatas;
        std::vector<Dialogues::UIInteractionViewData*> _clientPatienceViews;
        std::vector<Dialogues::UIInteractionViewData*> _petPatienceViews;
        std::vector<EntityInteractionViewData*> _petViews;

        const std::vector<Dialogues::ViewData*>& ViewDatas() const { return _viewDatas; }
        // The client recorded for this dependency during the current play, none until one spawns.
        Gameplay::Clients::Client* Client() const;
        void SetClient(Gameplay::Clients::Client* client);

    private:
        Gameplay::Clients::Client* _client = nullptr;
        engine::Ref<engine::Object> _life;
    };

    GameplayTutorialData();
    ~GameplayTutorialData() override;

    engine::Task<> SetupAsync() override;
    void Dispose() override;
    virtual void HandleLevelWon() {}
    virtual void HandleLevelDefeat() {}

    const std::vector<ClientDependency>& ClientDependencies() const { return _clientDependencies; }
    std::vector<ClientDependency>& ClientDependencies() { return _clientDependencies; }
    int ClientCount() const { return _clientCount; }
    bool IsSetUp() const { return _setUp; }

    // What control steps changed, so the end of the tutorial can undo it.
    void NoteSpawningPaused(bool paused);
    bool HasPausedSpawning() const { return _spawningPaused; }
    void NotePatienceMultiplierChanged(Gameplay::Workstations::CushionData* cushion, float previous);

    void Read(const nlohmann::json& json, Dialogues::DialogueReadContext& context) override;

private:
    void HandleClientSpawned(Gameplay::Events::ClientSpawnedEvent* spawned);
    engine::Task<> SolveClientDependenciesAsync(int play);
    void SetupClientDependencies(Dialogues::ViewData* viewData, Gameplay::Clients::Client* client);
    void UndoLevelChanges();

    std::vector<ClientDependency> _clientDependencies;
    int _clientCount = 0;
    bool _setUp = false;
    // Counts plays, so a binding pass of an earlier play stops.
    int _play = 0;
    bool _spawningPaused = false;
    struct PatienceOverride {
        Gameplay::Workstations::CushionData* cushion;
        float previous;
    };
    std::vector<PatienceOverride> _patienceOverrides;
};

}  // namespace Voredude::Tutorials
