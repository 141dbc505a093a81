#pragma once
// The level's tutorial component: it plays the tutorial the level begins with through the
// dialogue service, closes it when the level stops and tells it how the level ended. A
// tutorial that comes to its end (its last step, or its skip button) is recorded as played in
// the save, so the lookup does not hand it out again; one closed because the level stopped is
// not, and plays again at the next start of its level.
#include "engine/core/Signal.h"
#include "engine/core/TaskFwd.h"
#include "engine/scene/Behaviour.h"
#include "level/controller/LevelManagers.h"

namespace Voredude::Tutorials {

class GameplayTutorialData;

class GameplayTutorialManager : public engine::Behaviour, public Gameplay::IGameplayTutorialManager {
public:
    engine::Task<> BeginAsync(GameplayTutorialData* tutorialData) override;
    void Stop() override;
    void HandleWin() override;
    void HandleDefeat() override;

    GameplayTutorialData* Tutorial() const { return _tutorialData; }

protected:
    void OnDestroy() override;

private:
    void HandleDialogueFinished();

    GameplayTutorialData* _tutorialData = nullptr;
    // The tutorial being played, until it ends or the level stops.
    GameplayTutorialData* _playing = nullptr;
    engine::ScopedConnection _finished;
};

}  // namespace Voredude::Tutorials
