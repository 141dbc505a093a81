#pragma once
// The game's input action set: two maps built from a description held in the program.
// `Idle`: the gestures of the pet-shop map (pan, pinch zoom, mouse-wheel zoom, taps).
// `Shared`: presses and pointer positions used everywhere (touch selections, the back key).
// Each works with a touch screen (scheme "Mobile") and with mouse and keyboard (scheme
// "Desktop"); up to six fingers are told apart.
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Signal.h"
#include "engine/input/InputAction.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputActionMap.h"
#include "engine/input/InputBinding.h"

namespace Voredude::Input {

using CallbackContext = engine::input::InputAction::CallbackContext;

// Receivers of every notification of one map, one method per action in map order.
class IIdleActions {
public:
    virtual ~IIdleActions() = default;
    virtual void OnPanDelta(const CallbackContext& context) = 0;
    virtual void OnCursorZoom(const CallbackContext& context) = 0;
    virtual void OnCursorZoomPosition(const CallbackContext& context) = 0;
    virtual void OnPinchA(const CallbackContext& context) = 0;
    virtual void OnPinchB(const CallbackContext& context) = 0;
    virtual void OnPinch(const CallbackContext& context) = 0;
    virtual void OnPan(const CallbackContext& context) = 0;
    virtual void OnInteract(const CallbackContext& context) = 0;
    virtual void OnInteractSecond(const CallbackContext& context) = 0;
    virtual void OnInteractThird(const CallbackContext& context) = 0;
    virtual void OnInteractFourth(const CallbackContext& context) = 0;
    virtual void OnInteractFifth(const CallbackContext& context) = 0;
    virtual void OnInteractSixth(const CallbackContext& context) = 0;
};

class ISharedActions {
public:
    virtual ~ISharedActions() = default;
    virtual void OnSelectPosition(const CallbackContext& context) = 0;
    virtual void OnSelectPositionSecond(const CallbackContext& context) = 0;
    virtual void OnSelectPositionThird(const CallbackContext& context) = 0;
    virtual void OnSelectPositionFourth(const CallbackContext& context) = 0;
    virtual void OnSelectPositionFifth(const CallbackContext& context) = 0;
    virtual void OnSelectPositionSixth(const CallbackContext& context) = 0;
    virtual void OnSelect(const CallbackContext& context) = 0;
    virtual void OnSelectSecond(const CallbackContext& context) = 0;
    virtual void OnSelectThird(const CallbackContext& context) = 0;
    virtual void OnSelectFourth(const CallbackContext& context) = 0;
    virtual void OnSelectFifth(const CallbackContext& context) = 0;
    virtual void OnSelectSixth(const CallbackContext& context) = 0;
    virtual void OnReturn(const CallbackContext& context) = 0;
    virtual void OnSkip(const CallbackContext& context) = 0;
};

class VoredudeInputActions {
public:
    // Builds the action set from the description and looks up both maps and all their actions
    // by name; throws when one is missing or the description does not build.
    VoredudeInputActions();
    ~VoredudeInputActions();
    VoredudeInputActions(const VoredudeInputActions&) = delete;
    VoredudeInputActions& operator=(const VoredudeInputActions&) = delete;

    // The description the set is built from.
    static std::string_view Description();

    engine::input::InputActionAsset& asset() const { return Live(asset_.get()); }

    // Whole-set operations, passed to the action set.
    void Enable() { asset().Enable(); }
    void Disable() { asset().Disable(); }
    bool Contains(const engine::input::InputAction* action) const { return asset().Contains(action); }
    std::vector<engine::input::InputAction*> Actions() const { return asset().Actions(); }
    std::vector<engine::input::InputBinding> bindings() const { return asset().Bindings(); }
    engine::input::InputAction* FindAction(std::string_view actionNameOrId,
                                           bool throwIfNotFound = false) const {
        return asset().FindAction(actionNameOrId, throwIfNotFound);
    }
    int FindBinding(const engine::input::InputBinding& bindingMask,
                    engine::input::InputAction*& action) const {
        return asset().FindBinding(bindingMask, action);
    }
    const std::optional<engine::input::InputBinding>& bindingMask() const { return asset().BindingMask(); }
    void SetBindingMask(std::optional<engine::input::InputBinding> mask) {
        asset().SetBindingMask(std::move(mask));
    }
    const std::optional<std::vector<engine::input::InputDevice*>>& devices() const {
        return asset().Devices();
    }
    void SetDevices(std::optional<std::vector<engine::input::InputDevice*>> devices) {
        asset().SetDevices(std::move(devices));
    }
    const std::vector<engine::input::InputControlScheme>& controlSchemes() const {
        return asset().ControlSchemes();
    }
    // Destroys the action set; the wrapper must not be used afterwards.
    void Dispose();

