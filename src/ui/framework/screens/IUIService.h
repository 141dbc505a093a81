#pragma once
// The screen service as the rest of the game sees it (looked up in GameServices at the point
// of use). A screen is opened from its ScreenData, awaited, and then set up by its opener with
// the screen object the open hands back.
//
//   auto* dialog = co_await ui->OpenScreenAsync<Screens::CertainScreen>(data, true, false);
//   if (dialog) dialog->RegisterToConfirmCallback(onConfirm);
#include <functional>
#include <typeindex>
#include <vector>

#include "engine/core/Signal.h"
#include "engine/core/Task.h"
#include "ui/framework/screens/IUIScreen.h"
#include "ui/framework/screens/ScreenActivation.h"
#include "ui/framework/screens/ScreenData.h"

namespace Voredude::UI {

class IUIService {
public:
    virtual ~IUIService() = default;

    // Raised at the end of every open that produced a screen, after the previous screen's
    // visibility was settled and before the open hands the screen back.
    virtual engine::Signal<IUIScreen*>& OnSceneChanged() = 0;
    // Raised each time a screen is disposed, after its Dispose.
    virtual engine::Signal<IUIScreen*>& OnSceneDisposed() = 0;
    virtual IUIScreen* ActiveScreen() const = 0;
    // The live history, bottom first.
    virtual const std::vector<ScreenActivation>& History() const = 0;
    virtual int HistorySize() const = 0;
    // True while any open is in progress (overlapping opens are counted) and while a loading
    // screen is up, its fade-out included: nothing of the map may start under it.
    virtual bool IsLoadingScreen() const = 0;

    // Opens unconditionally; the result is the opened screen if it is a TScreen (a screen
    // class or a screen interface), otherwise null.
    template <typename TScreen>
    engine::Task<TScreen*> OpenScreenAsync(const ScreenData* screenData, bool isAdditive, bool isPersistent) {
        IUIScreen* screen = co_await OpenScreenCore(screenData, isAdditive, isPersistent);
        co_return dynamic_cast<TScreen*>(screen);
    }
    engine::Task<> OpenScreenAsync(const ScreenData* screenData, bool isAdditive, bool isPersistent);

    // Opens only when no open is in progress and no open screen comes from a scene of the
    // same name; otherwise completes at once with null.
    template <typename TScreen>
    engine::Task<TScreen*> TryOpenScreenAsync(const ScreenData* screenData, bool isAdditive,
                                              bool isPersistent) {
        IUIScreen* screen = co_await TryOpenScreenCore(screenData, isAdditive, isPersistent);
        co_return dynamic_cast<TScreen*>(screen);
    }
    engine::Task<> TryOpenScreenAsync(const ScreenData* screenData, bool isAdditive, bool isPersistent);

    // Brings an open screen back to the top.
    virtual void ReactivateScreen(IUIScreen* screen) = 0;
    // Calls Close() on the active screen, if there is one.
    virtual void CloseActiveScreen() = 0;
    // Disposes every open screen, persistent ones included.
    virtual void CloseAllScreens() = 0;

    // The first open screen, from the bottom of the history, that is a TScreen; null if none.
    template <typename TScreen>
    TScreen* GetScreen() const {
        for (const auto& record : History()) {
            if (!record.IsValid()) continue;
            if (auto* screen = dynamic_cast<TScreen*>(record.Screen)) return screen;
        }
        return nullptr;
    }
    // True with the first open screen (from the bottom) opened from that very asset.
    virtual bool TryGetScreen(const ScreenData* data, IUIScreen*& screen) const = 0;

    // Completes when an open screen that is a TScreen (a concrete class, a base class or an
    // interface) is disposed; at once if none is open.
    template <typename TScreen>
    engine::Task<> WaitForScreenToClose() {
        if (!GetScreen<TScreen>()) return engine::CompletedTask();
        return WaitForScreenToCloseCore(std::type_index(typeid(TScreen)), [](IUIScreen* screen) {
            return dynamic_cast<TScreen*>(screen) != nullptr;
        });
    }

protected:
    virtual engine::Task<IUIScreen*> OpenScreenCore(const ScreenData* screenData, bool isAdditive,
                                                    bool isPersistent) = 0;
    virtual engine::Task<IUIScreen*> TryOpenScreenCore(const ScreenData* screenData, bool isAdditive,
                                                       bool isPersistent) = 0;
    // The waiter shared by every caller waiting on that type; `matches` tells the screens
    // whose disposal completes it.
    virtual engine::Task<> WaitForScreenToCloseCore(std::type_index type,
                                                    std::function<bool(IUIScreen*)> matches) = 0;
};

}  // namespace Voredude::UI
