/*
 * Builds and changes the tree of scene objects: parents own their children, scenes own the roots,
 * and each object owns its components. World transforms are cached, marked stale down the subtree
 * and recomputed from the nearest fresh ancestor, while layout marks travel up towards the root.
 * Activation runs in two passes, first the flags of the whole subtree, then the callbacks. Destroy
 * only marks and queues; RemoveDestroyedComponents drops components once DoDestroy has run on
 * them.
 */
#include "engine/scene/GameObject.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

namespace engine {

namespace {
Vector3 Mul(Vector3 a, Vector3 b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
}
Vector3 Div(Vector3 a, Vector3 b) {
    // A zero scale has no inverse, so that axis gives 0 instead of infinity or NaN.
    auto d = [](float x, float y) { return y == 0 ? 0.0f : x / y; };
    return {d(a.x, b.x), d(a.y, b.y), d(a.z, b.z)};
}
Engine& RequireEngine() {
    auto* e = Engine::Current();
    if (!e) throw std::logic_error("Scene objects need a running engine");
    return *e;
}
}  // namespace

GameObject::GameObject(std::string name, Scene* scene) : Object(std::move(name)), scene_(scene) {}

GameObject::~GameObject() {
    // Children and components go with their owner; the behaviours leave the scene's update list.
    children_.clear();
    // Behaviour's destructor asks its owner for the scene, so the components go while this object
    // is still whole.
    components_.clear();
}

GameObject* GameObject::Create(std::string name, GameObject* parent) {
    if (parent) {
        auto child = std::unique_ptr<GameObject>(new GameObject(std::move(name), parent->scene_));
        child->parent_ = parent;
        child->activeInHierarchy_ = parent->activeInHierarchy_;
        GameObject* raw = child.get();
        parent->children_.push_back(std::move(child));
        raw->MarkLayoutChanged();
        return raw;
    }
    return RequireEngine().Scenes().ActiveScene().CreateObject(std::move(name));
}

GameObject* GameObject::Create(std::string name, Scene& scene) {
    return scene.CreateObject(std::move(name));
}

void GameObject::Destroy(GameObject* object) {
    if (!object || object->IsDestroyed()) return;
    object->MarkLayoutChanged();
    // Marks the subtree now, so Find skips it at once, though the objects live on until the engine
    // takes them from the queue.
    object->MarkDestroyRecursive();
    RequireEngine().QueueDestroy(object);
}

void GameObject::Destroy(Behaviour* behaviour) {
    if (!behaviour || behaviour->IsDestroyed()) return;
    if (behaviour->owner_) behaviour->owner_->MarkLayoutChanged();
    behaviour->MarkDestroyRequested();
    RequireEngine().QueueDestroy(behaviour);
}

void GameObject::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    // Like the engine it stands in for: only a root object (or the root of this one) moves.
    GameObject* root = object;
    while (root->parent_) root = root->parent_;
    Scene& persistent = RequireEngine().Scenes().PersistentScene();
    if (root->scene_ == &persistent) return;
    auto owned = root->scene_->TakeRoot(root);
    if (!owned) return;
    root->SetSceneRecursive(&persistent);
    persistent.AddRoot(std::move(owned));
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    MarkLayoutChanged();
    activeSelf_ = active;
    UpdateActiveInHierarchy();
    RefreshActivationRecursive();
}

void GameObject::UpdateActiveInHierarchy() {
    // The whole subtree first, so that what the callbacks of the refresh see is already true.
    activeInHierarchy_ = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
    for (auto& child : children_) child->UpdateActiveInHierarchy();
}

void GameObject::RefreshActivationRecursive() {
    // Index loops: a callback may add components or children.
    for (size_t i = 0; i < components_.size(); ++i) components_[i]->RefreshActivation();
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->RefreshActivationRecursive();
}

