#pragma once
// Plays "popUp_closed" in "UI" once when the screen on the same object is disposed. It finds
// that screen itself when it is created (or, when the screen was added after it, when it
// starts); ListenTo connects another disposal event by hand. The connection ends when the
// component is destroyed.
#include "engine/core/Signal.h"
#include "engine/scene/Behaviour.h"

namespace Voredude::UI {

class UIScreenAudioPlayer : public engine::Behaviour {
public:
    template <typename... Args>
    void ListenTo(engine::Signal<Args...>& onDisposed) {
        connection_ = onDisposed.Connect([this](Args...) { HandleScreenDisposed(); });
        listening_ = true;
    }
    void HandleScreenDisposed();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override { connection_.Disconnect(); }

private:
    // Listens to the disposal of the screen on this object, once.
    void ListenToOwnScreen();

    engine::ScopedConnection connection_;
    bool listening_ = false;
};

}  // namespace Voredude::UI
