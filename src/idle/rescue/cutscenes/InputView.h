#pragma once
// The naming step of the rescue cutscene: the rescued pet's picture over its backdrop, a name
// field and a Done button that is pressable only while the field holds a name with something
// printable in it. Done sends the name (RescuedPetNameSetEvent); once the keeper has stored it
// (RescuedPetNameRegisteredEvent) the step completes and the dialogue goes on. Every listener
// the step adds (the button's, the field's and the one on the event bus) leaves with the step.
#include "engine/ui/UiEvent.h"
#include "narrative/dialogue/DialogueView.h"

namespace engine::ui {
class Button;
class Image;
class InputField;
class Text;
}  // namespace engine::ui
namespace Voredude::Dialogues {
class InputViewData;
class RescuedPetNameRegisteredEvent;
class SpriteBackground;
}  // namespace Voredude::Dialogues

namespace Voredude::Idle::Rescue::Cutscenes {

class InputView : public Dialogues::DialogueView {
public:
    static constexpr const char* TextTable = "RescueCutscenes";

    Dialogues::InputViewData* Data() const;

    // Designer fields, set by the view's template.
    Dialogues::SpriteBackground* _spriteBackground = nullptr;
    engine::ui::Image* _petImage = nullptr;
    engine::ui::InputField* _petNameInputField = nullptr;
    engine::ui::Button* _doneButton = nullptr;
    engine::ui::Text* _titleText = nullptr;
    engine::ui::Text* _placeholderText = nullptr;
    engine::ui::Text* _doneText = nullptr;

protected:
    void Enter() override;
    void Exit() override;

private:
    void HandleValueChanged(std::string text);
    void HandleDoneClicked();
    void HandleNameRegistered(Dialogues::RescuedPetNameRegisteredEvent* e);
    void ShowTexts();
    void StopListening();

    engine::ui::UiEvent<std::string>::ListenerId _valueChanged = 0;
    bool _listening = false;
    bool _registered = false;
};

}  // namespace Voredude::Idle::Rescue::Cutscenes