void GameObject::MarkWorldDirty() {
    worldDirty_ = true;
    if (moveWaker_) moveWaker_->SetUpdateResting(false);
    for (auto& child : children_) {
        // A stale child is skipped because its subtree is stale already: ComputeWorld never leaves
        // a fresh object under a stale one. This keeps repeated moves cheap.
        if (!child->worldDirty_) child->MarkWorldDirty();
    }
}

void GameObject::MarkLayoutChangedFrom(GameObject* from) {
    // Stops at the first marked object, which relies on its ancestors being marked too.
    for (GameObject* o = from; o && !o->layoutChanged_; o = o->parent_) o->layoutChanged_ = true;
}

void GameObject::ClearLayoutChanged() {
    layoutChanged_ = false;
    // An unmarked object's descendants are all unmarked.
    for (auto& child : children_)
        if (child->layoutChanged_) child->ClearLayoutChanged();
}

void GameObject::ComputeWorld() const {
    // Up to the nearest kept parent (or the root), then down: each object's position is its
    // parent's plus the parent's scale times its own, and its scale the parent's times its own.
    constexpr size_t kMaxDepth = 64;
    const GameObject* chain[kMaxDepth];
    size_t depth = 0;
    const GameObject* o = this;
    for (; o && o->worldDirty_; o = o->parent_) {
        if (depth == kMaxDepth) {
            // Deeper than any scene builds: the rest through the parents, one at a time.
            o->ComputeWorld();
            break;
        }
        chain[depth++] = o;
    }
    // Runs from the topmost stale object down, since each step reads its parent's fresh values. On
    // one axis, a parent at 10 with scale 2 puts a child with local 3 at 10 + 2 * 3 = 16.
    for (size_t i = depth; i-- > 0;) {
        const GameObject* c = chain[i];
        if (const GameObject* p = c->parent_) {
            c->worldPosition_ = p->worldPosition_ + Mul(p->worldScale_, c->localPosition_);
            c->worldScale_ = Mul(p->worldScale_, c->localScale_);
        } else {
            c->worldPosition_ = c->localPosition_;
            c->worldScale_ = c->localScale_;
        }
        c->worldDirty_ = false;
    }
}

void GameObject::SetPosition(Vector3 world) {
    if (!parent_) {
        SetLocalPosition(world);
        return;
    }
    // The inverse of ComputeWorld: world 16 under a parent at 10 with scale 2 gives local 3. An
    // axis where the parent's scale is 0 gets local 0.
    SetLocalPosition(Div(world - parent_->Position(), parent_->LossyScale()));
}

// Hands the owning pointer to the caller, who must store it, or this object is deleted. A null
// result means the owner didn't hold it.
std::unique_ptr<GameObject> GameObject::DetachFromOwner() {
    if (parent_) {
        auto& siblings = parent_->children_;
        auto it = std::find_if(siblings.begin(), siblings.end(), [this](auto& p) { return p.get() == this; });
        if (it == siblings.end()) return nullptr;
        auto owned = std::move(*it);
        siblings.erase(it);
        parent_ = nullptr;
        return owned;
    }
    return scene_ ? scene_->TakeRoot(this) : nullptr;
}

void GameObject::SetParent(GameObject* parent, bool keepWorldPosition) {
    if (parent == parent_) return;
    // Walks up from the new parent; meeting this object there would mean a cycle of objects owning
    // each other.
    for (GameObject* p = parent; p; p = p->parent_) {
        if (p == this) throw std::logic_error("cannot parent an object under its own descendant");
    }
    // Read before detaching, while the old parent still defines them.
    Vector3 world = Position();
    Vector3 worldScale = LossyScale();
    // The old parent loses a child, the new one gains one (whatever this object's own mark).
    if (parent_) parent_->MarkLayoutChanged();
    auto owned = DetachFromOwner();
    if (!owned) return;
    if (parent) {
        // Moves the component registrations of the whole subtree while scene_ still names the old
        // scene.
        if (parent->scene_ != scene_) SetSceneRecursive(parent->scene_);
        parent_ = parent;
        parent->children_.push_back(std::move(owned));
    } else {
        scene_->AddRoot(std::move(owned));
    }
    // Set by hand: MarkLayoutChangedFrom(this) would stop at once if this object were already
    // marked, leaving the new parents unmarked.
    layoutChanged_ = true;
    MarkLayoutChangedFrom(parent_);
    MarkWorldDirty();
    if (keepWorldPosition) {
        // The local values are worked out again against the new parent; without this the object
        // keeps its old local ones and may jump.
        SetPosition(world);
        SetLocalScale(parent_ ? Div(worldScale, parent_->LossyScale()) : worldScale);
    }
    UpdateActiveInHierarchy();
    RefreshActivationRecursive();
}

