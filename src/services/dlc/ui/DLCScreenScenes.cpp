/*
 * Builds the object trees of the download and delete screens in code and registers one builder for
 * each scene name. A builder makes the root with its screen component, then the shade, the card
 * and its contents, and stores pointers to the parts that change or react in the screen's and
 * panels' fields. The screen classes read those fields later, so a part that is not stored here
 * keeps the look it is given here. The download card holds five panels in one shared place,
 * inactive at first, which the screen's flow turns on. Activating the root is the last step of
 * both builders.
 */
#include "services/dlc/ui/DLCScreenScenes.h"

#include "engine/render/EmojiSprites.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "services/dlc/ui/DownloadableContentScreen.h"
#include "ui/framework/localization/LocalizationComponent.h"
#include "ui/framework/screens/ScreenLayoutKit.h"

namespace Voredude::DownloadableContent::UI {

using namespace engine;
using namespace engine::ui;
using Kit = Voredude::UI::ScreenLayoutKit;

namespace {

// Above the HUDs and popups, below the dialogs and the loading screen.
constexpr int kSortingOrder = 600;
// The delete screen takes its texts from this table too, under entries such as "delete_title",
// although its scene has another name.
constexpr const char* kTable = DownloadableContentScreen::ScreenTable;

// A label whose text is the table's entry (the English text until the service answers).
Text* Said(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 size, Vector2 offset,
           const std::string& entry, const std::string& english, float fontSize, Color color,
           bool bold = false) {
    // Wrapping is turned on because a translation can be longer than the English text and has to
    // break within the width given here.
    auto* text = Kit::Label(Kit::Place(parent, name, anchor, size, offset), english, fontSize, color, bold);
    text->SetWordWrapping(true);
    text->GetGameObject().AddComponent<Localization::LocalizationComponent>()->SetTableReference(kTable,
                                                                                                 entry);
    return text;
}

// A button at the bottom centre of its parent, so an offset of {0, 120} lies 120 above the lower
// edge. Pairs use x offsets of -210 and 210: the positions are 420 apart and each button is 380
// wide, which leaves a gap of 40.
Button* Pill(GameObject* parent, const std::string& name, const std::string& entry,
             const std::string& english, Vector2 size, Vector2 offset, Color color) {
    auto* button = Kit::PillButton(parent, name, english, {0.5f, 0}, size, offset, color, Kit::kPaper);
    // The text sits on a child of the button. The name must match the child that Kit::PillButton
    // makes, as the result of Find is used at once.
    button->GetGameObject()
        .Find("Label")
        ->AddComponent<Localization::LocalizationComponent>()
        ->SetTableReference(kTable, entry);
    return button;
}

Image* Picture(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 size, Vector2 offset,
               const std::string& sprite) {
    auto* image = Kit::Panel(Kit::Place(parent, name, anchor, size, offset), Kit::kPaper);
    image->SetSprite(EmojiSprites::Get(sprite));
    image->SetPreserveAspect(true);
    // A picture takes no pointer input, so it does not catch presses meant for something beneath
    // it.
    image->SetRaycastTarget(false);
    return image;
}

// A panel: the lower part of the card, inactive until the flow shows it.
template <typename TPanel>
TPanel* Panel(GameObject* card, const char* name) {
    // The panels get the same rectangle, so switching from one to another changes only the
    // contents in the lower part of the card. Moving one means moving them all here.
    auto* rect = Kit::Place(card, name, {0.5f, 0}, {880, 700}, {0, 380});
    auto* go = &rect->GetGameObject();
    go->SetActive(false);
    return go->AddComponent<TPanel>();
}

void BuildDownloadScreen(Scene& scene) {
    // The screen component exists from here on, but its fields are still null until the lines
    // below fill them.
    auto [root, screen] = Kit::ScreenRoot<DownloadableContentScreen>(
        scene, DownloadableContentScreen::SceneName, kSortingOrder);
    Kit::Shade(root);
    auto* cardRect = Kit::Place(root, "Card", {0.5f, 0.5f}, {960, 1380});
    Kit::Panel(cardRect, Kit::kPaper, 56);
    GameObject* card = &cardRect->GetGameObject();
    Said(card, "Title", {0.5f, 1}, {860, 120}, {0, -100}, "title", "A new pet shop", 64, Kit::kInk, true);
    auto* previewBack = Kit::Place(card, "PreviewBack", {0.5f, 1}, {420, 380}, {0, -400});
    Kit::Panel(previewBack, Kit::kMist, 190);
    // "shop" is the default picture. SetBundleGroupName replaces it when it is given a preview
    // name and leaves it alone when that name is empty.
    screen->_previewImage =
        Picture(&previewBack->GetGameObject(), "Preview", {0.5f, 0.5f}, {300, 280}, {}, "shop");
    // No pointer to the cloud is kept, so it stays the same for every content group.
    Picture(&previewBack->GetGameObject(), "Cloud", {1, 1}, {140, 130}, {-20, -30}, "cloud");

    // Start.
    auto* start = Panel<DLCPanel>(card, "StartPanel");
    GameObject* s = &start->GetGameObject();
    Said(s, "Text", {0.5f, 1}, {820, 300}, {0, -160}, "start_text",
         "Your next pet shop is waiting in the cloud. Download it to open its doors!", 46, Kit::kInk);
    // The start panel gets only a confirm button. The flow asks for no refusal after this panel,
    // so a cancel button added here would also need a check in PanelsFlow.
    start->_confirmButton =
        Pill(s, "ContinueButton", "continue_button", "Continue", {520, 150}, {0, 120}, Kit::kLeaf);
    screen->_startPanel = start;

    // Before the download: its size and the choice.
    auto* pre = Panel<DLCPreDownloadPanel>(card, "PreDownloadPanel");
    GameObject* p = &pre->GetGameObject();
    pre->_screenTable = kTable;
    // The size depends on the content group, which is known only when SetBundleGroupName runs. The
    // label therefore starts empty and is tied to no table entry.
    pre->_sizeText =
        Kit::Label(Kit::Place(p, "Size", {0.5f, 1}, {820, 110}, {0, -120}), "", 52, Kit::kInk, true);
    Said(p, "Note", {0.5f, 1}, {820, 200}, {0, -280}, "pre_download_note",
         "It is downloaded once and kept on this device.", 42, Kit::kDeepTeal);
    // The refusal must be _cancelButton and the download _confirmButton: the flow tells the
    // answers apart by the panel's Denied state.
    pre->_cancelButton =
        Pill(p, "NotNowButton", "not_now_button", "Not now", {380, 150}, {-210, 120}, Kit::kStone);
    pre->_confirmButton =
        Pill(p, "DownloadButton", "download_button", "Download", {380, 150}, {210, 120}, Kit::kLeaf);
    screen->_preDownloadPanel = pre;

    // The download.
    auto* progress = Panel<DLCInProgressPanel>(card, "InProgressPanel");
    GameObject* g = &progress->GetGameObject();
    progress->_screenTable = kTable;
    Said(g, "Text", {0.5f, 1}, {820, 110}, {0, -100}, "in_progress_text", "Downloading...", 50, Kit::kInk,
         true);
    // "box" is what shows at first; the icon name for the group reaches the panel through its
    // Setup, called from SetBundleGroupName.
    progress->_icon = Picture(g, "Icon", {0.5f, 1}, {150, 140}, {0, -250}, "box");
    auto* barBack = Kit::Place(g, "ProgressBar", {0.5f, 1}, {800, 70}, {0, -400});
    Kit::Panel(barBack, Kit::kMist, 35);
    auto* fill = Kit::Panel(Kit::Fill(&barBack->GetGameObject(), "Fill"), Kit::kTeal, 35);
    // The bar grows by its fill amount and not by resizing. It starts at 0, so it is empty before
    // any progress is reported.
    fill->SetType(ImageType::Filled);
    fill->SetFillMethod(FillMethod::Horizontal);
    fill->SetFillOrigin(0);
    fill->SetFillAmount(0);
    progress->_progressBar = fill;
    // The percentage, size and speed labels hold starting values and have no localization
    // component, which would tie their text to a table entry while it has to follow the download.
    progress->_percentText =
        Kit::Label(Kit::Place(g, "Percent", {0.5f, 1}, {400, 110}, {0, -520}), "00%", 72, Kit::kInk, true);
    // On the 880-wide panel this label is placed at 240 from the left and the speed label at 880 -
    // 240 = 640. They are 400 apart and 400 wide, so they sit side by side without overlapping.
    progress->_sizeProgressText = Kit::Label(Kit::Place(g, "SizeProgress", {0, 1}, {400, 80}, {240, -630}),
                                             "0.00/0.00 MB", 40, Kit::kDeepTeal);
    progress->_speedText = Kit::Label(Kit::Place(g, "Speed", {1, 1}, {400, 80}, {-240, -630}),
                                      "0.00 MB / sec", 40, Kit::kDeepTeal);
    screen->_inProgressPanel = progress;

    // A failed download.
    auto* error = Panel<DLCPanel>(card, "ErrorPanel");
    GameObject* e = &error->GetGameObject();
    Picture(e, "Icon", {0.5f, 1}, {120, 110}, {0, -80}, "warning");
    Said(e, "Text", {0.5f, 1}, {820, 100}, {0, -200}, "error_text", "The download did not finish.", 48,
         Kit::kInk, true);
    // This label belongs to the screen and not to the panel, because ShowErrorReason picks its
    // text before the error panel is shown.
    screen->_errorReasonText =
        Kit::Label(Kit::Place(e, "Reason", {0.5f, 1}, {820, 200}, {0, -350}), "", 40, Kit::kDeepTeal);
    screen->_errorReasonText->SetWordWrapping(true);
    error->_cancelButton =
        Pill(e, "CloseButton", "close_button", "Close", {380, 150}, {-210, 120}, Kit::kStone);
    // Trying again is the confirm answer here, which sends the flow back to the in-progress panel;
    // closing is the refusal that ends it.
    error->_confirmButton =
        Pill(e, "RetryButton", "retry_button", "Try again", {380, 150}, {210, 120}, Kit::kTeal);
    screen->_errorPanel = error;

    // Done: it covers the in-progress panel, which stays where it is.
    auto* complete = Panel<DLCPanel>(card, "CompletePanel");
    GameObject* c = &complete->GetGameObject();
    // The background fills the whole panel and is made before the icon, text and button so that
    // they appear on top of it. The panel itself is made after the in-progress panel for the same
    // reason.
    Kit::Panel(Kit::Fill(c, "Background"), Kit::kPaper);
    Picture(c, "Icon", {0.5f, 1}, {150, 140}, {0, -110}, "party");
    Said(c, "Text", {0.5f, 1}, {820, 200}, {0, -300}, "complete_text", "All set! Your new pet shop is ready.",
         48, Kit::kInk, true);
    complete->_confirmButton =
        Pill(c, "PlayButton", "play_button", "Let's go!", {520, 150}, {0, 120}, Kit::kLeaf);
    screen->_completePanel = complete;
    // Done last, so that whatever starts when the root becomes active finds the fields above
    // already set.
    root->SetActive(true);
}

void BuildDeleteScreen(Scene& scene) {
    auto [root, screen] = Kit::ScreenRoot<DeleteDLCScreen>(scene, DeleteDLCScreen::SceneName, kSortingOrder);
    Kit::Shade(root);
    auto* cardRect = Kit::Place(root, "Card", {0.5f, 0.5f}, {940, 900});
    Kit::Panel(cardRect, Kit::kPaper, 56);
    GameObject* card = &cardRect->GetGameObject();
    Picture(card, "Icon", {0.5f, 1}, {150, 140}, {0, -120}, "wastebasket");
    Said(card, "Title", {0.5f, 1}, {840, 120}, {0, -260}, "delete_title", "Delete downloaded shops?", 56,
         Kit::kInk, true);
    Said(card, "Text", {0.5f, 1}, {840, 240}, {0, -440}, "delete_text",
         "They are removed from this device and downloaded again the next time you travel to them.", 42,
         Kit::kDeepTeal);
    // Keep has the colour that the download screen gives to its main choice, while deleting gets a
    // reddish one of its own. Setup connects this button to closing and the other to DeleteAllDLC.
    screen->_denyButton =
        Pill(card, "KeepButton", "keep_button", "Keep", {380, 150}, {-210, 110}, Kit::kLeaf);
    screen->_confirmButton = Pill(card, "DeleteButton", "delete_button", "Delete", {380, 150}, {210, 110},
                                  Color{0.90f, 0.42f, 0.30f, 1});
    root->SetActive(true);
}

}  // namespace

// Must run before either scene is requested by name. The names come from the screen classes, so
// the registered name and the one the callers use cannot drift apart.
void DLCScreenScenes::Register() {
    SceneRegistry::Register(DownloadableContentScreen::SceneName, &BuildDownloadScreen);
    SceneRegistry::Register(DeleteDLCScreen::SceneName, &BuildDeleteScreen);
}

}  // namespace Voredude::DownloadableContent::UI
