/*
 * Turns elapsed UTC time and game events into changes of the life count. The count and the
 * reference time are both kept in the save data, and the next life is due one period after that
 * reference time, so time between ticks is made up at the next Tick. Level losses, bundles and
 * finished advertisements arrive over the event bus and end in RemoveLife or GiveLives. Setup has
 * to come first: before it, and after Dispose, the methods that change lives do nothing.
 */
#include "idle/lives/LivesManager.h"

#include <cmath>

#include "core/GameServices.h"
#include "core/IEventManager.h"
#include "economy/currencies/CurrencySaveData.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "idle/events/IdleEvents.h"
#include "idle/lives/LivesNotifications.h"
#include "idle/save/IdleSaveData.h"
#include "level/rules/events/LevelEvents.h"

namespace Voredude::Idle::Lives {

using ServiceLocator::GameServices;

namespace {

engine::DateTime UtcNow() {
    return engine::Clock::Current().UtcNow();
}

}  // namespace

// The other methods read _data without a null check, so a load that throws falls back to a
// default-constructed LivesData instead of leaving the pointer empty.
LivesManager::LivesManager(std::shared_ptr<LivesData> data) : _data(std::move(data)) {
    if (!_data) {
        try {
            _data = LivesData::Load();
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("[LivesManager] ") + e.what() + "; the default lives are used");
            _data = std::make_shared<LivesData>();
        }
    }
}

LivesManager::~LivesManager() {
    Dispose();
}

// The save data is borrowed, not owned, and has to outlive this manager or its Dispose call. A
// saved count above the maximum is cut down: 7 saved with a maximum of 5 becomes 5. A second call
// replaces the notifications, and the flag in Listen keeps the handlers from being added twice.
void LivesManager::Setup(Save::IdleSaveData& idleSaveData) {
    _saveData = &idleSaveData;
    _livesNotifications = std::make_unique<LivesNotifications>(idleSaveData, *this);
    if (_saveData->Lives() > _data->MaxLives()) {
        engine::Log::Info("Saved lives '" + std::to_string(_saveData->Lives()) +
                          "' are higher than max lives '" + std::to_string(_data->MaxLives()) +
                          "'. Clamping value");
        _saveData->OverrideLives(_data->MaxLives());
    }
    Listen(true);
    GameServices::RegisterService<ILivesProvider>(this);
}

// Can run more than once, since the destructor calls it again. The provider is deregistered only
// if it is still this object, so another manager registered in the meantime keeps its place.
void LivesManager::Dispose() {
    Listen(false);
    _livesNotifications.reset();
    if (GameServices::GetService<ILivesProvider>() == this) GameServices::DeregisterService<ILivesProvider>();
    _saveData = nullptr;
}

void LivesManager::Listen(bool on) {
    auto* bus = GameServices::GetService<IEventManager>();
    // Without a bus the flag stays as it was, so it records what was really registered and a later
    // call can still do the work.
    if (!bus || on == _listening) return;
    _listening = on;
    if (on) {
        bus->AddEventListener<Gameplay::Events::GoalNotReachedEvent>(this,
                                                                     &LivesManager::HandleGoalNotReached);
        bus->AddEventListener<Gameplay::Events::LevelDefeatEvent>(this, &LivesManager::HandleDefeat);
        bus->AddEventListener<Events::LivesBundleBought>(this, &LivesManager::HandleBundleBought);
        bus->AddEventListener<Events::LivesRewardedAdCompleted>(this,
                                                                &LivesManager::HandleRewardedAdCompleted);
    } else {
        bus->RemoveEventListener<Gameplay::Events::GoalNotReachedEvent>(this,
                                                                        &LivesManager::HandleGoalNotReached);
        bus->RemoveEventListener<Gameplay::Events::LevelDefeatEvent>(this, &LivesManager::HandleDefeat);
        bus->RemoveEventListener<Events::LivesBundleBought>(this, &LivesManager::HandleBundleBought);
        bus->RemoveEventListener<Events::LivesRewardedAdCompleted>(this,
                                                                   &LivesManager::HandleRewardedAdCompleted);
    }
}

int LivesManager::Lives() const {
    return _saveData ? _saveData->Lives() : 0;
}

// Can lie in the past while lives are due but not yet ticked, which makes TimeTillNextLife
// negative. Without save data it is now, so the wait is about zero.
engine::DateTime LivesManager::NextLifeTime() const {
    if (!_saveData) return UtcNow();
    return _saveData->LivesReferenceTime().AddMinutes(_data->MinutesTillLifeGiven());
}

engine::TimeSpan LivesManager::TimeTillNextLife() const {
    return NextLifeTime() - UtcNow();
}

bool LivesManager::IsAtMax() const {
    return Lives() >= _data->MaxLives();
}

