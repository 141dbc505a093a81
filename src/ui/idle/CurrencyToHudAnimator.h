#pragma once
// The flight of earned currency to the HUD counters. The screen that granted the currency has
// already credited the wallet; it raises AnimateCurrencyEarnedEvent with the amounts and where
// they were shown. Icons burst out of that place, fly one by one to an overlay counter per
// currency ("CurrencyToHud", over every screen), and each arrival adds its share: the counter
// starts at the wallet's value less the amount and ends on it. The overlay hides a few seconds
// after the latest request.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/CoreEvents.h"
#include "economy/currencies/Cost.h"
#include "engine/core/Math.h"
#include "engine/core/Signal.h"
#include "engine/core/TaskFwd.h"
#include "engine/scene/Behaviour.h"

namespace engine::ui {
class Text;
}

namespace Voredude::Currencies {
class AnimateCurrencyEarnedEvent;
}

namespace Voredude::UI {

// One overlay counter.
class AnimatedCurrencyLabel : public engine::Behaviour {
public:
    void Increment(int increment);
    void SetAmount(int amount);
    int Amount() const { return _amount; }
    engine::Vector2 CurrencyPosition() const { return _position; }

    std::string _currencyId;
    engine::ui::Text* _countLabel = nullptr;
    engine::Vector2 _position;

private:
    int _amount = 0;
};

class CurrencyToHudAnimator : public engine::Behaviour {
public:
    static constexpr const char* SceneName = "CurrencyToHud";

    void Setup();
    void Dispose();
    bool IsShowing() const;
    int Flights() const { return _flights; }
    AnimatedCurrencyLabel* Label(const std::string& currencyId) const;

    // Builds the overlay in the given scene (the map's).
    static CurrencyToHudAnimator* Build(engine::GameObject* parent);

    // Designer fields.
    float _uptime = 5;
    int _maxParticlesPerType = 10;
    float _flightSeconds = 0.55f;
    engine::GameObject* _overlay = nullptr;
    // Parent of the flying icons, in design space.
    engine::GameObject* _currencyRoot = nullptr;
    std::vector<AnimatedCurrencyLabel*> _labels;

private:
    void HandleEarnedCurrency(Currencies::AnimateCurrencyEarnedEvent* e);
    void HandleScreenChanged();
    engine::Task<> AnimateCurrency(Currencies::Cost amount, engine::Vector2 origin,
                                   std::function<void()> completed);
    engine::Task<> HideWhenIdle();

    bool _listening = false;
    bool _hideRunning = false;
    bool _screenChangedInFlight = false;
    engine::ScopedConnection _screenChanged;
    double _hideTime = 0;
    int _flights = 0;
    int _running = 0;
    // Flights running per currency id.
    std::map<std::string, int> _inFlight;
};

}  // namespace Voredude::UI
