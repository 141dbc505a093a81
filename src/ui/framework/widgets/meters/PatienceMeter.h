#pragma once
// The patience bar over a pet or a client: it fills with the remaining patience, takes the
// colours of the patience level, punches when the level changes, pulses in the last level as
// its threshold handlers say, and shows itself only while patience drains.
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Signal.h"
#include "engine/render/Texture.h"
#include "engine/scene/Behaviour.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UiEvent.h"
#include "ui/framework/ViewKitContracts.h"

namespace engine::ui {
class Image;
}

namespace Voredude::View {
class UIFader;
}

namespace Voredude::Gameplay::Pets::View {
class PopupViewData;
}

namespace Voredude::Gameplay::View {

// A reaction at a patience ratio of the last level. Two handlers are the same when both the
// threshold and the event are.
struct PatienceLevelHandler {
    float Threshold = 0;
    std::shared_ptr<engine::ui::UiEvent<>> EventHandler;
    bool operator==(const PatienceLevelHandler& o) const {
        return Threshold == o.Threshold && EventHandler == o.EventHandler;
    }
};

class PatienceMeter : public engine::Behaviour {
public:
    virtual void Setup(ViewKit::Patience* patience);
    virtual void HandlePatienceLevelChanged(int index);
    virtual void Show();
    virtual void Hide();
    virtual void EndPatienceAnim();
    void HalfPatienceAnim();
    void QuarterPatienceAnim();

    // Designer binding: a handler at `threshold` that plays one of the meter's animations.
    void AddHandler(float threshold, void (PatienceMeter::*animation)());

    int PatienceLevelIndex() const { return _patienceLevelIndex; }
    const std::vector<PatienceLevelHandler>& Handlers() const { return _patienceLevelHandlers; }
    const engine::tween::Sequence& CurrentSequence() const { return _currentSequence; }

    // Designer fields.
    Voredude::View::UIFader* _fader = nullptr;
    engine::ui::Image* _fill = nullptr;
    engine::ui::Image* _background = nullptr;
    const Pets::View::PopupViewData* _data = nullptr;
    std::vector<PatienceLevelHandler> _patienceLevelHandlers;

protected:
    void Update(float deltaTime) override;
    void OnDestroy() override;
    void ApplyViewSet(engine::Color foreground, engine::Color background, const engine::SpritePtr& fill);
    void Punch();

    ViewKit::Patience* _patience = nullptr;
    engine::tween::Sequence _currentSequence;
    int _patienceLevelIndex = 0;
    std::optional<PatienceLevelHandler> _currentPatienceLevelHandler;

private:
    engine::tween::Sequence NewPulse();
    std::vector<engine::ScopedConnection> subscriptions_;
};

// A plain bar bound to anything with a ratio.
class MeterBase : public engine::Behaviour {
public:
    void Setup(ViewKit::IHasMeter* hasMeter) { _hasMeter = hasMeter; }
    void ResetMeter();
    void SetFillSprite(engine::SpritePtr sprite);
    void SetBackgroundSprite(engine::SpritePtr sprite);

    // Designer fields.
    engine::ui::Image* _fill = nullptr;
    engine::ui::Image* _background = nullptr;

protected:
    void Update(float deltaTime) override;
    ViewKit::IHasMeter* _hasMeter = nullptr;
};

// An icon bubble over a character: two colours, an icon and a facing side.
class PopupBase : public engine::Behaviour {
public:
    void Setup();
    void Show();
    void Hide();
    void SetBackgroundColor(engine::Color color);
    void SetForegroundColor(engine::Color color);
    void SetIcon(engine::SpritePtr icon);
    // Facing left mirrors the remembered place about the character and the background.
    void SetFacingDirection(bool right);
    engine::GameObject* GetBackground() const;

    // Designer fields.
    engine::ui::Image* _background = nullptr;
    engine::ui::Image* _foreground = nullptr;
    engine::ui::Image* _icon = nullptr;
    Voredude::View::UIFader* _uiFader = nullptr;
    engine::SpritePtr _defaultPopupSprite;

protected:
    engine::Vector3 _startPosition;
};

}  // namespace Voredude::Gameplay::View
