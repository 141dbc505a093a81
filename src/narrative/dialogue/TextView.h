#pragma once
// The speaking step: a character's balloon with portrait, name, one localized sentence and a
// localized continue hint, over an optional backdrop, with an optional sound. The player
// completes it with the step's button. While it shows, the level is paused (TutorialPauseEvent
// at its entry, TutorialUnPauseEvent at its exit; the pause is counted, so a view that was
// never entered sends no unpause).
//
// The balloon (DialogueTextBox), the backdrop kinds and the picture backdrop (SpriteBackground)
// are shared with the effect and highlight steps.
#include <string>

#include "engine/core/TaskFwd.h"
#include "engine/scene/Behaviour.h"
#include "narrative/dialogue/DialogueData.h"
#include "narrative/dialogue/DialogueView.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace engine::ui
namespace ZizivodiVuruv {
class SoundPlayer;
}

namespace Voredude::Dialogues {

class CharacterDialogueData;
class DialogueViewConfig;

// The backdrop kinds, spelled as the designer data spells them.
enum class DialogueBackgroudType { None = 0, Overlay = 1, Sprite = 2 };

// A sound a step plays and later stops when it still plays (the pooled player may have been
// handed to another sound meanwhile).
struct HeldSound {
    ZizivodiVuruv::SoundPlayer* player = nullptr;
    unsigned long long playId = 0;
    bool IsLive() const;
    void Hold(ZizivodiVuruv::SoundPlayer* soundPlayer);
    // Stops it when it still plays, then forgets it.
    void StopAndForget();
};

// Plays a sound in the "Effects" group (pitch 1, additive).
engine::Task<> PlayStepSound(std::string soundName, bool loop, HeldSound* into);

class SpriteBackground : public engine::Behaviour {
public:
    // Shows the backdrop with the picture (an emoji picture name; empty: none).
    void Enable(const std::string& picture);
    void Disable();
    bool IsShown() const;

    engine::ui::Image* _backdrop = nullptr;
    engine::ui::Image* _sprite = nullptr;
};

// The balloon at the root of a balloon template.
class DialogueTextBox : public engine::Behaviour {
public:
    engine::ui::Text* TitleText() const { return _titleText; }
    engine::ui::Text* SentenceText() const { return _sentenceText; }
    engine::ui::Text* SkipText() const { return _skipText; }
    engine::ui::Image* PortraitImage() const { return _portraitImage; }
    engine::ui::Image* PortraitFrame() const { return _portraitFrame; }

    // The text of the entry in that table into the sentence.
    engine::Task<> UpdateSentenceTextAsync(std::string table, std::string entry);
    // The continue hint from the balloon's own table and entry.
    engine::Task<> UpdateSkipTextAsync();
    // Title, portrait and frame colour from the speaker.
    void ShowCharacter(const CharacterDialogueData& character);
    // Lays the balloon out in its parent as the layout says.
    void Place(const DialogueViewConfig& config);

    engine::ui::Text* _titleText = nullptr;
    engine::ui::Text* _sentenceText = nullptr;
    engine::ui::Text* _skipText = nullptr;
    engine::ui::Image* _portraitImage = nullptr;
    engine::ui::Image* _portraitFrame = nullptr;
    std::string _skipTextTable = "DialogueTable";
    std::string _skipTextTableEntry = "continue";
};

class TextViewData : public ViewData, public ILocalizedViewData {
public:
    const CharacterDialogueData* CharacterData() const { return _characterData; }
    const std::string& TableEntryKey() const { return _tableEntryKey; }
    const DialogueViewConfig* Config() const { return _config; }
    DialogueBackgroudType BackgroundType() const { return _backgroundType; }
    const std::string& BackgroundSprite() const { return _backgroundSprite; }
    const std::string& SoundName() const { return _soundName; }
    bool PlaySound() const { return _playSound; }

    bool Initialized() const override { return true; }
    const std::string& TableReference() const override { return _tableReference; }
    void SetLocalizedTableReference(const std::string& table) override { _tableReference = table; }
    void Read(const nlohmann::json& json, DialogueReadContext& context) override;

    const CharacterDialogueData* _characterData = nullptr;
    std::string _tableEntryKey;
    const DialogueViewConfig* _config = nullptr;
    DialogueBackgroudType _backgroundType = DialogueBackgroudType::Overlay;
    std::string _backgroundSprite;
    bool _playSound = false;
    std::string _soundName;

private:
    std::string _tableReference;
};

class TextView : public DialogueView {
public:
    TextViewData* Data() const;
    DialogueTextBox* TextBox() const { return _textBox; }
    // Whether the balloon is up and the button completes the step.
    bool IsContentShown() const { return _contentShown; }

    engine::GameObject* _textBoxRoot = nullptr;
    engine::ui::Image* _overlayBackground = nullptr;
    SpriteBackground* _spriteBackground = nullptr;
    engine::ui::Button* _skipButton = nullptr;

protected:
    void Enter() override;
    void Exit() override;

private:
    engine::Task<> UpdateContentAsync();
    engine::Task<> UpdateTextAsync();
    void UpdateBackground();
    void UpdateTextAnchor();
    void HandleSkipClicked();

    DialogueTextBox* _textBox = nullptr;
    HeldSound _soundPlayer;
    bool _paused = false;
    bool _contentShown = false;
    bool _listening = false;
};

// The backdrop of a step: the overlay image, the picture backdrop or neither.
void ApplyBackground(DialogueBackgroudType type, const std::string& picture, engine::ui::Image* overlay,
                     SpriteBackground* sprite);
// Reads "_backgroundType" (also under its older name "_backgroudType") and "_backgroundSprite"
// (also "_backgroudSprite").
void ReadBackground(const nlohmann::json& json, DialogueReadContext& context, DialogueBackgroudType& type,
                    std::string& sprite);
// Makes the balloon of a layout under a parent; none (logged) when the template is unknown.
DialogueTextBox* InstantiateBalloon(const DialogueViewConfig& config, engine::GameObject& parent);

}  // namespace Voredude::Dialogues
