#pragma once
// The rescue cutscenes' own dialogue step: the naming step "InputView" (a picture backdrop, the
// rescued pet, a card with the title, the name field and Done), registered as the view of the
// "InputViewData" steps. Start-up calls RegisterRescueDialogueKinds() once.
namespace engine {
class GameObject;
}
namespace Voredude::Dialogues {
class DialogueView;
}

namespace Voredude::Idle::Rescue::View {

// Node names under the step's object, which the test player and tests read:
// "Card/NameField", "Card/DoneButton".
Dialogues::DialogueView* MakeInputView(engine::GameObject& parent);
void RegisterRescueDialogueKinds();

}  // namespace Voredude::Idle::Rescue::View
