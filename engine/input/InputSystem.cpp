/*
 * Turns raw input into action callbacks in two stages. HandleSdlEvent translates window events
 * into InputEvents and appends them to queue_. Update later takes the whole queue, zeroes the
 * per-frame values and, for one event after another, changes the device state through Apply and
 * lets EvaluateActions compare the actions against it. The devices are the shared state: Apply
 * writes them, and ResolveControls hands out pointers to their controls. Tap timing rests on
 * time_, which Update sets before it applies anything. The system constructed last is the current
 * one, and destroying it brings back its predecessor.
 */
#include "engine/input/InputSystem.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>

#include "engine/core/Engine.h"
#include "engine/core/StringCompare.h"
#include "engine/input/InputActionAsset.h"
#include "engine/platform/SdlPlatform.h"

namespace engine::input {

namespace {

InputSystem* g_current = nullptr;

using engine::EqualsIgnoreCase;

}  // namespace

// previous_ takes the old g_current in the initialiser list, before the body overwrites it, so
// systems nest: with A made first and B second, Current gives B, and A again once B is destroyed.
InputSystem::InputSystem(Engine* engine, InputSettings settings)
    : settings_(settings),
      mouse_(std::make_unique<Mouse>()),
      keyboard_(std::make_unique<Keyboard>()),
      touchscreen_(std::make_unique<Touchscreen>()),
      previous_(g_current) {
    g_current = this;
    if (engine) hook_ = engine->AddPreUpdate([this, engine] { Update(engine->UnscaledTime()); });
}

InputSystem::~InputSystem() {
    for (auto* asset : assets_) asset->Detach();
    assets_.clear();
    // An older system destroyed while a newer one is current must leave g_current alone.
    if (g_current == this) g_current = previous_;
}

InputSystem* InputSystem::Current() {
    return g_current;
}

std::vector<InputDevice*> InputSystem::Devices() const {
    return {mouse_.get(), keyboard_.get(), touchscreen_.get()};
}

// The layout name is matched without regard to case; an unknown name gives null.
InputDevice* InputSystem::FindDevice(std::string_view layout) const {
    for (auto* d : Devices()) {
        if (EqualsIgnoreCase(d->Layout(), layout)) return d;
    }
    return nullptr;
}

// Splits at the first slash, so the control part may contain further slashes. A path without a
// slash, or with a device part that is neither "*" nor in angle brackets, gives an empty list.
std::vector<InputControl*> InputSystem::ResolveControls(std::string_view path) const {
    std::vector<InputControl*> out;
    auto slash = path.find('/');
    if (slash == std::string_view::npos) return out;
    std::string_view devicePart = path.substr(0, slash);
    std::string_view controlPart = path.substr(slash + 1);
    std::vector<InputDevice*> devices;
    if (devicePart == "*") {
        devices = Devices();
    } else if (devicePart.size() >= 2 && devicePart.front() == '<' && devicePart.back() == '>') {
        if (auto* d = FindDevice(devicePart.substr(1, devicePart.size() - 2))) devices.push_back(d);
    }
    // A usage can match several controls of one device, while a plain control path adds at most
    // one per device.
    bool byUsage = controlPart.size() >= 2 && controlPart.front() == '{' && controlPart.back() == '}';
    for (auto* d : devices) {
        if (byUsage) {
            std::string_view usage = controlPart.substr(1, controlPart.size() - 2);
            for (auto& c : d->Controls()) {
                if (c->HasUsage(usage)) out.push_back(c.get());
            }
        } else if (auto* c = d->FindControl(controlPart)) {
            out.push_back(c);
        }
    }
    return out;
}

void InputSystem::AttachTo(SdlPlatform& platform) {
    window_ = platform.Window();
    platformEvents_ = platform.EventReceived.Connect([this](const SDL_Event& event) {
        // The size is asked for on each event, so a resized window is followed at once. Without a
        // window it stays 0 by 0, and HandleSdlEvent then maps mouse positions without scaling.
        int w = 0, h = 0;
        if (window_) SDL_GetWindowSize(window_, &w, &h);
        HandleSdlEvent(event, {static_cast<float>(w), static_cast<float>(h)});
    });
}

void InputSystem::HandleSdlEvent(const SDL_Event& event, Vector2 windowSize) {
    Vector2 screen = settings_.screenSize;
    // Window pixels (top-left, y down) to screen points (bottom-left, y up), through the same
    // letterboxed fit of the screen that the renderer draws with.
    auto fromOutput = [&](float x, float y) {
        if (windowSize.x <= 0 || windowSize.y <= 0) return Vector2{x, screen.y - y};
        // The smaller ratio makes the whole screen fit; the rest is split into equal bars. A
        // 1000x500 screen in a 1000x1000 window has scale 1 and top 250, so window y 250 maps to
        // 500 (top edge) and y 750 to 0. Points on the bars fall outside the screen range and are
        // not clamped.
        float scale = std::min(windowSize.x / screen.x, windowSize.y / screen.y);
        float left = (windowSize.x - screen.x * scale) * 0.5f;
        float top = (windowSize.y - screen.y * scale) * 0.5f;
        return Vector2{(x - left) / scale, screen.y - (y - top) / scale};
    };
    auto fromWindow = [&](int x, int y) { return fromOutput(static_cast<float>(x), static_cast<float>(y)); };
    InputEvent e;
    switch (event.type) {
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) return;
            e.kind = InputEvent::Kind::MouseMove;
            e.position = fromWindow(event.motion.x, event.motion.y);
            QueueEvent(e);
            return;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return;
            // A move goes in ahead of the button, so the mouse is already at the click position
            // when actions see the press or release. QueueEvent stores a copy, which lets e be
            // reused.
            e.kind = InputEvent::Kind::MouseMove;
            e.position = fromWindow(event.button.x, event.button.y);
            QueueEvent(e);
            e.kind = InputEvent::Kind::MouseButton;
            e.down = event.type == SDL_MOUSEBUTTONDOWN;
            QueueEvent(e);
            return;
        case SDL_MOUSEWHEEL: {
            if (event.wheel.which == SDL_TOUCH_MOUSEID) return;
            // SDL reports a flipped wheel with reversed signs; multiplying by -1 gives both modes
            // the same direction.
            float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            e.kind = InputEvent::Kind::MouseScroll;
            e.scroll = Vector2{static_cast<float>(event.wheel.x), static_cast<float>(event.wheel.y)} * flip;
            QueueEvent(e);
            return;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            e.kind = event.type == SDL_FINGERDOWN ? InputEvent::Kind::TouchDown
                     : event.type == SDL_FINGERUP ? InputEvent::Kind::TouchUp
                                                  : InputEvent::Kind::TouchMove;
            e.fingerId = static_cast<int64_t>(event.tfinger.fingerId);
            // SDL finger coordinates run from 0 to 1 across the window, so they become window
            // pixels first and then pass through the same fit as the mouse.
            e.position = fromOutput(event.tfinger.x * windowSize.x, event.tfinger.y * windowSize.y);
            QueueEvent(e);
            return;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Auto-repeat is dropped, so a held key gives one KeyDown. Keys other than Escape and
            // Back never reach the queue.
            if (event.key.repeat) return;
            if (event.key.keysym.sym == SDLK_ESCAPE) {
                e.key = Key::Escape;
            } else if (event.key.keysym.sym == SDLK_AC_BACK) {
                e.key = Key::Back;
            } else {
                return;
            }
            e.kind = event.type == SDL_KEYDOWN ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
            QueueEvent(e);
            return;
        default:
            return;
    }
}

// Registering an asset twice keeps one entry; otherwise its actions would be evaluated twice per
// event.
void InputSystem::Register(InputActionAsset* asset) {
    if (std::find(assets_.begin(), assets_.end(), asset) == assets_.end()) assets_.push_back(asset);
}

void InputSystem::Unregister(InputActionAsset* asset) {
    assets_.erase(std::remove(assets_.begin(), assets_.end(), asset), assets_.end());
}

void InputSystem::Update(double time) {
    time_ = time;
    ++updateCount_;
    // Events queued by callbacks during this update wait for the next one.
    auto events = std::move(queue_);
    // A moved-from vector has unspecified contents, so it is emptied explicitly before callbacks
    // can queue into it.
    queue_.clear();
    ResetFrameValues();
    // The reset is seen together with the frame's first event, so a delta that keeps coming
    // frame after frame reads as one continuous change rather than a stop and a new start.
    if (events.empty()) EvaluateActions();
    for (const auto& e : events) {
        Apply(e);
        EvaluateActions();
    }
}

void InputSystem::ResetFrameValues() {
    mouse_->delta = {};
    mouse_->scroll = {};
    auto& screen = *touchscreen_;
    for (auto& t : screen.touches) {
        t.delta = {};
        t.tap = 0;
    }
    // primary is a copy of a touch and not a reference, so it needs its own reset.
    screen.primary.delta = {};
    screen.primary.tap = 0;
}

// A released slot keeps its old fingerId, so the id counts only while the slot is active.
int InputSystem::SlotOf(int64_t fingerId) const {
    auto& touches = touchscreen_->touches;
    for (int i = 0; i < Touchscreen::kMaxTouches; ++i) {
        if (touches[i].active && touches[i].fingerId == fingerId) return i;
    }
    return -1;
}

void InputSystem::Apply(const InputEvent& e) {
    Touchscreen& screen = *touchscreen_;
    auto mirrorPrimary = [&](int slot) {
        if (slot >= 0 && slot == screen.primarySlot) screen.primary = screen.touches[slot];
    };
    auto moveTouch = [&](TouchState& t, Vector2 to) {
        t.delta += to - t.position;
        t.position = to;
        // movedTooFar latches until the slot is reused: with a slop of 20, a finger that goes 25
        // pixels away and comes back is no longer a tap, while exactly 20 still is.
        if (Vector2::Distance(to, t.startPosition) > settings_.tapSlopPixels) t.movedTooFar = true;
    };
    switch (e.kind) {
        case InputEvent::Kind::MouseMove:
            // Deltas add up within an update: moves of 3 and then 4 pixels read as 7 after the
            // second.
            mouse_->delta += e.position - mouse_->position;
            mouse_->position = e.position;
            break;
        case InputEvent::Kind::MouseButton:
            mouse_->leftButton = e.down ? 1.0f : 0.0f;
            break;
        case InputEvent::Kind::MouseScroll:
            mouse_->scroll += e.scroll;
            break;
        case InputEvent::Kind::TouchDown: {
            if (SlotOf(e.fingerId) >= 0) break;  // already down
            int slot = -1;
            for (int i = 0; i < Touchscreen::kMaxTouches && slot < 0; ++i) {
                if (!screen.touches[i].active) slot = i;
            }
            if (slot < 0) break;  // a seventh finger is not tracked
            // Must be worked out before the new touch is marked active, or it would count itself
            // and no finger could become primary.
            bool anyOtherDown = false;
            for (auto& t : screen.touches) anyOtherDown = anyOtherDown || t.active;
            TouchState& t = screen.touches[slot];
            t = TouchState{};
            t.active = true;
            t.fingerId = e.fingerId;
            t.position = t.startPosition = e.position;
            t.press = 1;
            t.startTime = time_;
            // Only a finger that lands while no other is down becomes primary. When the primary
            // lifts while others remain, none of them takes over.
            if (!anyOtherDown) screen.primarySlot = slot;
            mirrorPrimary(slot);
            break;
        }
        case InputEvent::Kind::TouchMove: {
            int slot = SlotOf(e.fingerId);
            if (slot < 0) break;
            moveTouch(screen.touches[slot], e.position);
            mirrorPrimary(slot);
            break;
        }
        case InputEvent::Kind::TouchUp: {
            int slot = SlotOf(e.fingerId);
            if (slot < 0) break;
            TouchState& t = screen.touches[slot];
            moveTouch(t, e.position);
            t.press = 0;
            t.active = false;
            // Events of one update share time_, so a press and release in the same update last 0
            // seconds. The small tolerance keeps rounding from rejecting a release right at the
            // limit.
            bool quick = time_ - t.startTime <= settings_.tapMaxDuration + 1e-9;
            t.tap = quick && !t.movedTooFar ? 1.0f : 0.0f;
            // Has to run before primarySlot is cleared, since mirrorPrimary compares against it;
            // otherwise primary would miss the release and the tap.
            mirrorPrimary(slot);
            if (slot == screen.primarySlot) screen.primarySlot = -1;
            break;
        }
        case InputEvent::Kind::KeyDown:
        case InputEvent::Kind::KeyUp: {
            float value = e.kind == InputEvent::Kind::KeyDown ? 1.0f : 0.0f;
            (e.key == Key::Escape ? keyboard_->escape : keyboard_->back) = value;
            break;
        }
    }
}

// Works in two passes: the actions first collect their pending callbacks, which are then emitted
// in the order collected.
void InputSystem::EvaluateActions() {
    std::vector<InputAction::Pending> pending;
    auto assets = assets_;
    for (auto* asset : assets) {
        for (auto& map : asset->ActionMaps()) {
            for (auto& action : map->Actions()) action->Evaluate(time_, updateCount_, pending);
        }
    }
    // Every action has taken in the event before any callback runs.
    for (const auto& p : pending) {
        // An earlier callback may have unregistered the asset or disabled the action. The asset is
        // looked up in the live list by pointer value before p.action is touched.
        bool assetAlive = std::find(assets_.begin(), assets_.end(), p.asset) != assets_.end();
        if (!assetAlive || !p.action->Enabled()) continue;
        p.action->Emit(p);
    }
}

}  // namespace engine::input
