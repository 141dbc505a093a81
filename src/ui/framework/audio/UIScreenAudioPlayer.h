#pragma once
// Plays "popUp_closed" in "UI" once when the screen on the same object is disposed. The
// screen's disposal event is connected with ListenTo (the screen service wires it when the
// component is created); the connection ends when the component is destroyed.
#include "engine/core/Signal.h"
#include "engine/scene/Behaviour.h"

namespace Voredude::UI {

class UIScreenAudioPlayer : public engine::Behaviour {
public:
    template <typename... Args>
    void ListenTo(engine::Signal<Args...>& onDisposed) {
        connection_ = onDisposed.Connect([this](Args...) { HandleScreenDisposed(); });
    }
    void HandleScreenDisposed();

protected:
    void OnDestroy() override { connection_.Disconnect(); }

private:
    engine::ScopedConnection connection_;
};

}  // namespace Voredude::UI
