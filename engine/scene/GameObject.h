#pragma once
// A named scene object with a transform (parent, ordered children, position and scale), an
// active flag and behaviours. Root objects are owned by their scene, children by their parent.
// Destroy is deferred to the end of the frame.
#include <cstring>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

namespace engine {

class Scene;

class GameObject : public Object {
public:
    // Creates an object at the root of the active scene, or under the given parent.
    static GameObject* Create(std::string name, GameObject* parent = nullptr);
    static GameObject* Create(std::string name, Scene& scene);
    static void Destroy(GameObject* object);
    static void Destroy(Behaviour* behaviour);
    // Moves a root object into the scene that survives scene changes.
    static void DontDestroyOnLoad(GameObject* object);

    ~GameObject() override;

    Scene* GetScene() const { return scene_; }

    // Activity.
    bool ActiveSelf() const { return activeSelf_; }
    // Active itself and under active parents (kept up to date on every change, not walked).
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    // Transform. Positions compose as parent position + parent scale * local position. The
    // world position and scale are kept until this object or a parent moves, scales or changes
    // parent (the same float operations as composing them afresh).
    Vector3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p) {
        if (positionLaidOut_ && !layoutChanged_ && !SameBits(p, localPosition_)) MarkLayoutChanged();
        localPosition_ = p;
        if (!worldDirty_) MarkWorldDirty();
    }
    Vector3 Position() const {
        if (worldDirty_) ComputeWorld();
        return worldPosition_;
    }
    void SetPosition(Vector3 world);
    Vector3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vector3 s) {
        localScale_ = s;
        if (!worldDirty_) MarkWorldDirty();
    }
    Vector3 LossyScale() const {
        if (worldDirty_) ComputeWorld();
        return worldScale_;
    }
    void GetWorldPositionAndScale(Vector3& position, Vector3& scale) const {
        if (worldDirty_) ComputeWorld();
        position = worldPosition_;
        scale = worldScale_;
    }
    float Rotation() const { return rotation_; }  // degrees around z
    void SetRotation(float degrees) { rotation_ = degrees; }

    GameObject* Parent() const { return parent_; }
    // Reparents; with keepWorldPosition the world position stays where it was.
    void SetParent(GameObject* parent, bool keepWorldPosition = true);
    size_t ChildCount() const { return children_.size(); }
    GameObject* GetChild(size_t index) const { return children_.at(index).get(); }
    std::vector<GameObject*> Children() const;
    size_t SiblingIndex() const;
    void SetSiblingIndex(size_t index);
    // Finds a descendant by a path of names separated by '/' ("Panel/Button").
    GameObject* Find(std::string_view path) const;

    // Whether something a canvas's layout reads (see LayoutInputs) may have changed at or below
    // this object since the canvas holding it last looked. A mark goes up to the first parent
    // already marked, so a marked object's parents are all marked and a canvas whose root is
    // unmarked has nothing new to look at; the canvas clears the marks of its tree, top down.
    bool LayoutChanged() const { return layoutChanged_; }
    void MarkLayoutChanged() {
        if (!layoutChanged_) MarkLayoutChangedFrom(this);
    }
    // This object and every marked descendant unmarked.
    void ClearLayoutChanged();
    // A canvas's layout read this object's position (a layout controller places it): from now
    // on a move marks it. Until then a move marks nothing: the layout reads no other object's
    // position, and whatever makes one placed (a controller added, enabled or set, the object
    // moved under one) marks by itself.
    void SetPositionLaidOut() const { positionLaidOut_ = true; }

    // A behaviour whose Update rests until this object's world transform may have changed: the
    // first move, scaling or change of parent of the object or of a parent after the world
    // position was last read wakes it (so it reads the position before it rests again). One per
    // object; the behaviour clears it (null) before it goes.
    Behaviour* MoveWaker() const { return moveWaker_; }
    void SetMoveWaker(Behaviour* waker) { moveWaker_ = waker; }

    // Components.
    template <typename T, typename... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Behaviour, T>, "components derive from engine::Behaviour");
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        Attach(std::move(component), detail::ComponentClass::For<T>(), Behaviour::DeclaresUpdate<T>(),
               Behaviour::DeclaresLateUpdate<T>());
        return raw;
    }
    // First live component that is a T (class, subclass or interface), or null.
    template <typename T>
    T* GetComponent() const {
        for (auto& c : components_) {
            if (c->IsDestroyed()) continue;
            if (auto* t = c->template As<T>()) return t;
        }
        return nullptr;
    }
    template <typename T>
    bool TryGetComponent(T*& out) const {
        out = GetComponent<T>();
        return out != nullptr;
    }
    template <typename T>
    void GetComponents(std::vector<T*>& into) const {
        for (auto& c : components_) {
            if (c->IsDestroyed()) continue;
            if (auto* t = c->template As<T>()) into.push_back(t);
        }
    }
    // Depth first, this object first.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto& child : children_) {
            if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <typename T>
    void GetComponentsInChildren(std::vector<T*>& into, bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) return;
        GetComponents<T>(into);
        for (auto& child : children_) child->GetComponentsInChildren<T>(into, includeInactive);
    }
    const std::vector<std::unique_ptr<Behaviour>>& Components() const { return components_; }

private:
    friend class Scene;
    friend class SceneManager;
    friend class Behaviour;
    friend class Engine;
    GameObject(std::string name, Scene* scene);

    void Attach(std::unique_ptr<Behaviour> component, detail::ComponentClass& componentClass, bool hasUpdate,
                bool hasLateUpdate);
    void RefreshActivationRecursive();
    void UpdateActiveInHierarchy();
    // This object and every descendant not yet marked (a marked object's are all marked).
    void MarkWorldDirty();
    // From the nearest parent whose world transform is kept, down to this object.
    void ComputeWorld() const;
    void MarkDestroyRecursive();
    // Marks `from` and its parents up to the first one already marked.
    static void MarkLayoutChangedFrom(GameObject* from);
    static bool SameBits(const Vector3& a, const Vector3& b) { return std::memcmp(&a, &b, sizeof a) == 0; }
    void SetSceneRecursive(Scene* scene);
    std::unique_ptr<GameObject> DetachFromOwner();
    void RemoveDestroyedComponents();

    Scene* scene_;
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Behaviour>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    Vector3 localPosition_{};
    Vector3 localScale_{1, 1, 1};
    float rotation_ = 0;
    // The kept world transform; while dirty, every descendant is dirty too.
    mutable Vector3 worldPosition_{};
    mutable Vector3 worldScale_{1, 1, 1};
    mutable bool worldDirty_ = true;
    bool layoutChanged_ = false;
    mutable bool positionLaidOut_ = false;
    Behaviour* moveWaker_ = nullptr;
};

}  // namespace engine
