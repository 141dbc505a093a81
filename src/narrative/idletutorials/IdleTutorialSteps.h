#pragma once
// The steps of map tutorials that show no balloon and complete by themselves:
// - ShowHideInterfaceView: shows or hides the map's interface and moves on;
// - ForceRunIdleEventView: runs at once the first queued idle event of a class and moves on;
// - WaitScreenOpenView: waits until a screen (by its scene's name) is open;
// - WaitScreenCloseView: waits until an open screen closes (one that is not open is logged
//   and the step moves on); with `_restrictInteraction` a faint cover keeps taps off the map;
// - WaitHotelClientCheckingInRequestView: waits until its hotel client asks for its check-in at
//   the desk (at once when it already has), the map kept out of reach meanwhile; a client that
//   can no longer ask (checked in already, sent away, gone from the map) ends the wait too;
// - IdleEntityInteractionView: points at a thing on the map (a hotel client) and completes at
//   the first tap carried out on a thing of its class; the camera brings the thing into view.
//   A thing that cannot be tapped any more (a client checked in already, sent away or gone)
//   ends the step, before it shows or while it does: nothing is left to tap.
#include <optional>
#include <string>
#include <typeindex>

#include "engine/core/Signal.h"
#include "engine/scene/Object.h"
#include "narrative/tutorials/EntityInteractionView.h"
#include "narrative/tutorials/LevelControlViews.h"
#include "narrative/tutorials/WaitViews.h"

namespace Voredude::UI {
class IUIScreen;
class IUIService;
}  // namespace Voredude::UI

namespace Voredude::Idle {
class IIdleInteractable;
}
namespace Voredude::Idle::Hotel::Clients {
class HotelClient;
}

namespace Voredude::Tutorials {

// The open screen whose scene has that name, none when none is.
UI::IUIScreen* FindOpenScreen(const UI::IUIService& ui, const std::string& sceneName);

class ShowHideInterfaceViewData : public ControlViewData {
public:
    bool EnableInterface() const { return _enableInterface; }
    void Read(const nlohmann::json& json, Dialogues::DialogueReadContext& context) override;
    bool _enableInterface = false;
};
class ShowHideInterfaceView : public ControlView {
protected:
    void Apply() override;
};

class ForceRunIdleEventViewData : public ControlViewData {
public:
    const std::optional<std::type_index>& TargetEvent() const { return _eventType; }
    void Read(const nlohmann::json& json, Dialogues::DialogueReadContext& context) override;
    std::optional<std::type_index> _eventType;
};
class ForceRunIdleEventView : public ControlView {
protected:
    void Apply() override;
};

class WaitScreenOpenViewData : public WaitViewData {
public:
    WaitScreenOpenViewData() : WaitViewData(false, false, false) {}
    const std::string& TargetScreen() const { return _targetScreen; }
    void Read(const nlohmann::json& json, Dialogues::DialogueReadContext& context) override;
    // The scene name of the screen.
    std::string _targetScreen;
};
class WaitScreenOpenView : public WaitView {
protected:
    void OnEnter() override;
};

class WaitScreenCloseViewData : public WaitViewData {
public:
    WaitScreenCloseViewData() : WaitViewData(true, false) {}
    const std::string& TargetScreen() const { return _targetScreen; }
    void Read(const nlohmann::json& json, Dialogues::DialogueReadContext& context) override;
    std::string _targetScreen;
};
class WaitScreenCloseView : public WaitView {
protected:
    void OnEnter() override;
};

class IdleEntityInteractionViewData : public EntityInteractionViewData {
public:
    using EntityInteractionViewData::Setup;
    // Binds the step to the map entity's own highlight.
    void Setup(Idle::IIdleInteractable* interactable);
    // Back to unbound (a new play binds its own entity).
    void Unbind();
    // Bound to an entity that is gone or no longer answers a tap (or to none).
    bool IsTargetGone() const;
    // Also ready when its entity is gone: the step then enters only to be left.
    bool Initialized() const override;

private:
    bool _bound = false;
    Idle::IIdleInteractable* _target = nullptr;
    engine::Ref<engine::Object> _targetLife;
};
// The map's camera does not pan while a map tutorial runs: a thing outside the view is brought
// into the middle of it (the camera glides over to it, within its limits) before the step
// shows, so the player can tap it clear of the map's interface.
class IdleEntityInteractionView : public EntityInteractionView {
protected:
    void Enter() override;
    engine::Task<> Show() override;
};

class WaitHotelClientCheckingInRequestViewData : public WaitViewData {
public:
    WaitHotelClientCheckingInRequestViewData() : WaitViewData(true, true) {}
    // The client waited for; none while it is not set or gone.
    Idle::Hotel::Clients::HotelClient* Client() const;
    // Binds the client (none: there is nothing to wait for, the check-in is over).
    void SetClient(Idle::Hotel::Clients::HotelClient* client);
    void Setup(Idle::Hotel::Clients::HotelClient* client) { SetClient(client); }
    // Whether a client (or none) was bound since the last reset.
    bool IsBound() const { return _bound; }
    // Back to unbound: the step waits for a client to be set.
    void ResetClient();

private:
    bool _bound = false;
    Idle::Hotel::Clients::HotelClient* _client = nullptr;
    engine::Ref<engine::Object> _clientLife;
};
class WaitHotelClientCheckingInRequestView : public WaitView {
public:
    // The client had asked for its check-in when the step found it.
    bool HasBegunCheckIn() const { return _hasBegunCheckIn; }

protected:
    void OnEnter() override;

private:
    bool _hasBegunCheckIn = false;
};

}  // namespace Voredude::Tutorials
