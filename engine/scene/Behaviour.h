#pragma once
// A component attached to a scene object. The engine calls its lifecycle in this order:
// Awake (when created on an active object, or when it first becomes active), OnEnable,
// Start (before its first Update), Update/LateUpdate every frame while active and enabled,
// OnDisable, and OnDestroy when it is destroyed (deferred to the end of the frame).
// An exception escaping any of these is logged with the behaviour's type; play goes on.
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>

#include "engine/core/Cancellation.h"
#include "engine/core/TaskFwd.h"
#include "engine/scene/ComponentLookup.h"
#include "engine/scene/Object.h"

namespace engine {

class GameObject;
class Scene;

class Behaviour : public Object {
public:
    Behaviour();
    ~Behaviour() override;

    GameObject& GetGameObject() const { return *owner_; }
    // Null until the behaviour is added to an object (while its constructor runs).
    GameObject* TryGetGameObject() const { return owner_; }
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;

    // Cancelled when the behaviour is destroyed; the tasks it starts with StartTask see it.
    CancellationToken DestroyCancellationToken() const { return destroySource_.Token(); }

    // Starts a task bound to this behaviour: every wait inside it ends with a cancellation
    // once the behaviour is destroyed, so the task never touches a dead object. The callable
    // is kept alive for as long as the task runs, so a capturing lambda is safe here.
    template <typename F>
    auto StartTask(F start) -> std::invoke_result_t<F&> {
        CancellationScope scope(DestroyCancellationToken());
        return RunHeld(std::move(start));
    }

    // The first live component of the owner that is a T. (G only defers the lookup until the
    // scene object's class is complete.)
    template <typename T, typename G = GameObject>
    T* GetComponent() const {
        G* owner = owner_;
        return owner ? owner->template GetComponent<T>() : nullptr;
    }

    // This behaviour as a T (its class, a base or an interface), or null; what dynamic_cast
    // gives, looked up by the class's key after the first time.
    template <typename T>
    T* As() {
        if constexpr (std::is_base_of_v<T, Behaviour>) {
            return this;
        } else {
            if (!class_) return dynamic_cast<T*>(this);
            const int key = detail::ComponentKey<T>();
            int32_t offset = class_->Offset(key);
            if (offset == detail::ComponentClass::kUnknown) {
                T* found = dynamic_cast<T*>(this);
                offset =
                    found
                        ? static_cast<int32_t>(reinterpret_cast<char*>(found) - reinterpret_cast<char*>(this))
                        : detail::ComponentClass::kNotA;
                class_->Remember(key, offset);
            }
            if (offset == detail::ComponentClass::kNotA) return nullptr;
            return reinterpret_cast<T*>(reinterpret_cast<char*>(this) + offset);
        }
    }

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // A class that declares no Update (or LateUpdate) of its own is never walked by the frame
    // loop; one that does is walked while it is active and enabled. An override may call these.
    virtual void Update(float /*deltaTime*/) {}
    virtual void LateUpdate(float /*deltaTime*/) {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // A behaviour whose Update has nothing to do until something it owns starts again (a fade,
    // a watched clip) may let its Update rest: the frame loop passes it by until it wakes. It
    // wakes in its place (the walk keeps the order of registration), so a wake during a walk is
    // seen by that walk when the behaviour comes after the one that woke it, as a check at the
    // top of its Update would have seen it. LateUpdate is not affected.
    void SetUpdateResting(bool resting);
    bool UpdateResting() const { return updateResting_; }

private:
    friend class GameObject;
    friend class Scene;
    friend class Engine;
    friend class SceneManager;

    // Whether T, or a class between it and Behaviour, declares an Update (LateUpdate): the name
    // found in T is then not Behaviour's own. One declared private or protected below cannot be
    // named from here, which means the same.
    template <typename T>
    static constexpr bool DeclaresUpdate() {
        return !requires {
            requires std::is_same_v<decltype(&T::Update), void (Behaviour::*)(float)>;
        };
    }
    template <typename T>
    static constexpr bool DeclaresLateUpdate() {
        return !requires {
            requires std::is_same_v<decltype(&T::LateUpdate), void (Behaviour::*)(float)>;
        };
    }

    // Calls one lifecycle step, logging a failure with the behaviour's type.
    void Invoke(const char* step, const std::function<void()>& call);
    void DoAwake();
    void DoEnable();
    void DoDisable();
    void DoStartIfNeeded();
    void DoUpdate(float dt);
    void DoLateUpdate(float dt);
    void DoDestroy();
    // Activation of the owner changed: run Awake/OnEnable or OnDisable as needed.
    void RefreshActivation();

    GameObject* owner_ = nullptr;
    detail::ComponentClass* class_ = nullptr;
    // The frame loop's lists in the scene (Scene): the order of registration, which sorts the
    // lists, and the place in the start queue. A behaviour is in the update lists its class
    // has work for while it is active and enabled (between OnEnable and OnDisable).
    uint64_t sequence_ = 0;
    int32_t startSlot_ = -1;
    bool hasUpdate_ = false;
    bool hasLateUpdate_ = false;
    bool updateResting_ = false;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableCalled_ = false;
    bool destroyed_ = false;
    CancellationTokenSource destroySource_;
};

}  // namespace engine

// Included last so that code including only this header can look components up.
#include "engine/scene/GameObject.h"
