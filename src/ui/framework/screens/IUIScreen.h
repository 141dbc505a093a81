#pragma once
// The contract between the screen service and a screen. The service finds the screen in its
// scene, calls Setup and Open once, Tick every frame while the screen is on top, SetVisibility
// as screens come and go above it, and Dispose once before it unloads the screen's scene. A
// screen asks for its own departure by raising OnClose, OnReturn or OnCloseSelf.
#include "engine/core/Signal.h"
#include "ui/framework/screens/VisibilityState.h"

namespace engine {
class Scene;
}

namespace Voredude::UI {

class IUIScreen {
public:
    using ScreenEvent = engine::Signal<IUIScreen*>;

    virtual ~IUIScreen() = default;

    virtual ScreenEvent& OnOpen() = 0;
    virtual ScreenEvent& OnDisposed() = 0;
    // The screen asks to be returned from (popped).
    virtual ScreenEvent& OnReturn() = 0;
    // The screen asks to close the stack down to the persistent screens.
    virtual ScreenEvent& OnClose() = 0;
    // The screen asks to be removed alone, wherever it stands.
    virtual ScreenEvent& OnCloseSelf() = 0;

    // The scene that holds the screen object; unloaded when the screen is disposed.
    virtual engine::Scene* Scene() const = 0;
    virtual bool UseBackKeyToReturn() const = 0;
    virtual void SetUseBackKeyToReturn(bool value) = 0;

    virtual void Setup() = 0;
    virtual void Dispose() = 0;
    virtual void Open() = 0;
    virtual void Close() = 0;
    virtual void CloseSelf() = 0;
    virtual void Return() = 0;
    virtual void Tick(float deltaTime) = 0;
    virtual void SetVisibility(VisibilityState state) = 0;
};

}  // namespace Voredude::UI
