#pragma once
// The view of one client of a level: dresses it in a random look, runs its animations and its
// patience meter, sorts it by the surface it walks on and by its place in a queue, turns it to
// where it walks or where its queue faces, reveals the service it came for, and sounds its
// running out of patience. A client taken away in the same frame (despawned, destroyed) stops
// the view at once: nothing it started calls into the client again.
#include <string>
#include <vector>

#include "engine/core/Signal.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "ui/level/views/clients/ClientViewContracts.h"

namespace engine {
class SortingGroup;
namespace ui {
class Canvas;
class Image;
class RectTransform;
}  // namespace ui
}  // namespace engine
namespace Voredude::Utilities::Sorting {
class SortingOverrideGroup;
}
namespace Voredude::View {
class UIFader;
}

namespace Voredude::Gameplay::Clients::View {

class ClientAnimations;
class ClientAppearance;
class AppearanceDataSet;
class ClientPatienceMeter;

// The sorting of a client's sprites and of the canvases that travel with it.
class ClientSorting : public engine::Behaviour {
public:
    // Designer fields.
    Utilities::Sorting::SortingOverrideGroup* _sortingOverride = nullptr;
    engine::SortingGroup* _sortingGroup = nullptr;
    std::vector<engine::ui::Canvas*> _canvases;

    void SetSortingOrder(int order);
    void SetLayerOverride(const std::string& layer);
    void ResetSortingOverride();
    int SortingOrder() const;
};

// A small popup beside the client, mirrored with its facing.
class ClientCheckoutFeedback : public engine::Behaviour {
public:
    engine::ui::Image* _background = nullptr;
    Voredude::View::UIFader* _fader = nullptr;

    void Setup();
    void Show();
    void Hide();
    void SetFacingDirection(bool right);

private:
    engine::Vector3 _startPosition{};
};

// Keeps a popup of a screen canvas over a point of the world (a character's head).
class PopupAnchor : public engine::Behaviour {
public:
    engine::GameObject* _target = nullptr;
    engine::Vector3 _offset{0, 1.35f, 0};
    // Keeps the popup's whole rectangle inside the design screen (a card near an edge).
    bool _clampToScreen = false;
    // Design pixels at the screen's bottom and top the clamp keeps the popup out of (the HUD's
    // bars, which are drawn over it).
    float _clampBottomInset = 0;
    float _clampTopInset = 0;

    // The HUD's bars, design pixels from the screen's top and bottom: the map's top bar
    // (counters and progress) with the two rows of round buttons at its sides under it (no card
    // is narrow enough to pass between them), which also covers the level's top bar (goal and
    // defeat conditions), and the taller of their bottom rows (the map's play control).
    static constexpr float HudTopBarPixels = 690;
    static constexpr float HudBottomBarPixels = 395;
    // A card over a station or a speaker: clamped inside the screen between the HUD's bars.
    void KeepBetweenTheHudBars() {
        _clampToScreen = true;
        _clampBottomInset = HudBottomBarPixels;
        _clampTopInset = HudTopBarPixels;
    }
    // The popup goes with its target (a character's popups); off, it only stops following.
    bool _keepAfterTarget = false;

protected:
    void LateUpdate(float deltaTime) override;

private:
    engine::Ref<engine::Object> _targetLife;
    bool _bound = false;
};

class ClientView : public engine::Behaviour {
public:
    // The size of the bubble and meter of a client waiting behind the head of a line.
    static constexpr float WaitingPopupScale = 0.48f;
    // Designer fields.
    Client* _client = nullptr;
    ClientPatienceMeter* _patienceMeter = nullptr;
    ClientSorting* _sorting = nullptr;
    ClientAnimations* _animations = nullptr;
    ClientAppearance* _appearance = nullptr;
    const AppearanceDataSet* _appearanceDataSet = nullptr;

    // One call from a client to its whole view: the "client" character (look, animator, arms,
    // sorting) as a child of the client's object and, given a screen canvas, its patience meter
    // with the service icon over the client's head. The view starts before its first frame.
    static ClientView* Create(Client* client, engine::ui::Canvas* popupCanvas = nullptr);

    bool FacingRight() const { return _facingRight; }
    bool Stopped() const { return _stopped; }

protected:
    void Start() override;
    void Update(float deltaTime) override;
    void OnDestroy() override;

private:
    void HandleStateChanged(ClientState* previous, ClientState* current);
    void RevealServiceMeter(IClientService* service);
    void HandlePatienceDrainingChanged(bool draining);
    void HandlePositionInQueueChanged(const PositionInQueue& position);
    void HandleSurfaceChanged(Navigation::Surface* previous, Navigation::Surface* current);
    void HandleOutOfPatience();
    void SetFacingDirection(bool right);
    bool Live();
    void Stop();

    ICanMove* _movement = nullptr;
    engine::Ref<engine::Object> _clientLife;
    bool _facingRight = false;
    bool _stopped = false;
    bool _started = false;
    engine::ScopedConnection _surface, _draining, _state, _queue, _outOfPatience;
    // The meter's popup, on a canvas that may go first.
    engine::Ref<engine::Object> _meterLife;
    bool _madeMeter = false;
};

}  // namespace Voredude::Gameplay::Clients::View
