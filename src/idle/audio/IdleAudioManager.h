#pragma once
// The map's mixer snapshots: inside a pet shop (facade hidden) the "Inside" snapshot, outside
// back to the one before it.
#include <string>

namespace Voredude::Events {
class PetShopEnteredEvent;
class PetShopLeftEvent;
}  // namespace Voredude::Events

namespace Voredude::Idle::Audio {

class IdleAudioManager {
public:
    IdleAudioManager() = default;
    ~IdleAudioManager();
    IdleAudioManager(const IdleAudioManager&) = delete;
    IdleAudioManager& operator=(const IdleAudioManager&) = delete;

    void Setup();
    void Dispose();

    // Designer fields.
    std::string _insideSnapshot = "Inside";
    std::string _defaultSnapshot = "Default";
    float _snapshotTransitionDuration = 1;

private:
    void HandleEntered(Voredude::Events::PetShopEnteredEvent*);
    void HandleLeft(Voredude::Events::PetShopLeftEvent*);
    bool _listening = false;
};

}  // namespace Voredude::Idle::Audio
