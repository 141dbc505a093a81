#include "startup/StartupManager.h"

#include <SDL2/SDL.h>

#include "core/GameServices.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "persistence/save/ISaveService.h"
#include "services/consent/IPrivacyPolicyGDPR.h"
#include "services/consent/TermsScreen.h"
#include "startup/ServicesInitializator.h"
#include "startup/StartupFailureView.h"
#include "ui/framework/screens/ILoadingScreen.h"
#include "ui/framework/screens/IUIService.h"
#include "ui/idle/front/InitialScreen.h"
#include "ui/idle/front/SaveDetectedScreen.h"

namespace Voredude::Master::Startup {

using Base::ServicesInitializator;
using ServiceLocator::GameServices;

void StartupManager::Start() {
    _uiService = GameServices::GetService<UI::IUIService>();
    _startingScene = GetGameObject().GetScene();
    if (auto* engine = engine::Engine::Current()) {
        engine->SetTargetFrameRate(60);
        // The screen must not dim or lock while the game runs.
        if (!engine->IsHeadless()) SDL_DisableScreenSaver();
    }
    engine::GameObject::DontDestroyOnLoad(&GetGameObject());
    auto setup = [this]() -> engine::Task<> { return Setup(); };
    StartTask(setup).Forget();
}

engine::Task<> StartupManager::Setup() {
    try {
        co_await RunSetup();
    } catch (const engine::OperationCanceledException&) {
        throw;
    } catch (const std::exception& e) {
        engine::Log::Error(std::string(LogPrefix) + "Start-up failed: " + engine::DescribeException(e));
        ShowFailure("start-up", engine::DescribeException(e));
    }
}

engine::Task<> StartupManager::RunSetup() {
    if (!_uiService) throw std::runtime_error("no screen service is registered");
    // 1. The loading screen.
    bootLoadingScreen_ =
        co_await _uiService->OpenScreenAsync<UI::ILoadingScreen>(_loadingScreen, false, false);
    // 2. Every global service.
    co_await InitializeServices(bootLoadingScreen_);
    if (!ServicesInitializator::IsDone()) co_return;  // failed (the message is up) or quitting
    // 3. The boot scene goes; nobody waits for it.
    if (_startingScene && _startingScene->IsLoaded()) {
        engine::Engine::Current()->Scenes().UnloadSceneAsync(_startingScene);
    }
    _startingScene = nullptr;
    // 4. and 5.
    co_await LoadInitialScreenAsync();
    co_await TryAskGdprConsent();
    // 6.
    if (auto* screen = dynamic_cast<UI::IUIScreen*>(bootLoadingScreen_)) screen->CloseSelf();
    bootLoadingScreen_ = nullptr;
    setupDone_ = true;
    engine::Log::Info(std::string(LogPrefix) + "Start-up finished");
}

engine::Task<> StartupManager::InitializeServices(UI::ILoadingScreen* loadingScreen) {
    // Started, not awaited: the loop below follows it once per frame.
    ServicesInitializator::ServicesStart().Forget();
    while (true) {
        if (ServicesInitializator::IsDone()) {
            if (loadingScreen) loadingScreen->SetProgress(1);
            co_return;
        }
        if (auto failure = ServicesInitializator::Failure()) {
            ShowFailure(failure->Step, failure->Reason);
            co_return;
        }
        if (ServicesInitializator::StoppedForQuit()) co_return;
        if (loadingScreen) loadingScreen->SetProgress(ServicesInitializator::Progress());
        co_await engine::NextFrame();
    }
}

engine::Task<> StartupManager::LoadInitialScreenAsync() {
    // In-game sign-in hook: the login screen dispatches LoggedInEvent. While the cloud file
    // service is switched off a sign-in cannot bring a cloud save to compare, so nothing listens
    // yet. Once it can, HandleInGameLogInAsync becomes the event's listener here, for good: it
    // re-checks the saves with TryAutoResolveSaveConflict and, on a conflict, opens the
    // save-choice screen with a handler that applies the choice in place when it keeps the loaded
    // save, and otherwise closes every screen, opens a loading screen, unloads "Main", applies
    // the choice and loads "Main" again (modules held by the game scene belong to the old save).
    auto* screen =
        co_await _uiService->OpenScreenAsync<Idle::UI::InitialScreen>(_initialScreenData, true, true);
    if (!screen) throw std::runtime_error("the title screen did not open");
    screen->Setup([this] { StartGame(); });
}

engine::Task<> StartupManager::TryAskGdprConsent() {
    auto* gdpr = GameServices::GetService<ZizivodiVuruv::IPrivacyPolicyGDPR>();
    if (!gdpr) co_return;
    auto status = co_await gdpr->GetConsent();
    if (status != ZizivodiVuruv::ConsentStatus::NotAnswered) co_return;
    // Only the opening is awaited, never the answer.
    co_await _uiService->OpenScreenAsync<GDPR::TermsScreen>(_gdprScreenData, true, false);
}

void StartupManager::StartGame() {
    auto play = [this]() -> engine::Task<> { return StartGameAsync(); };
    StartTask(play).Forget();
}

engine::Task<> StartupManager::StartGameAsync() {
    try {
        co_await EnterGame();
    } catch (const engine::OperationCanceledException&) {
        throw;
    } catch (const std::exception& e) {
        engine::Log::Error(std::string(LogPrefix) +
                           "Entering the game failed: " + engine::DescribeException(e));
        ShowFailure("entering the game", engine::DescribeException(e));
    }
}

engine::Task<> StartupManager::EnterGame() {
    auto* loadingScreen = co_await CreateLoadingScreen();
    UnloadInitialScreen();
    co_await ResolveSaveConflictsIfAnyAsync();
    co_await LoadMainScene(loadingScreen);
    auto& scenes = engine::Engine::Current()->Scenes();
    scenes.SetActiveScene(scenes.GetSceneByName(_mainScene));
    gameStarted_ = true;
    engine::Log::Info(std::string(LogPrefix) + "Game scene '" + _mainScene + "' is active");
}

engine::Task<UI::ILoadingScreen*> StartupManager::CreateLoadingScreen() {
    co_return co_await _uiService->OpenScreenAsync<UI::ILoadingScreen>(_loadingScreen, true, true);
}

void StartupManager::UnloadInitialScreen() {
    if (auto* screen = _uiService->GetScreen<Idle::UI::InitialScreen>()) screen->CloseSelf();
}

engine::Task<> StartupManager::ResolveSaveConflictsIfAnyAsync() {
    auto* save = GameServices::GetService<SaveService::ISaveService>();
    if (!save) throw std::runtime_error("no save service is registered");
    // Applies the outcome itself whenever the rules can pick a save.
    auto resolve = save->TryAutoResolveSaveConflict();
    SaveService::SaveConflictInfo conflict = co_await resolve;
    if (!conflict.HasConflict) co_return;
    // Both saves were played and differ: the player picks one before the game scene loads.
    auto* screen = co_await _uiService->OpenScreenAsync<UI::Screens::SaveDetectedScreen>(_saveConflictScreen,
                                                                                         true, true);
    if (!screen) throw std::runtime_error("the save-choice screen did not open");
    screen->Setup(std::move(conflict),
                  [this](SaveService::SaveConflictInfo chosen) { HandleSaveSelected(std::move(chosen)); });
    // The screen closes itself after the choice; the game scene waits until it is gone.
    engine::Ref<engine::GameObject> object(&screen->GetGameObject());
    auto gone = [object] { return object.Get() == nullptr; };
    co_await engine::WaitUntil(gone);
    if (saveChoice_) {
        auto choice = std::move(*saveChoice_);
        saveChoice_.reset();
        co_await choice;
    }
}

void StartupManager::HandleSaveSelected(SaveService::SaveConflictInfo resolvedConflict) {
    auto* save = GameServices::GetService<SaveService::ISaveService>();
    if (!save) {
        engine::Log::Error(std::string(LogPrefix) + "A save was picked, but no save service is registered");
        return;
    }
    saveChoice_.emplace(save->ApplyConflictResolveAsync(std::move(resolvedConflict)));
}

engine::Task<> StartupManager::LoadMainScene(UI::ILoadingScreen* loadingScreen) {
    auto load =
        engine::Engine::Current()->Scenes().LoadSceneAsync(_mainScene, engine::LoadSceneMode::Additive);
    while (!load->IsDone()) {
        if (loadingScreen) loadingScreen->SetProgress(load->Progress() * 0.5f);
        co_await engine::NextFrame();
    }
    if (load->Failed())
        throw std::runtime_error("the game scene '" + _mainScene + "' did not load: " + load->Error());
    if (loadingScreen) loadingScreen->SetProgress(0.5f);
    co_await engine::Delay(100);
}

void StartupManager::ShowFailure(const std::string& whatFailed, const std::string& reason) {
    StartupFailureView::Show(whatFailed, reason);
}

}  // namespace Voredude::Master::Startup
