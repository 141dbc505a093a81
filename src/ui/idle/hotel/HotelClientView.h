#pragma once
// How a hotel client looks: a person picked by its template and its seed (the same identity
// always looks the same, so the owner who fetches a pet looks like the one who brought it), the
// check-in bell while it waits at the desk for the player's tap, drawn in queue order, facing
// its way.
#include <string>
#include <vector>

#include "engine/core/Signal.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class SpriteRenderer;
}

namespace Voredude::Idle::Hotel::Clients {
class HotelClient;
class HotelClientState;
}  // namespace Voredude::Idle::Hotel::Clients

namespace Voredude::Idle::Hotel::View {

class CheckInFeedback;

class HotelClientView : public engine::Behaviour {
public:
    // Designer fields, set by the hotel's builder.
    Clients::HotelClient* _client = nullptr;
    engine::SpriteRenderer* _model = nullptr;
    CheckInFeedback* _checkInFeedback = nullptr;
    // The pictures a client may wear, per template.
    std::vector<std::vector<std::string>> _looks;

protected:
    void Start() override;
    void Update(float deltaTime) override;

private:
    void HandleStateChanged(Clients::HotelClientState* previous, Clients::HotelClientState* current);

    engine::ScopedConnection _stateChanged, _checkInStarted, _queue;
};

}  // namespace Voredude::Idle::Hotel::View
