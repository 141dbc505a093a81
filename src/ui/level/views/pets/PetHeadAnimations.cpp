#include "ui/level/views/pets/PetHeadAnimations.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/animation/SkeletonAnimation.h"
#include "engine/core/Folders.h"
#include "engine/core/Log.h"
#include "level/pets/Pet.h"
#include "level/pets/ServiceType.h"
#include "level/pets/effects/PatienceEffects.h"
#include "level/pets/effects/Satisfied.h"
#include "level/rules/pets/PetPatience.h"
#include "level/rules/pets/services/IServiceable.h"

namespace Voredude::Gameplay::Pets::View::Animations {

std::string PetAnimationData::GetAnimationForService(const ServiceType* service) const {
    if (service == nullptr) return {};
    for (const auto& entry : _serviceAnimations)
        if (entry.Service == service->Name()) return entry.AnimationName;
    return {};
}

const PetAnimationData& PetAnimationData::Default() {
    static const PetAnimationData data = [] {
        PetAnimationData out;
        // The installed data, else the source tree's (tests point the streaming assets elsewhere).
        auto path = engine::Folders::StreamingAssetsPath() / "views" / "PetAnimationData.json";
        if (!std::filesystem::exists(path))
            path = std::filesystem::path(PETSHOP_SOURCE_DATA_DIR) / "views" / "PetAnimationData.json";
        std::ifstream in(path);
        auto json = nlohmann::json::parse(in, nullptr, false);
        if (json.is_discarded() || !json.is_object()) {
            engine::Log::Error("PetAnimationData: cannot read " + path.string() + "; the defaults are used");
            return out;
        }
        auto text = [&](const char* key, std::string& into) {
            if (json.contains(key) && json[key].is_string()) into = json[key].get<std::string>();
        };
        text("headIdle", out._headIdle);
        text("headHappy", out._headHappy);
        text("headSick", out._headSick);
        text("headSad", out._headSad);
        text("headStressed", out._headStressed);
        text("headResting", out._headResting);
        for (const auto& entry : json.value("serviceAnimations", nlohmann::json::array())) {
            if (entry.is_object() && entry.value("service", nlohmann::json()).is_string() &&
                entry.value("animation", nlohmann::json()).is_string())
                out._serviceAnimations.push_back({entry["service"], entry["animation"]});
            else
                engine::Log::Error(
                    "PetAnimationData: a service animation needs text 'service' and 'animation'");
        }
        return out;
    }();
    return data;
}

void PetHeadAnimations::Setup(Pet* pet, engine::animation::SkeletonAnimation* skeleton,
                              const PetAnimationData& data) {
    _pet = pet;
    _skeleton = skeleton;
    _data = &data;
    if (auto* patience = pet->Patience()) {
        _patience = patience->OnPatienceLevelChanged().Connect(
            [this](int index) { HandlePatienceLevelChanged(index); });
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
    auto onEffect = [this](Voredude::StatusEffects::StatusEffect* effect) {
        if (dynamic_cast<StatusEffects::Satisfied*>(effect)) Refresh();
    };
    _added = pet->StatusEffects().OnEffectAdded.Connect(onEffect);
    _removed = pet->StatusEffects().OnEffectRemoved.Connect(onEffect);
}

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
    if (_skeleton == nullptr || !_skeleton->IsInitialized() || _data == nullptr) return;
    const auto& wanted = WantedAnimation();
    auto& state = _skeleton->GetAnimationState();
    const auto* current = state.GetCurrent(HeadTrackIndex);
    const bool differs = current ? current->AnimationName() != wanted : !wanted.empty();
    // Starts at once: a queued entry would wait for the end of the current loop.
    if (differs && !wanted.empty()) state.SetAnimation(HeadTrackIndex, wanted, true);
}

void PetHeadAnimations::OnDestroy() {
    for (auto* c : {&_patience, &_service, &_allServices, &_added, &_removed}) c->Disconnect();
}

}  // namespace Voredude::Gameplay::Pets::View::Animations
