/*
 * Shows the wanted service's icon on the patience popup and picks how the popup leaves.
 * RevealService only sets the sprite; the icon's object is switched on by Show. Hide closes the
 * popup through the base class, unless patience has run out: then EndPatienceAnim plays a sequence
 * whose completion does the base hide.
 */
#include "ui/level/views/clients/ClientPatienceMeter.h"

#include <typeinfo>

#include "engine/core/Log.h"
#include "engine/core/TypeName.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenExtensions.h"
#include "engine/ui/Image.h"
#include "ui/framework/widgets/transitions/UIFader.h"

namespace Voredude::Gameplay::Clients::View {

namespace tw = engine::tween;

void ClientPatienceMeter::Setup(ViewKit::Patience* patience) {
    PatienceMeter::Setup(patience);
    if (_serviceIcon) _serviceIcon->GetGameObject().SetActive(false);
}

// The end animation does not switch the icon off itself, so an active icon is not enough and the
// fader is asked too.
bool ClientPatienceMeter::IsServiceRevealed() const {
    return _serviceIcon && _serviceIcon->IsActiveAndEnabled() && _fader && _fader->IsShowingAndActive();
}

void ClientPatienceMeter::RevealService(IClientService* service) {
    engine::SpritePtr icon;
    bool found = false;
    if (service) {
        for (const auto& record : _clientServiceIcons) {
            // The first matching record ends the search, so order matters. A match without a
            // sprite is logged like a missing record, and the icon's sprite is cleared.
            if (record.ClientService && record.ClientService(*service)) {
                icon = record.Icon;
                found = icon != nullptr;
                break;
            }
        }
    }
    if (!found)
        engine::Log::Error("Icon not set for client service " +
                           (service ? engine::ShortTypeName(typeid(*service)) : std::string("(none)")) + ".");
    if (_serviceIcon) _serviceIcon->SetSprite(icon);
}

void ClientPatienceMeter::Show() {
    PatienceMeter::Show();
    // Undoes what the end animation leaves behind: the background at _finalScale, the icon
    // recoloured and faded out.
    if (_background) _background->GetGameObject().SetLocalScale({1, 1, 1});
    if (_serviceIcon) {
        _serviceIcon->SetColor(engine::Color::White());
        _serviceIcon->GetGameObject().SetActive(true);
    }
}

void ClientPatienceMeter::Hide() {
    if (_patience && _patience->IsOutOfPatience()) {
        EndPatienceAnim();
        return;
    }
    PatienceMeter::Hide();
    if (_serviceIcon) _serviceIcon->GetGameObject().SetActive(false);
}

void ClientPatienceMeter::EndPatienceAnim() {
    // Stops an earlier run first, or two sequences would drive the same images.
    _currentSequence.Kill();
    if (_background) _background->GetGameObject().SetLocalScale({1, 1, 1});
    if (_smokeParticleGO) _smokeParticleGO->SetActive(true);
    auto sequence = tw::NewSequence();
    if (_background) {
        auto* background = &_background->GetGameObject();
        auto* image = _background;
        sequence.Insert(0, tw::Scale(background, _finalScale, _scaleTime).SetEase(_scaleAnimationCurve));
        // Placed so that the fade ends together with the swelling: with the defaults it starts at
        // 0.5 - 0.2 = 0.3 seconds. _fadeOutTime should therefore not exceed _scaleTime.
        sequence.Insert(_scaleTime - _fadeOutTime,
                        tw::ToAlpha([image] { return image->GetColor(); },
                                    [image](engine::Color c) { image->SetColor(c); }, 0, _fadeOutTime)
                            .SetEase(_fadeOutAnimationCurve));
        sequence.Insert(0, tw::ShakePosition(background, _scaleTime, _shakeStrength, 15, 90, false, false)
                               .SetEase(_shakeAnimationCurve));
        sequence.Insert(0, tw::To([image] { return image->GetColor(); },
                                  [image](engine::Color c) { image->SetColor(c); }, _popupFinalColor, 0.4f)
                               .SetEase(_popupColorAnimationCurve));
    }
    if (_serviceIcon) {
        auto* icon = _serviceIcon;
        sequence.Insert(_scaleTime - _fadeOutTime,
                        tw::ToAlpha([icon] { return icon->GetColor(); },
                                    [icon](engine::Color c) { icon->SetColor(c); }, 0, _fadeOutTime)
                            .SetEase(_fadeOutAnimationCurve));
        sequence.Insert(0, tw::To([icon] { return icon->GetColor(); },
                                  [icon](engine::Color c) { icon->SetColor(c); }, _popupFinalColor, 0.4f)
                               .SetEase(_popupColorAnimationCurve));
    }
    // Calls the base Hide by name: this class's Hide would find patience still exhausted and start
    // the animation over.
    sequence.OnComplete([this] { PatienceMeter::Hide(); });
    // The tweens touch this meter's images: they end with it.
    sequence.SetLink(&GetGameObject());
    _currentSequence = sequence;
}

}  // namespace Voredude::Gameplay::Clients::View
