/*
 * Lets the player pick a pre-game booster and shows, with mark, glow and looping sound, whether
 * the pick counts. A tap goes through UseBooster to Toggle, which flips the raw choice, and
 * RefreshState then derives from it what is shown. The sound follows the shown state and starts
 * asynchronously, so _soundWanted holds the wish while _soundPlayer holds the player once there is
 * one. Create wires the objects that the other methods use, and tolerates none of them being shown
 * before a refresh.
 */
#include "ui/level/hud/PreGameBoosterButton.h"

#include "core/GameServices.h"
#include "economy/boosters/PreGameBooster.h"
#include "engine/core/Task.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/framework/audio/IPetShopAudioService.h"
#include "ui/framework/audio/SoundGroupIDs.h"
#include "ui/framework/audio/SoundNames.h"
#include "ui/framework/audio/SoundPlayer.h"
#include "ui/framework/screens/ScreenLayoutKit.h"
#include "ui/framework/tooltips/Tooltip.h"
#include "ui/framework/widgets/transitions/UIFader.h"
#include "ui/level/hud/InfiniteBoosterTimer.h"

namespace Voredude::Gameplay::UI::BoosterButtons {

namespace {

using Kit = Voredude::UI::ScreenLayoutKit;
constexpr float kButtonSize = 170;

// Ignores a missing object and skips SetActive when the state already matches, so repeated
// refreshes cost no extra activation.
void Show(engine::GameObject* object, bool on) {
    if (object && object->ActiveSelf() != on) object->SetActive(on);
}

// The corner radius of half the size makes the square panel a disc: size 210 gets radius 105. It
// takes no raycasts, so it cannot catch taps.
engine::GameObject* Ring(engine::GameObject& root, const char* name, float size, float alpha) {
    auto* rect = Kit::Place(&root, name, {0.5f, 0.5f}, {size, size});
    auto* image = Kit::Panel(rect, {1, 1, 1, alpha}, size / 2);
    image->SetRaycastTarget(false);
    return &rect->GetGameObject();
}

}  // namespace

PreGameBoosterButton* PreGameBoosterButton::Create(engine::GameObject& parent) {
    // The holder is 170 + 40 = 210 wide, just enough for the larger ring, which reaches 20 units
    // past the button on each side.
    auto* holder =
        Kit::Place(&parent, "PreGameBoosterButton", {0.5f, 0.5f}, {kButtonSize + 40, kButtonSize + 40});
    auto& root = holder->GetGameObject();
    root.SetActive(false);
    // The glow sits behind the button, so it shows as a ring around it.
    auto* expanding = Ring(root, "ExpandingCircles", kButtonSize + 40, 0.35f);
    // At 188 this ring reaches 9 units past the button on each side, inside the fainter one.
    auto* glow = Ring(root, "Glow", kButtonSize + 18, 0.8f);
    auto* button = Kit::PillButton(&root, "Button", "", {0.5f, 0.5f}, {kButtonSize, kButtonSize}, {},
                                   Kit::kPaper, Kit::kInk);
    auto& object = button->GetGameObject();
    // The view sits on the holder, not on the pill button, because the rings and the tooltip are
    // the button's siblings and belong to the same view.
    auto* view = root.AddComponent<PreGameBoosterButton>();
    view->BuildLook(object, kButtonSize);
    view->_expandingCirclesParticles = expanding;
    view->_glowParticle = glow;
    // The selected mark: a tick in the lower left corner.
    auto* mark = Kit::Place(&object, "Selected", {0, 0}, {70, 70}, {20, 20});
    Kit::Panel(mark, Kit::kLeaf, 35)->SetRaycastTarget(false);
    Kit::Label(Kit::Fill(&mark->GetGameObject(), "Tick"), "\xE2\x9C\x93", 48, Kit::kPaper, true);
    view->_toggleRoot = &mark->GetGameObject();
    // The infinite timer under the icon.
    auto* timerRect = Kit::Place(&object, "InfiniteTimer", {0.5f, 0}, {150, 50}, {0, 8});
    auto* timerBack = Kit::Panel(timerRect, Kit::kTeal, 25);
    timerBack->SetRaycastTarget(false);
    auto* timer = timerRect->GetGameObject().AddComponent<InfiniteBoosterTimer>();
    timer->_rootImage = timerBack;
    timer->_timerText = Kit::Label(Kit::Fill(&timerRect->GetGameObject(), "Time"), "", 30, Kit::kPaper, true);
    view->_infiniteTimer = timer;
    // The locked message above the button.
    auto* tipRect = Kit::Place(&root, "LockedTooltip", {0.5f, 1}, {420, 110}, {0, 70});
    auto& tip = tipRect->GetGameObject();
    Kit::Panel(tipRect, Kit::kInk, 30)->SetRaycastTarget(false);
    auto* group = tip.AddComponent<engine::ui::CanvasGroup>();
    // The tooltip must not block taps on what lies under it, and it starts transparent so that its
    // fader can bring it in.
    group->SetBlocksRaycasts(false);
    group->SetAlpha(0);
    auto* fader = tip.AddComponent<View::UIFader>();
    fader->_canvasGroup = group;
    fader->_fadeDuration = 0.2f;
    fader->_scaledTime = false;
    auto* tooltip = tip.AddComponent<Voredude::UI::MessageTooltip>();
    tooltip->_uiFader = fader;
    tooltip->_message = Kit::Label(Kit::Fill(&tip, "Message"), "", 32, Kit::kPaper);
    view->_lockedTooltip = tooltip;
    root.SetActive(true);
    tip.SetActive(false);  // shown by a tap on a locked booster
    // The mark and the timer stay hidden until RefreshState chooses between them.
    Show(view->_toggleRoot, false);
    Show(&timerRect->GetGameObject(), false);
    return view;
}

void PreGameBoosterButton::Setup(Boosters::Booster* booster) {
    // The selection and the booster are settled before the base Setup is called, so a refresh made
    // from there already sees the new values and not those of the previous booster.
    _isSelected = false;
    _preGameBooster = dynamic_cast<Boosters::PreGameBooster*>(booster);
    if (_lockedTooltip) _lockedTooltip->SetMessage(_lockedTable, _lockedTableEntry);
    if (_preGameBooster && _preGameBooster->IsInfinite()) {
        _isSelected = true;
        if (_infiniteTimer) _infiniteTimer->Setup(_preGameBooster->BonusId());
    }
    BoosterButton::Setup(booster);
    if (booster) {
        for (auto* particles : {_expandingCirclesParticles, _glowParticle}) {
            if (!particles) continue;
            if (auto* image = particles->GetComponent<engine::ui::Image>()) {
                engine::Color c = booster->ButtonVFXColor();
                // Each ring keeps its own alpha (0.35 and 0.8 from Create) and takes only the
                // booster's red, green and blue.
                c.a = image->GetColor().a;
                image->SetColor(c);
            }
        }
    }
}

// Clearing _soundWanted also covers a sound still being started: its task finds the wish gone and
// stops the player it receives.
void PreGameBoosterButton::Dispose() {
    StopSound();
    _soundWanted = false;
    BoosterButton::Dispose();
    _preGameBooster = nullptr;
}

void PreGameBoosterButton::OnDestroy() {
    Dispose();
    BoosterButton::OnDestroy();
}

// Listeners of OnPressed are told last, when the selection and the look are already up to date. An
// unavailable booster is toggled as well, and then explains itself.
void PreGameBoosterButton::UseBooster() {
    if (!Booster()) return;
    Toggle();
    if (!Booster()->IsAvailable() && _lockedTooltip) _lockedTooltip->Interact();
    OnPressed.Emit(this);
}

void PreGameBoosterButton::Toggle() {
    _isSelected = !_isSelected;
    if (_preGameBooster && _preGameBooster->IsInfinite() && _infiniteTimer)
        _infiniteTimer->SetVisual(_isSelected);
    RefreshState();
}

// The base refresh has to come first, because the steps after it overrule the button's
// interactable state, the count and the infinity badge.
void PreGameBoosterButton::RefreshState() {
    BoosterButton::RefreshState();
    auto* booster = Booster();
    if (!booster) return;
    // The choice stays open on a locked or empty booster: the tap toggles, the look refuses.
    if (_useBoosterButton) _useBoosterButton->SetInteractable(true);
    // The count is only ever hidden here; bringing it back after a deselection is left to the base
    // refresh.
    if (_amountRoot && _amountRoot->ActiveSelf() && _isSelected) _amountRoot->SetActive(false);
    const bool infinite = _preGameBooster && _preGameBooster->IsInfinite();
    // The raw choice and the shown one can differ: a tapped booster that is neither available nor
    // infinite has _isSelected true but _shownSelected false, so it gets no mark, glow or sound.
    _shownSelected = _isSelected && (booster->IsAvailable() || infinite);
    if (infinite) {
        Show(_toggleRoot, false);
        Show(_infinityRoot, false);
        if (_infiniteTimer) Show(&_infiniteTimer->GetGameObject(), true);
    } else {
        Show(_toggleRoot, _shownSelected);
        if (_infiniteTimer) Show(&_infiniteTimer->GetGameObject(), false);
    }
    Show(_expandingCirclesParticles, _shownSelected);
    Show(_glowParticle, _shownSelected);
    UpdateSound(_shownSelected);
}

// Every refresh calls this, so it acts only on a change; otherwise each redraw would start another
// loop.
void PreGameBoosterButton::UpdateSound(bool selected) {
    if (selected == _soundWanted) return;
    _soundWanted = selected;
    if (!selected) {
        StopSound();
        return;
    }
    auto* audio = ServiceLocator::GameServices::GetService<Audio::IPetShopAudioService>();
    if (!audio) return;
    ZizivodiVuruv::SoundPlayerProperties properties;
    properties.Loop = true;
    properties.Additively = true;
    StartTask([this, audio, properties]() -> engine::Task<> {
        // Named first: g++ 12 destroys a temporary made inside co_await twice.
        std::string sound = ZizivodiVuruv::SoundNames::BOOSTER_OUTGAME;
        std::string group = ZizivodiVuruv::SoundGroupIDs::UI;
        // The player arrives later, and the selection may have changed in the meantime.
        auto* player = co_await audio->PlayAudio(std::move(sound), properties, std::move(group));
        if (!player) co_return;
        // Selecting and quickly deselecting lands here: StopSound ran while _soundPlayer was still
        // null, so the late player has to be stopped now or it would loop on.
        if (!_soundWanted) {
            player->Stop();
            co_return;
        }
        _soundPlayer = player;
        // A pooled player that stops is handed out again: forget it then.
        _soundStopped = player->OnSoundPlayerStop.Connect([this](ZizivodiVuruv::SoundPlayer*) {
            _soundPlayer = nullptr;
            _soundStopped.Disconnect();
        });
    }).Forget();
}

// The pointer is cleared and the stop handler disconnected before Stop, so the handler does not
// run for a stop made here. With no player this changes nothing audible.
void PreGameBoosterButton::StopSound() {
    auto* player = _soundPlayer;
    _soundPlayer = nullptr;
    _soundStopped.Disconnect();
    if (player) player->Stop();
}

}  // namespace Voredude::Gameplay::UI::BoosterButtons
