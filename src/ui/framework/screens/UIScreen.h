#pragma once
// The base of every screen: the scene component the screen service finds in a screen's scene
// and drives through IUIScreen. Visibility becomes the canvas group's alpha and the canvas's
// ray caster (input) switch; the back key becomes a return when UseBackKeyToReturn is set;
// close, close-self and return become the events the service listens to. A screen never
// unloads its own scene.
//
// Designer fields are set by the screen's scene builder while the screen object is still
// inactive, so they are in place when the lifecycle starts.
//
// Every screen plays "popUp_closed" when it is disposed (a UIScreenAudioPlayer on its object,
// added at Setup), unless its class says it is no pop-up (PlaysCloseSound: the loading screen,
// the level's HUD, the title screen).
#include "engine/scene/Behaviour.h"
#include "ui/framework/screens/IUIScreen.h"

namespace engine::ui {
class CanvasGroup;
class GraphicRaycaster;
}  // namespace engine::ui

namespace Voredude::UI {

class UIScreen : public engine::Behaviour, public IUIScreen {
public:
    ScreenEvent& OnOpen() override { return onOpen_; }
    ScreenEvent& OnDisposed() override { return onDisposed_; }
    ScreenEvent& OnReturn() override { return onReturn_; }
    ScreenEvent& OnClose() override { return onClose_; }
    ScreenEvent& OnCloseSelf() override { return onCloseSelf_; }

    engine::Scene* Scene() const override;
    bool UseBackKeyToReturn() const override { return useBackKeyToReturn_; }
    void SetUseBackKeyToReturn(bool value) override { useBackKeyToReturn_ = value; }
    engine::ui::GraphicRaycaster* GraphicRaycaster() const { return _graphicRaycaster; }
    engine::ui::CanvasGroup* GetCanvasGroup() const { return _canvasGroup; }

    // Reads the back key (the Return action of the Shared map) when an input service exists.
    void Tick(float deltaTime) override;
    void SetVisibility(VisibilityState state) override;
    void Setup() override;
    void Dispose() override;
    void Open() override;
    void Close() override;
    void CloseSelf() override;
    void Return() override;
    virtual void HandleReturnInput();
    // Whether closing the screen plays the pop-up's close sound.
    virtual bool PlaysCloseSound() const { return true; }

    // Designer fields. Canvas:
    engine::ui::GraphicRaycaster* _graphicRaycaster = nullptr;  // on only while the screen takes input
    engine::ui::CanvasGroup* _canvasGroup = nullptr;            // its alpha shows or hides the screen

private:
    ScreenEvent onOpen_, onDisposed_, onReturn_, onClose_, onCloseSelf_;
    bool useBackKeyToReturn_ = false;
};

}  // namespace Voredude::UI