std::vector<GameObject*> GameObject::Children() const {
    std::vector<GameObject*> out;
    out.reserve(children_.size());
    for (auto& c : children_) out.push_back(c.get());
    return out;
}

size_t GameObject::SiblingIndex() const {
    if (!parent_) {
        auto roots = scene_->GetRootGameObjects();
        return static_cast<size_t>(std::find(roots.begin(), roots.end(), this) - roots.begin());
    }
    auto& s = parent_->children_;
    return static_cast<size_t>(std::find_if(s.begin(), s.end(), [this](auto& p) { return p.get() == this; }) -
                               s.begin());
}

void GameObject::SetSiblingIndex(size_t index) {
    auto& list = parent_ ? parent_->children_ : scene_->roots_;
    auto it = std::find_if(list.begin(), list.end(), [this](auto& p) { return p.get() == this; });
    if (it == list.end()) return;
    MarkLayoutChanged();
    auto owned = std::move(*it);
    list.erase(it);
    // The index counts after the removal: in A, B, C, moving A to 1 gives B, A, C. Larger values
    // end up last.
    index = std::min(index, list.size());
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(index), std::move(owned));
}

GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* current = this;
    while (!path.empty() && current) {
        auto slash = path.find('/');
        std::string_view head = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        const GameObject* next = nullptr;
        for (auto& c : current->children_) {
            if (c->Name() == head && !c->IsDestroyed()) {
                next = c.get();
                break;
            }
        }
        current = next;
    }
    // An empty path ends here with current still this, and gives null. A path such as "a/b" goes
    // down one child per step, taking the first live match.
    return const_cast<GameObject*>(current == this ? nullptr : current);
}

void GameObject::Attach(std::unique_ptr<Behaviour> component, detail::ComponentClass& componentClass,
                        bool hasUpdate, bool hasLateUpdate) {
    Behaviour* raw = component.get();
    raw->owner_ = this;
    raw->class_ = &componentClass;
    raw->hasUpdate_ = hasUpdate;
    raw->hasLateUpdate_ = hasLateUpdate;
    components_.push_back(std::move(component));
    MarkLayoutChanged();
    // Comes before RefreshActivation, because DoEnable adds the component to the scene's walks.
    if (scene_) scene_->RegisterBehaviour(raw);
    raw->RefreshActivation();
}

void GameObject::MarkDestroyRecursive() {
    MarkDestroyRequested();
    for (auto& c : components_) c->MarkDestroyRequested();
    for (auto& child : children_) child->MarkDestroyRecursive();
}

void GameObject::SetSceneRecursive(Scene* scene) {
    for (auto& c : components_) {
        if (scene_) scene_->UnregisterBehaviour(c.get());
        if (scene) scene->RegisterBehaviour(c.get());
    }
    scene_ = scene;
    for (auto& child : children_) child->SetSceneRecursive(scene);
}

void GameObject::RemoveDestroyedComponents() {
    // Tests destroyed_, set by DoDestroy, and not the mere request, so a component still waiting
    // in the queue stays.
    components_.erase(
        std::remove_if(components_.begin(), components_.end(), [](auto& c) { return c->destroyed_; }),
        components_.end());
}

}  // namespace engine
