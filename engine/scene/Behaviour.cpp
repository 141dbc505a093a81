/*
 * Runs a component's lifecycle as a small state machine over its flags. RefreshActivation compares
 * the owner's activity and enabled_ with what has already been called and picks DoAwake, DoEnable
 * or DoDisable; DoDestroy ends it. Each flag is set before its callback, so a callback that
 * re-enters finds the step already taken. Registration with the scene must come first, since
 * enabling puts the component in the scene's walks and start queue.
 */
#include "engine/scene/Behaviour.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/TypeName.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {

Behaviour::Behaviour() = default;

Behaviour::~Behaviour() {
    if (owner_ && owner_->GetScene()) owner_->GetScene()->UnregisterBehaviour(this);
}

bool Behaviour::IsActiveAndEnabled() const {
    return enabled_ && !destroyed_ && owner_ && owner_->ActiveInHierarchy();
}

void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    if (owner_) owner_->MarkLayoutChanged();
    enabled_ = enabled;
    RefreshActivation();
}

void Behaviour::Invoke(const char* step, const std::function<void()>& call) {
    try {
        call();
    } catch (const std::exception& e) {
        Log::Exception(ShortTypeName(typeid(*this)) + "." + step + " failed on '" +
                       (owner_ ? owner_->Name() : std::string()) + "': " + DescribeException(e));
    } catch (...) {
        Log::Exception(ShortTypeName(typeid(*this)) + "." + step + " failed: unknown exception");
    }
}

void Behaviour::DoAwake() {
    if (awoken_ || destroyed_) return;
    awoken_ = true;
    Invoke("Awake", [this] { Awake(); });
}

void Behaviour::DoEnable() {
    if (enableCalled_ || destroyed_) return;
    enableCalled_ = true;
    if (owner_ && owner_->GetScene()) {
        Scene* scene = owner_->GetScene();
        scene->AddToWalks(this);
        // A component disabled before its Start has run is queued again at the next enable.
        if (!started_) scene->QueueStart(this);
    }
    Invoke("OnEnable", [this] { OnEnable(); });
}

void Behaviour::DoDisable() {
    if (!enableCalled_) return;
    enableCalled_ = false;
    if (owner_ && owner_->GetScene()) owner_->GetScene()->RemoveFromWalks(this);
    Invoke("OnDisable", [this] { OnDisable(); });
}

void Behaviour::SetUpdateResting(bool resting) {
    if (updateResting_ == resting) return;
    updateResting_ = resting;
    // In the walks only between OnEnable and OnDisable; the next OnEnable follows the flag.
    if (!enableCalled_ || destroyed_ || !owner_ || !owner_->GetScene()) return;
    owner_->GetScene()->SetUpdateWalked(this, !resting);
}

void Behaviour::DoStartIfNeeded() {
    if (started_ || destroyed_ || IsDestroyed()) return;
    started_ = true;
    Invoke("Start", [this] { Start(); });
}

void Behaviour::DoUpdate(float dt) {
    try {
        Update(dt);
    } catch (...) {
        // The handler is still active here, so the bare throw rethrows the caught exception inside
        // Invoke, which logs it. The ordinary path builds no std::function.
        Invoke("Update", [] { throw; });
    }
}

void Behaviour::DoLateUpdate(float dt) {
    try {
        LateUpdate(dt);
    } catch (...) {
        Invoke("LateUpdate", [] { throw; });
    }
}

void Behaviour::DoDestroy() {
    if (destroyed_) return;
    // OnDisable runs while the token is still live; only then are the bound tasks cancelled and
    // OnDestroy called, which a component that never awoke doesn't get.
    DoDisable();
    destroyed_ = true;
    MarkDestroyRequested();
    destroySource_.Cancel();
    if (awoken_) Invoke("OnDestroy", [this] { OnDestroy(); });
}

void Behaviour::RefreshActivation() {
    if (destroyed_ || !owner_) return;
    bool active = owner_->ActiveInHierarchy();
    if (active && !awoken_) DoAwake();
    // enabled_ and destroyed_ are read after Awake, which may have changed them.
    bool on = active && enabled_ && !destroyed_;
    if (on && !enableCalled_) DoEnable();
    if (!on && enableCalled_) DoDisable();
}

}  // namespace engine