// The next life takes the rest of the running period and each further one a whole period. With 2
// of 5 lives, a period of 30 minutes and 10 minutes left, that is 10 + 2 × 30 = 70 minutes. At the
// maximum the loop adds nothing.
engine::TimeSpan LivesManager::TimeTillMaxLives() const {
    engine::TimeSpan span = TimeTillNextLife();
    const auto period = engine::TimeSpan::FromMinutes(_data->MinutesTillLifeGiven());
    for (int life = Lives() + 1; life < _data->MaxLives(); ++life) span += period;
    return span;
}

// Only whole periods count. With a 30 minute period and 75 minutes gone, 75 / 30 = 2.5 gives 2
// lives; GiveLives then moves the reference time on by 60 minutes and the other 15 stay on the
// clock.
void LivesManager::Tick(engine::DateTime utcNow) {
    if (!_saveData || IsAtMax()) return;
    const double elapsedMinutes = (utcNow - _saveData->LivesReferenceTime()).TotalMinutes();
    // Single precision, as the designer tables were worked out with.
    const int due = static_cast<int>(
        std::floor(static_cast<float>(elapsedMinutes) / static_cast<float>(_data->MinutesTillLifeGiven())));
    GiveLives(due, false);
}

void LivesManager::GiveLives(int lives, bool isBundle) {
    if (!_saveData || lives < 0) return;
    // Only the free places are filled: with 3 of 5 lives and 4 due, 2 are given and the clock
    // moves by 2 periods, not 4. A bundle leaves the clock alone, so the running period goes on.
    const int granted = std::min(lives, _data->MaxLives() - _saveData->Lives());
    if (granted <= 0) return;
    _saveData->SetLives(_saveData->Lives() + granted);
    if (!isBundle) {
        // The part of a period already run counts toward the next life.
        _saveData->SetLivesReferenceTime(_saveData->LivesReferenceTime().AddMinutes(
            static_cast<double>(granted) * _data->MinutesTillLifeGiven()));
    }
}

void LivesManager::RemoveLife() {
    if (!_saveData || _infiniteLivesActive) return;
    if (_saveData->Lives() <= 0) {
        engine::Log::Info("Couldn't remove life because it's already at 0");
        return;
    }
    _saveData->SetLives(_saveData->Lives() - 1);
    // With a maximum of 5, going from 5 to 4 starts the clock; going from 4 to 3 leaves it
    // running, so a second loss does not cost the time already waited.
    if (_saveData->PreviousLives() == _data->MaxLives()) {
        // The clock only runs below the maximum: it starts with the first life lost.
        _saveData->SetLivesReferenceTime(UtcNow());
        LogLivesTimeChange();
    }
}

// Moving the reference time back brings the next life closer. With 20 minutes left it goes back
// 10, so 10 minutes remain.
void LivesManager::HalveLifeTime() {
    if (!_saveData) return;
    _saveData->SetLivesReferenceTime(
        _saveData->LivesReferenceTime().AddMinutes(-TimeTillNextLife().TotalMinutes() / 2));
    LogLivesTimeChange();
}

bool LivesManager::CanBuyLivesBundle() const {
    return _saveData && !IsAtMax() && _data->LivesBundleCount() > 0;
}

bool LivesManager::BuyLivesBundle(Currencies::CurrencySaveData& wallet) {
    if (!CanBuyLivesBundle()) {
        engine::Log::Info("[LivesManager] The lives bundle is not sold at full lives: nothing was paid");
        return false;
    }
    if (!wallet.CanAfford(_data->LivesBundleCost())) return false;
    // The lives first: a stop between the two writes leaves the player the lives, never the price
    // paid for nothing.
    GiveLives(_data->LivesBundleCount(), true);
    wallet.Subtract(_data->LivesBundleCost(), "LivesBundle");
    return true;
}

// Gives the lives only; unlike BuyLivesBundle, no wallet is touched here.
void LivesManager::HandleBundleBought(Events::LivesBundleBought*) {
    GiveLives(_data->LivesBundleCount(), true);
}

void LivesManager::HandleRewardedAdCompleted(Events::LivesRewardedAdCompleted*) {
    if (!_saveData) return;
    // This puts the reference time exactly one period before now, so the Tick below finds one life
    // due. With a 30 minute period, a reference of 12:00 and the time 12:10, 20 minutes remain:
    // the reference becomes 11:40, one life is given, and the next period starts at 12:10.
    _saveData->SetLivesReferenceTime(_saveData->LivesReferenceTime() - TimeTillNextLife());
    Tick(UtcNow());
}

void LivesManager::LogLivesTimeChange() const {
    if (!_saveData) return;
    engine::Log::Info("Lives reference time set to '" + _saveData->LivesReferenceTime().ToString() +
                      "' | Next life scheduled for " + NextLifeTime().ToString() +
                      " | ETA: " + TimeTillNextLife().ToString());
}

}  // namespace Voredude::Idle::Lives
