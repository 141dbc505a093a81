#pragma once
// The banner that announces the next pet shop (scene "PetShopTransitionScreen"), opened by the
// new-scenery screen's continue: the shop's name grows in on a ribbon with the announcement
// sound, a glow turns and fades in behind it, sparks show, a shine sweeps over the name, and then
// the screen closes and the next pet shop is loaded.
#include <string>

#include "engine/core/TaskFwd.h"
#include "ui/framework/screens/UIScreen.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine
namespace engine::ui {
class Text;
}
namespace Voredude::View {
class UIFader;
}
namespace Voredude::UI::Tweeners {
class CustomScalingTweener;
class FadeTweener;
class MoveTweener;
class RotationTweener;
}  // namespace Voredude::UI::Tweeners
namespace Voredude::Idle::PetShop {
class IPetShopLoader;
}

namespace Voredude::UI {

class PetShopTransitionScreen : public UIScreen {
public:
    static constexpr const char* SceneName = "PetShopTransitionScreen";

    // Shows the fader, then the screen base's set-up.
    void Setup() override;
    // Keeps the loader, puts the next shop's name up and plays the banner.
    void Setup(Idle::PetShop::IPetShopLoader& petShopLoader);
    void Dispose() override;

    static void Build(engine::Scene& scene);

    // Whether the sequence has asked for the next shop.
    bool LoadRequested() const { return _loadRequested; }

    // Designer fields. Text:
    float _textBottomMargin = 24;
    engine::ui::Text* _titleText = nullptr;
    engine::ui::Text* _titleTextMask = nullptr;
    std::string _petShopsTable = "PetShops";
    // Tweeners:
    View::UIFader* _fader = nullptr;
    Tweeners::CustomScalingTweener* _labelScalingTweener = nullptr;
    Tweeners::RotationTweener* _glowRotationTweener = nullptr;
    Tweeners::FadeTweener* _glowFadeTweener = nullptr;
    Tweeners::MoveTweener* _lineSweepTweener = nullptr;
    float _lineSweepDelay = 0.2f;
    float _loadPetShopDelay = 1.0f;
    engine::GameObject* _sparkEffect = nullptr;

private:
    engine::Task<> UpdateTitle();
    engine::Task<> PlayAnimation();

    Idle::PetShop::IPetShopLoader* _petShopLoader = nullptr;
    float _desiredTitleFontSize = 0;
    bool _loadRequested = false;
};

}  // namespace Voredude::UI
