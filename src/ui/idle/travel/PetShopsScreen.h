#pragma once
// The pet-shop selection screen (scene "PetShopsScreen", HUD button "PetShopsButton"): one card
// per shop of the catalogue, in its order — locked, in progress or completed, with its picture,
// name and hotel (its guests' pets, or how many levels open it). Tapping an unlocked card
// travels there (the loader downloads a shop that is not on the device through the download
// screens first); the active shop's card only closes the screen.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/DateTime.h"
#include "engine/core/Signal.h"
#include "ui/framework/screens/UIScreen.h"
#include "ui/level/screens/LevelScreens.h"

namespace engine {
class Scene;
}
namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui
namespace Voredude::Idle::PetShop {
class IPetShopLoader;
class PetShopBundleData;
}  // namespace Voredude::Idle::PetShop
namespace Voredude::Idle::Hotel {
class HotelData;
}
namespace Voredude::UI {
class TimeLabel;
}

namespace Voredude::Idle {

class PetShopCardItem : public engine::Behaviour {
public:
    static constexpr const char* CommonTableReference = "Common";
    static constexpr const char* ScreenTableReference = "PetShops";
    static constexpr const char* EmptyKey = "empty";
    static constexpr const char* SoonKey = "c_coming_soon";
    static constexpr const char* UnlockTooltipKey = "tooltip_hotel_unlock";
    static constexpr const char* ReadyKey = "ready";
    static constexpr size_t GuestSlots = 3;

    engine::Signal<const std::string&> OnChangePetShopButtonClicked;

    // `levelsToOpenHotel`: the levels its hotel needs (none when unknown). `hotelData`: the
    // shop's hotel level with its slots (the active shop's, from the hotel service), which
    // gives each stay its length; none for another shop.
    void Setup(const PetShop::PetShopBundleData& bundleData, int levelsCompleted, bool hotelEnabled,
               std::function<void(const std::string&)> click, bool isCompleted, bool isUnlocked,
               std::optional<int> levelsToOpenHotel, const Hotel::HotelData* hotelData = nullptr);
    bool IsUnlocked() const { return _unlocked; }
    const std::string& PetShopKey() const { return _petShopKey; }
    // The guests' pictures shown.
    const std::vector<std::string>& Guests() const { return _guests; }
    // The check-out countdown: on while a guest's stay runs; the check-out it counts to.
    bool TimerOn() const { return _timerOn; }
    engine::DateTime CheckOutDate() const { return _checkOutDate; }

    // Designer fields.
    engine::ui::Button* _changePetShopButton = nullptr;
    engine::ui::Text* _thumbnail = nullptr;
    engine::ui::Text* _nameText = nullptr;
    engine::ui::Text* _stateText = nullptr;
    engine::ui::Text* _hotelIcon = nullptr;
    std::vector<engine::ui::Text*> _petIconSlots;
    engine::ui::Text* _timeText = nullptr;
    ::Voredude::UI::TimeLabel* _timeLabel = nullptr;
    engine::GameObject *_lockedGroup = nullptr, *_inProgressGroup = nullptr, *_completedGroup = nullptr;

protected:
    void OnDestroy() override;
    void Update(float deltaTime) override;

private:
    void FillPetIcons();
    // Counts to the check-out of the shop's last stay whose slot is known; false when none is.
    bool StartTimer(const Hotel::HotelData* hotelData);

    std::string _petShopKey;
    std::vector<std::string> _guests;
    engine::Connection _click;
    bool _unlocked = false;
    bool _timerOn = false;
    engine::DateTime _checkOutDate;
};

}  // namespace Voredude::Idle

namespace Voredude::Idle::UI {

class PetShopsScreen : public ::Voredude::UI::UIScreen {
public:
    static constexpr const char* SceneName = "PetShopsScreen";
    static constexpr const char* PetsBundleKey = "pet-breeds";

    void Setup(PetShop::IPetShopLoader* petShopLoader);
    void Dispose() override;
    void HandleCardClicked(const std::string& petShopKey);
    const std::vector<PetShopCardItem*>& Cards() const { return _petShopCardList; }

    static void Build(engine::Scene& scene);
    // The HUD's button that opens the screen and hands it the loader.
    static void AddOpenButton(engine::GameObject* parent, float x, float y);

    std::vector<PetShopCardItem*> _petShopCardList;
    engine::ui::Button* _closeButton = nullptr;

private:
    PetShop::IPetShopLoader* _petShopLoader = nullptr;
    Gameplay::UI::ClickBindings _handlers;
    bool _travelling = false;
};

}  // namespace Voredude::Idle::UI
