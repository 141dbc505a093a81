#pragma once
// The loading screen of a journey between two pet shops (scene "PetShopLoadingScreen"): an
// airplane flies from the old shop's icon to the new one's, again and again, while the bar fills
// with the load's progress and a whole percentage. The pet-shop manager opens it for a load of a
// shop other than the one loaded, tells it both shops, reports progress and closes it; the close
// plays the airplane sound, fades the screen out, stops the flight and removes the screen.
#include <string>

#include "engine/core/Cancellation.h"
#include "engine/core/Math.h"
#include "engine/core/TaskFwd.h"
#include "engine/tween/AnimationCurve.h"
#include "idle/petshop/IPetShopLoadingScreen.h"
#include "ui/framework/screens/ILoadingScreen.h"
#include "ui/framework/screens/UIScreen.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine
namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui
namespace Voredude::UI::Tweeners {
class CustomScalingTweener;
}

namespace Voredude::Idle::UI {

class PetShopLoadingScreen : public ::Voredude::UI::UIScreen,
                             public ::Voredude::UI::ILoadingScreen,
                             public PetShop::IPetShopLoadingScreen {
public:
    static constexpr const char* SceneName = "PetShopLoadingScreen";

    void Setup() override;
    void SetPetShops(const PetShop::PetShopBundleData& from, const PetShop::PetShopBundleData& to) override;
    float Progress() const override { return _progress; }
    void SetProgress(float progress) override;
    // Starts the leave (sound, fade, flight stopped, close-self) and returns at once.
    void Close() override;
    bool PlaysCloseSound() const override { return false; }
    void Dispose() override;

    static void Build(engine::Scene& scene);

    // Flights flown so far (a new one starts after each landing and the interval).
    int Flights() const { return _flights; }
    bool IsFlying() const { return _flying; }

    // Designer fields.
    float _fadeDuration = 0.4f;
    float _animationDuration = 2.2f;
    float _animationInterval = 0.3f;
    engine::ui::Image* _fill = nullptr;
    engine::ui::Text* _fromPetShopIcon = nullptr;
    engine::ui::Text* _toPetShopIcon = nullptr;
    engine::GameObject* _airplane = nullptr;
    engine::GameObject* _startPoint = nullptr;
    engine::GameObject* _endPoint = nullptr;
    engine::tween::AnimationCurve _flyAnimationCurve;
    Voredude::UI::Tweeners::CustomScalingTweener* _airplaneScalingTweener = nullptr;
    float _airplaneRotationOffset = 0;
    engine::ui::Text* _percentangeText = nullptr;

private:
    engine::Task<> FlightLoop();
    engine::Task<> Leave();
    void StopScaling();

    float _progress = 0;
    engine::Vector2 _animationCurveScale;
    engine::CancellationTokenSource _flightCancellation;
    bool _closing = false;
    bool _flying = false;
    int _flights = 0;
};

}  // namespace Voredude::Idle::UI
