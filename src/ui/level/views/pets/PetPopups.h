#pragma once
// The pet's patience meter (its colours follow the pet's patience level, or the custom set while
// a wish's own patience runs), its service popup (the icon of the service it waits for, the
// play-pen icon once every service is done, a shake when a worker brings it somewhere it is not
// wanted) and the dirty-smoke marker inside a pet model.
#include "engine/core/Signal.h"
#include "engine/scene/Behaviour.h"
#include "engine/tween/Tween.h"
#include "ui/framework/widgets/meters/PatienceMeter.h"
#include "ui/framework/widgets/meters/PopupViewData.h"

namespace engine::ui {
class Image;
}
namespace Voredude::Gameplay {
class ServiceType;
}
namespace Voredude::Gameplay::Pets {
class IServiceable;
class PetPatience;
}  // namespace Voredude::Gameplay::Pets

namespace Voredude::Gameplay::Pets::View {

class PetPatienceMeter : public Gameplay::View::PatienceMeter {
public:
    PetPatience* Patience() const;
    void Setup(ViewKit::Patience* patience) override;
    void HandlePatienceLevelChanged(int index) override;
};

class ServiceView : public engine::Behaviour {
public:
    // Designer fields.
    IServiceable* _services = nullptr;
    engine::ui::Image* _icon = nullptr;
    const PopupViewData* _data = nullptr;

    // Follows these services (again, when it already followed others).
    void Bind(IServiceable* services);
    void ShakeIcon();
    void SetIcon(engine::SpritePtr icon);
    bool Shaking() const { return _shake.IsActive() && _shake.IsPlaying(); }

protected:
    void OnEnable() override;
    void OnDestroy() override;

private:
    void Listen();
    void ShowService(const ServiceType* service);

    engine::tween::Tween _shake;
    engine::ScopedConnection _changed, _allFinished;
};

// Marks the smoke of a dirty pet inside its model.
class DirtySmoke : public engine::Behaviour {};

}  // namespace Voredude::Gameplay::Pets::View
