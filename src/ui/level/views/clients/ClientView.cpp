/*
 * Joins a client's rules to its sprites, sounds and floating popup. Create assembles the character
 * and the meter and hands the parts to a ClientView; Start then subscribes to the client's
 * signals, and the handlers turn them into changes of sorting, popup scale, meter and sound.
 * Update runs beside them and picks the facing, from the velocity while there is a path and from
 * the queue slot otherwise. The signal handlers and Update first check that the client is alive,
 * and Stop is the common way out: it cuts the five connections and releases the popup. PopupAnchor
 * works on its own, placing a popup by its target's position in each late update.
 */
#include "ui/level/views/clients/ClientView.h"

#include <algorithm>
#include <cmath>

#include "core/GameServices.h"
#include "core/display/SortingOverride.h"
#include "core/display/SortingOverrideGroup.h"
#include "core/navigation/Surface.h"
#include "core/utilities/MathExtensions.h"
#include "engine/core/Task.h"
#include "engine/render/Camera.h"
#include "engine/render/EmojiSprites.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "ui/framework/audio/IPetShopAudioService.h"
#include "ui/framework/audio/SoundGroupIDs.h"
#include "ui/framework/audio/SoundNames.h"
#include "ui/framework/characters/CharacterRig.h"
#include "ui/framework/screens/ScreenLayoutKit.h"
#include "ui/framework/widgets/transitions/UIFader.h"
#include "ui/level/views/clients/ClientAnimations.h"
#include "ui/level/views/clients/ClientAppearance.h"
#include "ui/level/views/clients/ClientPatienceMeter.h"
#include "ui/level/views/pets/PopupViewDataFile.h"

