/*
 * Builds the HUD button of one in-game booster and turns the outcome of each use into a sound.
 * Create assembles the objects, Setup binds a booster and subscribes to its OnBoosterPerformed
 * signal, and HandlePerformed answers that signal. The sound therefore follows the booster's own
 * verdict on the use, not the tap. Dispose ends the subscription and forgets the booster.
 */
#include "ui/level/hud/InGameBoosterButton.h"

#include "core/GameServices.h"
#include "economy/boosters/InGameBooster.h"
#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "ui/framework/audio/IPetShopAudioService.h"
#include "ui/framework/audio/SoundGroupIDs.h"
#include "ui/framework/audio/SoundNames.h"
#include "ui/framework/screens/ScreenLayoutKit.h"
#include "ui/level/hud/DirectIAPButton.h"

namespace Voredude::Gameplay::UI::BoosterButtons {

namespace {

using Kit = Voredude::UI::ScreenLayoutKit;
constexpr float kButtonSize = 170;

// Without an audio service this does nothing. The task is forgotten, so no caller waits for the
// sound.
void PlayUiSound(const char* name) {
    auto* audio = ServiceLocator::GameServices::GetService<Audio::IPetShopAudioService>();
    if (!audio) return;
    ZizivodiVuruv::SoundPlayerProperties properties;
    properties.Additively = true;
    audio->PlayAudio(name, properties, ZizivodiVuruv::SoundGroupIDs::UI).Forget();
}

}  // namespace

InGameBoosterButton* InGameBoosterButton::Create(engine::GameObject& parent) {
    auto* button = Kit::PillButton(&parent, "InGameBoosterButton", "", {0.5f, 0.5f},
                                   {kButtonSize, kButtonSize}, {}, Kit::kPaper, Kit::kInk);
    auto& object = button->GetGameObject();
    // The object stays inactive until the view, its look and the store badge are wired, so nothing
    // on it becomes active half built.
    object.SetActive(false);
    auto* view = object.AddComponent<InGameBoosterButton>();
    view->BuildLook(object, kButtonSize);
    // The store badge, shown when none is left, buys more with real money.
    if (view->_storeRoot) {
        auto* image = view->_storeRoot->GetComponent<engine::ui::Image>();
        // The badge has to receive taps itself, as a button lying on top of the booster's own
        // button.
        if (image) image->SetRaycastTarget(true);
        auto* badge = view->_storeRoot->AddComponent<engine::ui::Button>();
        badge->SetTargetGraphic(image);
        view->_directIAPButton = view->_storeRoot->AddComponent<DirectIAPButton>();
        view->_directIAPButton->_purchaseButton = badge;
    }
    object.SetActive(true);
    return view;
}

void InGameBoosterButton::Setup(Boosters::Booster* booster) {
    BoosterButton::Setup(booster);
    // The cast gives null for a null booster or one of another kind; the base set-up has run by
    // then, but no result is listened for.
    _inGameBooster = dynamic_cast<Boosters::InGameBooster*>(booster);
    // A booster without a store product leaves the badge's purchase unset.
    if (_directIAPButton && booster && !booster->StoreProductId().empty())
        _directIAPButton->Setup(booster->StoreProductId());
    if (_inGameBooster)
        _performed = _inGameBooster->OnBoosterPerformed.Connect(
            [this](bool performed) { HandlePerformed(performed); });
}

void InGameBoosterButton::Dispose() {
    BoosterButton::Dispose();
    _performed.Disconnect();
    _inGameBooster = nullptr;
}

void InGameBoosterButton::HandlePerformed(bool performed) {
    if (performed) {
        PlayUiSound(ZizivodiVuruv::SoundNames::BOOSTER_INGAME);
        return;
    }
    engine::Log::Info("You can't use " + (_inGameBooster ? _inGameBooster->Name() : std::string()));
    PlayUiSound(ZizivodiVuruv::SoundNames::POPUP_CLOSED);
}

}  // namespace Voredude::Gameplay::UI::BoosterButtons
