/*
 * Owns a scene's root objects and schedules its behaviours for Start, Update and LateUpdate.
 * Registration stamps a behaviour with a growing sequence number, and both walks and the start
 * queue are ordered by it. Walks tolerate changes from inside callbacks: leaving behaviours become
 * holes and running cursors are shifted on insertion. A start pass runs BeginStarts, then
 * TakeStart for each index, then FinishStarts. Holes are dropped by CompactBehaviours, which skips
 * a walk that is still running.
 */
#include "engine/scene/Scene.h"

#include <algorithm>
#include <functional>

#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"

namespace engine {

Scene::Scene(std::string name, int handle) : name_(std::move(name)), handle_(handle) {}

Scene::~Scene() {
    DestroyAllNow();
}

GameObject* Scene::CreateObject(std::string name) {
    // Plain new, because make_unique cannot reach the private constructor that Scene uses as a
    // friend.
    auto object = std::unique_ptr<GameObject>(new GameObject(std::move(name), this));
    GameObject* raw = object.get();
    roots_.push_back(std::move(object));
    return raw;
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    out.reserve(roots_.size());
    for (auto& r : roots_) out.push_back(r.get());
    return out;
}

// For "A/B" the head is "A" and the rest "B" is searched below that root. When several roots share
// the name, a failed search in one moves on to the next.
GameObject* Scene::Find(std::string_view path) const {
    auto slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (auto& r : roots_) {
        if (r->Name() != head || r->IsDestroyed()) continue;
        if (slash == std::string_view::npos) return r.get();
        if (auto* found = r->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

void Scene::AddRoot(std::unique_ptr<GameObject> object) {
    object->parent_ = nullptr;
    object->scene_ = this;
    roots_.push_back(std::move(object));
}

std::unique_ptr<GameObject> Scene::TakeRoot(GameObject* object) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [object](auto& p) { return p.get() == object; });
    if (it == roots_.end()) return nullptr;
    auto owned = std::move(*it);
    roots_.erase(it);
    return owned;
}

namespace {
uint64_t g_behaviourSequence = 0;

bool BySequence(const auto& entry, uint64_t sequence) {
    return entry.sequence < sequence;
}
}  // namespace

void Scene::Walk::Add(Behaviour* b, uint64_t sequence) {
    auto it = std::lower_bound(entries_.begin(), entries_.end(), sequence, BySequence<Entry>);
    if (it != entries_.end() && it->sequence == sequence) {
        // Only a filled hole lowers the count; adding a behaviour that is already present changes
        // nothing.
        if (!it->behaviour) --holes_;
        it->behaviour = b;
        return;
    }
    const size_t at = static_cast<size_t>(it - entries_.begin());
    entries_.insert(it, Entry{sequence, b});
    // Running walks hold indices, so an insertion has to move them. With at 2 and end 5, inserting
    // at 1 gives at 3 and end 6, and the current behaviour is not called twice. Inserting at 4
    // only moves end to 6, so the newcomer is still reached. A sequence above lastSequence sorts
    // past end and is left out.
    for (Cursor* c = cursors_; c; c = c->outer) {
        if (at <= c->at) {
            ++c->at;
            ++c->end;
        } else if (sequence <= c->lastSequence) {
            ++c->end;
        }
    }
}

void Scene::Walk::Remove(Behaviour* b, uint64_t sequence) {
    auto it = std::lower_bound(entries_.begin(), entries_.end(), sequence, BySequence<Entry>);
    // A second removal finds null instead of b and returns, which keeps holes_ exact.
    if (it == entries_.end() || it->behaviour != b) return;
    it->behaviour = nullptr;
    ++holes_;
}

template <typename Visit>
void Scene::Walk::Run(uint64_t lastSequence, Visit&& visit) {
    Cursor cursor{0, entries_.size(), lastSequence, cursors_};
    cursors_ = &cursor;
    // Unlinks the cursor even if visit throws; it lives on this stack frame and would otherwise
    // dangle in the chain.
    struct Restore {
        Cursor*& cursors;
        Cursor* outer;
        ~Restore() { cursors = outer; }
    } restore{cursors_, cursor.outer};
    // Place and bounds are read again each round, since visit may insert entries, reallocate the
    // vector or clear it.
    for (; cursor.at < cursor.end && cursor.at < entries_.size(); ++cursor.at) {
        if (Behaviour* b = entries_[cursor.at].behaviour) visit(b);
    }
}

void Scene::Walk::Compact() {
    // Not while a walk runs (a frame run from inside an Update): its places would move.
    if (holes_ == 0 || cursors_) return;
    std::erase_if(entries_, [](const Entry& e) { return e.behaviour == nullptr; });
    holes_ = 0;
}

void Scene::Walk::Clear() {
    entries_.clear();
    holes_ = 0;
    // A zero end makes each running walk stop once its current visit returns.
    for (Cursor* c = cursors_; c; c = c->outer) c->end = 0;
}

void Scene::RegisterBehaviour(Behaviour* b) {
    // Moved in from another scene, it goes after this scene's own, as a new one would.
    b->sequence_ = ++g_behaviourSequence;
    if (b->enableCalled_) AddToWalks(b);
    if (!b->started_ && b->enableCalled_) QueueStart(b);
}

void Scene::UnregisterBehaviour(Behaviour* b) {
    RemoveFromWalks(b);
    if (b->startSlot_ >= 0 && static_cast<size_t>(b->startSlot_) < starts_.size())
        starts_[static_cast<size_t>(b->startSlot_)] = nullptr;
    b->startSlot_ = -1;
}

void Scene::AddToWalks(Behaviour* b) {
    // A resting behaviour stays out of the update walk until SetUpdateWalked adds it, but its
    // LateUpdate is walked regardless.
    if (b->hasUpdate_ && !b->updateResting_) updates_.Add(b, b->sequence_);
    if (b->hasLateUpdate_) lateUpdates_.Add(b, b->sequence_);
}

void Scene::RemoveFromWalks(Behaviour* b) {
    if (b->hasUpdate_) updates_.Remove(b, b->sequence_);
    if (b->hasLateUpdate_) lateUpdates_.Remove(b, b->sequence_);
}

void Scene::SetUpdateWalked(Behaviour* b, bool walked) {
    if (!b->hasUpdate_) return;
    if (walked)
        updates_.Add(b, b->sequence_);
    else
        updates_.Remove(b, b->sequence_);
}

// A behaviour in a walk is active and enabled; one whose destruction was asked for during the
// frame, or that has not started yet, is passed over.
void Scene::RunUpdates(float deltaTime) {
    // The counter's current value is the limit: a behaviour registered during the pass gets a
    // higher number and waits for the next pass.
    updates_.Run(g_behaviourSequence, [deltaTime](Behaviour* b) {
        if (b->started_ && b->enableCalled_ && !b->IsDestroyed()) b->DoUpdate(deltaTime);
    });
}

void Scene::RunLateUpdates(float deltaTime) {
    lateUpdates_.Run(g_behaviourSequence, [deltaTime](Behaviour* b) {
        if (b->started_ && b->enableCalled_ && !b->IsDestroyed()) b->DoLateUpdate(deltaTime);
    });
}

void Scene::QueueStart(Behaviour* b) {
    if (b->startSlot_ >= 0) return;
    b->startSlot_ = static_cast<int32_t>(starts_.size());
    starts_.push_back(b);
}

size_t Scene::BeginStarts() {
    const size_t count = starts_.size();
    // In creation order, as a walk over every behaviour would start them.
    std::stable_sort(starts_.begin(), starts_.end(), [](Behaviour* a, Behaviour* b) {
        // Nulls sort last and two nulls compare equal, as a strict ordering needs: null, 7, 3
        // becomes 3, 7, null.
        if (!a || !b) return a != nullptr && b == nullptr;
        return a->sequence_ < b->sequence_;
    });
    for (size_t i = 0; i < count; ++i) {
        if (starts_[i]) starts_[i]->startSlot_ = static_cast<int32_t>(i);
    }
    return count;
}

Behaviour* Scene::TakeStart(size_t index) {
    if (index >= starts_.size()) return nullptr;
    Behaviour* b = starts_[index];
    if (!b) return nullptr;
    starts_[index] = nullptr;
    // With its slot released, the behaviour can be queued again during the pass, landing beyond
    // the count being processed.
    b->startSlot_ = -1;
    return b;
}

// Starts queued during the pass move to the front: with count 3 of 5, places 3 and 4 become 0 and
// 1. Take every index below count first, because an entry dropped here untaken keeps its old slot
// and QueueStart would then ignore it.
void Scene::FinishStarts(size_t count) {
    count = std::min(count, starts_.size());
    starts_.erase(starts_.begin(), starts_.begin() + static_cast<std::ptrdiff_t>(count));
    for (size_t i = 0; i < starts_.size(); ++i) {
        if (starts_[i]) starts_[i]->startSlot_ = static_cast<int32_t>(i);
    }
}

void Scene::CompactBehaviours() {
    updates_.Compact();
    lateUpdates_.Compact();
}

void Scene::DestroyAllNow() {
    loaded_ = false;
    // Every behaviour hears OnDisable/OnDestroy before any object is freed.
    std::function<void(GameObject&)> destroyTree = [&](GameObject& o) {
        o.MarkDestroyRequested();
        // Indexed loops, because the callbacks may add components, children or roots and
        // invalidate iterators.
        for (size_t i = 0; i < o.components_.size(); ++i) o.components_[i]->DoDestroy();
        for (size_t i = 0; i < o.children_.size(); ++i) destroyTree(*o.children_[i]);
    };
    for (size_t i = 0; i < roots_.size(); ++i) destroyTree(*roots_[i]);
    // Objects are freed from a local vector, so code run by their destructors finds roots_ already
    // empty.
    auto roots = std::move(roots_);
    roots_.clear();
    roots.clear();
    // Any raw pointers left in the walks and the queue point to freed behaviours by now, so they
    // are dropped.
    updates_.Clear();
    lateUpdates_.Clear();
    starts_.clear();
}

}  // namespace engine
