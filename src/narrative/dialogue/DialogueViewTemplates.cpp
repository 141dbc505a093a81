/*
 * Builds the dialogue's scene and step views in code, node by node, and registers the builders by
 * name. RegisterScene stores a builder that wires the sequencer to its content parent and its skip
 * button when the scene is made. RegisterDialogueKinds ties step data types to a factory and a
 * view name, and view names to the functions that make the views. Those functions put the view
 * component on a full-screen object and fill its public pointers, leaving hidden the parts that
 * are turned on later. InstantiateBalloon serves a view that has a sentence to show.
 */
#include "narrative/dialogue/DialogueViewTemplates.h"

#include "engine/core/Log.h"
#include "engine/render/EmojiSprites.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "narrative/dialogue/DialogueLibrary.h"
#include "narrative/dialogue/DialogueManager.h"
#include "narrative/dialogue/DialogueSystem.h"
#include "narrative/dialogue/EffectView.h"
#include "narrative/dialogue/HighlightView.h"
#include "narrative/dialogue/TextView.h"
#include "narrative/dialogue/UIInteractionView.h"
#include "ui/framework/screens/ScreenLayoutKit.h"

namespace Voredude::Dialogues {

using Kit = UI::ScreenLayoutKit;
using engine::Color;
using engine::GameObject;
using engine::Vector2;
using namespace engine::ui;

namespace {

// Shared by the overlays of the text and effect views and by the highlight's shade pieces, so a
// change here dims all three alike.
constexpr Color kShade{0.02f, 0.08f, 0.10f, 0.55f};
constexpr Color kFrame{1.0f, 0.84f, 0.30f, 1};
constexpr Color kFrameGlow{1.0f, 0.90f, 0.45f, 0.18f};

// For images that are only decoration: a tap passes through them to what lies behind. Returns the
// same image, so the call can wrap the one that creates it.
Image* Quiet(Image* image) {
    image->SetRaycastTarget(false);
    return image;
}

// A transparent area that takes taps.
Button* TapArea(RectTransform* rect) {
    // Alpha 0 keeps the image unseen, but it is not passed through Quiet, so it can still be hit;
    // the button sits on the same object to receive that tap.
    auto* image = rect->GetGameObject().AddComponent<Image>();
    image->SetColor({0, 0, 0, 0});
    return rect->GetGameObject().AddComponent<Button>();
}

// The children are made from back to front: overlay, picture backdrop, tap area, then the parent
// of the balloon. Keep this order when adding a part, since siblings made later lie over earlier
// ones.
DialogueView* MakeTextView(GameObject& parent) {
    auto* object = DialogueViewTemplates::CreateViewObject(parent, "TextView");
    auto* view = object->AddComponent<TextView>();
    view->_overlayBackground = Kit::Panel(Kit::Fill(object, "Overlay"), kShade);
    auto* backdrop = Kit::Fill(object, "SpriteBackground");
    auto* sprite = backdrop->GetGameObject().AddComponent<SpriteBackground>();
    sprite->_backdrop = Kit::Panel(backdrop, {0.93f, 0.97f, 0.96f, 1});
    sprite->_sprite = Quiet(Kit::Panel(
        Kit::Place(&backdrop->GetGameObject(), "Picture", {0.5f, 0.6f}, {640, 640}), Color::White()));
    sprite->_sprite->SetPreserveAspect(true);
    // Hidden at first, so the plain overlay is what shows unless the step brings a picture.
    backdrop->GetGameObject().SetActive(false);
    view->_spriteBackground = sprite;
    view->_skipButton = TapArea(Kit::Fill(object, "SkipButton"));
    view->_textBoxRoot = &Kit::Fill(object, "TextBoxRoot")->GetGameObject();
    return view;
}

// Has the same two backgrounds as the text view but no button: the view component handles the
// click itself, so the image that takes the tap must be on the view's own object.
DialogueView* MakeEffectView(GameObject& parent) {
    auto* object = DialogueViewTemplates::CreateViewObject(parent, "EffectView");
    auto* view = object->AddComponent<EffectView>();
    view->_overlayBackground = Kit::Panel(Kit::Fill(object, "Overlay"), kShade);
    auto* backdrop = Kit::Fill(object, "SpriteBackground");
    auto* sprite = backdrop->GetGameObject().AddComponent<SpriteBackground>();
    sprite->_backdrop = Kit::Panel(backdrop, {0.93f, 0.97f, 0.96f, 1});
    sprite->_sprite = Quiet(Kit::Panel(
        Kit::Place(&backdrop->GetGameObject(), "Picture", {0.5f, 0.6f}, {640, 640}), Color::White()));
    backdrop->GetGameObject().SetActive(false);
    view->_spriteBackground = sprite;
    view->_captionText =
        Kit::Label(Kit::Place(object, "Caption", {0.5f, 0.3f}, {900, 300}), "", 56, Kit::kPaper, true);
    view->_captionText->SetWordWrapping(true);
    // The view's own area takes the tap that shortens it.
    auto* area = object->AddComponent<Image>();
    area->SetColor({0, 0, 0, 0});
    return view;
}

}  // namespace

GameObject* DialogueViewTemplates::CreateViewObject(GameObject& parent, const char* name) {
    auto* rect = Kit::Fill(&parent, name);
    return &rect->GetGameObject();
}

// The images are all Quiet, so they don't hold back a tap meant for the skip area. The texts start
// empty and are filled by the view that asked for the balloon.
DialogueTextBox* DialogueViewTemplates::BuildBalloon(GameObject& parent) {
    auto* rect = CreateRect("Balloon", &parent);
    rect->Stretch();
    auto* object = &rect->GetGameObject();
    auto* box = object->AddComponent<DialogueTextBox>();
    // A white card with a teal edge, so it reads over a busy shop.
    Quiet(Kit::Panel(rect, Kit::kDeepTeal, 48));
    // The 6 unit inset on each side is what leaves the teal edge visible; the inner radius is
    // smaller by the same amount (48 - 6 = 42), so the edge keeps its width around the corners.
    auto* card = Kit::Fill(object, "Card");
    card->SetOffsetMin({6, 6});
    card->SetOffsetMax({-6, -6});
    Quiet(Kit::Panel(card, Kit::kPaper, 42));
    // Each radius is half the side (95 of 190, 82 of 164), which makes both shapes circles; the
    // ring between them is (190 - 164) / 2 = 13 wide.
    auto* frame = Kit::Place(object, "PortraitFrame", {0, 0.5f}, {190, 190}, {130, 0});
    box->_portraitFrame = Quiet(Kit::Panel(frame, Kit::kSun, 95));
    auto* inner = Quiet(
        Kit::Panel(Kit::Place(&frame->GetGameObject(), "Inner", {0.5f, 0.5f}, {164, 164}), Kit::kMist, 82));
    box->_portraitImage = Quiet(Kit::Panel(
        Kit::Place(&inner->GetGameObject(), "Portrait", {0.5f, 0.5f}, {130, 130}), Color::White()));
    box->_portraitImage->SetPreserveAspect(true);
    // Title, sentence and hint share the left offset 250, clear of the portrait, and the right
    // margin 40. The title hangs from the top edge and is 82 - 24 = 58 high.
    auto* title = CreateRect("Title", object);
    title->SetAnchors({0, 1}, {1, 1});
    title->SetPivot({0, 1});
    title->SetOffsetMin({250, -82});
    title->SetOffsetMax({-40, -24});
    box->_titleText = Kit::Label(title, "", 42, Kit::kTeal, true, TextAnchor::MiddleLeft);
    // Stretches with the balloon between the title and the hint: it ends 88 below the top and 62
    // above the bottom, so a balloon 300 high leaves 150 for the sentence. Changing the title's or
    // hint's offsets means changing these too.
    auto* sentence = CreateRect("Sentence", object);
    sentence->SetAnchors({0, 0}, {1, 1});
    sentence->SetOffsetMin({250, 62});
    sentence->SetOffsetMax({-40, -88});
    box->_sentenceText = Kit::Label(sentence, "", 40, Kit::kInk, false, TextAnchor::UpperLeft);
    box->_sentenceText->SetWordWrapping(true);
    // A long sentence shrinks from size 40 down to 28 to fit the area.
    box->_sentenceText->SetAutoSize(true);
    box->_sentenceText->SetFontSizeRange(28, 40);
    auto* hint = CreateRect("SkipText", object);
    hint->SetAnchors({0, 0}, {1, 0});
    hint->SetPivot({1, 0});
    hint->SetOffsetMin({250, 16});
    hint->SetOffsetMax({-40, 58});
    box->_skipText = Kit::Label(hint, "", 30, Kit::kStone, true, TextAnchor::MiddleRight);
    return box;
}

// Creates the parts that HighlightView::Highlight later places and turns on; the positions given
// here are only placeholders. The view component must already be on its object, because the parts
// are stored in its fields.
void DialogueViewTemplates::BuildHighlightParts(HighlightView& view) {
    auto* object = &view.GetGameObject();
    // One group over all the parts lets the view fade them together through a single alpha.
    object->AddComponent<CanvasGroup>();
    // The order is a contract with HighlightView::PlaceShade, which fills _shade by index: 0
    // below, 1 above, 2 left, 3 right.
    const char* shadeNames[4] = {"ShadeBelow", "ShadeAbove", "ShadeLeft", "ShadeRight"};
    for (int i = 0; i < 4; ++i) {
        auto* piece = CreateRect(shadeNames[i], object);
        Kit::Panel(piece, kShade);
        piece->GetGameObject().SetActive(false);
        view._shade[i] = &piece->GetGameObject();
    }
    // The frame: a glow with a bright border; it takes no taps, so a tap inside it reaches what
    // it frames.
    auto* frame = Kit::Place(object, "HighlightFrame", {0, 0}, {200, 200});
    Quiet(Kit::Panel(frame, kFrameGlow, 24));
    // The anchors stretch a strip along one side of the frame and the offsets push it outwards, so
    // the border follows when the view resizes the frame.
    auto border = [&](const char* name, Vector2 min, Vector2 max, Vector2 offsetMin, Vector2 offsetMax) {
        auto* edge = CreateRect(name, &frame->GetGameObject());
        edge->SetAnchors(min, max);
        edge->SetOffsetMin(offsetMin);
        edge->SetOffsetMax(offsetMax);
        Quiet(Kit::Panel(edge, kFrame, 4));
    };
    // Bottom and top reach 8 past both ends to cover the corners: around a 200 x 200 frame they
    // are 216 x 8, while left and right are 8 x 200.
    border("Bottom", {0, 0}, {1, 0}, {-8, -8}, {8, 0});
    border("Top", {0, 1}, {1, 1}, {-8, 0}, {8, 8});
    border("Left", {0, 0}, {0, 1}, {-8, 0}, {0, 0});
    border("Right", {1, 0}, {1, 1}, {0, 0}, {8, 0});
    frame->GetGameObject().SetActive(false);
    view._highlightFrame = &frame->GetGameObject();
    // A child of the frame, so it stays centred on the target and is hidden together with the
    // frame.
    auto* vfx = Kit::Place(&frame->GetGameObject(), "TapVfx", {0.5f, 0.5f}, {120, 120});
    Quiet(Kit::Panel(vfx, {1, 1, 1, 0.35f}, 60));
    view._tapVfx = &vfx->GetGameObject();
    auto* icon = Kit::Place(object, "TapIcon", {0, 0}, {150, 150});
    Quiet(Kit::Panel(icon, Color::White()))->SetSprite(engine::EmojiSprites::Get("point"));
    icon->GetGameObject().GetComponent<Image>()->SetPreserveAspect(true);
    icon->GetGameObject().SetActive(false);
    view._tapIcon = &icon->GetGameObject();
    view._textBoxRoot = &Kit::Fill(object, "TextBoxRoot")->GetGameObject();
    // Made after TextBoxRoot so that it lies over the balloon. It is anchored to the bottom fifth
    // of the screen until HighlightView::UpdateTextAnchor gives it the balloon's area; in a step
    // without a balloon it stays here.
    auto* skip = CreateRect("SkipButton", object);
    skip->SetAnchors({0, 0}, {1, 0.2f});
    view._skipButton = TapArea(skip);
    skip->GetGameObject().SetActive(false);
}

// The cover is not passed through Quiet, because it has to catch the taps itself.
GameObject* DialogueViewTemplates::BuildWaitBackground(GameObject& viewObject) {
    auto* background = Kit::Panel(Kit::Fill(&viewObject, "Background"), {0.02f, 0.08f, 0.10f, 0.12f});
    background->GetGameObject().SetActive(false);
    return &background->GetGameObject();
}

void DialogueViewTemplates::RegisterScene() {
    engine::SceneRegistry::Register(DialogueSystem::DialogueSceneName, [](engine::Scene& scene) {
        auto* canvas = CreateCanvas(DialogueSystem::DialogueSceneName, scene, SortingOrder);
        auto* root = &canvas->GetGameObject();
        // Must be on the scene's root object: DialogueSystem searches only the root objects for
        // the sequencer, and a scene without one counts as a failed start.
        auto* sequencer = root->AddComponent<DialogueManager>();
        // Made before the skip button, so the step views placed in it lie under that button.
        sequencer->_viewContent = &Kit::Fill(root, "Content")->GetGameObject();
        sequencer->_skipButton = Kit::PillButton(root, "SkipButton", "Skip tutorial", {0.5f, 0}, {300, 84},
                                                 {0, 80}, Kit::kDeepTeal, Kit::kPaper);
        if (auto* label = sequencer->_skipButton->GetGameObject().Find("Label")) {
            if (auto* text = label->GetComponent<Text>()) text->SetFontSize(36);
        }
        sequencer->_skipButton->GetGameObject().SetActive(false);
    });
}

// May be called repeatedly: the function's static is initialised once, so the registrations run on
// the first call only.
void RegisterDialogueKinds() {
    static const bool registered = [] {
        DialogueLibrary::RegisterDialogueKind("DialogueData",
                                              [] { return std::make_unique<DialogueData>(); });
        // The view name given here has to match a name passed to RegisterView below, letter for
        // letter.
        auto step = [](const char* type, DialogueLibrary::StepFactory make, const char* view) {
            DialogueLibrary::RegisterStepKind(type, {make, view});
        };
        step(
            "TextViewData", []() -> std::unique_ptr<ViewData> { return std::make_unique<TextViewData>(); },
            "TextView");
        step(
            "EffectViewData",
            []() -> std::unique_ptr<ViewData> { return std::make_unique<EffectViewData>(); }, "EffectView");
        // Only the data of the input step is registered here; none of the views below belongs to
        // it.
        step(
            "InputViewData", []() -> std::unique_ptr<ViewData> { return std::make_unique<InputViewData>(); },
            "");
        step(
            "HighlightViewData",
            []() -> std::unique_ptr<ViewData> { return std::make_unique<HighlightViewData>(); },
            "HighlightView");
        step(
            "UIInteractionViewData",
            []() -> std::unique_ptr<ViewData> { return std::make_unique<UIInteractionViewData>(); },
            "UIInteractionView");
        step(
            "PresetUIInteractionViewData",
            []() -> std::unique_ptr<ViewData> { return std::make_unique<PresetUIInteractionViewData>(); },
            "PresetUIInteractionView");
        DialogueLibrary::RegisterView({"TextView", &MakeTextView});
        DialogueLibrary::RegisterView({"EffectView", &MakeEffectView});
        DialogueLibrary::RegisterView(
            {"HighlightView", &DialogueViewTemplates::MakeHighlightView<HighlightView>});
        // The three highlight kinds differ only in their component. Their objects are all named
        // "HighlightView", whatever name they are registered under, and that is the name found in
        // node paths.
        DialogueLibrary::RegisterView(
            {"UIInteractionView", &DialogueViewTemplates::MakeHighlightView<UIInteractionView>});
        DialogueLibrary::RegisterView(
            {"PresetUIInteractionView", &DialogueViewTemplates::MakeHighlightView<PresetUIInteractionView>});
        return true;
    }();
    (void)registered;
}

// "Balloon" is the one template known. For another name the error is logged and null returned, so
// a caller must be able to go on without a balloon.
DialogueTextBox* InstantiateBalloon(const DialogueViewConfig& config, GameObject& parent) {
    if (config.BalloonTemplate() != "Balloon") {
        engine::Log::Error("[DialogueView] No balloon template '" + config.BalloonTemplate() + "'");
        return nullptr;
    }
    return DialogueViewTemplates::BuildBalloon(parent);
}

}  // namespace Voredude::Dialogues