    // The Idle map, reached through the wrapper.
    class IdleActions {
    public:
        explicit IdleActions(VoredudeInputActions& wrapper) : wrapper_(&wrapper) {}
        engine::input::InputAction& PanDelta() const { return Live(wrapper_->m_Idle_PanDelta); }
        engine::input::InputAction& CursorZoom() const { return Live(wrapper_->m_Idle_CursorZoom); }
        engine::input::InputAction& CursorZoomPosition() const {
            return Live(wrapper_->m_Idle_CursorZoomPosition);
        }
        engine::input::InputAction& PinchA() const { return Live(wrapper_->m_Idle_PinchA); }
        engine::input::InputAction& PinchB() const { return Live(wrapper_->m_Idle_PinchB); }
        engine::input::InputAction& Pinch() const { return Live(wrapper_->m_Idle_Pinch); }
        engine::input::InputAction& Pan() const { return Live(wrapper_->m_Idle_Pan); }
        engine::input::InputAction& Interact() const { return Live(wrapper_->m_Idle_Interact); }
        engine::input::InputAction& InteractSecond() const { return Live(wrapper_->m_Idle_InteractSecond); }
        engine::input::InputAction& InteractThird() const { return Live(wrapper_->m_Idle_InteractThird); }
        engine::input::InputAction& InteractFourth() const { return Live(wrapper_->m_Idle_InteractFourth); }
        engine::input::InputAction& InteractFifth() const { return Live(wrapper_->m_Idle_InteractFifth); }
        engine::input::InputAction& InteractSixth() const { return Live(wrapper_->m_Idle_InteractSixth); }
        engine::input::InputActionMap& Get() const { return Live(wrapper_->m_Idle); }
        void Enable() { Get().Enable(); }
        void Disable() { Get().Disable(); }
        bool enabled() const { return Get().Enabled(); }
        operator engine::input::InputActionMap&() const { return Get(); }  // NOLINT: conversion to the map
        // Hooks every method of the receiver to its action's started, performed and canceled
        // notifications; a missing or already registered receiver is ignored.
        void AddCallbacks(IIdleActions* instance);
        // Unhooks and forgets a registered receiver; others are ignored.
        void RemoveCallbacks(IIdleActions* instance);
        // Forgets every registered receiver, then adds this one.
        void SetCallbacks(IIdleActions* instance);

    private:
        VoredudeInputActions* wrapper_;
    };

    // The Shared map, reached through the wrapper.
    class SharedActions {
    public:
        explicit SharedActions(VoredudeInputActions& wrapper) : wrapper_(&wrapper) {}
        engine::input::InputAction& SelectPosition() const { return Live(wrapper_->m_Shared_SelectPosition); }
        engine::input::InputAction& SelectPositionSecond() const {
            return Live(wrapper_->m_Shared_SelectPositionSecond);
        }
        engine::input::InputAction& SelectPositionThird() const {
            return Live(wrapper_->m_Shared_SelectPositionThird);
        }
        engine::input::InputAction& SelectPositionFourth() const {
            return Live(wrapper_->m_Shared_SelectPositionFourth);
        }
        engine::input::InputAction& SelectPositionFifth() const {
            return Live(wrapper_->m_Shared_SelectPositionFifth);
        }
        engine::input::InputAction& SelectPositionSixth() const {
            return Live(wrapper_->m_Shared_SelectPositionSixth);
        }
        engine::input::InputAction& Select() const { return Live(wrapper_->m_Shared_Select); }
        engine::input::InputAction& SelectSecond() const { return Live(wrapper_->m_Shared_SelectSecond); }
        engine::input::InputAction& SelectThird() const { return Live(wrapper_->m_Shared_SelectThird); }
        engine::input::InputAction& SelectFourth() const { return Live(wrapper_->m_Shared_SelectFourth); }
        engine::input::InputAction& SelectFifth() const { return Live(wrapper_->m_Shared_SelectFifth); }
        engine::input::InputAction& SelectSixth() const { return Live(wrapper_->m_Shared_SelectSixth); }
        engine::input::InputAction& Return() const { return Live(wrapper_->m_Shared_Return); }
        engine::input::InputAction& Skip() const { return Live(wrapper_->m_Shared_Skip); }
        engine::input::InputActionMap& Get() const { return Live(wrapper_->m_Shared); }
        void Enable() { Get().Enable(); }
        void Disable() { Get().Disable(); }
        bool enabled() const { return Get().Enabled(); }
        operator engine::input::InputActionMap&() const { return Get(); }  // NOLINT: conversion to the map
        // Hooks every method of the receiver to its action's started, performed and canceled
        // notifications; a missing or already registered receiver is ignored.
        void AddCallbacks(ISharedActions* instance);
        // Unhooks and forgets a registered receiver; others are ignored.
        void RemoveCallbacks(ISharedActions* instance);
        // Forgets every registered receiver, then adds this one.
        void SetCallbacks(ISharedActions* instance);

