#pragma once
// The view beside a pet: builds its model from its look and hands it to the pet's animations,
// turns it to where it walks, sorts it into the layer of the surface it stands on (its holder's,
// while held), shows its patience meter and service popup, plays its grunts and effects, and
// marks it as riding an elevator while it rides one. A pet taken away (checked out, destroyed)
// in the same frame ends everything this view started at once.
#include <string>

#include "engine/core/Signal.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

namespace engine {
class GameObject;
namespace ui {
class Canvas;
}
}  // namespace engine
namespace Voredude {
class ICanMove;
}
namespace Voredude::Navigation {
class Surface;
}
namespace Voredude::Utilities::Sorting {
class SortingOverrideGroup;
}
namespace Voredude::Gameplay {
class IHasObject;
class ServiceType;
}  // namespace Voredude::Gameplay
namespace Voredude::Gameplay::Pets {
class Pet;
}
namespace engine::animation {
class SkeletonAnimation;
}

namespace Voredude::Gameplay::Pets::View {

class PetSoundEffects;
class PetSoundData;
class PetPatienceMeter;
class ServiceView;
class DirtySmoke;
class IPetAnimations;

// A short burst shown at the pet (cookies after a wish, the back-to-station sparkle).
class ParticleBurst : public engine::Behaviour {
public:
    float _duration = 1.2f;
    void Play();
    int PlayCount() const { return _plays; }

protected:
    void Update(float deltaTime) override;

private:
    float _left = 0;
    int _plays = 0;
};

class PetView : public engine::Behaviour {
public:
    static constexpr const char* kShowerServiceName = "shower";

    // Designer fields.
    PetSoundEffects* _soundEffects = nullptr;
    PetPatienceMeter* _patienceMeter = nullptr;
    Utilities::Sorting::SortingOverrideGroup* _sorting = nullptr;
    engine::GameObject* _popupRoot = nullptr;
    const ServiceType* _showerService = nullptr;
    IPetAnimations* _animationsField = nullptr;
    // FX
    ParticleBurst* _cookieParticles = nullptr;
    ParticleBurst* _backToStationParticles = nullptr;
    // The grunts of this pet; when unset, the record named by the pet's look.
    const PetSoundData* _soundData = nullptr;
    // Build the model from the pet's look at set-up (a view made by hand for sounds only skips it).
    bool _createModel = true;
    // The sorting layer of the model while no surface overrides it.
    std::string _sortingLayer = "Default";

    // One call from a pet to its whole view: a child of the pet's object with the model, its
    // animations and sorting, the grunts and the bursts, and, given a screen canvas, the patience
    // meter with the service popup over the pet. Follows the pet at once when it is set up.
    static PetView* Create(Pet* pet, engine::ui::Canvas* popupCanvas = nullptr,
                           const std::string& sortingLayer = "Default");

    // Follows the pet: at once when it is set up, else on its OnSetup.
    void Bind(Pet* pet);
    Pet* GetPet() const { return _pet; }
    engine::GameObject* Model() const { return _model; }
    engine::animation::SkeletonAnimation* ModelSkeleton() const { return _skeleton; }
    DirtySmoke* GetDirtySmoke() const { return _dirtySmoke; }
    ServiceView* GetServiceView() const { return _serviceView; }
    bool FacingRight() const { return _facingRight; }
    bool Stopped() const { return _stopped; }

protected:
    void Update(float deltaTime) override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void HandlePetSetup();
    void CreateModel();
    void HandleServiceChanged(const ServiceType* service);
    void HandleOutOfPatience();
    void HandleContainerChanged(IHasObject* previous, IHasObject* current);
    void HandleSurfaceChanged(Navigation::Surface* previous, Navigation::Surface* current);
    void SetFacing(bool right);
    bool Live();
    bool IsShower(const ServiceType* service) const;
    void Stop();

    Pet* _pet = nullptr;
    engine::Ref<engine::Object> _petLife;
    engine::GameObject* _model = nullptr;
    engine::animation::SkeletonAnimation* _skeleton = nullptr;
    DirtySmoke* _dirtySmoke = nullptr;
    ServiceView* _serviceView = nullptr;
    ICanMove* _movement = nullptr;
    bool _facingRight = true;
    bool _stopped = false;
    bool _setUp = false;
    engine::ScopedConnection _setup, _patienceLevel, _outOfPatience, _serviceChanged, _serviceFinished,
        _container, _surface, _carrierSurface, _backToStation, _effectAdded;
    // The popups made by Create, on a canvas that may go first.
    engine::Ref<engine::Object> _popupLife;
    bool _madePopups = false;
};

}  // namespace Voredude::Gameplay::Pets::View
