/*
 * Starts sounds through the audio service, which hands over its player asynchronously, and decides
 * what happens to a player that arrives too late. One-shots check the view's life flag on arrival.
 * A KeptSound shares its State with the start coroutine, so the state outlives the view while a
 * start is pending. There the generation number tells a current start from a stopped one, and the
 * play id tells whether a pooled player still plays this sound.
 */
#include "ui/level/views/workstations/StationSounds.h"

#include <exception>

#include "core/GameServices.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "engine/scene/Object.h"
#include "ui/framework/audio/IPetShopAudioService.h"
#include "ui/framework/audio/SoundPlayer.h"

namespace Voredude::Gameplay::Workstations::View {

using ZizivodiVuruv::SoundPlayer;
using ZizivodiVuruv::SoundPlayerProperties;

namespace {

Audio::IPetShopAudioService* AudioService() {
    return ServiceLocator::GameServices::GetService<Audio::IPetShopAudioService>();
}

// The parameters are values because the coroutine can outlast its caller. An empty life pointer
// means that no view is checked, and the sound plays regardless.
engine::Task<> StartOneShot(ViewLife life, std::string name, SoundPlayerProperties properties,
                            std::string group, std::function<void(SoundPlayer*)> then) {
    auto* audio = AudioService();
    if (audio == nullptr) co_return;
    SoundPlayer* player = nullptr;
    try {
        auto play = audio->PlayAudio(name, properties, group);
        player = co_await play;
    } catch (const std::exception& e) {
        engine::Log::Error("[StationSounds] Could not play '" + name + "': " + e.what());
        co_return;
    }
    if (player == nullptr) co_return;
    if (life && !*life) {
        player->Stop();
        co_return;
    }
    if (then) then(player);
}

}  // namespace

void PlayStationSound(const ViewLife& life, std::string name, SoundPlayerProperties properties,
                      std::string group, std::function<void(SoundPlayer*)> then) {
    if (life && !*life) return;
    StartOneShot(life, std::move(name), properties, std::move(group), std::move(then)).Forget();
}

struct KeptSound::State {
    std::string name;
    SoundPlayerProperties properties;
    std::string group;
    bool closed = false;
    bool starting = false;
    // Bumped by every stop: a start that arrives after its stop is stopped at once.
    int generation = 0;
    // The pool may destroy its players (the audio service going down) before this view.
    engine::Ref<SoundPlayer> player;
    uint64_t playId = 0;
    float volume = -1;  // below 0: the group's own

    // A pooled player can be alive and playing yet serve another sound. If it was kept with play
    // id 7 and now reports 8, it is no longer ours and must not be stopped or have its volume
    // changed.
    bool Owns() const { return player.IsAlive() && player->PlayId() == playId; }
};

namespace {

engine::Task<> StartKept(std::shared_ptr<KeptSound::State> state) {
    auto* audio = AudioService();
    if (audio == nullptr) {
        state->starting = false;
        co_return;
    }
    // Remembered before the wait, to be compared on arrival. Example: Play starts with 0, Stop
    // raises it to 1, a second Play starts with 1; the first player then finds 0 against 1 and is
    // stopped.
    const int generation = state->generation;
    SoundPlayer* player = nullptr;
    try {
        auto play = audio->PlayAudio(state->name, state->properties, state->group);
        co_await play.Settled();
        if (play.IsCanceled()) {
            // The kept player stays as it was.
            if (state->generation == generation) state->starting = false;
            co_return;
        }
        player = play.Result();
    } catch (const std::exception& e) {
        // The kept player stays as it was.
        if (state->generation == generation) state->starting = false;
        engine::Log::Error("[StationSounds] Could not play '" + state->name + "': " + e.what());
        co_return;
    }
    // A stale start leaves `starting` alone, because the flag may by now belong to a newer start.
    if (state->generation != generation || state->closed) {
        if (player) player->Stop();
        co_return;
    }
    state->starting = false;
    if (player == nullptr) co_return;
    state->player = player;
    state->playId = player->PlayId();
    // A volume set before the player arrived is applied here; a negative one leaves the player's
    // volume untouched.
    if (state->volume >= 0 && player->AudioSource()) player->AudioSource()->SetVolume(state->volume);
}

}  // namespace

KeptSound::KeptSound(std::string name, SoundPlayerProperties properties, std::string group)
    : _state(std::make_shared<State>()) {
    _state->name = std::move(name);
    _state->properties = properties;
    _state->group = std::move(group);
}

KeptSound::~KeptSound() {
    Close();
}

void KeptSound::Play() {
    if (_state->closed || _state->starting || IsPlaying()) return;
    _state->player = {};
    // Set before the launch, so another Play during the wait returns early instead of starting a
    // second player.
    _state->starting = true;
    StartKept(_state).Forget();
}

// A pending start has no player to stop yet, so raising the generation makes it stop its own on
// arrival. Clearing `starting` lets Play be called again at once.
void KeptSound::Stop() {
    if (_state->starting) {
        ++_state->generation;
        _state->starting = false;
    }
    if (IsPlaying()) _state->player->Stop();
    _state->player = {};
}

// Stop comes first so that a pending start is outdated as well; `closed` then blocks every later
// Play.
void KeptSound::Close() {
    Stop();
    _state->closed = true;
}

bool KeptSound::IsPlaying() const {
    return _state->Owns() && _state->player->IsPlaying();
}

SoundPlayer* KeptSound::Player() const {
    return IsPlaying() ? _state->player.Get() : nullptr;
}

const std::string& KeptSound::Name() const {
    return _state->name;
}

// The value is stored even when nothing runs, so it also holds for later starts.
void KeptSound::SetVolume(float volume) {
    _state->volume = volume;
    if (auto* player = Player(); player && player->AudioSource()) player->AudioSource()->SetVolume(volume);
}

}  // namespace Voredude::Gameplay::Workstations::View
