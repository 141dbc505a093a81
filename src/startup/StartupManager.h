#pragma once
// The start-up object of the boot scene: from launch to the title screen. It shows the loading
// screen while the services initialiser creates every global service, removes the boot scene,
// opens the title screen and, while the player has not answered, the consent screen over it.
// Play opens a loading screen, closes the title screen, compares the save with the cloud copy
// (the player picks one on the save-choice screen when both were played and differ) and loads
// the game scene additively as the active scene, leaving the loading screen at 0.5 for the game scene's own
// loading.
//
// When the initialiser stops on a failure, or a later start-up step fails, the player gets a
// message with a Quit button instead of a loading screen that never ends.
//
// The object survives scene changes for the rest of the process. The screen service must be
// registered before the object starts (its object sits in the same boot scene, before it).
#include <optional>
#include <string>

#include "engine/core/Task.h"
#include "engine/scene/Behaviour.h"
#include "persistence/save/SaveConflictInfo.h"

namespace engine {
class Scene;
}
namespace Voredude::UI {
class IUIService;
class ILoadingScreen;
struct ScreenData;
}  // namespace Voredude::UI

namespace Voredude::Master::Startup {

class StartupManager : public engine::Behaviour {
public:
    static constexpr const char* LogPrefix = "[StartupManager] ";

    engine::Task<> Setup();
    engine::Task<> InitializeServices(UI::ILoadingScreen* loadingScreen);
    engine::Task<> LoadInitialScreenAsync();
    engine::Task<> TryAskGdprConsent();
    // The Play path; the title screen's play callback.
    void StartGame();
    engine::Task<> ResolveSaveConflictsIfAnyAsync();
    // The save-choice screen's callback at Play: applies the picked save.
    void HandleSaveSelected(SaveService::SaveConflictInfo resolvedConflict);
    engine::Task<> LoadMainScene(UI::ILoadingScreen* loadingScreen);
    void UnloadInitialScreen();
    engine::Task<UI::ILoadingScreen*> CreateLoadingScreen();

    // Whether the boot reached its end (loading screen closed).
    bool IsSetupDone() const { return setupDone_; }
    // Whether Play has run to the end (the game scene is active).
    bool IsGameStarted() const { return gameStarted_; }

    // Designer fields, set by the boot scene's builder.
    const UI::ScreenData* _initialScreenData = nullptr;
    const UI::ScreenData* _gdprScreenData = nullptr;
    const UI::ScreenData* _loadingScreen = nullptr;
    const UI::ScreenData* _saveConflictScreen = nullptr;
    std::string _mainScene = "Main";

protected:
    void Start() override;

private:
    engine::Task<> RunSetup();
    engine::Task<> StartGameAsync();
    engine::Task<> EnterGame();
    void ShowFailure(const std::string& whatFailed, const std::string& reason = {});

    UI::IUIService* _uiService = nullptr;
    engine::Scene* _startingScene = nullptr;
    UI::ILoadingScreen* bootLoadingScreen_ = nullptr;
    bool setupDone_ = false;
    bool gameStarted_ = false;
    // The player's pick being applied; the game scene loads once it is on disk.
    std::optional<engine::Task<bool>> saveChoice_;
};

}  // namespace Voredude::Master::Startup
