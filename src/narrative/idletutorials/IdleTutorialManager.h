#pragma once
// The map tutorials of the idle scene, owned and driven by the map's root: whenever a pet shop
// has been loaded and whenever a level's end screens have finished, it looks up the tutorial of
// the active shop at the level progression's current level index. A tutorial the save has not
// recorded as played waits (checking once per frame) until it agrees to play, is then queued as
// an idle event (IdleTutorialStarted) and, once its dialogue has finished, is recorded in the
// played-dialogue record ("DialogueDao"): it never plays again, also after a restart.
//
// Beyond the plain flow: one wait per tutorial however often the level changes (a level lost
// while a tutorial waits for its screen starts no second wait); the played record is asked
// again when a wait ends; the waits are the map's per-frame tick and end when the manager is
// disposed; a map entry whose data is missing is logged and skipped.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Signal.h"

namespace Voredude::Idle {
class IIdleEvent;
}

namespace Voredude::Tutorials {

class IdleTutorialData;
class IdleTutorialMap;
class IdleTutorialStarted;

class IdleTutorialManager {
public:
    static constexpr const char* LogPrefix = "[IdleTutorialManager] ";

    // The map it reads; the shipped one when none is given.
    explicit IdleTutorialManager(const IdleTutorialMap* map = nullptr);
    ~IdleTutorialManager();
    IdleTutorialManager(const IdleTutorialManager&) = delete;
    IdleTutorialManager& operator=(const IdleTutorialManager&) = delete;

    // True from the moment the tutorial's event runs until its dialogue has finished.
    bool IsTutorialInProgress() const;
    // A tutorial is waiting to be allowed to play, queued or running.
    bool HasTutorialPending() const;

    void Setup() {}
    // Once per frame: asks the waiting tutorials whether they agree to play now.
    void Tick();
    void HandlePetShopLoaded(int levelIndex) { HandleCurrentLevelChanged(levelIndex); }
    void HandleLevelEnd(int levelIndex) { HandleCurrentLevelChanged(levelIndex); }
    // Ends the waits and closes the running dialogue.
    void Dispose();

    const IdleTutorialMap& Map() const { return *_map; }

private:
    void HandleCurrentLevelChanged(int levelIndex);
    bool TryGetTutorialDataForLevel(int levelIndex, IdleTutorialData*& tutorial) const;
    // Queues the tutorial when it agrees to play and the save has not recorded it; true when it
    // is done waiting (queued or recorded meanwhile).
    bool TryStartTutorial(IdleTutorialData* tutorial);
    void StartTutorial(IdleTutorialData* tutorial);
    void SaveViewedTutorialInDatabase(Idle::IIdleEvent* event);

    const IdleTutorialMap* _map;
    std::shared_ptr<IdleTutorialStarted> _tutorialEvent;
    engine::ScopedConnection _finished;
    // The tutorials waiting for ShouldPlay, in the order they began to wait.
    std::vector<IdleTutorialData*> _waiting;
    bool _disposed = false;
};

}  // namespace Voredude::Tutorials
