#pragma once
// The screen service: every screen lives in a scene of its own, loaded additively by the name
// its ScreenData gives. The service keeps the history stack of open screens (bottom first),
// makes the top one the active screen, ticks it every frame (which is how the back key reaches
// a screen) and removes screens by close (down to the persistent screens), return (the top
// screen) and close-self (one screen wherever it stands).
//
// A scene object of the boot scene: it survives scene changes and registers itself under
// IUIService when it is created, and deregisters when it is destroyed.
#include <map>
#include <typeindex>
#include <vector>

#include "engine/core/Signal.h"
#include "engine/core/Task.h"
#include "engine/scene/Behaviour.h"
#include "ui/framework/screens/IUIService.h"

namespace Voredude::UI {

class UISystem : public engine::Behaviour, public IUIService {
public:
    engine::Signal<IUIScreen*>& OnSceneChanged() override { return onSceneChanged_; }
    engine::Signal<IUIScreen*>& OnSceneDisposed() override { return onSceneDisposed_; }
    IUIScreen* ActiveScreen() const override;
    const std::vector<ScreenActivation>& History() const override { return _history; }
    int HistorySize() const override { return static_cast<int>(_history.size()); }
    bool IsLoadingScreen() const override;

    void ReactivateScreen(IUIScreen* screen) override;
    void CloseActiveScreen() override;
    void CloseAllScreens() override;
    bool TryGetScreen(const ScreenData* data, IUIScreen*& screen) const override;

protected:
    void Awake() override;
    void OnDestroy() override;
    void Update(float deltaTime) override;

    engine::Task<IUIScreen*> OpenScreenCore(const ScreenData* screenData, bool isAdditive,
                                            bool isPersistent) override;
    engine::Task<IUIScreen*> TryOpenScreenCore(const ScreenData* screenData, bool isAdditive,
                                               bool isPersistent) override;
    engine::Task<> WaitForScreenToCloseCore(std::type_index type,
                                            std::function<bool(IUIScreen*)> matches) override;

private:
    struct CloseWaiter {
        std::function<bool(IUIScreen*)> matches;
        engine::TaskCompletionSource<> completion;
    };

    engine::Task<IUIScreen*> Open(const ScreenData* screenData, bool isAdditive, bool isPersistent);
    engine::Task<IUIScreen*> OpenScene(const ScreenData& screenData, bool isAdditive, bool isPersistent);
    void SetupScreen(IUIScreen* screen, const ScreenData* data, bool isAdditive, bool isPersistent);
    void HandleClose(IUIScreen* screen);
    void HandleReturn(IUIScreen* screen);
    void HandleCloseSelf(IUIScreen* screen);
    void RefreshActiveScreen();
    void DisposeScreen(const ScreenActivation& record);
    bool IsActive(IUIScreen* screen) const;

    engine::Signal<IUIScreen*> onSceneChanged_;
    engine::Signal<IUIScreen*> onSceneDisposed_;
    std::vector<ScreenActivation> _history;
    std::map<std::type_index, CloseWaiter> _screenCloseAwaiters;
    ScreenActivation _activeScreen;
    // Opens in progress: overlapping opens each hold the try-open guard until they end.
    int openingCount_ = 0;
    std::map<IUIScreen*, std::vector<engine::ScopedConnection>> subscriptions_;
};

// "Name (Type)", as a screen describes itself in log lines.
std::string DescribeScreen(const IUIScreen* screen);

}  // namespace Voredude::UI
