/*
 * Carries a level tutorial's dialogue data from reading to disposal and binds its steps to clients
 * as they spawn. Read fills the dependencies with step pointers, SetupAsync resets the play and
 * starts a binding pass, and Dispose ends that pass and undoes the noted level changes. The two
 * sides meet in _clientDependencies: spawn events record clients there in order, while the pass
 * polls frame by frame for the next one and hands it to its steps. _play ties a pass to its play,
 * as both SetupAsync and Dispose raise it.
 */
#include "narrative/tutorials/GameplayTutorialData.h"

#include <nlohmann/json.hpp>

#include "core/GameServices.h"
#include "core/IEventManager.h"
#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "level/controller/ControllerEvents.h"
#include "level/pets/Pet.h"
#include "level/rules/clients/Client.h"
#include "level/rules/events/ClientPetEvents.h"
#include "level/workstations/WorkstationData.h"
#include "narrative/dialogue/DialogueLibrary.h"
#include "narrative/dialogue/UIInteractionView.h"
#include "narrative/tutorials/EntityInteractionView.h"
#include "narrative/tutorials/TutorialTargets.h"

namespace Voredude::Tutorials {

using Gameplay::Clients::Client;
using ServiceLocator::GameServices;

namespace {
// How long the pass waits for a new client's patience meters to be made.
constexpr int kMeterFrames = 30;
}  // namespace

Client* ClientBinding::Client() const {
    // A client destroyed after binding reads as null, so steps can test this one result and need
    // no lifetime check of their own.
    return _life.IsAlive() ? _client : nullptr;
}

void ClientBinding::Setup(Gameplay::Clients::Client* client) {
    // Binding null unbinds: Client() then returns null whatever the life reference says.
    _client = client;
    _life = engine::Ref<engine::Object>(client);
}

Client* GameplayTutorialData::ClientDependency::Client() const {
    // The binding pass waits for as long as this is null.
    return _life.IsAlive() ? _client : nullptr;
}

void GameplayTutorialData::ClientDependency::SetClient(Gameplay::Clients::Client* client) {
    _client = client;
    _life = engine::Ref<engine::Object>(client);
}

GameplayTutorialData::GameplayTutorialData() = default;
GameplayTutorialData::~GameplayTutorialData() = default;

engine::Task<> GameplayTutorialData::SetupAsync() {
    co_await DialogueData::SetupAsync();
    // The pass receives this number by value. If setup makes it 1, Dispose makes it 2 and the next
    // setup 3, so a pass still holding 1 stops at its next check.
    const int play = ++_play;
    _setUp = true;
    _clientCount = 0;
    _spawningPaused = false;
    _patienceOverrides.clear();
    // The same data can be played again, and a client left from the last play would otherwise be
    // bound at once instead of the next one to spawn.
    for (auto& dependency : _clientDependencies) dependency.SetClient(nullptr);
    TutorialTargets::MarkStations();
    if (auto* events = GameServices::GetService<IEventManager>()) {
        // Counting starts here, after the base setup was awaited; clients spawned earlier are not
        // recorded.
        events->AddEventListener<Gameplay::Events::ClientSpawnedEvent>(
            this, &GameplayTutorialData::HandleClientSpawned);
        events->DispatchEvent<Gameplay::Events::BlockOrdersCancelEvent>();
    }
    // Not awaited, because the pass lasts until the last dependency's client has spawned, which
    // would hold up the setup itself.
    SolveClientDependenciesAsync(play).Forget();
}

void GameplayTutorialData::HandleClientSpawned(Gameplay::Events::ClientSpawnedEvent* spawned) {
    if (!spawned || !spawned->Client()) return;
    auto* client = spawned->Client();
    // What the tutorial may point at: the client and the pet it brought.
    TutorialTargets::EnsureWorldHighlight(client->GetGameObject());
    if (auto* pet = client->Pet()) TutorialTargets::EnsureWorldHighlight(pet->GetGameObject());
    // Checked after the highlights are made, so clients beyond the list get them too. With two
    // dependencies the clients go to entries 0 and 1, and a third is not recorded.
    if (_clientCount >= static_cast<int>(_clientDependencies.size())) return;
    _clientDependencies[_clientCount].SetClient(client);
    ++_clientCount;
}

engine::Task<> GameplayTutorialData::SolveClientDependenciesAsync(int play) {
    // Dependencies are solved strictly in order: the second is not bound until the first has its
    // client and its wait for meters is over.
    for (auto& dependency : _clientDependencies) {
        while (play == _play && dependency.Client() == nullptr) co_await engine::NextFrame();
        // The wait above also ends when the play changes, and then there may be no client to use.
        if (play != _play) co_return;
        auto* client = dependency.Client();
        auto* pet = client->Pet();
        // Bound before the wait for meters, so steps that need only the client are not held back
        // by it.
        for (auto* step : dependency._viewDatas) SetupClientDependencies(step, client);
        // The views of a new client and its pet (their patience meters among them) are made
        // by the scene a frame or so after it spawned: the meters are waited for.
        Dialogues::TutorialHighlight* clientMeter = nullptr;
        Dialogues::TutorialHighlight* petMeter = nullptr;
        auto findMeters = [&] {
            // Read anew on each call, as the client may go during the wait. True means that
            // waiting is over, not that the meters were found.
            auto* live = dependency.Client();
            if (!live) return true;
            if (!dependency._clientPatienceViews.empty() && !clientMeter)
                clientMeter = TutorialTargets::ClientPatienceMeter(*live);
            if (!dependency._petPatienceViews.empty() && !petMeter && live->Pet())
                petMeter = TutorialTargets::PetPatienceMeter(*live->Pet());
            // A list without steps counts as satisfied. With only pet steps the result hangs on
            // petMeter alone, and with neither kind the first call returns true and no frame is
            // spent.
            return (dependency._clientPatienceViews.empty() || clientMeter) &&
                   (dependency._petPatienceViews.empty() || petMeter);
        };
        // Looking comes before waiting, so meters already there cost no frame. At most 30 looks
        // are made, each failed one followed by a frame, and the pass then goes on with what it
        // has.
        for (int frame = 0; frame < kMeterFrames && !findMeters(); ++frame) {
            co_await engine::NextFrame();
            if (play != _play) co_return;
        }
        for (auto* step : dependency._clientPatienceViews) {
            // A missing meter is logged and its step left unbound; the pass still continues with
            // the next dependency.
            if (clientMeter) {
                step->Setup(clientMeter);
            } else {
                engine::Log::Error("[GameplayTutorialData] The client of '" + step->Name() +
                                   "' shows no patience meter");
            }
        }
        for (auto* step : dependency._petViews) {
            // A client without a pet leaves these steps unbound, and nothing is logged.
            if (pet) step->Setup(static_cast<Gameplay::IInteractable*>(pet));
        }
        for (auto* step : dependency._petPatienceViews) {
            if (petMeter) {
                step->Setup(petMeter);
            } else {
                engine::Log::Error("[GameplayTutorialData] The pet of '" + step->Name() +
                                   "' shows no patience meter");
            }
        }
    }
}

void GameplayTutorialData::SetupClientDependencies(Dialogues::ViewData* viewData,
                                                   Gameplay::Clients::Client* client) {
    if (!viewData) {
        engine::Log::Error("ViewData is null.");
        return;
    }
    // A cross-cast, since ViewData and IClientDependency are separate bases of the step classes.
    // Setup is virtual, so a PetInteractionViewData binds the client's pet here as well.
    if (auto* dependent = dynamic_cast<IClientDependency*>(viewData)) {
        dependent->Setup(client);
        return;
    }
    engine::Log::Error(
        viewData->Name() +
        " does not implement IClientDependency. Are you sure that this ViewData contains client "
        "dependency?");
}

void GameplayTutorialData::NoteSpawningPaused(bool paused) {
    // Passing false withdraws the note, so the end of the tutorial does not send a resume of its
    // own.
    _spawningPaused = paused;
}

// If a cushion goes from 1.0 to 0.5 and then to 0.2, the calls bring 1.0 and 0.5, and only 1.0 is
// kept.
void GameplayTutorialData::NotePatienceMultiplierChanged(Gameplay::Workstations::CushionData* cushion,
                                                         float previous) {
    for (const auto& change : _patienceOverrides)
        if (change.cushion == cushion) return;  // the first value is the one to put back
    _patienceOverrides.push_back({cushion, previous});
}

void GameplayTutorialData::UndoLevelChanges() {
    if (_spawningPaused) {
        _spawningPaused = false;
        if (auto* events = GameServices::GetService<IEventManager>())
            events->DispatchEvent<Gameplay::Events::UnPauseClientSpawningEvent>();
    }
    // Each cushion appears once, with its value from before the first noted change. The list holds
    // raw pointers, so the cushion data must outlive the tutorial's play.
    for (auto it = _patienceOverrides.rbegin(); it != _patienceOverrides.rend(); ++it)
        it->cushion->OverridePatienceDecayMultiplier(it->previous);
    _patienceOverrides.clear();
}

void GameplayTutorialData::Dispose() {
    DialogueData::Dispose();
    // Raised even when nothing was set up, so a pass still waiting stops at its next check.
    ++_play;
    _clientCount = 0;
    // A second Dispose, or one without a setup, must not unblock order cancelling that this
    // tutorial did not block.
    if (!_setUp) return;
    _setUp = false;
    UndoLevelChanges();
    if (auto* events = GameServices::GetService<IEventManager>()) {
        events->RemoveEventListener<Gameplay::Events::ClientSpawnedEvent>(
            this, &GameplayTutorialData::HandleClientSpawned);
        events->DispatchEvent<Gameplay::Events::UnBlockOrdersCancelEvent>();
    }
}

void GameplayTutorialData::Read(const nlohmann::json& json, Dialogues::DialogueReadContext& context) {
    // The base reads first, because the lists below refer by name to steps of this dialogue.
    DialogueData::Read(json, context);
    // The paths below are spelled out from the root, so no prefix may be put before them.
    context.SetPrefix("");
    // Cleared before the check for the field, so reading data without the list leaves no
    // dependencies from an earlier read.
    _clientDependencies.clear();
    if (!json.contains("_clientDependencies")) return;
    const auto& list = json["_clientDependencies"];
    if (!list.is_array()) context.Fail("_clientDependencies", "must be a list");
    for (size_t i = 0; i < list.size(); ++i) {
        // Builds the path for error messages: the first pet step of the second entry is reported
        // as _clientDependencies[1]._petViews[0].
        const std::string at = "_clientDependencies[" + std::to_string(i) + "].";
        const auto& entry = list[i];
        if (!entry.is_object()) context.Fail(at, "must be an object");
        ClientDependency dependency;
        // The cast passed in decides which kinds of step a list takes, with null meaning refused.
        // An absent field leaves its list empty.
        auto steps = [&](const char* field, auto& into, auto cast) {
            if (!entry.contains(field)) return;
            if (!entry[field].is_array()) context.Fail(at + field, "must list step names");
            for (size_t k = 0; k < entry[field].size(); ++k) {
                const std::string where = at + field + "[" + std::to_string(k) + "]";
                auto* step = context.Step(*this, entry[field][k], where);
                auto* typed = cast(step);
                if (!typed)
                    context.Fail(where, "the step '" + step->Name() + "' is not of a kind this list takes");
                into.push_back(typed);
            }
        };
        // Takes any kind of step; whether it can hold a client is only found out in
        // SetupClientDependencies.
        steps("_viewDatas", dependency._viewDatas, [](Dialogues::ViewData* s) { return s; });
        steps("_clientPatienceViews", dependency._clientPatienceViews,
              [](Dialogues::ViewData* s) { return dynamic_cast<Dialogues::UIInteractionViewData*>(s); });
        steps("_petPatienceViews", dependency._petPatienceViews,
              [](Dialogues::ViewData* s) { return dynamic_cast<Dialogues::UIInteractionViewData*>(s); });
        steps("_petViews", dependency._petViews,
              [](Dialogues::ViewData* s) { return dynamic_cast<EntityInteractionViewData*>(s); });
        _clientDependencies.push_back(std::move(dependency));
    }
}

}  // namespace Voredude::Tutorials
