#pragma once
// The map's idle event of one announced gift: it opens the gift screen, grants the gift when the
// player opens the box (once, however often the box is tapped) and finishes when the screen is
// disposed, so gifts open one at a time in turn with the other queued popups.
#include <memory>

#include "engine/core/Signal.h"
#include "idle/IIdleEvent.h"

namespace Voredude::UI {
class IUIScreen;
struct ScreenData;
}  // namespace Voredude::UI
namespace Voredude::Idle::Rewards {
class GiftEarnedEvent;
}

namespace Voredude::Idle::UI {

class GiftScreen;

class OpenGiftEvent final : public IdleEventBase {
public:
    OpenGiftEvent(std::shared_ptr<Rewards::GiftEarnedEvent> giftEvent,
                  const ::Voredude::UI::ScreenData* giftScreenData)
        : _giftEvent(std::move(giftEvent)), _giftScreenData(giftScreenData) {}
    int Priority() const override { return 1; }
    bool DisableCameraInput() const override { return true; }
    bool BlockLevelStart() const override { return true; }
    bool BypassOpenedScreens() const override { return false; }
    void Execute() override;

    const std::shared_ptr<Rewards::GiftEarnedEvent>& Gift() const { return _giftEvent; }

    // The scene data of the shipped gift screen.
    static const ::Voredude::UI::ScreenData& ScreenData();

private:
    engine::Task<> ExecuteAsync();
    void HandleGiftClaimed();

    std::shared_ptr<Rewards::GiftEarnedEvent> _giftEvent;
    const ::Voredude::UI::ScreenData* _giftScreenData;
    engine::ScopedConnection _claimed;
};

}  // namespace Voredude::Idle::UI