namespace Voredude::Gameplay::Clients::View {

namespace {
// Plays without holding the view: the sound outlives a client that is gone by then.
engine::Task<> PlayEffect(std::string name) {
    // The name comes in by value because a coroutine keeps such parameters in its own frame; a
    // reference could dangle once the caller has moved on. With no audio service the task simply
    // ends.
    auto* audio = ServiceLocator::GameServices::GetService<Audio::IPetShopAudioService>();
    if (audio == nullptr) co_return;
    ZizivodiVuruv::SoundPlayerProperties properties;
    properties.Additively = true;
    auto play = audio->PlayAudio(std::move(name), properties, ZizivodiVuruv::SoundGroupIDs::EFFECTS);
    co_await play;
}

// A dynamic_cast of null gives null, so "no surface" counts as "not an elevator".
// HandleSurfaceChanged relies on this for the first surface, which has no previous one.
bool IsElevator(const Navigation::Surface* surface) {
    return dynamic_cast<const Navigation::ElevatorSurface*>(surface) != nullptr;
}
}  // namespace

void ClientSorting::SetSortingOrder(int order) {
    if (_sortingGroup) _sortingGroup->SetSortingOrder(order);
    for (auto* canvas : _canvases)
        if (canvas) canvas->SetSortingOrder(order);
}

// The group is the one source of the order: without it this reads 0, whatever order the canvases
// were given.
int ClientSorting::SortingOrder() const {
    return _sortingGroup ? _sortingGroup->SortingOrder() : 0;
}

// The override takes the order as it stands at this call, so a new order should be set before the
// layer.
void ClientSorting::SetLayerOverride(const std::string& layer) {
    if (_sortingOverride) _sortingOverride->SetSortingOverride(layer, SortingOrder());
}

void ClientSorting::ResetSortingOverride() {
    if (_sortingOverride) _sortingOverride->ResetSortingOverride();
}

// The starting position is taken as the right-facing side. This must run before
// SetFacingDirection, which would otherwise mirror a zero vector and move the popup to its
// parent's origin.
void ClientCheckoutFeedback::Setup() {
    _startPosition = GetGameObject().LocalPosition();
}

void ClientCheckoutFeedback::Show() {
    if (_fader) _fader->Show();
}

void ClientCheckoutFeedback::Hide() {
    if (_fader) _fader->Hide();
}

// Works from the remembered start, not from the current position, so repeated calls do not flip it
// back and forth: a start x of 0.4 gives 0.4 for right and -0.4 for left, however often it is
// called.
void ClientCheckoutFeedback::SetFacingDirection(bool right) {
    engine::Vector3 p = _startPosition;
    p.x = right ? p.x : -p.x;
    GetGameObject().SetLocalPosition(p);
    if (_background) {
        // A half turn about the vertical axis is a mirror of x in the plane.
        auto& background = _background->GetGameObject();
        engine::Vector3 s = background.LocalScale();
        // fabs drops the sign left by an earlier call; only the direction asked for now decides
        // it.
        s.x = right ? std::fabs(s.x) : -std::fabs(s.x);
        background.SetLocalScale(s);
    }
}

void PopupAnchor::LateUpdate(float) {
    // The target is assigned after the component is added, so the watch on its life is taken at
    // the first late update. Set the target before then: the raw pointer is read further down on
    // the strength of this watch.
    if (!_bound) {
        _bound = true;
        _targetLife = _target;
    }
    if (!_targetLife.IsAlive()) {
        // The character is gone: so is what floats over it.
        if (!_keepAfterTarget) engine::GameObject::Destroy(&GetGameObject());
        return;
    }
    auto* camera = engine::Camera::Main();
    auto* rect = GetComponent<engine::ui::RectTransform>();
    if (camera == nullptr || rect == nullptr) return;
    engine::Vector3 screen = camera->WorldToScreenPoint(_target->Position() + _offset);
    if (_clampToScreen) {
        // The popup's pivot sits at the point; its rectangle must stay on the design screen.
        const auto size = rect->Size();
        const auto pivot = rect->Pivot();
        const float w = static_cast<float>(engine::kDesignWidth),
                    h = static_cast<float>(engine::kDesignHeight);
        // For a popup 200 wide with pivot 0.5 on a screen 1000 wide, x stays between 100 and 900.
        // The inner max keeps the upper bound from falling below the lower one, which std::clamp
        // does not allow; a popup wider than the screen is held at the left edge.
        screen.x =
            std::clamp(screen.x, size.x * pivot.x, std::max(size.x * pivot.x, w - size.x * (1 - pivot.x)));
        const float lowest = _clampBottomInset + size.y * pivot.y;
        // The same in y, with the insets added: a bottom inset of 395, a top inset of 690 and a
        // popup 100 high with pivot 0 let y run from 395 to the design height less 790. If the two
        // bars leave too little room, the lower bound wins.
        screen.y =
            std::clamp(screen.y, lowest, std::max(lowest, h - _clampTopInset - size.y * (1 - pivot.y)));
    }
    rect->SetAnchoredPosition({screen.x, screen.y});
}

// Needs a client that is not null. Nothing is connected yet: the parts are wired through their
// public fields, and Start does the rest. A rig without a root leaves sorting, animations and
// appearance null, which is why the methods below test each of them before use.
ClientView* ClientView::Create(Client* client, engine::ui::Canvas* popupCanvas) {
    using Kit = Voredude::UI::ScreenLayoutKit;
    auto* root = &client->GetGameObject();
    auto rig = Gameplay::View::CharacterRig::Create("client", {}, root, "ClientModel");
    auto* view = root->AddComponent<ClientView>();
    view->_client = client;
    view->_appearanceDataSet = &AppearanceDataSet::Clients();
    if (rig.Root) {
        if (auto controller = ClientAnimationData::Controller()) rig.Animator->SetController(controller);
        auto* group = rig.Root->AddComponent<engine::SortingGroup>();
        auto* groupOverride = rig.Root->AddComponent<Utilities::Sorting::SortingGroupOverride>();
        auto* overrideGroup = rig.Root->AddComponent<Utilities::Sorting::SortingOverrideGroup>();
        overrideGroup->sorted = {groupOverride};
        auto* sorting = rig.Root->AddComponent<ClientSorting>();
        sorting->_sortingGroup = group;
        sorting->_sortingOverride = overrideGroup;
        auto* arms = rig.Root->AddComponent<Gameplay::Animations::CarrierArmsAnimator>();
        auto* animations = rig.Root->AddComponent<ClientAnimations>();
        animations->_animator = rig.Animator;
        animations->_skeleton = rig.Skeleton;
        animations->_armsAnimator = arms;
        auto* appearance = rig.Root->AddComponent<ClientAppearance>();
        appearance->_skeleton = rig.Skeleton;
        view->_sorting = sorting;
        view->_animations = animations;
        view->_appearance = appearance;
    }
    if (popupCanvas) {
        // Narrow enough for the clients of a line to show theirs side by side.
        auto* rect =
            Kit::Place(&popupCanvas->GetGameObject(), "ClientPatienceMeter", {0, 0}, {84, 104}, {0, 0});
        // A pivot at the middle of the lower edge makes the popup stand on the point that
        // PopupAnchor follows instead of covering it.
        rect->SetPivot({0.5f, 0});
        auto* object = &rect->GetGameObject();
        auto* anchor = object->AddComponent<PopupAnchor>();
        anchor->_target = root;
        auto* canvasGroup = object->AddComponent<engine::ui::CanvasGroup>();
        auto* fader = object->AddComponent<Voredude::View::UIFader>();
        fader->_canvasGroup = canvasGroup;
        // A white bubble with the awaited service, and the patience bar under it.
        auto* bubble =
            Kit::Panel(Kit::Place(object, "Bubble", {0.5f, 1}, {80, 80}, {0, -40}), Kit::kPaper, 40);
        auto* iconRect = Kit::Place(&bubble->GetGameObject(), "ServiceIcon", {0.5f, 0.5f}, {60, 60}, {0, 0});
        auto* serviceIcon = iconRect->GetGameObject().AddComponent<engine::ui::Image>();
        // The heights add up within the popup's 104: the bar takes 0 to 20 from the bottom, the
        // bubble the upper 80 down to 24, which leaves a gap of 4.
        auto* back = Kit::Panel(Kit::Place(object, "Background", {0.5f, 0}, {80, 20}, {0, 10}),
                                {0.2f, 0.2f, 0.2f, 1}, 10);
        auto* fill = Kit::Panel(Kit::Fill(&back->GetGameObject(), "Fill"), {0.3f, 0.8f, 0.3f, 1}, 10);
        fill->SetType(engine::ui::ImageType::Filled);
        fill->SetFillMethod(engine::ui::FillMethod::Horizontal);
        auto* meter = object->AddComponent<ClientPatienceMeter>();
        meter->_fader = fader;
        meter->_fill = fill;
        meter->_background = back;
        meter->_serviceIcon = serviceIcon;
        meter->_data = &Pets::View::ShippedPopupViewData();
        // The popup lives on a screen canvas: its shake is in pixels.
        meter->_shakeStrength = 8;
        meter->_clientServiceIcons = {
            ClientServiceIcon::For<CheckingIn>(engine::EmojiSprites::Get("bell"), "CheckingIn"),
            ClientServiceIcon::For<CheckingOut>(engine::EmojiSprites::Get("coins"), "CheckingOut"),
            ClientServiceIcon::For<Shopping>(engine::EmojiSprites::Get("gift"), "Shopping")};
        // Hidden until the client's patience drains.
        object->SetActive(false);
        view->_patienceMeter = meter;
        view->_meterLife = object;
        // Tells this popup from a meter assigned from outside: the queue rescales only this one,
        // and Stop asks whether it still exists before using its meter.
        view->_madeMeter = true;
    }
    return view;
}

// Runs its body once, and not at all without a client. Signals report changes, so the state, queue
// place and surface that the client already has are passed to their handlers by hand.
void ClientView::Start() {
    if (_started || _client == nullptr) return;
    _started = true;
    _clientLife = _client;
    _movement = _client->Mover();
    if (_movement)
        _surface = _movement->OnSurfaceChanged().Connect(
            [this](Navigation::Surface* previous, Navigation::Surface* current) {
                HandleSurfaceChanged(previous, current);
            });
    if (_animations) _animations->Setup(_client);
    if (_appearance && _appearanceDataSet)
        if (const auto* look = _appearanceDataSet->GetRandomAppearance()) _appearance->Setup(*look);
    if (auto* patience = _client->Patience()) {
        // The meter gets its patience before the current state is replayed below, since that
        // replay may already reveal a service or show the meter.
        if (_patienceMeter) _patienceMeter->Setup(patience);
        _draining = patience->OnPatienceDrainingChanged().Connect(
            [this](bool draining) { HandlePatienceDrainingChanged(draining); });
    }
    _state = _client->StateMachine().OnStateChanged.Connect(
        [this](ClientState* previous, ClientState* current) { HandleStateChanged(previous, current); });
    if (auto* current = _client->StateMachine().State()) HandleStateChanged(nullptr, current);
    _queue = _client->OnPositionInQueueChanged.Connect(
        [this](const PositionInQueue& position) { HandlePositionInQueueChanged(position); });
    HandlePositionInQueueChanged(_client->CurrentPositionInQueue());
    _outOfPatience = _client->OnOutOfPatience.Connect([this] { HandleOutOfPatience(); });
    // Comes after the queue position, so that a layer override set here picks up the order the
    // queue has just given.
    if (auto* surface = _client->GetSurface()) HandleSurfaceChanged(nullptr, surface);
}

void ClientView::HandleStateChanged(ClientState*, ClientState* current) {
    // The service is the state itself if it is one, else the one the state names in its place;
    // with neither, the meter keeps the service it had. Whether the meter appears is a separate
    // question, put to ShowServiceMeter.
    if (!Live() || current == nullptr) return;
    if (auto* service = dynamic_cast<IClientService*>(current))
        RevealServiceMeter(service);
    else if (auto* overriding = current->OverrideServiceMeter())
        RevealServiceMeter(overriding);
    if (current->ShowServiceMeter() && _patienceMeter) _patienceMeter->Show();
}

// The client itself refills its patience for a new service; the meter only shows which.
void ClientView::RevealServiceMeter(IClientService* service) {
    if (_patienceMeter == nullptr) return;
    _patienceMeter->RevealService(service);
}

void ClientView::HandlePatienceDrainingChanged(bool draining) {
    if (!Live() || _patienceMeter == nullptr) return;
    if (draining)
        _patienceMeter->Show();
    else
        _patienceMeter->Hide();
}

void ClientView::HandlePositionInQueueChanged(const PositionInQueue& position) {
    if (!Live()) return;
    // The clients of a line stand closer than a full bubble is wide: the head of the line shows
    // its bubble and meter in full, those behind it smaller, so that each stays apart and readable.
    if (auto* popup = _madeMeter && _meterLife.IsAlive() ? static_cast<engine::GameObject*>(_meterLife.Get())
                                                         : nullptr) {
        // Index 0 is the head and gets scale 1; index 3 gets 0.48 and, below, sorting order -3.
        const float scale = position.Index > 0 ? WaitingPopupScale : 1.0f;
        popup->SetLocalScale({scale, scale, 1});
    }
    if (_sorting == nullptr) return;
    // Further back in the queue is drawn behind.
    _sorting->SetSortingOrder(-position.Index);
}

void ClientView::HandleSurfaceChanged(Navigation::Surface* previous, Navigation::Surface* current) {
    if (!Live() || current == nullptr) return;
    if (_sorting) {
        // A surface with an empty layer name asks for no override, so one left from the previous
        // surface is lifted.
        if (current->SortingLayer().empty())
            _sorting->ResetSortingOverride();
        else
            _sorting->SetLayerOverride(current->SortingLayer());
    }
    if (!_client->ShouldShowServiceMeter() || _patienceMeter == nullptr) return;
    // Only crossing the elevator's threshold matters: entering hides the meter, leaving shows it,
    // and going from floor to floor or elevator to elevator changes nothing. A client that starts
    // inside an elevator has its meter hidden.
    if (IsElevator(current) && !IsElevator(previous))
        _patienceMeter->Hide();
    else if (IsElevator(previous) && !IsElevator(current))
        _patienceMeter->Show();
}

void ClientView::HandleOutOfPatience() {
    if (!Live()) return;
    PlayEffect(ZizivodiVuruv::SoundNames::TASK_LOST).Forget();
}

// A client destroyed earlier in this frame stops the view before anything else runs.
bool ClientView::Live() {
    // After a false answer a caller must return at once: the client may no longer exist, and Stop
    // has cleared the movement and the meter.
    if (_stopped) return false;
    if (!_clientLife.IsAlive()) {
        Stop();
        return false;
    }
    return true;
}

void ClientView::SetFacingDirection(bool right) {
    _facingRight = right;
    // The people pictures face left: facing right is the mirrored figure.
    if (_animations && _animations->_skeleton) _animations->_skeleton->SetFlipX(right);
}

void ClientView::Update(float) {
    if (!_started || _stopped) return;
    if (!_clientLife.IsAlive()) {
        Stop();
        return;
    }
    if (_movement && _movement->HasPath()) {
        auto v = _movement->Velocity();
        // A velocity near zero keeps the last facing, so a client pausing on its path does not
        // turn. The return below holds off the queue's direction for as long as there is a path.
        if (!Utilities::VectorExtensions::IsAlmostZero(v, 1e-5f)) SetFacingDirection(v.x > 0);
        return;
    }
    auto* state = _client->StateMachine().State();
    // In other states the slot's direction is ignored and the last facing stays.
    if (dynamic_cast<CheckingIn*>(state) || dynamic_cast<CheckingOut*>(state) ||
        dynamic_cast<Shopping*>(state)) {
        auto facing = _client->CurrentPositionInQueue().FacingDirection;
        const float length = std::sqrt(facing.x * facing.x + facing.y * facing.y + facing.z * facing.z);
        // Guards the division. A direction of (3, 0, 4) has length 5 and x 0.6, so the client
        // faces right; one with x 0 leaves the facing alone.
        if (length < 0.00001f) return;
        const float x = facing.x / length;
        if (x != 0) SetFacingDirection(x > 0);
    }
}

// The client is gone: every subscription ends, and the meter's tweens with it.
void ClientView::Stop() {
    // Set first, so that a handler reached during the steps below finds Live false and does
    // nothing.
    _stopped = true;
    for (auto* c : {&_surface, &_draining, &_state, &_queue, &_outOfPatience}) c->Disconnect();
    if (_animations) _animations->Dispose();
    // A meter of the scene's own stays where it is; the popup made by Create goes with the client.
    if (_patienceMeter && (!_madeMeter || _meterLife.IsAlive())) _patienceMeter->Setup(nullptr);
    // Follows the meter's detachment above because the meter sits on this popup. The reference is
    // filled by Create alone, so a meter assigned from outside is not destroyed here.
    if (auto* popup = _meterLife.Get()) engine::GameObject::Destroy(static_cast<engine::GameObject*>(popup));
    _patienceMeter = nullptr;
    _movement = nullptr;
}

// Covers a view destroyed while its client lives on; if the client went first, Stop has already
// run. The appearance is released here and not in Stop, so the look stays on a stopped view.
void ClientView::OnDestroy() {
    if (!_stopped) Stop();
    if (_appearance) _appearance->Dispose();
}

}  // namespace Voredude::Gameplay::Clients::View
