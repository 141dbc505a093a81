/*
 * Covers a journey between shops with an airplane that repeats its flight while outside calls
 * update the progress bar. Setup fades the screen in and starts FlightLoop, which runs
 * independently of SetProgress until its cancellation token is set. Close starts Leave, which
 * fades out before cancelling the loop and closing the screen; Dispose cancels it too, for a
 * screen removed in another way. Build supplies the points, curve and tweener that the flight
 * reads, so it must come before Setup.
 */
#include "ui/idle/travel/PetShopLoadingScreen.h"

#include <cmath>

#include "core/GameServices.h"
#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/core/Task.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "idle/petshop/PetShopBundleData.h"
#include "ui/framework/audio/IPetShopAudioService.h"
#include "ui/framework/audio/SoundGroupIDs.h"
#include "ui/framework/audio/SoundNames.h"
#include "ui/framework/screens/ScreenLayoutKit.h"
#include "ui/framework/widgets/tweeners/CustomScalingTweener.h"
#include "ui/level/screens/LevelScreens.h"

namespace Voredude::Idle::UI {

namespace {

using Kit = ::Voredude::UI::ScreenLayoutKit;
using ServiceLocator::GameServices;

// Over everything but the boot's loading screen.
constexpr int kSortingOrder = 990;
constexpr float kPi = 3.14159265358979f;

std::string Text(const char* entry, const char* fallback) {
    return Gameplay::UI::LocalizedText("PetShopLoadingScreen", entry, fallback);
}

engine::Vector2 XY(const engine::GameObject* o) {
    const auto p = o->LocalPosition();
    return {p.x, p.y};
}

}  // namespace

void PetShopLoadingScreen::Setup() {
    ::Voredude::UI::UIScreen::Setup();
    _closing = false;
    if (auto* group = GetCanvasGroup()) {
        group->SetAlpha(0);
        engine::tween::Fade(group, 1.0f, _fadeDuration).SetUpdate(true);
    }
    // The curve is normalised, so it is scaled by the vector between the points. With Build's
    // points that is (330 + 330, 280 + 40) = (660, 320).
    if (_startPoint && _endPoint) _animationCurveScale = XY(_endPoint) - XY(_startPoint);
    // A cancelled source stays cancelled, so each Setup needs a fresh one, made before FlightLoop
    // takes its token; otherwise a reopened screen would never fly.
    _flightCancellation = engine::CancellationTokenSource();
    StartTask([this] { return FlightLoop(); }).Forget();
}

void PetShopLoadingScreen::SetPetShops(const PetShop::PetShopBundleData& from,
                                       const PetShop::PetShopBundleData& to) {
    // The shop's icon name becomes a sprite tag, which is why Build turns rich text on for these
    // labels.
    if (_fromPetShopIcon) _fromPetShopIcon->SetText(Gameplay::UI::SpriteTag(from.Icon()));
    if (_toPetShopIcon) _toPetShopIcon->SetText(Gameplay::UI::SpriteTag(to.Icon()));
}

void PetShopLoadingScreen::SetProgress(float progress) {
    _progress = progress;
    // The value is passed on unclamped, as a fraction: 0.42 fills 42 percent of the bar and is
    // written as a percentage without decimals.
    if (_fill) _fill->SetFillAmount(progress);
    if (_percentangeText) _percentangeText->SetText(engine::Format("{0:P0}", progress));
}

engine::Task<> PetShopLoadingScreen::FlightLoop() {
    // A duration of zero or less would break the divisions below, and would leave time unable to
    // reach 1.
    if (!_airplane || !_startPoint || _animationDuration <= 0) co_return;
    _flying = true;
    // The destructor clears _flying on each way out, including the early return in mid-flight. The
    // flag stays true during the pauses, so it means that the loop is running, not that the
    // airplane is in the air.
    struct Landed {
        bool& flying;
        ~Landed() { flying = false; }
    } landed{_flying};
    const auto token = _flightCancellation.Token();
    while (!token.IsCancellationRequested()) {
        // 1. From the start point, headed along x.
        if (_airplaneScalingTweener) _airplaneScalingTweener->Play();
        const auto start = _startPoint->LocalPosition();
        _airplane->SetLocalPosition(start);
        // One unit behind the start, so the first step already has a direction to the right to
        // measure the angle from.
        engine::Vector2 previous{start.x - 1, start.y};
        float time = 0;
        // Units per second along x: 660 / 2.2 = 300 with the default values.
        const float speed = _animationCurveScale.x / _animationDuration;
        // 2. One flight: x at an even speed, y along the curve, the nose along the way.
        while (time < 1) {
            co_await engine::NextFrame();
            // Checked right after the wait, before touching the airplane again, because the screen
            // may have been closed during that frame. A flight cut short here isn't counted in
            // _flights.
            if (token.IsCancellationRequested()) co_return;
            auto* engine = engine::Engine::Current();
            const float dt = engine ? engine->DeltaTime() : 0;
            // Time is a fraction of the flight, so a frame of 0.022 seconds adds 0.01. Without a
            // current engine dt is 0 and the airplane waits where it is.
            time += dt / _animationDuration;
            const auto at = _airplane->LocalPosition();
            // x adds up from frame to frame, while y is computed afresh from the start height: a
            // curve value of 0.5 gives -40 + 0.5 * 320 = 120.
            const engine::Vector2 next{at.x + dt * speed,
                                       start.y + _flyAnimationCurve.Evaluate(time) * _animationCurveScale.y};
            const float angle = std::atan2(next.y - previous.y, next.x - previous.x) * 180 / kPi;
            // The offset corrects for the way the glyph is drawn. A step of equal x and y is 45
            // degrees, and 45 - 45 = 0 leaves the glyph unturned, as it already points that way.
            _airplane->SetRotation(angle + _airplaneRotationOffset);
            _airplane->SetLocalPosition({next.x, next.y, at.z});
            previous = next;
        }
        ++_flights;
        // 3. A pause on the ground.
        co_await engine::Delay(static_cast<int>(_animationInterval * 1000));
    }
}

// Called from Leave and again from Dispose, so it has to cope with a screen that has no tweener.
void PetShopLoadingScreen::StopScaling() {
    if (!_airplaneScalingTweener) return;
    auto tween = _airplaneScalingTweener->Tween();
    tween.Kill();
}

void PetShopLoadingScreen::Close() {
    // Later calls are ignored until the next Setup, so the sound and the fade start once.
    if (_closing) return;
    _closing = true;
    StartTask([this] { return Leave(); }).Forget();
}

engine::Task<> PetShopLoadingScreen::Leave() {
    if (auto* audio = GameServices::GetService<Voredude::Audio::IPetShopAudioService>()) {
        ZizivodiVuruv::SoundPlayerProperties once;
        once.Loop = false;
        // Not awaited: the sound plays alongside the fade instead of delaying it.
        audio->PlayAudio(ZizivodiVuruv::SoundNames::AIRPLANE, once, ZizivodiVuruv::SoundGroupIDs::UI)
            .Forget();
    }
    if (auto* group = GetCanvasGroup()) engine::tween::Fade(group, 0.0f, _fadeDuration).SetUpdate(true);
    // Waits as long as the fade lasts, 0.4 seconds as 400 ms. The airplane keeps flying meanwhile,
    // since the loop is cancelled only after the picture has gone.
    co_await engine::DelayRealtime(static_cast<int>(_fadeDuration * 1000));
    StopScaling();
    _flightCancellation.Cancel();
    CloseSelf();
}

void PetShopLoadingScreen::Dispose() {
    // The loop isn't stopped on the spot; it sees the cancelled token when it next resumes.
    _flightCancellation.Cancel();
    StopScaling();
    ::Voredude::UI::UIScreen::Dispose();
}

void PetShopLoadingScreen::Build(engine::Scene& scene) {
    auto [root, screen] = Kit::ScreenRoot<PetShopLoadingScreen>(scene, SceneName, kSortingOrder);
    Kit::Panel(Kit::Fill(root, "Sky"), {0.55f, 0.80f, 0.93f, 1});
    // A few clouds the airplane passes.
    struct Cloud {
        engine::Vector2 at;
        float size;
    };
    const Cloud clouds[] = {{{-320, 560}, 150}, {{300, 430}, 110}, {{-120, -420}, 130}, {{360, -620}, 170}};
    int n = 0;
    for (const auto& cloud : clouds) {
        // The box is larger than the glyph to leave room around it: size 150 gets 240 by 195.
        auto* label = Kit::Label(Kit::Place(root, "Cloud" + std::to_string(++n), {0.5f, 0.5f},
                                            {cloud.size * 1.6f, cloud.size * 1.3f}, cloud.at),
                                 Gameplay::UI::SpriteTag("cloud"), cloud.size, Kit::kPaper);
        label->SetRichText(true);
        label->SetRaycastTarget(false);
    }
    Kit::Label(Kit::Place(root, "Title", {0.5f, 0.5f}, {940, 120}, {0, 330}),
               Text("title", "Off to the next pet shop!"), 60, Kit::kDeepTeal, true);

    // The route: the shop left on the lower left, the shop ahead on the upper right.
    auto icon = [&](const char* name, engine::Vector2 at) {
        auto* holder = Kit::Place(root, name, {0.5f, 0.5f}, {230, 230}, at);
        Kit::Panel(holder, Kit::kPaper, 115);
        auto* text = Kit::Label(Kit::Fill(&holder->GetGameObject(), "Icon"), "", 130, Kit::kInk);
        text->SetRichText(true);
        return text;
    };
    screen->_fromPetShopIcon = icon("FromPetShop", {-330, -200});
    screen->_toPetShopIcon = icon("ToPetShop", {330, 120});
    auto point = [&](const char* name, engine::Vector2 at) {
        auto* rect = Kit::Place(root, name, {0.5f, 0.5f}, {10, 10}, at);
        return &rect->GetGameObject();
    };
    // Both points lie 160 above their shop's icon (-200 to -40, 120 to 280), so the airplane flies
    // over the icons. They share the airplane's parent, which lets FlightLoop use their local
    // positions directly.
    screen->_startPoint = point("StartPoint", {-330, -40});
    screen->_endPoint = point("EndPoint", {330, 280});
    auto* plane = Kit::Place(root, "Airplane", {0.5f, 0.5f}, {170, 170}, {-330, -40});
    auto* planeLabel = Kit::Label(plane, Gameplay::UI::SpriteTag("airplane"), 120, Kit::kInk);
    planeLabel->SetRichText(true);
    planeLabel->SetRaycastTarget(false);
    screen->_airplane = &plane->GetGameObject();
    // The glyph points up and to the right; the nose follows the way.
    screen->_airplaneRotationOffset = -45;
    // Runs from 0 to 1 and is flat at both ends, so the airplane leaves and arrives level and
    // climbs in between.
    screen->_flyAnimationCurve = engine::tween::AnimationCurve::EaseInOut(0, 0, 1, 1);
    auto* scaling = plane->GetGameObject().AddComponent<Voredude::UI::Tweeners::CustomScalingTweener>();
    // Equal to the default _animationDuration. FlightLoop calls Play at each take-off, so a change
    // to one of the two durations puts the scaling out of step with the flight.
    scaling->_duration = 2.2f;
    scaling->_startValue = {0.8f, 0.8f, 1};
    scaling->_endValue = {1.1f, 1.1f, 1};
    scaling->_animationCurve = engine::tween::AnimationCurve::EaseInOut(0, 0, 1, 1);
    screen->_airplaneScalingTweener = scaling;

    // The bar and its percentage.
    auto* bar = Kit::Place(root, "Bar", {0.5f, 0.5f}, {760, 64}, {0, -520});
    Kit::Panel(bar, {1, 1, 1, 0.7f}, 32);
    auto* fill = Kit::Panel(Kit::Fill(&bar->GetGameObject(), "Fill"), Kit::kLeaf, 32);
    // Filled mode is what makes SetFillAmount reveal part of the image; the bar starts empty, in
    // line with the "0%" label below.
    fill->SetType(engine::ui::ImageType::Filled);
    fill->SetFillMethod(engine::ui::FillMethod::Horizontal);
    fill->SetFillOrigin(0);
    fill->SetFillAmount(0);
    screen->_fill = fill;
    screen->_percentangeText = Kit::Label(Kit::Place(root, "Percentage", {0.5f, 0.5f}, {400, 90}, {0, -610}),
                                          "0%", 48, Kit::kDeepTeal, true);
    root->SetActive(true);
}

}  // namespace Voredude::Idle::UI
