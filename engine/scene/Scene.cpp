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

void Clear(std::vector<Behaviour*>& list, int32_t& slot) {
    if (slot >= 0 && static_cast<size_t>(slot) < list.size()) list[static_cast<size_t>(slot)] = nullptr;
    slot = -1;
}

template <typename Slot>
void Compact(std::vector<Behaviour*>& list, Slot slotOf) {
    std::erase(list, nullptr);
    for (size_t i = 0; i < list.size(); ++i) slotOf(*list[i]) = static_cast<int32_t>(i);
}
}  // namespace

void Scene::RegisterBehaviour(Behaviour* b) {
    // Moved in from another scene, it goes after this scene's own, as a new one would.
    b->sequence_ = ++g_behaviourSequence;
    if (b->hasUpdate_) {
        b->updateSlot_ = static_cast<int32_t>(updates_.size());
        updates_.push_back(b);
    }
    if (b->hasLateUpdate_) {
        b->lateUpdateSlot_ = static_cast<int32_t>(lateUpdates_.size());
        lateUpdates_.push_back(b);
    }
    if (!b->started_ && b->enableCalled_) QueueStart(b);
}

void Scene::UnregisterBehaviour(Behaviour* b) {
    Clear(updates_, b->updateSlot_);
    Clear(lateUpdates_, b->lateUpdateSlot_);
    Clear(starts_, b->startSlot_);
    needsCompact_ = true;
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
    b->startSlot_ = -1;
    return b;
}

void Scene::FinishStarts(size_t count) {
    count = std::min(count, starts_.size());
    starts_.erase(starts_.begin(), starts_.begin() + static_cast<std::ptrdiff_t>(count));
    for (size_t i = 0; i < starts_.size(); ++i) {
        if (starts_[i]) starts_[i]->startSlot_ = static_cast<int32_t>(i);
    }
}

void Scene::DropUpdate(Behaviour* b) {
    Clear(updates_, b->updateSlot_);
    needsCompact_ = true;
}

void Scene::DropLateUpdate(Behaviour* b) {
    Clear(lateUpdates_, b->lateUpdateSlot_);
    needsCompact_ = true;
}

void Scene::CompactBehaviours() {
    if (!needsCompact_) return;
    Compact(updates_, [](Behaviour& b) -> int32_t& { return b.updateSlot_; });
    Compact(lateUpdates_, [](Behaviour& b) -> int32_t& { return b.lateUpdateSlot_; });
    needsCompact_ = false;
}

void Scene::DestroyAllNow() {
    loaded_ = false;
    // Every behaviour hears OnDisable/OnDestroy before any object is freed.
    std::function<void(GameObject&)> destroyTree = [&](GameObject& o) {
        o.MarkDestroyRequested();
        for (size_t i = 0; i < o.components_.size(); ++i) o.components_[i]->DoDestroy();
        for (size_t i = 0; i < o.children_.size(); ++i) destroyTree(*o.children_[i]);
    };
    for (size_t i = 0; i < roots_.size(); ++i) destroyTree(*roots_[i]);
    auto roots = std::move(roots_);
    roots_.clear();
    roots.clear();
    updates_.clear();
    lateUpdates_.clear();
    starts_.clear();
    needsCompact_ = false;
}

}  // namespace engine
