#pragma once
// A component attached to a scene object. The engine calls its lifecycle in this order:
// Awake (when created on an active object, or when it first becomes active), OnEnable,
// Start (before its first Update), Update/LateUpdate every frame while active and enabled,
// OnDisable, and OnDestroy when it is destroyed (deferred to the end of the frame).
// An exception escaping any of these is logged with the behaviour's type; play goes on.
#include <functional>
#include <string>
#include <type_traits>

#include "engine/core/Cancellation.h"
#include "engine/core/TaskFwd.h"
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

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update(float /*deltaTime*/) {}
    virtual void LateUpdate(float /*deltaTime*/) {}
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
