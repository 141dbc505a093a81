#pragma once
// The hotel's row on the map's HUD: one widget per hotel level; the first ones stand for the
// slots of the current level (empty, or the guest's picture with the time left of its stay),
// the others are locked, each with a button that offers the next hotel level for its price.
// The row shows once the shop's hotel has opened and rebuilds itself on UpdateHotelUIEvent.
#include <string>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "ui/level/screens/LevelScreens.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui
namespace Voredude::Idle {
class UpdateHotelUIEvent;
namespace Events {
class PetShopLoadedEvent;
class PetShopUnloadEvent;
}  // namespace Events
}  // namespace Voredude::Idle
namespace Voredude::Idle::Hotel {
class HotelDataSet;
class HotelSlot;
}  // namespace Voredude::Idle::Hotel
namespace Voredude::View {
class UIFader;
}

namespace Voredude::Idle::UI {

// One slot widget.
class HotelSlotUI : public engine::Behaviour {
public:
    // Designer fields.
    engine::ui::Text* _petIcon = nullptr;
    engine::ui::Text* _emptyIcon = nullptr;
    engine::ui::Text* _timerText = nullptr;
    engine::ui::Button* _upgradeButton = nullptr;

    // None: a locked widget (its upgrade button shows).
    void Setup(Hotel::HotelSlot* slot);
    void UpdateTimer();
    Hotel::HotelSlot* Slot() const { return _slot; }

    // "{0:00.}:{1:00.}:{2:00.}" above one hour left, "{0:00.}:{1:00.}" below.
    static std::string TimerText(double secondsLeft);

protected:
    void OnDestroy() override { _handlers.Clear(); }

private:
    Hotel::HotelSlot* _slot = nullptr;
    Gameplay::UI::ClickBindings _handlers;
};

class IdleHotelUI : public engine::Behaviour {
public:
    static constexpr const char* TableName = "IdleScreen";
    // The named highlight of the first locked slot's button (a bigger hotel's offer).
    static constexpr const char* HotelButtonHighlight = "HotelButton";

    // Designer fields.
    View::UIFader* _fader = nullptr;
    engine::GameObject* _slotParent = nullptr;

    const std::vector<HotelSlotUI*>& ActiveSlots() const { return _activeSlots; }
    const std::vector<HotelSlotUI*>& InactiveSlots() const { return _inactiveSlots; }
    bool IsShown() const { return _shown; }

    void UpdateVisibility(bool shouldShow);
    // Shows the row (and rebuilds it) once the shop's hotel has opened.
    void CheckIfShouldBeOn();
    void RefreshSlots();

    // Builds the row into the HUD's content, centred at `y` above the bottom.
    static IdleHotelUI* AddRow(engine::GameObject* parent, float y);

protected:
    void Start() override;
    void Update(float deltaTime) override;
    void OnDestroy() override;

private:
    void HandleUpdate(UpdateHotelUIEvent*);
    void HandlePetShopLoaded(Events::PetShopLoadedEvent*);
    void HandlePetShopUnload(Events::PetShopUnloadEvent*);
    // Destroys the widgets; they point into the level data of a hotel that may be gone.
    void ClearSlots();
    HotelSlotUI* MakeSlot(int index);
    void Listen(bool on);

    std::vector<HotelSlotUI*> _activeSlots;
    std::vector<HotelSlotUI*> _inactiveSlots;
    // The hotel the widgets were built for: another (or none) means they are stale.
    const Hotel::HotelDataSet* _builtFor = nullptr;
    bool _shown = false;
    bool _listening = false;
};

}  // namespace Voredude::Idle::UI
