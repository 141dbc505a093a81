#pragma once
// An explanation shown by a tap: it fades in, hides itself after `_tooltipDuration` seconds of
// unscaled time (so also while the game is paused), and stays on view once frozen.
#include <map>
#include <string>

#include "engine/core/Signal.h"
#include "engine/scene/Behaviour.h"
#include "engine/tween/Tween.h"
#include "ui/framework/tooltips/ITooltip.h"

namespace engine::ui {
class RectTransform;
class Text;
}  // namespace engine::ui

namespace Voredude::View {
class UIFader;
}

namespace Voredude::UI {

class ClampRectComponent;

class Tooltip : public engine::Behaviour, public ITooltip {
public:
    engine::Signal<> OnHidden;
    engine::Signal<> OnShown;

    int SortOrder() const override { return _sortOrder; }
    bool IsInteractable() const override { return true; }
    void Interact() override { Show(); }
    void Freeze() override;
    void Hide() override;
    void Show();
    void SetClampTransform(engine::ui::RectTransform* rect);
    bool IsFrozen() const { return _fadePaused; }

    // Designer fields.
    View::UIFader* _uiFader = nullptr;
    float _tooltipDuration = 2;
    ClampRectComponent* _clampComponent = nullptr;
    ClampRectComponent* _clampArrowComponent = nullptr;
    int _sortOrder = 0;

protected:
    void Awake() override;
    void OnDestroy() override;

    engine::tween::Sequence _sequence;
    bool _fadePaused = false;

private:
    engine::ScopedConnection faderFinished_;
};

// A tooltip whose text is a localized entry with arguments.
class MessageTooltip : public Tooltip {
public:
    void SetMessage(std::string table, std::string entry,
                    const std::map<std::string, std::string>* args = nullptr);
    void Interact() override;
    void Refresh();

    // Designer fields.
    engine::ui::Text* _message = nullptr;

private:
    std::map<std::string, std::string> _localizationTableArgs;
    std::string _localizationTable;
    std::string _localizationTableEntry;
    bool _initialized = false;
};

// Passes every tooltip call on to another tooltip (a collider's object standing for a UI tooltip).
class TooltipCallbackReceiver : public engine::Behaviour, public ITooltip {
public:
    int SortOrder() const override { return _tooltip ? _tooltip->SortOrder() : 0; }
    bool IsInteractable() const override { return _tooltip && _tooltip->IsInteractable(); }
    void Interact() override {
        if (_tooltip) _tooltip->Interact();
    }
    void Freeze() override {
        if (_tooltip) _tooltip->Freeze();
    }
    void Hide() override {
        if (_tooltip) _tooltip->Hide();
    }
    // Designer field.
    ITooltip* _tooltip = nullptr;
};

}  // namespace Voredude::UI
