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
    // A behaviour without an Update (or LateUpdate) of its own is called once and then left out
    // of the frame loop's walk: the base versions note that they ran.
    virtual void Update(float /*deltaTime*/) { hasUpdate_ = false; }
    virtual void LateUpdate(float /*deltaTime*/) { hasLateUpdate_ = false; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class GameObject;
    friend class Scene;
    friend class Engine;
    friend class SceneManager;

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
    // The frame loop's lists in the scene (Scene): creation order, and the places in the lists.
    uint64_t sequence_ = 0;
    int32_t updateSlot_ = -1;
    int32_t lateUpdateSlot_ = -1;
    int32_t startSlot_ = -1;
    bool hasUpdate_ = true;
    bool hasLateUpdate_ = true;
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
