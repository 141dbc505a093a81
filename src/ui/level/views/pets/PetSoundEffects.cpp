/*
 * Turns named grunts into audio requests for one pet and repeats the angry one on a timer. Sound
 * records are read from JSON once and shared; Setup points the component at one of them, and until
 * then the play calls do nothing. The named calls meet in Play, which hands a copy of the name and
 * properties to a detached task. The angry loop is a coroutine that shares a State with the
 * component, so after each wait it can tell whether it was stopped, replaced or orphaned.
 */
#include "ui/level/views/pets/PetSoundEffects.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "BuildPaths.h"
#include "core/GameServices.h"
#include "engine/core/Folders.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Task.h"
#include "ui/framework/audio/IPetShopAudioService.h"
#include "ui/framework/audio/SoundGroupIDs.h"

namespace Voredude::Gameplay::Pets::View {

// Owned jointly by the component and its loops, so a loop that wakes after the component is gone
// still has valid flags to read.
struct PetSoundEffects::State {
    bool alive = true;
    // Bumped by every stop, so a loop waiting out its delay ends when it wakes.
    int loopGeneration = 0;
    bool loopRunning = false;
};

namespace {
std::map<std::string, PetSoundData> LoadSoundData() {
    std::map<std::string, PetSoundData> out;
    // The installed data, else the source tree's (tests point the streaming assets elsewhere).
    auto path = engine::Folders::StreamingAssetsPath() / "views" / "PetSoundData.json";
    if (!std::filesystem::exists(path))
        path = std::filesystem::path(PETSHOP_SOURCE_DATA_DIR) / "views" / "PetSoundData.json";
    std::ifstream in(path);
    // With exceptions turned off, a missing or malformed file yields a discarded value, which ends
    // below in a logged error and an empty map.
    auto json = nlohmann::json::parse(in, nullptr, false);
    if (json.is_discarded() || !json.contains("records") || !json["records"].is_array()) {
        engine::Log::Error("PetSoundData: cannot read the records of " + path.string());
        return out;
    }
    for (const auto& record : json["records"]) {
        if (!record.is_object() || !record.value("name", nlohmann::json()).is_string()) {
            engine::Log::Error("PetSoundData: a record without a 'name' in " + path.string());
            continue;
        }
        PetSoundData data;
        // A key that is absent or not text gives an empty name, and Play skips empty names, so a
        // record may leave a grunt out.
        auto text = [&](const char* key) {
            auto v = record.value(key, nlohmann::json());
            return v.is_string() ? v.get<std::string>() : std::string();
        };
        data._idleSoundName = text("idle");
        data._happySoundName = text("happy");
        data._sadSoundName = text("sad");
        data._angrySoundName = text("angry");
        auto range = record.value("gruntPitchRange", nlohmann::json());
        // Anything but a pair of numbers keeps the default range of 0.95 to 1.05.
        if (range.is_array() && range.size() == 2 && range[0].is_number() && range[1].is_number())
            data._gruntPitchRange = {range[0].get<float>(), range[1].get<float>()};
        // When two records share a name, the later one wins.
        out[record["name"].get<std::string>()] = data;
    }
    return out;
}

// Both parameters are taken by value because the coroutine keeps running after its caller has
// returned.
engine::Task<> PlayDetached(std::string name, ZizivodiVuruv::SoundPlayerProperties props) {
    auto* audio = ServiceLocator::GameServices::GetService<Audio::IPetShopAudioService>();
    if (audio == nullptr) co_return;
    auto play = audio->PlayAudio(std::move(name), props, ZizivodiVuruv::SoundGroupIDs::EFFECTS);
    co_await play;
}

engine::Task<> AngryLoop(std::shared_ptr<PetSoundEffects::State> state, PetSoundEffects* effects,
                         std::function<bool()> stillAngry, int generation) {
    auto live = [&] { return state->alive && state->loopGeneration == generation; };
    // The order matters: once the loop is retired, live() is false and neither the callback nor
    // the raw effects pointer is touched.
    while (live() && stillAngry()) {
        effects->PlayAngrySound();
        // The game's one seeded generator: whether and when a grunt plays draws the clip and
        // pitch from it too, so a generator of its own would make a seeded run unrepeatable.
        const int waitMs = engine::Random::Default().Range(PetSoundEffects::AngryLoopMinMs,
                                                           PetSoundEffects::AngryLoopMaxMs + 1);
        co_await engine::Delay(waitMs);
    }
    // A replaced loop must leave the flag alone: if loop 1 wakes after a restart made the
    // generation 2, the flag now belongs to loop 2.
    if (state->loopGeneration == generation) state->loopRunning = false;
}
}  // namespace

const PetSoundData* PetSoundData::Find(const std::string& name) {
    // Loaded on the first call and never changed afterwards, so the returned pointers stay valid
    // and can be kept.
    static const std::map<std::string, PetSoundData> all = LoadSoundData();
    auto it = all.find(name);
    if (it == all.end()) {
        engine::Log::Error("PetSoundData: no sound data named '" + name + "'");
        return nullptr;
    }
    return &it->second;
}

PetSoundEffects::PetSoundEffects() : _state(std::make_shared<State>()) {}
PetSoundEffects::~PetSoundEffects() {
    _state->alive = false;
}

void PetSoundEffects::Setup(const PetSoundData& data) {
    // Only the address is kept, so the record must outlive this component; the pitch range and
    // patience names below are copies.
    _data = &data;
    _gruntProperties.Loop = false;
    _gruntProperties.Additively = true;
    _gruntProperties.PitchRange = data.GruntPitchRange();
    _patienceSounds = {data.SadSoundName(), data.AngrySoundName()};
}

void PetSoundEffects::Play(const std::string& name) {
    if (!_state->alive || _data == nullptr || name.empty()) return;
    PlayDetached(name, _gruntProperties).Forget();
}

void PetSoundEffects::PlayPatienceSound(int levelIndex) {
    // Index 0 is the sad grunt and 1 the angry one; other indexes, and any index before Setup, are
    // silent.
    if (levelIndex < 0 || levelIndex >= static_cast<int>(_patienceSounds.size())) return;
    Play(_patienceSounds[static_cast<size_t>(levelIndex)]);
}
void PetSoundEffects::PlayIdleSound() {
    if (_data) Play(_data->IdleSoundName());
}
void PetSoundEffects::PlaySadSound() {
    if (_data) Play(_data->SadSoundName());
}
void PetSoundEffects::PlayAngrySound() {
    if (_data) Play(_data->AngrySoundName());
}
void PetSoundEffects::PlayHappySound() {
    if (_data) Play(_data->HappySoundName());
}

void PetSoundEffects::HandleCarried() {
    if (engine::Random::Default().Value() <= _pickupSoundChance) PlayHappySound();
}

void PetSoundEffects::StartAngryLoop(std::function<bool()> stillAngry) {
    if (!_state->alive) return;
    // Taking a new generation retires a loop that is still waiting, so a second start replaces the
    // first instead of doubling the grunts.
    const int generation = ++_state->loopGeneration;
    _state->loopRunning = true;
    AngryLoop(_state, this, std::move(stillAngry), generation).Forget();
}

void PetSoundEffects::StopAngryLoop() {
    // The waiting coroutine is not cancelled, only outdated. It can no longer clear the flag
    // itself, so that is done here.
    ++_state->loopGeneration;
    _state->loopRunning = false;
}

bool PetSoundEffects::AngryLoopRunning() const {
    return _state->loopRunning;
}

void PetSoundEffects::OnDestroy() {
    StopAngryLoop();
    _state->alive = false;
}

}  // namespace Voredude::Gameplay::Pets::View
