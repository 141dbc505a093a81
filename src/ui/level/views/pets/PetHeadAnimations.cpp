/*
 * Picks the looping animation for a pet's head track and loads the names it picks from. The names
 * come in layers: the defaults in the struct, then the data file, then a breed's own object, each
 * read over the values before it. Setup connects to the pet's patience, service and effect
 * signals; the handlers store a patience choice and a service choice, and Refresh plays whatever
 * WantedAnimation ranks highest. Setup has to run first, since the handlers use the pet and data
 * pointers it stores.
 */
#include "ui/level/views/pets/PetHeadAnimations.h"

#include <map>
#include <memory>

#include "engine/animation/SkeletonAnimation.h"
#include "engine/core/Folders.h"
#include "engine/core/Log.h"
#include "level/pets/Pet.h"
#include "level/pets/ServiceType.h"
#include "level/pets/effects/PatienceEffects.h"
#include "level/pets/effects/Satisfied.h"
#include "level/rules/pets/PetBreed.h"
#include "level/rules/pets/PetPatience.h"
#include "level/rules/pets/services/IServiceable.h"
#include "ui/level/views/clients/ViewDataFile.h"

namespace Voredude::Gameplay::Pets::View::Animations {

// The first entry whose name matches wins. An empty result, for null or a service without an
// entry, makes WantedAnimation fall back to the patience animation.
std::string PetAnimationData::GetAnimationForService(const ServiceType* service) const {
    if (service == nullptr) return {};
    for (const auto& entry : _serviceAnimations)
        if (entry.Service == service->Name()) return entry.AnimationName;
    return {};
}

void PetAnimationData::Read(const nlohmann::json& json, const std::string& where) {
    if (!json.is_object()) return;
    const std::pair<const char*, std::string*> texts[] = {{"bodyIdle", &_bodyIdle},
                                                          {"bodySitting", &_bodySitting},
                                                          {"bodyCarried", &_bodyCarried},
                                                          {"bodyWalk", &_bodyWalk},
                                                          {"bodyRun", &_bodyRun},
                                                          {"bodyLieDown", &_bodyLieDown},
                                                          {"headIdle", &_headIdle},
                                                          {"headHappy", &_headHappy},
                                                          {"headSick", &_headSick},
                                                          {"headSad", &_headSad},
                                                          {"headStressed", &_headStressed},
                                                          {"headResting", &_headResting},
                                                          {"specialCushion", &_specialCushion},
                                                          {"specialPlaypen", &_specialPlaypen},
                                                          {"specialSurgery", &_specialSurgery},
                                                          {"accessory", &_accessory}};
    for (const auto& [key, into] : texts) ViewData::ReadText(json, key, *into, where);
    const std::pair<const char*, float*> numbers[] = {
        {"happyDuration", &_happyDuration},
        {"jumpDuration", &_jumpDuration},
        {"clearPoseMixDuration", &_clearPoseMixDuration},
        {"walkingAnimationUnitsPerSecond", &_walkingAnimationUnitsPerSecond},
        {"runningAnimationUnitsPerSecond", &_runningAnimationUnitsPerSecond}};
    for (const auto& [key, into] : numbers) ViewData::ReadNumber(json, key, *into, where);
    // The two bounds are replaced together or not at all, so min never exceeds max: [2, 5] and [4,
    // 4] are taken, while [5, 2] is logged and leaves both as they were.
    if (json.contains("timeRangeBetweenDecorators")) {
        const auto& range = json["timeRangeBetweenDecorators"];
        if (range.is_array() && range.size() == 2 && range[0].is_number() && range[1].is_number() &&
            range[0].get<float>() <= range[1].get<float>()) {
            _timeRangeBetweenDecoratorsMin = range[0].get<float>();
            _timeRangeBetweenDecoratorsMax = range[1].get<float>();
        } else {
            engine::Log::Error(
                "[ViewData] " + where +
                ": 'timeRangeBetweenDecorators' must be [min, max] seconds; the default is kept");
        }
    }
    if (json.contains("serviceAnimations")) {
        // The list is replaced, not merged: if the data file gives three services and a breed
        // gives one, that breed ends up with one. Leaving the key out keeps the inherited list.
        _serviceAnimations.clear();
        for (const auto& entry : json["serviceAnimations"]) {
            if (entry.is_object() && entry.value("service", nlohmann::json()).is_string() &&
                entry.value("animation", nlohmann::json()).is_string())
                _serviceAnimations.push_back({entry["service"], entry["animation"]});
            else
                engine::Log::Error(
                    "PetAnimationData: a service animation needs text 'service' and 'animation'");
        }
    }
}

const PetAnimationData& PetAnimationData::Default() {
    // Read once, on the first call, and shared from then on; a later change to the file has no
    // effect on the running program.
    static const PetAnimationData data = [] {
        PetAnimationData out;
        out.Read(ViewData::ReadViewData("PetAnimationData.json"), "PetAnimationData.json");
        return out;
    }();
    return data;
}

const PetAnimationData& PetAnimationData::ForBreed(const Pets::PetBreed* breed) {
    if (breed == nullptr || !breed->AnimationData().is_object() || breed->AnimationData().empty())
        return Default();
    // One entry per breed pointer, built on first use from a copy of the shared data and kept for
    // the rest of the program, so the returned reference stays valid. The breed's JSON is not read
    // again afterwards.
    static std::map<const Pets::PetBreed*, std::unique_ptr<PetAnimationData>> byBreed;
    auto& slot = byBreed[breed];
    if (!slot) {
        slot = std::make_unique<PetAnimationData>(Default());
        slot->Read(breed->AnimationData(), "the animation data of breed '" + breed->BreedName() + "'");
    }
    return *slot;
}

void PetHeadAnimations::Setup(Pet* pet, engine::animation::SkeletonAnimation* skeleton) {
    Setup(pet, skeleton, PetAnimationData::ForBreed(pet->Breed()));
}

void PetHeadAnimations::Setup(Pet* pet, engine::animation::SkeletonAnimation* skeleton,
                              const PetAnimationData& data) {
    _pet = pet;
    _skeleton = skeleton;
    // Only the address is kept, so data passed in must outlive this behaviour; what ForBreed
    // returns does.
    _data = &data;
    if (auto* patience = pet->Patience()) {
        _patience = patience->OnPatienceLevelChanged().Connect(
            [this](int index) { HandlePatienceLevelChanged(index); });
        // Needed before the call below, which compares against it: with the initial 0 still in
        // place, a pet at level 0 whose final level is 4 would be shown as stressed.
        _finalPatienceLevel = patience->FinalPatienceLevel();
        HandlePatienceLevelChanged(patience->CurrentPatienceLevelIndex());
    }
    if (auto* services = pet->Services()) {
        _service = services->OnCurrentServiceChanged().Connect([this](const ServiceType* service) {
            _serviceAnimation = _data->GetAnimationForService(service);
            Refresh();
        });
        _allServices = services->OnAllServicesFinished().Connect([this] {
            _serviceAnimation.clear();
            Refresh();
        });
        if (const auto* current = services->CurrentService()) {
            _serviceAnimation = _data->GetAnimationForService(current);
            Refresh();
        }
    }
    // These handlers only trigger a refresh; whether the pet is satisfied is asked of the pet in
    // WantedAnimation, not stored here.
    auto onEffect = [this](Voredude::StatusEffects::StatusEffect* effect) {
        if (dynamic_cast<StatusEffects::Satisfied*>(effect)) Refresh();
    };
    _added = pet->StatusEffects().OnEffectAdded.Connect(onEffect);
    _removed = pet->StatusEffects().OnEffectRemoved.Connect(onEffect);
}

// The choice is stored even while a happy or service animation outranks it, so the right one is
// ready when that ends.
void PetHeadAnimations::HandlePatienceLevelChanged(int index) {
    const bool stressed = index == _finalPatienceLevel && !_pet->HasStatusEffect<StatusEffects::CheckedOut>();
    _patienceAnimation = stressed ? _data->_headStressed : _data->_headIdle;
    Refresh();
}

const std::string& PetHeadAnimations::WantedAnimation() const {
    if (_pet->HasStatusEffect<StatusEffects::Satisfied>()) return _data->_headHappy;
    if (!_serviceAnimation.empty()) return _serviceAnimation;
    return _patienceAnimation;
}

void PetHeadAnimations::Refresh() {
    // Before the skeleton is initialised nothing is played, and the stored choices wait for the
    // next refresh.
    if (_skeleton == nullptr || !_skeleton->IsInitialized() || _data == nullptr) return;
    const auto& wanted = WantedAnimation();
    auto& state = _skeleton->GetAnimationState();
    const auto* current = state.GetCurrent(HeadTrackIndex);
    // With nothing on the track, any non-empty name counts as different. An animation that is
    // already current is left alone, as setting it again would restart its loop.
    const bool differs = current ? current->AnimationName() != wanted : !wanted.empty();
    // Starts at once: a queued entry would wait for the end of the current loop.
    if (differs && !wanted.empty()) state.SetAnimation(HeadTrackIndex, wanted, true);
}

// The handlers capture this, so they must not outlive the behaviour.
void PetHeadAnimations::OnDestroy() {
    for (auto* c : {&_patience, &_service, &_allServices, &_added, &_removed}) c->Disconnect();
}

}  // namespace Voredude::Gameplay::Pets::View::Animations