    private:
        VoredudeInputActions* wrapper_;
    };

    IdleActions Idle() { return IdleActions(*this); }
    SharedActions Shared() { return SharedActions(*this); }

    // The control scheme of that name; its index is looked up once.
    const engine::input::InputControlScheme& MobileScheme();
    const engine::input::InputControlScheme& DesktopScheme();

private:
    template <typename T>
    static T& Live(T* p) {
        if (!p) ThrowDisposed();
        return *p;
    }
    [[noreturn]] static void ThrowDisposed();

    template <typename Receiver>
    struct Registered {
        Receiver* instance;
        std::vector<engine::Connection> connections;
    };

    std::unique_ptr<engine::input::InputActionAsset> asset_;

    engine::input::InputActionMap* m_Idle = nullptr;
    engine::input::InputAction* m_Idle_PanDelta = nullptr;
    engine::input::InputAction* m_Idle_CursorZoom = nullptr;
    engine::input::InputAction* m_Idle_CursorZoomPosition = nullptr;
    engine::input::InputAction* m_Idle_PinchA = nullptr;
    engine::input::InputAction* m_Idle_PinchB = nullptr;
    engine::input::InputAction* m_Idle_Pinch = nullptr;
    engine::input::InputAction* m_Idle_Pan = nullptr;
    engine::input::InputAction* m_Idle_Interact = nullptr;
    engine::input::InputAction* m_Idle_InteractSecond = nullptr;
    engine::input::InputAction* m_Idle_InteractThird = nullptr;
    engine::input::InputAction* m_Idle_InteractFourth = nullptr;
    engine::input::InputAction* m_Idle_InteractFifth = nullptr;
    engine::input::InputAction* m_Idle_InteractSixth = nullptr;
    std::vector<Registered<IIdleActions>> m_IdleActionsCallbackInterfaces;

    engine::input::InputActionMap* m_Shared = nullptr;
    engine::input::InputAction* m_Shared_SelectPosition = nullptr;
    engine::input::InputAction* m_Shared_SelectPositionSecond = nullptr;
    engine::input::InputAction* m_Shared_SelectPositionThird = nullptr;
    engine::input::InputAction* m_Shared_SelectPositionFourth = nullptr;
    engine::input::InputAction* m_Shared_SelectPositionFifth = nullptr;
    engine::input::InputAction* m_Shared_SelectPositionSixth = nullptr;
    engine::input::InputAction* m_Shared_Select = nullptr;
    engine::input::InputAction* m_Shared_SelectSecond = nullptr;
    engine::input::InputAction* m_Shared_SelectThird = nullptr;
    engine::input::InputAction* m_Shared_SelectFourth = nullptr;
    engine::input::InputAction* m_Shared_SelectFifth = nullptr;
    engine::input::InputAction* m_Shared_SelectSixth = nullptr;
    engine::input::InputAction* m_Shared_Return = nullptr;
    engine::input::InputAction* m_Shared_Skip = nullptr;
    std::vector<Registered<ISharedActions>> m_SharedActionsCallbackInterfaces;

    int m_MobileSchemeIndex = -1;
    int m_DesktopSchemeIndex = -1;
};

}  // namespace Voredude::Input
