/*
 * Dresses a hotel client, then keeps its sprite order, facing and check-in bell in step with its
 * logic. Start picks the picture and connects to the state machine and the queue; state changes
 * switch the bell, while Update turns the sprite by velocity on a path and by queue direction at
 * the desk.
 */
#include "ui/idle/hotel/HotelClientView.h"

#include "core/navigation/ICanMove.h"
#include "core/utilities/CollectionExtensions.h"
#include "core/utilities/MathExtensions.h"
#include "engine/core/Random.h"
#include "engine/render/EmojiSprites.h"
#include "engine/render/SpriteRenderer.h"
#include "idle/hotel/clients/HotelClient.h"
#include "ui/idle/hotel/CheckInFeedback.h"

namespace Voredude::Idle::Hotel::View {

using Clients::CheckingIn;
using Clients::CheckingOut;

void HotelClientView::Start() {
    if (!_client) return;
    // The look from the client's seed: one generator per client, so a look never changes the
    // game's own random sequence.
    engine::Random look(static_cast<uint64_t>(static_cast<uint32_t>(_client->Identity().AppearanceSeed)));
    const size_t model = static_cast<size_t>(_client->Identity().ModelId);
    if (_model && model < _looks.size() && !_looks[model].empty()) {
        const auto& pictures = _looks[model];
        const std::string picture = Utilities::CollectionExtensions::GetRandom(pictures, look);
        // An unknown picture leaves the sprite as it was set up.
        if (engine::EmojiSprites::Has(picture)) _model->SetSprite(engine::EmojiSprites::Get(picture));
    }
    _stateChanged = _client->StateMachine().OnStateChanged.Connect(
        [this](Clients::HotelClientState* previous, Clients::HotelClientState* current) {
            HandleStateChanged(previous, current);
        });
    _queue = _client->OnPositionInQueueChanged.Connect(
        [this](const Clients::HotelClient::PositionInQueue& position) {
            // Index 0 gets order 0 and index 2 gets -2, so clients further back sort lower.
            if (_model) _model->SetSortingOrder(-position.Index);
        });
    // Handles the state the client is already in. With no previous state, the leaving branch is
    // skipped.
    HandleStateChanged(nullptr, _client->State());
}

void HotelClientView::HandleStateChanged(Clients::HotelClientState* previous,
                                         Clients::HotelClientState* current) {
    if (dynamic_cast<CheckingIn*>(previous)) {
        // Dropped on leaving, so the old state can no longer show the bell.
        _checkInStarted = engine::ScopedConnection();
        if (_checkInFeedback) _checkInFeedback->Hide();
    }
    if (auto* checkingIn = dynamic_cast<CheckingIn*>(current)) {
        _checkInStarted = checkingIn->OnCheckInStarted.Connect([this] {
            if (_checkInFeedback) _checkInFeedback->Show();
        });
        // Check-in may have begun before the connection above, and that signal would have been
        // missed.
        if (checkingIn->HasBegunCheckIn() && _checkInFeedback) _checkInFeedback->Show();
    }
}

void HotelClientView::Update(float) {
    if (!_client || !_model) return;
    auto* movement = _client->Movement();
    if (movement && movement->HasPath()) {
        const auto velocity = movement->Velocity();
        // Near-zero velocity keeps the last facing, so the sprite does not flicker while the
        // client is barely moving.
        if (!Utilities::VectorExtensions::IsAlmostZero(velocity, 1e-5f)) _model->SetFlipX(velocity.x < 0);
        return;
    }
    auto* state = _client->State();
    if (!dynamic_cast<CheckingIn*>(state) && !dynamic_cast<CheckingOut*>(state)) return;
    const float facing = _client->GetPositionInQueue().FacingDirection.x;
    // A purely vertical queue direction says nothing about left or right, so the facing stays.
    if (facing != 0) _model->SetFlipX(facing < 0);
}

}  // namespace Voredude::Idle::Hotel::View
