#pragma once
// The patience popup over a client: the kit's patience meter with the icon of the service the
// client waits for (the client refills its own patience for each new service), and a client who
// ran out of patience gets an end animation (the popup swells, shakes, turns colour, fades, lets
// out a puff of smoke) before it hides.
#include <functional>
#include <string>
#include <vector>

#include "engine/tween/Ease.h"
#include "ui/framework/widgets/meters/PatienceMeter.h"
#include "ui/level/views/clients/ClientViewContracts.h"

namespace engine::ui {
class Image;
}

namespace Voredude::Gameplay::Clients::View {

// The icon of one client service state class (exact class).
struct ClientServiceIcon {
    std::function<bool(const IClientService&)> ClientService;
    engine::SpritePtr Icon;
    std::string Name;  // the class, for logs

    template <typename T>
    static ClientServiceIcon For(engine::SpritePtr icon, std::string name) {
        return {[](const IClientService& s) { return typeid(s) == typeid(T); }, std::move(icon),
                std::move(name)};
    }
};

class ClientPatienceMeter : public Gameplay::View::PatienceMeter {
public:
    // Designer fields.
    engine::ui::Image* _serviceIcon = nullptr;
    std::vector<ClientServiceIcon> _clientServiceIcons;
    // Animation
    float _scaleTime = 0.5f;
    float _finalScale = 1.5f;
    engine::tween::Ease _scaleAnimationCurve = engine::tween::Ease::OutQuad;
    float _shakeStrength = 1;
    engine::tween::Ease _shakeAnimationCurve = engine::tween::Ease::Linear;
    float _fadeOutTime = 0.2f;
    engine::tween::Ease _fadeOutAnimationCurve = engine::tween::Ease::Linear;
    engine::Color _popupFinalColor{0.55f, 0.15f, 0.12f, 1};
    engine::tween::Ease _popupColorAnimationCurve = engine::tween::Ease::Linear;
    engine::GameObject* _smokeParticleGO = nullptr;

    ClientPatience* Patience() const { return dynamic_cast<ClientPatience*>(_patience); }
    bool IsServiceRevealed() const;

    void Setup(ViewKit::Patience* patience) override;
    void RevealService(IClientService* service);
    void Show() override;
    void Hide() override;
    void EndPatienceAnim() override;
};

}  // namespace Voredude::Gameplay::Clients::View
