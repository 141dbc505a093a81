#pragma once
// The root scene object of a pet-shop scene, found and set up by the loading flow: it owns the
// shop's facade (shown from far out, locked hidden during a level) and its street ambience.
// Looking at the shop from outside counts as having left it (PetShopLeftEvent), a hidden facade
// as being inside (PetShopEnteredEvent).
#include "engine/core/Signal.h"
#include "engine/scene/Behaviour.h"

namespace Voredude::Idle {
class FacadeFader;
}

namespace Voredude::Idle::PetShop {

class PetShopSounds;

class PetShop : public engine::Behaviour {
public:
    void Setup();
    void Dispose();
    void LockFacadeFade();
    void UnlockFacadeFade();
    bool IsSetUp() const { return _setUp; }
    FacadeFader* Facade() const { return _facadeFader; }

    // Designer field.
    FacadeFader* _facadeFader = nullptr;

protected:
    void OnDestroy() override { Dispose(); }

private:
    void HandleFaded(bool shown);

    PetShopSounds* _sounds = nullptr;
    engine::ScopedConnection _fadedConnection;
    bool _setUp = false;
};

}  // namespace Voredude::Idle::PetShop
