/*
 * Colours a pet's patience meter and keeps the service popup's icon matched to what the pet waits
 * for. The meter recolours and punches on each level change; the popup stores its services in
 * Bind, follows them through signals, and reads them again when enabled. Both work without view
 * data, skipping the colours or the play-pen icon.
 */
#include "ui/level/views/pets/PetPopups.h"

#include "engine/render/EmojiSprites.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenExtensions.h"
#include "engine/ui/Image.h"
#include "level/pets/ServiceType.h"
#include "level/rules/pets/PetPatience.h"
#include "level/rules/pets/PetPatienceLevel.h"
#include "level/rules/pets/services/IServiceable.h"
#include "ui/level/views/StationIcons.h"

namespace Voredude::Gameplay::Pets::View {

// Null when the base holds another kind of patience or none, so callers must check the result.
PetPatience* PetPatienceMeter::Patience() const {
    return dynamic_cast<PetPatience*>(_patience);
}

void PetPatienceMeter::Setup(ViewKit::Patience* patience) {
    PatienceMeter::Setup(patience);
}

void PetPatienceMeter::HandlePatienceLevelChanged(int index) {
    _patienceLevelIndex = index;
    if (_data) {
        auto* pet = Patience();
        const bool custom = pet && pet->CurrentPatienceLevel() && pet->CurrentPatienceLevel()->IsCustom();
        const auto& set = custom ? _data->GetCustomColorSet() : _data->GetColorSet(index);
        ApplyViewSet(set.Foreground, set.Background, set.Fill);
    }
    Punch();
}

void ServiceView::Bind(IServiceable* services) {
    _services = services;
    Listen();
}

// The popup's fader deactivates it while hidden: it keeps following its services meanwhile, so
// the icon is right the moment it shows again.
void ServiceView::OnEnable() {
    if (_services == nullptr) return;
    if (const auto* current = _services->CurrentService())
        ShowService(current);
    else if (!_services->NeedsAnyServices() && _data)
        SetIcon(_data->PlayPenIcon());
}

void ServiceView::Listen() {
    // Dropping the old connections first, even for null, keeps services bound earlier from
    // changing the icon.
    _changed.Disconnect();
    _allFinished.Disconnect();
    if (_services == nullptr) return;
    _changed = _services->OnCurrentServiceChanged().Connect([this](const ServiceType* s) { ShowService(s); });
    _allFinished = _services->OnAllServicesFinished().Connect([this] {
        if (_data) SetIcon(_data->PlayPenIcon());
    });
    // Shows the present service at once rather than at the next change.
    if (const auto* current = _services->CurrentService()) ShowService(current);
}

void ServiceView::OnDestroy() {
    _changed.Disconnect();
    _allFinished.Disconnect();
    _shake.Kill();
}

void ServiceView::ShowService(const ServiceType* service) {
    // Null leaves the last icon in place.
    if (service) SetIcon(engine::EmojiSprites::Get(StationIconSprite(service->Icon())));
}

void ServiceView::SetIcon(engine::SpritePtr icon) {
    if (_icon) _icon->SetSprite(std::move(icon));
}

void ServiceView::ShakeIcon() {
    // Ending a running shake first keeps two from moving the icon at once; the link below ties the
    // new one to the icon's object.
    _shake.Kill();
    if (_icon == nullptr) return;
    const float duration = _data ? _data->ShakeDuration() : 1.f;
    const float strength = _data ? _data->ShakeStrength() : 0.1f;
    const int vibration = _data ? _data->ShakeVibration() : 10;
    auto* target = &_icon->GetGameObject();
    _shake = engine::tween::ShakePosition(target, duration, strength, vibration, 90, false, true);
    _shake.SetLink(target);
}

}  // namespace Voredude::Gameplay::Pets::View
