#pragma once
// The level progression of the active pet shop: its regular levels (each played once, in order)
// and its extra levels (looping once the regular ones are won), the saved progress, the start
// gate the idle event queue closes and opens, and the begin of a level (LevelBeginEvent).
//
// Beyond the plain rules: infinite lives let a level start at 0 lives, and the extra levels
// rotate from the first win after the shop's completion (not only from the next time the shop is
// made active).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/TaskFwd.h"
#include "idle/levels/ILevelStarter.h"

namespace Voredude::Gameplay::Events {
class StartLevelRequestedEvent;
class LevelBeginOutcome;
}  // namespace Voredude::Gameplay::Events
namespace Voredude::Gameplay::Levels {
class LevelCollection;
}
namespace Voredude::Idle {
class BlockLevelStartEvent;
class UnblockLevelStartEvent;
}  // namespace Voredude::Idle
namespace Voredude::Idle::PetShop {
class IPetShopLoader;
class PetShopData;
}  // namespace Voredude::Idle::PetShop
namespace Voredude::UI {
class IUIService;
struct ScreenData;
}  // namespace Voredude::UI
namespace Voredude::SaveService {
class PetShopSaveData;
}
namespace Voredude::Idle::Analytics {
class LevelAnalytics;
}

namespace Voredude::Idle::Levels {

class LevelManager final : public ILevelStarter {
public:
    // The in-level tutorial of a shop's level index, or none.
    using TutorialLookup = std::function<Tutorials::GameplayTutorialData*(const std::string&, int)>;

    // The saved progress a won level leads to, for the write that pays the level with it.
    struct Progress {
        int LevelsCompleted = 0;
        int CurrentExtraLevel = 0;
        bool IsCompleted = false;
    };

    LevelManager();
    ~LevelManager() override;
    LevelManager(const LevelManager&) = delete;
    LevelManager& operator=(const LevelManager&) = delete;

    void Setup(TutorialLookup gameplayTutorialMap, PetShop::IPetShopLoader* petShopLoader);
    void Dispose();
    // The screens of a start request; none: the request logs that it cannot open it.
    void SetScreens(const UI::ScreenData* preLevelScreenData, const UI::ScreenData* outOfLivesData) {
        _preLevelScreenData = preLevelScreenData;
        _outOfLivesData = outOfLivesData;
    }
    // A start request without a pre-level screen begins the level at once, without boosters.
    void SetBeginWithoutPreLevelScreen(bool begin) { _beginWithoutPreLevelScreen = begin; }
    // The boosters a start request without the pre-level screen begins the next level with
    // (chosen after the last level); used once.
    void SetBoostersForNextStart(std::vector<Boosters::PreGameBooster*> boosters) {
        _boostersForNextStart = std::move(boosters);
    }

    void SetActivePetShop(PetShop::PetShopData& petShopData);
    // The shop is being unloaded: no level of it can begin until the next one is set.
    void ClearActivePetShop();

    LevelChangeHandler& OnCurrentLevelChanged() override { return _onCurrentLevelChanged; }
    Gameplay::Levels::LevelState* CurrentLevel() const override { return _currentLevel.get(); }
    const std::shared_ptr<Gameplay::Levels::LevelState>& CurrentLevelShared() const { return _currentLevel; }
    int CurrentLevelIndex() const override { return _currentLevelIndex; }
    int LevelCount() const override;
    int ExtraLevelCount() const;
    int CurrentExtraLevelIndex() const { return _currentExtraLevelIndex; }
    bool IsLastLevel() const;
    bool CanStart() const { return _canStart; }
    const PetShop::PetShopData* ActivePetShop() const { return _activePetShop; }

    // What became of the latest begin (the level controller settles it); none before the first.
    const std::shared_ptr<Gameplay::Events::LevelBeginOutcome>& LastBeginOutcome() const {
        return _lastBeginOutcome;
    }
    bool BeginLevel() { return BeginLevel({}); }
    bool BeginLevel(const std::vector<Boosters::PreGameBooster*>& selectedPreGameBoosters) override;
    // The decision of a start request (the achievement's go button, the map's play control):
    // the next pet shop when no level is left, the out-of-lives screen at 0 lives (unless
    // infinite lives are on), otherwise the pre-level screen.
    void RequestStart();

    // What HandleLevelWon will save.
    Progress ProgressAfterWin() const;
    void HandleLevelWon();

    void SetLevel(int levelIndex);
    void SetExtraLevel(int index);
    void SetNextLevel() { HandleLevelWon(); }
    void SetCurrentLevelIndex(int index) { _currentLevelIndex = index; }
    void UpdateNextLevel();
    void OverrideLevels(std::shared_ptr<const Gameplay::Levels::LevelCollection> levels);

private:
    void BlockLevelStart(BlockLevelStartEvent*) { _canStart = false; }
    void UnblockLevelStart(UnblockLevelStartEvent*) { _canStart = true; }
    void StartLevelRequested(Gameplay::Events::StartLevelRequestedEvent*) { RequestStart(); }
    static engine::Task<> OpenLevelStartScreen(UI::IUIService* ui, const UI::ScreenData* data,
                                               std::shared_ptr<LevelManager*> alive);
    void SetCurrentExtraLevelIndex(int value);
    std::shared_ptr<Gameplay::Levels::LevelState> CreateCurrentLevelState() const;
    void SaveProgress();
    void RaiseChanged();
    static SaveService::PetShopSaveData* ShopSave();

    LevelChangeHandler _onCurrentLevelChanged;
    const UI::ScreenData* _preLevelScreenData = nullptr;
    const UI::ScreenData* _outOfLivesData = nullptr;
    PetShop::IPetShopLoader* _petShopLoader = nullptr;
    PetShop::PetShopData* _activePetShop = nullptr;
    std::shared_ptr<const Gameplay::Levels::LevelCollection> _levels;
    std::shared_ptr<const Gameplay::Levels::LevelCollection> _extraLevels;
    int _currentLevelIndex = 0;
    int _currentExtraLevelIndex = 0;
    TutorialLookup _tutorialMap;
    bool _canStart = true;
    bool _isCompleted = false;
    bool _beginWithoutPreLevelScreen = false;
    std::vector<Boosters::PreGameBooster*> _boostersForNextStart;
    bool _listening = false;
    std::shared_ptr<Gameplay::Levels::LevelState> _currentLevel;
    std::shared_ptr<Gameplay::Events::LevelBeginOutcome> _lastBeginOutcome;
    // Cleared when the progression goes, for the screen opens still under way.
    std::shared_ptr<LevelManager*> _alive = std::make_shared<LevelManager*>(this);
    std::unique_ptr<Analytics::LevelAnalytics> _analytics;
};

}  // namespace Voredude::Idle::Levels
