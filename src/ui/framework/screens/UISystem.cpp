#include "ui/framework/screens/UISystem.h"

#include <stdexcept>

#include "core/GameServices.h"
#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/TypeName.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "ui/framework/audio/UIScreenAudioPlayer.h"
#include "ui/framework/screens/ILoadingScreen.h"
#include "ui/framework/screens/UIScreen.h"

namespace Voredude::UI {

using ServiceLocator::GameServices;

std::string DescribeScreen(const IUIScreen* screen) {
    if (!screen) return "null";
    std::string type = engine::ShortTypeName(typeid(*screen));
    if (auto* object = dynamic_cast<const engine::Behaviour*>(screen)) {
        return object->GetGameObject().Name() + " (" + type + ")";
    }
    return type;
}

namespace {

// Holds one count of "an open is in progress" until released or destroyed, so an open that
// fails (or is cancelled) never leaves the count behind.
class OpeningCount {
public:
    explicit OpeningCount(int& count) : count_(&count) { ++*count_; }
    ~OpeningCount() { Release(); }
    OpeningCount(const OpeningCount&) = delete;
    OpeningCount& operator=(const OpeningCount&) = delete;
    void Release() {
        if (count_) --*count_;
        count_ = nullptr;
    }

private:
    int* count_;
};

// The newest loaded scene of that name whose screen is not already in the history: when a
// scene is loaded twice, the copy just loaded is the one the open is about.
engine::Scene* FindLoadedScene(const std::string& name, const std::vector<ScreenActivation>& history) {
    auto* engine = engine::Engine::Current();
    if (!engine) return nullptr;
    auto scenes = engine->Scenes().LoadedScenes();
    for (auto it = scenes.rbegin(); it != scenes.rend(); ++it) {
        engine::Scene* scene = *it;
        if (scene->Name() != name) continue;
        bool taken = false;
        for (const auto& record : history) {
            if (record.IsValid() && record.Screen->Scene() == scene) taken = true;
        }
        if (!taken) return scene;
    }
    return nullptr;
}

IUIScreen* FindScreen(engine::Scene& scene) {
    for (engine::GameObject* root : scene.GetRootGameObjects()) {
        if (auto* screen = root->GetComponent<IUIScreen>()) return screen;
    }
    return nullptr;
}

}  // namespace

void UISystem::Awake() {
    if (!GetGameObject().Parent()) engine::GameObject::DontDestroyOnLoad(&GetGameObject());
    GameServices::RegisterService<IUIService>(this);
}

void UISystem::OnDestroy() {
    // Another service may have replaced this one meanwhile; its entry stays.
    if (GameServices::GetService<IUIService>() == this) GameServices::DeregisterService<IUIService>();
    subscriptions_.clear();
    auto waiters = std::move(_screenCloseAwaiters);
    _screenCloseAwaiters.clear();
    for (auto& [type, waiter] : waiters) waiter.completion.TrySetCanceled();
}

void UISystem::Update(float deltaTime) {
    if (_activeScreen.IsValid()) _activeScreen.Screen->Tick(deltaTime);
}

IUIScreen* UISystem::ActiveScreen() const {
    return _activeScreen.IsValid() ? _activeScreen.Screen : nullptr;
}

bool UISystem::IsLoadingScreen() const {
    if (openingCount_ > 0) return true;
    // A loading screen stays in the history until its fade-out ends.
    for (const auto& record : _history)
        if (record.IsValid() && dynamic_cast<const ILoadingScreen*>(record.Screen)) return true;
    return false;
}

bool UISystem::IsActive(IUIScreen* screen) const {
    return screen && _activeScreen.Screen == screen;
}

engine::Task<IUIScreen*> UISystem::OpenScreenCore(const ScreenData* screenData, bool isAdditive,
                                                  bool isPersistent) {
    // The open's waits end with the service: nothing resumes into a destroyed service.
    engine::CancellationScope scope(DestroyCancellationToken());
    return Open(screenData, isAdditive, isPersistent);
}

engine::Task<IUIScreen*> UISystem::TryOpenScreenCore(const ScreenData* screenData, bool isAdditive,
                                                     bool isPersistent) {
    // Only another open refuses it: a screen may open over a loading screen (a download over the
    // boot's fading one).
    if (openingCount_ > 0) return engine::FromResult<IUIScreen*>(nullptr);
    if (screenData) {
        for (const auto& record : _history) {
            if (record.Data && record.Data->SceneName() == screenData->SceneName()) {
                return engine::FromResult<IUIScreen*>(nullptr);
            }
        }
    }
    return OpenScreenCore(screenData, isAdditive, isPersistent);
}

engine::Task<IUIScreen*> UISystem::Open(const ScreenData* screenData, bool isAdditive, bool isPersistent) {
    if (!screenData) {
        // Nothing was touched yet: the screen below stays as it was.
        engine::Log::Error("Tried to open an invalid screen!");
        co_return nullptr;
    }
    ScreenActivation previous = _activeScreen;
    OpeningCount opening(openingCount_);
    // The screen below stays on view but takes no input while the new one loads.
    if (previous.IsValid()) previous.Screen->SetVisibility(VisibilityState::Visible);

    auto opened = OpenScene(*screenData, isAdditive, isPersistent);
    co_await opened.Settled();
    if (!opened.IsSucceeded()) {
        // A failed or cancelled open leaves the screen below usable again (if nothing replaced it
        // meanwhile).
        if (previous.IsValid() && _activeScreen.Screen == previous.Screen) {
            previous.Screen->SetVisibility(VisibilityState::Interactable);
        }
        if (opened.IsCanceled()) co_await engine::CancelCurrentTask();
    }
    IUIScreen* screen = opened.Result();

    if (previous.IsValid() && !isAdditive) previous.Screen->SetVisibility(VisibilityState::Hidden);
    onSceneChanged_.Emit(screen);
    opening.Release();
    co_return screen;
}

engine::Task<IUIScreen*> UISystem::OpenScene(const ScreenData& screenData, bool isAdditive,
                                             bool isPersistent) {
    // Copied: the asset outlives the open, but the name is read again after the waits.
    std::string sceneName = screenData.SceneName();
    auto& scenes = engine::Engine::Current()->Scenes();
    // Always additive: isAdditive decides only what stays visible.
    engine::AsyncOperationPtr load = scenes.LoadSceneAsync(sceneName, engine::LoadSceneMode::Additive);
    while (!load->IsDone()) co_await engine::NextFrame();
    co_await engine::NextFrame();

    engine::Scene* scene = FindLoadedScene(sceneName, _history);
    IUIScreen* screen = scene ? FindScreen(*scene) : nullptr;
    if (!screen) {
        // The stray scene goes again, so it neither lingers nor counts as an open screen.
        if (scene) scenes.UnloadSceneAsync(scene);
        throw std::invalid_argument("No 'IUIScreen' components found in scene '" + sceneName + "'");
    }
    SetupScreen(screen, &screenData, isAdditive, isPersistent);
    screen->Open();
    co_return screen;
}

void UISystem::SetupScreen(IUIScreen* screen, const ScreenData* data, bool isAdditive, bool isPersistent) {
    ScreenActivation record(screen, data, isAdditive, isPersistent);
    bool present = false;
    for (const auto& r : _history) present = present || r == record;
    if (!present) _history.push_back(record);
    // A pop-up sounds when it closes: the screen base says whether it is one, so every screen
    // opened here gets its close sound without its builder doing anything.
    if (auto* base = dynamic_cast<UIScreen*>(screen);
        base && base->PlaysCloseSound() && !base->GetGameObject().GetComponent<UIScreenAudioPlayer>()) {
        base->GetGameObject().AddComponent<UIScreenAudioPlayer>()->ListenTo(base->OnDisposed());
    }
    screen->Setup();
    auto& connections = subscriptions_[screen];
    connections.clear();
    connections.emplace_back(screen->OnClose().Connect([this](IUIScreen* s) { HandleClose(s); }));
    connections.emplace_back(screen->OnReturn().Connect([this](IUIScreen* s) { HandleReturn(s); }));
    connections.emplace_back(screen->OnCloseSelf().Connect([this](IUIScreen* s) { HandleCloseSelf(s); }));
    _activeScreen = record;
}

void UISystem::HandleClose(IUIScreen* screen) {
    if (!IsActive(screen)) {
        engine::Log::Error(engine::Format("Screen '{0}' has called '{1}', but it's not the active screen",
                                          DescribeScreen(screen), "OnClose"));
        return;
    }
    // Top down: the closing screen and every screen that is not persistent.
    for (size_t i = _history.size(); i-- > 0;) {
        if (i >= _history.size()) continue;  // a disposal listener changed the history
        ScreenActivation record = _history[i];
        if (record.Screen == screen || !record.IsPersistent) {
            _history.erase(_history.begin() + static_cast<std::ptrdiff_t>(i));
            DisposeScreen(record);
        }
    }
    RefreshActiveScreen();
}

void UISystem::HandleReturn(IUIScreen* screen) {
    if (!IsActive(screen)) {
        engine::Log::Error(engine::Format("Screen '{0}' has called '{1}', but it's not the active screen",
                                          DescribeScreen(screen), "OnReturn"));
        return;
    }
    for (size_t i = _history.size(); i-- > 0;) {
        if (_history[i].Screen != screen) continue;
        ScreenActivation record = _history[i];
        _history.erase(_history.begin() + static_cast<std::ptrdiff_t>(i));
        DisposeScreen(record);
        break;
    }
    RefreshActiveScreen();
}

void UISystem::HandleCloseSelf(IUIScreen* screen) {
    bool wasActive = IsActive(screen);
    for (size_t i = 0; i < _history.size(); ++i) {
        if (_history[i].Screen != screen) continue;
        ScreenActivation record = _history[i];
        _history.erase(_history.begin() + static_cast<std::ptrdiff_t>(i));
        DisposeScreen(record);
        break;
    }
    if (wasActive) RefreshActiveScreen();
}

void UISystem::RefreshActiveScreen() {
    _activeScreen = _history.empty() ? ScreenActivation{} : _history.back();
    if (_activeScreen.IsValid()) _activeScreen.Screen->SetVisibility(VisibilityState::Interactable);
}

void UISystem::DisposeScreen(const ScreenActivation& record) {
    if (!record.IsValid()) {
        subscriptions_.erase(record.Screen);
        engine::Log::Error("Tried to close null screen");
        return;
    }
    IUIScreen* screen = record.Screen;
    engine::Scene* scene = screen->Scene();
    subscriptions_.erase(screen);
    screen->Dispose();
    onSceneDisposed_.Emit(screen);

    // Every waiter whose type the screen is (its class, a base class or an interface).
    std::vector<engine::TaskCompletionSource<>> done;
    for (auto it = _screenCloseAwaiters.begin(); it != _screenCloseAwaiters.end();) {
        if (it->second.matches(screen)) {
            done.push_back(it->second.completion);
            it = _screenCloseAwaiters.erase(it);
        } else {
            ++it;
        }
    }
    if (scene && scene->IsLoaded()) {
        if (auto* engine = engine::Engine::Current()) engine->Scenes().UnloadSceneAsync(scene);
    }
    for (auto& completion : done) completion.TrySetResult();
}

void UISystem::ReactivateScreen(IUIScreen* screen) {
    auto it = std::find_if(_history.begin(), _history.end(),
                           [screen](const ScreenActivation& r) { return r.Screen == screen; });
    if (it == _history.end() || !screen) return;
    ScreenActivation moved = *it;
    _history.erase(it);
    _history.push_back(moved);
    if (_activeScreen.IsValid()) {
        _activeScreen.Screen->SetVisibility(moved.IsAdditive ? VisibilityState::Visible
                                                             : VisibilityState::Hidden);
    }
    _activeScreen = moved;
    if (_activeScreen.IsValid()) _activeScreen.Screen->SetVisibility(VisibilityState::Interactable);
}

void UISystem::CloseActiveScreen() {
    if (_activeScreen.IsValid()) _activeScreen.Screen->Close();
}

void UISystem::CloseAllScreens() {
    // No disposed screen stays the active one: it would still be ticked until its scene goes.
    _activeScreen = {};
    while (!_history.empty()) {
        ScreenActivation record = _history.back();
        _history.pop_back();
        DisposeScreen(record);
    }
}

bool UISystem::TryGetScreen(const ScreenData* data, IUIScreen*& screen) const {
    for (const auto& record : _history) {
        if (record.Data == data && record.IsValid()) {
            screen = record.Screen;
            return true;
        }
    }
    screen = nullptr;
    return false;
}

engine::Task<> UISystem::WaitForScreenToCloseCore(std::type_index type,
                                                  std::function<bool(IUIScreen*)> matches) {
    auto it = _screenCloseAwaiters.find(type);
    if (it == _screenCloseAwaiters.end()) {
        it = _screenCloseAwaiters.emplace(type, CloseWaiter{std::move(matches), {}}).first;
    }
    return it->second.completion.GetTask();
}

}  // namespace Voredude::UI
