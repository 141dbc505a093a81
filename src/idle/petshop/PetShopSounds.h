#pragma once
// The street ambience of a pet shop, looped in the sound group "Ambiance" from the shop's
// set-up until it goes.
#include <string>

#include "engine/scene/Behaviour.h"
#include "ui/framework/audio/SoundPlayerProperties.h"

namespace ZizivodiVuruv {
class SoundPlayer;
}

namespace Voredude::Idle::PetShop {

class PetShopSounds : public engine::Behaviour {
public:
    enum class PetShopAmbientType { Suburb = 0, City = 1, Metropolis = 2, Capital = 3 };

    static const ZizivodiVuruv::SoundPlayerProperties AmbianceProperties;
    // The sound of a type; any other value plays the suburb's.
    static const char* AmbienceSound(PetShopAmbientType type);

    void Setup();
    void StopSound();
    void Dispose() { StopSound(); }
    ZizivodiVuruv::SoundPlayer* AmbiancePlayer() const { return _ambiancePlayer; }

    // Designer field.
    PetShopAmbientType _ambientType = PetShopAmbientType::Suburb;

protected:
    void OnDestroy() override { StopSound(); }

private:
    ZizivodiVuruv::SoundPlayer* _ambiancePlayer = nullptr;
    bool _stopped = false;
};

}  // namespace Voredude::Idle::PetShop
