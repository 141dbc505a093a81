/*
 * Turns pointer positions and typed keys into calls on UI objects. A pointer event casts a ray,
 * takes the front hit and climbs its parents to the nearest object with a matching handler. What a
 * press found is kept per pointer id as weak references, so the moves and the release that follow
 * reach the objects chosen at the press and not whatever lies under the pointer by then. Text
 * focus is held apart from the pointers: fields claim and release it, and typed input goes to the
 * current holder.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <functional>

#include "engine/core/Log.h"
#include "engine/core/TypeName.h"
#include "engine/ui/InputField.h"

namespace engine::ui {

namespace {

// Calls every active, enabled handler of kind T on one object; false if it has none.
template <typename T>
bool Execute(GameObject* go, const std::function<void(T&)>& call) {
    if (!go || go->IsDestroyed()) return false;
    // Handlers are gathered before any is called, because a call may add, remove or destroy
    // components while the list would still be walked. The loop below then checks each one again,
    // so a handler switched off by an earlier one is skipped.
    std::vector<Ref<Behaviour>> handlers;
    for (auto& c : go->Components()) {
        if (!c->IsDestroyed() && c->IsActiveAndEnabled() && c->template As<T>())
            handlers.emplace_back(c.get());
    }
    for (auto& h : handlers) {
        Behaviour* b = h.Get();
        if (!b || !b->IsActiveAndEnabled()) continue;
        // A throwing handler is logged and the rest still run, so the caller gets to finish its
        // own state changes.
        try {
            call(*b->template As<T>());
        } catch (const std::exception& e) {
            Log::Exception("[EventSystem] " + ShortTypeName(typeid(*b)) + " on '" + go->Name() +
                           "' failed: " + DescribeException(e));
        }
    }
    // True means handlers were found, even if they were skipped or threw.
    return !handlers.empty();
}

// Returns the object that took the event, not whether its handlers succeeded; PointerDown keeps it
// as the press target.
template <typename T>
GameObject* ExecuteHierarchy(GameObject* start, const std::function<void(T&)>& call) {
    GameObject* target = GetEventHandler<T>(start);
    if (target) Execute<T>(target, call);
    return target;
}

// Starts with the object itself and ends at the root; null gives an empty chain.
std::vector<GameObject*> Chain(GameObject* o) {
    std::vector<GameObject*> out;
    for (; o; o = o->Parent()) out.push_back(o);
    return out;
}

}  // namespace

EventSystem& EventSystem::Current() {
    static EventSystem system;
    return system;
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 p) const {
    std::vector<RaycastResult> hits;
    auto canvases = Canvas::SortedCanvases();
    // Walked backwards so the top-most canvas adds its hits first, which makes hits.front() the
    // object in front.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) (*it)->Raycast(p, hits);
    return hits;
}

void EventSystem::Reset() {
    pointers_.clear();
    // Asks the raw pointer, which stays set when the field has been destroyed, so listeners that
    // were told true still get their false.
    bool had = focusedField_ != nullptr;
    textFocus_ = nullptr;
    focusedField_ = nullptr;
    if (had) TextFocusChanged(false);
}

void EventSystem::TextEntered(std::string_view utf8) {
    if (InputField* field = textFocus_.Get()) field->ReceiveText(utf8);
}

void EventSystem::EditKeyPressed(EditKey key) {
    if (InputField* field = textFocus_.Get()) field->ReceiveKey(key);
}

InputField* EventSystem::TextFocus() const {
    return textFocus_.Get();
}

void EventSystem::SetTextFocus(InputField* field) {
    // A field that already holds the focus changes nothing, so the signal is not repeated.
    if (!field || focusedField_ == field) return;
    // The old field ends its editing first and releases the focus through ClearTextFocus. A switch
    // between two fields therefore raises false and then true.
    if (InputField* old = textFocus_.Get()) old->DeactivateInputField();
    textFocus_ = field;
    focusedField_ = field;
    TextFocusChanged(true);
}

void EventSystem::ClearTextFocus(InputField* field) {
    // The holder alone can release the focus; a late call from a field that has already lost it
    // must not take it from the new one.
    if (!focusedField_ || focusedField_ != field) return;
    textFocus_ = nullptr;
    focusedField_ = nullptr;
    TextFocusChanged(false);
}

EventSystem::Pointer& EventSystem::Get(int id) {
    // The first use of an id creates its record. Map references survive the insertion of other
    // ids.
    auto& p = pointers_[id];
    p.data.pointerId = id;
    return p;
}

// Copies the weak references into the plain pointers handlers see, with null for destroyed
// objects. Call it after changing press, rawPress, drag or enter.
void EventSystem::Refresh(Pointer& p) {
    p.data.pointerPress = p.press.Get();
    p.data.rawPointerPress = p.rawPress.Get();
    p.data.pointerDrag = p.drag.Get();
    p.data.pointerEnter = p.enter.Get();
}

// Moving from A1 (inside A) to B, with A and B under one root, sends exit to A1 and A, then enter
// to B; the root hears nothing. Both passes run from the innermost object outwards.
void EventSystem::UpdateHover(Pointer& p, GameObject* hit) {
    GameObject* old = p.enter.Get();
    if (old == hit) return;
    auto oldChain = Chain(old);
    auto newChain = Chain(hit);
    // Exit the old objects up to (not including) the first shared ancestor; enter the new ones.
    for (GameObject* o : oldChain) {
        if (std::find(newChain.begin(), newChain.end(), o) != newChain.end()) break;
        Execute<IPointerExitHandler>(o, [&](IPointerExitHandler& h) { h.OnPointerExit(p.data); });
    }
    // Set between the two passes: exit handlers still see the old object in pointerEnter, enter
    // handlers the new one.
    p.enter = hit;
    Refresh(p);
    for (GameObject* o : newChain) {
        if (std::find(oldChain.begin(), oldChain.end(), o) != oldChain.end()) break;
        Execute<IPointerEnterHandler>(o, [&](IPointerEnterHandler& h) { h.OnPointerEnter(p.data); });
    }
}

void EventSystem::PointerDown(Vector2 point, int id) {
    Pointer& p = Get(id);
    // A second down without a release finishes the first press, so its handlers get their up and
    // end of drag.
    if (p.down) PointerUp(point, id);
    auto hits = RaycastAll(point);
    GameObject* hit = hits.empty() ? nullptr : hits.front().gameObject;
    // A press anywhere but on the focused field ends its editing, before the press is handled.
    if (InputField* field = textFocus_.Get()) {
        bool onField = false;
        // Climbs from the hit, so a press on a child of the field, such as its label, counts as on
        // the field.
        for (GameObject* o = hit; o && !onField; o = o->Parent()) onField = o == &field->GetGameObject();
        if (!onField) field->DeactivateInputField();
    }
    // Must come before the position is overwritten, as it is measured from the last one.
    p.data.delta = point - p.data.position;
    p.data.position = point;
    p.data.pressPosition = point;
    p.data.pointerCurrentRaycast = hit;
    p.data.eligibleForClick = true;
    p.data.dragging = false;
    p.data.used = false;
    p.down = true;
    UpdateHover(p, hit);

    GameObject* press =
        ExecuteHierarchy<IPointerDownHandler>(hit, [&](IPointerDownHandler& h) { h.OnPointerDown(p.data); });
    // With nothing to take the down, the nearest click handler becomes the press target, so the
    // release can still click it.
    if (!press) press = GetEventHandler<IPointerClickHandler>(hit);
    p.press = press;
    p.rawPress = hit;
    // Looked up apart from the press: a button inside a draggable list gives the press to the
    // button and the drag to the list.
    p.drag = GetEventHandler<IDragHandler>(hit);
    Refresh(p);
    if (GameObject* drag = p.drag.Get()) {
        Execute<IInitializePotentialDragHandler>(
            drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(p.data); });
    }
}

void EventSystem::PointerMove(Vector2 point, int id) {
    Pointer& p = Get(id);
    auto hits = RaycastAll(point);
    GameObject* hit = hits.empty() ? nullptr : hits.front().gameObject;
    p.data.delta = point - p.data.position;
    p.data.position = point;
    p.data.pointerCurrentRaycast = hit;
    // A touch only points at something while it is down.
    if (p.down || id == kMousePointer) UpdateHover(p, hit);
    if (!p.down) return;
    GameObject* drag = p.drag.Get();
    if (!drag) return;
    // Compares squares, measured from the press position and not the last move. At the default
    // threshold of 10, a move by (6, 8) gives 36 + 64 = 100 and starts the drag.
    if (!p.data.dragging &&
        (point - p.data.pressPosition).SqrMagnitude() >= dragThreshold_ * dragThreshold_) {
        Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(p.data); });
        p.data.dragging = true;
    }
    if (!p.data.dragging) return;
    // A drag of something else cancels the press: no click comes of it.
    if (GameObject* press = p.press.Get(); press && press != drag) {
        Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(p.data); });
        p.data.eligibleForClick = false;
        // Cleared so the release does not send a second up to the same object. When press and drag
        // are the same object this block is skipped, and the release may still click.
        p.press = nullptr;
        p.rawPress = nullptr;
        Refresh(p);
    }
    Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(p.data); });
}

void EventSystem::PointerUp(Vector2 point, int id) {
    Pointer& p = Get(id);
    if (!p.down) return;
    auto hits = RaycastAll(point);
    GameObject* hit = hits.empty() ? nullptr : hits.front().gameObject;
    p.data.delta = point - p.data.position;
    p.data.position = point;
    p.data.pointerCurrentRaycast = hit;
    Refresh(p);
    GameObject* press = p.press.Get();
    if (press) Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(p.data); });
    // A click needs the release to be over something whose nearest click handler is the pressed
    // object itself, so sliding off a button before letting go cancels it.
    GameObject* clickHandler = GetEventHandler<IPointerClickHandler>(hit);
    if (press && press == clickHandler && p.data.eligibleForClick) {
        Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(p.data); });
    }
    if (GameObject* drag = p.drag.Get(); drag && p.data.dragging) {
        Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(p.data); });
    }
    p.down = false;
    p.data.dragging = false;
    p.data.eligibleForClick = false;
    p.press = nullptr;
    p.rawPress = nullptr;
    p.drag = nullptr;
    Refresh(p);
    // A lifted touch points at nothing, so it leaves what it hovered; the mouse stays where it is.
    if (id != kMousePointer) UpdateHover(p, nullptr);
}

void EventSystem::Click(Vector2 point, int id) {
    PointerDown(point, id);
    PointerUp(point, id);
}

void EventSystem::Drag(Vector2 from, Vector2 to, int steps, int id) {
    PointerDown(from, id);
    steps = std::max(steps, 1);
    // With 4 steps the moves land at 0.25, 0.5, 0.75 and 1 of the way, so the last is at `to`,
    // where the release follows.
    for (int i = 1; i <= steps; ++i) PointerMove(Vector2::Lerp(from, to, static_cast<float>(i) / steps), id);
    PointerUp(to, id);
}

bool EventSystem::IsPointerDown(int id) const {
    // Uses find so that asking about an unknown id adds no record.
    auto it = pointers_.find(id);
    return it != pointers_.end() && it->second.down;
}

}  // namespace engine::ui
