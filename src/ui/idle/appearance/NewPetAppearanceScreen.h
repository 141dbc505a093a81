#pragma once
// The new pet appearance screen: a look that the pet shop's completed levels unlocked, named and
// shown at the scale of the pet's size. The panel scales in and the character slides in; half a
// second later the glow plays, the name is written and the pet fades in with its looping idle
// moves. OK records the look as claimed (PetAppearanceDao) and closes; the back key does
// nothing, so a look is always claimed through OK.
//
// PetAppearanceUnlockedEvent is its idle event (priority 3), one per new look; it finishes when
// the screen is disposed, so several looks show one after another.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "content/AssetReference.h"
#include "engine/core/Math.h"
#include "engine/core/Signal.h"
#include "engine/tween/Tween.h"
#include "idle/IIdleEvent.h"
#include "ui/framework/screens/UIScreen.h"
#include "ui/level/screens/LevelScreens.h"

namespace engine {
class Scene;
}
namespace engine::ui {
class Button;
class CanvasGroup;
class Image;
class Text;
}  // namespace engine::ui
namespace Voredude::Gameplay::Pets {
class IPetAppearanceFactory;
class PetSize;
}  // namespace Voredude::Gameplay::Pets
namespace Voredude::UI {
class CharacterWithGlow;
struct ScreenData;
}  // namespace Voredude::UI

namespace Voredude::Idle::UI {

// A pet size asset named by its bundle and asset name.
struct PetSizeReference : ZizivodiVuruv::AssetBundleSimplified::AssetReference<Gameplay::Pets::PetSize> {};

// A pet size and the scale its pets are shown at.
struct SizeScale {
    ::Voredude::Idle::UI::PetSizeReference PetSizeReference;
    float Scale = 1;
    Gameplay::Pets::PetSize* PetSize = nullptr;  // loaded when the pet is shown
};

class NewPetAppearanceScreen : public ::Voredude::UI::UIScreen {
public:
    static constexpr const char* SceneName = "NewPetAppearanceScreen";
    static constexpr const char* TableName = "NewPetAppearanceScreenTable";
    static constexpr const char* BreedsTable = "PetBreedsTable";

    void Setup() override;
    void Setup(const std::string& petAppearanceId);
    void Dispose() override;
    void HandleOkClick();
    void SetPetAppearance();
    void ShowPet();

    const std::string& AppearanceId() const { return _petAppearanceId; }
    // The pet's picture as shown (glyph name), empty before it is shown.
    const std::string& ShownPet() const { return _shownPet; }

    static void Build(engine::Scene& scene);
    // The picture (glyph name) and tint of a pet model, as the pets of the levels show it; an
    // empty picture for an unknown model.
    static std::pair<std::string, engine::Color> ModelPicture(const std::string& model);

    // Designer fields.
    engine::ui::CanvasGroup* _itemSlot = nullptr;
    engine::ui::Text* _itemText = nullptr;
    engine::ui::Button* _okButton = nullptr;
    SizeScale _itemScaleForSize1, _itemScaleForSize2, _itemScaleForSize3;
    engine::ui::Image* _petGraphic = nullptr;  // the pet's picture
    float _flavorFadeDuration = 0.4f;
    engine::GameObject* _panelTransform = nullptr;
    engine::GameObject* _characterTransform = nullptr;
    ::Voredude::UI::CharacterWithGlow* _characterWithGlow = nullptr;

private:
    engine::Task<> AnimateStart();
    void PlayIdleMoves();

    std::vector<SizeScale> _itemScalesForSizes;
    Gameplay::Pets::IPetAppearanceFactory* _petAppearanceFactory = nullptr;
    std::string _petAppearanceId;
    std::string _shownPet;
    Gameplay::UI::ClickBindings _handlers;
    std::vector<engine::tween::Tween> _tweens;
    bool _claimed = false;
};

class PetAppearanceUnlockedEvent final : public IdleEventBase {
public:
    PetAppearanceUnlockedEvent(const ::Voredude::UI::ScreenData* screenData, std::string appearance)
        : _screenData(screenData), _appearance(std::move(appearance)) {}
    int Priority() const override { return 3; }
    bool DisableCameraInput() const override { return true; }
    bool BlockLevelStart() const override { return true; }
    bool BypassOpenedScreens() const override { return false; }
    void Execute() override;
    const std::string& Appearance() const { return _appearance; }

    static const ::Voredude::UI::ScreenData& ScreenData();
    // Queues one event per look that the pet shop's completed levels unlocked and the player has
    // not claimed. A shop's starting looks (its first levels' pets) are not news: nothing is
    // queued before its first completed level.
    static void CheckForNewAppearances(const std::string& petShopKey);

private:
    engine::Task<> ExecuteAsync();

    const ::Voredude::UI::ScreenData* _screenData;
    std::string _appearance;
};

}  // namespace Voredude::Idle::UI
