#pragma once
// The highlight step: frames one object of the game (a screen control or an object of the
// shop) with a highlight frame, points at it with an animated tap icon, shades the rest of the
// screen, optionally shows a speaker's balloon, and pauses the level while it is shown. It is
// the base of every step that asks the player to touch something: the derived steps decide
// when the player did it and call Skip(). A skippable highlight step is completed by the back
// key or by its own skip button (the balloon), and shows no tap icon.
//
// Timings: the show delay counts game time, the fade and the tap icon real time, so the step
// keeps animating after its own pause has stopped game time. The level is paused only once the
// step shows, and resumed at its exit only when it paused it.
#include <string>

#include "engine/core/Math.h"
#include "engine/core/TaskFwd.h"
#include "engine/scene/Object.h"
#include "narrative/dialogue/DialogueData.h"
#include "narrative/dialogue/DialogueView.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Button;
class CanvasGroup;
class Image;
}  // namespace engine::ui

namespace Voredude::Dialogues {

class CharacterDialogueData;
class DialogueTextBox;
class DialogueViewConfig;
class HighlightReference;
class TutorialHighlight;

class HighlightViewData : public ViewData, public ILocalizedViewData {
public:
    bool Initialized() const override;
    bool Skippable() const override { return _skippable; }
    const std::string& TableReference() const override { return _tableReference; }
    void SetLocalizedTableReference(const std::string& table) override { _tableReference = table; }
    // The step's target; some kinds look it up on every read.
    virtual TutorialHighlight* MainObject() const { return _mainObject.Get(); }
    virtual bool HasCustomHighlight() const { return _hasCustomHighlight; }

    float ShowViewDelay() const { return _showViewDelay; }
    bool FadeIn() const { return _fadeIn; }
    const CharacterDialogueData* CharacterData() const { return _characterData; }
    const std::string& TableEntryKey() const { return _tableEntryKey; }
    const DialogueViewConfig* Config() const { return _config; }
    HighlightReference* CustomHighlightReference() const { return _customHighlightReference; }

    // Binds the step to its target.
    void Setup(TutorialHighlight* target);
    // What the frame shows: the custom target while it lives (with a custom highlight),
    // otherwise the main one.
    TutorialHighlight* HighlightObject() const;

    void Read(const nlohmann::json& json, DialogueReadContext& context) override;

    const CharacterDialogueData* _characterData = nullptr;
    std::string _tableEntryKey;
    const DialogueViewConfig* _config = nullptr;
    bool _skippable = false;
    float _showViewDelay = 0.2f;
    bool _fadeIn = true;
    bool _hasCustomHighlight = false;
    HighlightReference* _customHighlightReference = nullptr;

private:
    engine::Ref<TutorialHighlight> _mainObject;
    std::string _tableReference;
};

class HighlightView : public DialogueView {
public:
    static constexpr float FadeDuration = 0.1f;
    static constexpr float SkipDelay = 0.3f;
    // The frame's margin around its target and its smallest side, in design pixels.
    static constexpr float FrameMargin = 18;
    static constexpr float MinimumFrameSize = 110;

    HighlightViewData* Data() const;
    bool IsShowCompleted() const { return _isShowCompleted; }
    void SetIsShowCompleted(bool completed) { _isShowCompleted = completed; }
    engine::GameObject* HighlightFrame() const { return _highlightFrame; }
    engine::GameObject* TapIcon() const { return _tapIcon; }
    engine::ui::Button* SkipButton() const { return _skipButton; }
    DialogueTextBox* TextBox() const { return _textBox; }
    // Whether the step has paused the level.
    bool HasPaused() const { return _paused; }
    void SetSkipButtonState(bool shown);
    bool HasDialogue() const;

    engine::GameObject* _textBoxRoot = nullptr;
    engine::ui::Button* _skipButton = nullptr;
    engine::GameObject* _highlightFrame = nullptr;
    engine::GameObject* _tapIcon = nullptr;
    engine::GameObject* _tapVfx = nullptr;
    // The dim cover around the frame: four pieces that keep taps off the rest of the screen.
    engine::GameObject* _shade[4] = {nullptr, nullptr, nullptr, nullptr};

protected:
    void Enter() override;
    void Exit() override;
    virtual engine::Task<> Show();

    void Highlight();

private:
    engine::Task<> EnterAsync();
    engine::Task<> FadeHighlight();
    engine::Task<> UpdateDialogue();
    engine::Task<> UpdateTextAsync();
    void UpdateTextAnchor();
    void PlaceShade(engine::Rect hole);
    void HandleSkipClicked();

    engine::ui::CanvasGroup* _opacityGroup = nullptr;
    DialogueTextBox* _textBox = nullptr;
    bool _isShowCompleted = false;
    bool _paused = false;
    bool _listening = false;
};

}  // namespace Voredude::Dialogues
