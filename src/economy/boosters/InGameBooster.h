#pragma once
// The boosters used from the level's HUD (bring escaped pets back, clean dirty stations, make
// pets happy). A use announces the booster's event; every object of the level it changed
// confirms the booster during that dispatch, and one unit is spent only when at least one did.
#include "economy/boosters/Booster.h"
#include "engine/core/Signal.h"

namespace Voredude::Boosters {

class InGameBooster : public Booster {
public:
    // Whether the use took effect.
    engine::Signal<bool> OnBoosterPerformed;

    void Use() override;
    void HandleConfirmation();
    // Called by each object the use changed.
    void Confirm() { ++_confirmationCount; }
    void ResetConfirmationCount() { _confirmationCount = 0; }
    int ConfirmationCount() const { return _confirmationCount; }

protected:
    InGameBooster() = default;

private:
    int _confirmationCount = 0;
};

class BackToTheStationBooster final : public InGameBooster {
public:
    void InvokeEvent() override;
};

class CleanStationBooster final : public InGameBooster {
public:
    void InvokeEvent() override;
};

class PetHappyBooster final : public InGameBooster {
public:
    void InvokeEvent() override;
};

}  // namespace Voredude::Boosters
