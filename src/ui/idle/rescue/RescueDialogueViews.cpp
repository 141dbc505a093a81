/*
 * Builds the view of the naming step as a tree of UI objects and hands the parts it must reach
 * later to the InputView component. The backdrop is created first and the pet and the card after
 * it. Registration links three things by name: the step kind, the data object made for it and the
 * view built here. Because the link is the string "InputView", both registrations have to use the
 * same spelling.
 */
#include "ui/idle/rescue/RescueDialogueViews.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "idle/rescue/cutscenes/InputView.h"
#include "narrative/dialogue/DialogueLibrary.h"
#include "narrative/dialogue/DialogueViewTemplates.h"
#include "narrative/dialogue/EffectView.h"
#include "narrative/dialogue/TextView.h"
#include "ui/framework/screens/ScreenLayoutKit.h"

namespace Voredude::Idle::Rescue::View {

using Kit = ::Voredude::UI::ScreenLayoutKit;
using engine::Color;
using namespace engine::ui;

namespace {

// Takes an image out of tap handling and returns it, so a panel can be created, silenced and
// stored in one expression.
Image* Quiet(Image* image) {
    image->SetRaycastTarget(false);
    return image;
}

}  // namespace

Dialogues::DialogueView* MakeInputView(engine::GameObject& parent) {
    auto* object = Dialogues::DialogueViewTemplates::CreateViewObject(parent, "InputView");
    auto* view = object->AddComponent<Cutscenes::InputView>();
    // The backdrop takes every tap that misses the card, so nothing behind it is reached.
    auto* backdrop = Kit::Fill(object, "SpriteBackground");
    auto* sprite = backdrop->GetGameObject().AddComponent<Dialogues::SpriteBackground>();
    sprite->_backdrop = Kit::Panel(backdrop, {0.93f, 0.97f, 0.96f, 1});
    sprite->_sprite = Quiet(Kit::Panel(
        Kit::Place(&backdrop->GetGameObject(), "Picture", {0.5f, 0.7f}, {620, 620}), {1, 1, 1, 0.55f}));
    // The frame is a 620 by 620 square; keeping the aspect stops a picture of another shape from
    // being stretched to fill it.
    sprite->_sprite->SetPreserveAspect(true);
    view->_spriteBackground = sprite;
    view->_petImage = Quiet(Kit::Panel(Kit::Place(object, "Pet", {0.5f, 0.64f}, {360, 360}), Color::White()));
    view->_petImage->SetPreserveAspect(true);

    auto* card = Kit::Place(object, "Card", {0.5f, 0.36f}, {940, 600});
    // Both card panels ignore taps, so a tap on bare card falls through to the backdrop, which
    // stops it there.
    Quiet(Kit::Panel(card, Kit::kDeepTeal, 48));
    auto* inner = Kit::Fill(&card->GetGameObject(), "Inner");
    // Insetting the paper by 6 on each side leaves a teal rim: the 940 by 600 card shows 928 by
    // 588 of paper.
    inner->SetOffsetMin({6, 6});
    inner->SetOffsetMax({-6, -6});
    Quiet(Kit::Panel(inner, Kit::kPaper, 42));
    view->_titleText =
        Kit::Label(Kit::Place(&card->GetGameObject(), "Title", {0.5f, 1}, {860, 110}, {0, -95}), "", 54,
                   Kit::kTeal, true);
    view->_titleText->SetWordWrapping(true);

    auto* field = Kit::Place(&card->GetGameObject(), "NameField", {0.5f, 0.5f}, {780, 140}, {0, 10});
    // Unlike the card's panels, this one keeps receiving taps, and the two texts over it give
    // theirs up, so a tap anywhere on the field reaches the input field.
    Kit::Panel(field, Kit::kMist, 36);
    auto* input = field->GetGameObject().AddComponent<InputField>();
    auto* typed = Kit::Label(Kit::Fill(&field->GetGameObject(), "Text"), "", 60, Kit::kInk, true);
    typed->SetRaycastTarget(false);
    auto* placeholder = Kit::Label(Kit::Fill(&field->GetGameObject(), "Placeholder"), "", 56, Kit::kStone);
    placeholder->SetRaycastTarget(false);
    input->SetTextComponent(typed);
    input->SetPlaceholder(placeholder);
    view->_petNameInputField = input;
    view->_placeholderText = placeholder;

    view->_doneButton = Kit::PillButton(&card->GetGameObject(), "DoneButton", "", {0.5f, 0}, {440, 130},
                                        {0, 115}, Kit::kLeaf, Kit::kPaper);
    // The label is looked up by its node name inside the pill button; if no such child exists, the
    // view's text field is left as it was.
    if (auto* label = view->_doneButton->GetGameObject().Find("Label"))
        view->_doneText = label->GetComponent<Text>();
    return view;
}

void RegisterRescueDialogueKinds() {
    // The static's initializer runs on the first call alone, so later calls register nothing
    // again.
    static const bool registered = [] {
        // The framework's kinds first, so its defaults never replace the view named here.
        Dialogues::RegisterDialogueKinds();
        Dialogues::DialogueLibrary::RegisterView({"InputView", &MakeInputView});
        // The lambda names its return type because it must yield a pointer to the base ViewData,
        // while the object it makes is an InputViewData.
        Dialogues::DialogueLibrary::RegisterStepKind("InputViewData",
                                                     {[]() -> std::unique_ptr<Dialogues::ViewData> {
                                                          return std::make_unique<Dialogues::InputViewData>();
                                                      },
                                                      "InputView"});
        return true;
    }();
    (void)registered;
}

}  // namespace Voredude::Idle::Rescue::View
