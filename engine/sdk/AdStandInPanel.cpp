/*
 * Draws the ad that AdMediation holds on screen and passes the close tap back to it. The widgets
 * are built once and then kept, hidden or shown as needed. Refresh copies the mediation state into
 * them, called by OnScreenChanged when an ad comes or goes and by Update while one is visible. The
 * panel keeps no ad state of its own, so the tap reaches it again as a change signal.
 */
#include "engine/sdk/AdStandInPanel.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/render/EmojiSprites.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/sdk/AdMediation.h"
#include "engine/sdk/StandInPanelKit.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine::sdk {

namespace {

using StandInPanelKit::Label;
using StandInPanelKit::Place;

// Set in Awake and cleared in OnDestroy; it does not own the panel.
AdStandInPanel* gPanel = nullptr;

const Color kBackdrop{0.08f, 0.09f, 0.12f, 0.97f};
const Color kCard{0.96f, 0.96f, 0.94f, 1};
const Color kInk{0.16f, 0.20f, 0.26f, 1};
const Color kButton{0.30f, 0.69f, 0.42f, 1};
const Color kWaitButton{0.62f, 0.66f, 0.70f, 1};
const Color kWhite{1, 1, 1, 1};

}  // namespace

AdStandInPanel* AdStandInPanel::Install() {
    if (gPanel) return gPanel;
    auto* engine = Engine::Current();
    if (!engine) return nullptr;
    // Single loads and unloads leave the persistent scene alone, so the panel survives scene
    // changes.
    auto* canvas = ui::CreateCanvas(ObjectName, engine->Scenes().PersistentScene(), SortingOrder);
    return canvas->GetGameObject().AddComponent<AdStandInPanel>();
}

AdStandInPanel* AdStandInPanel::Current() {
    return gPanel;
}

// The order matters: Refresh uses the widgets that Build makes, so Build comes before the
// connection. The final Refresh picks up an ad that was already showing.
void AdStandInPanel::Awake() {
    gPanel = this;
    canvas_ = GetGameObject().GetComponent<ui::Canvas>();
    Build();
    changed_ = AdMediation::Instance().OnScreenChanged.Connect([this] { Refresh(); });
    Refresh();
}

void AdStandInPanel::OnDestroy() {
    // The handler captures this, so it must be gone before the panel is.
    changed_.Disconnect();
    if (gPanel == this) gPanel = nullptr;
}

bool AdStandInPanel::IsShown() const {
    return content_ && content_->ActiveSelf();
}

// Returns a reference, so the case before Build needs a string that outlives the call.
const std::string& AdStandInPanel::CountdownText() const {
    static const std::string empty;
    return countdownText_ ? countdownText_->GetText() : empty;
}

void AdStandInPanel::Build() {
    GameObject* root = &GetGameObject();
    auto* content = ui::CreateRect("Content", root);
    content->Stretch();
    content_ = &content->GetGameObject();
    // The backdrop takes every tap: nothing behind an ad is reachable.
    content_->AddComponent<ui::Image>()->SetColor(kBackdrop);
    auto* card = Place(content_, "Card", {0.5f, 0.5f}, {860, 900}, {0, 0});
    auto* cardImage = card->GetGameObject().AddComponent<ui::Image>();
    cardImage->SetColor(kCard);
    cardImage->SetCornerRadius(48);
    GameObject* c = &card->GetGameObject();
    Label(Place(c, "Note", {0.5f, 1}, {780, 80}, {0, -80}), "Stand-in ad (no real ad is shown)", 38, kInk,
          false);
    // Title and countdown start empty; Refresh fills them before the content is used for an ad.
    titleText_ = Label(Place(c, "Title", {0.5f, 1}, {780, 120}, {0, -190}), "", 64, kInk, true);
    auto* picture =
        Place(c, "Picture", {0.5f, 0.5f}, {260, 260}, {0, 40})->GetGameObject().AddComponent<ui::Image>();
    picture->SetSprite(EmojiSprites::Get("tv"));
    // The picture is decoration and takes no taps.
    picture->SetRaycastTarget(false);
    countdownText_ = Label(Place(c, "Countdown", {0.5f, 0}, {780, 90}, {0, 290}), "", 48, kInk, false);
    auto* button = Place(c, "CloseButton", {0.5f, 0}, {520, 150}, {0, 130});
    auto* buttonImage = button->GetGameObject().AddComponent<ui::Image>();
    buttonImage->SetColor(kButton);
    buttonImage->SetCornerRadius(75);
    closeButton_ = button->GetGameObject().AddComponent<ui::Button>();
    closeButton_->SetTargetGraphic(buttonImage);
    auto* labelRect = ui::CreateRect("Label", &button->GetGameObject());
    labelRect->Stretch();
    closeLabel_ = Label(labelRect, "Close", 50, kWhite, true);
    // The listener only tells the mediation. Hiding follows from OnScreenChanged, so an ad closed
    // by other code takes the same path. The button works during the countdown too.
    closeButton_->OnClick().AddListener([] { AdMediation::Instance().CloseAd(); });
    buttonImage_ = buttonImage;
}

// The signal marks just the start and end of an ad, so the falling seconds have to be read each
// frame.
void AdStandInPanel::Update(float) {
    if (IsShown()) Refresh();
}

void AdStandInPanel::Refresh() {
    const auto& showing = AdMediation::Instance().Showing();
    // Switched only on a real change, since this runs every frame while an ad shows.
    if (content_->ActiveSelf() != showing.has_value()) content_->SetActive(showing.has_value());
    if (!showing) return;
    // Repeated on every refresh, so the panel is brought forward again while the ad lasts.
    if (canvas_) canvas_->MoveToFront();
    bool rewarded = showing->kind == AdKind::Rewarded;
    titleText_->SetText(rewarded ? "Rewarded ad" : "Ad");
    // Rounded up, so 4.2 s reads as 5 and 0.01 s still reads as 1. The ad counts as over only at
    // exactly 0, the same point at which CloseAd grants the reward.
    int left = static_cast<int>(std::ceil(showing->secondsLeft));
    bool over = left <= 0;
    // The reward text appears when the countdown ends, but RewardReceived is raised later, on
    // closing.
    countdownText_->SetText(over ? (rewarded ? "Watched: the reward is yours" : "The ad is over")
                                 : "Ends in " + std::to_string(left) + " s");
    // Skip warns that a rewarded ad would close without its reward. An interstitial has nothing to
    // lose, so it says Close throughout.
    closeLabel_->SetText(over || !rewarded ? "Close" : "Skip");
    buttonImage_->SetColor(over ? kButton : kWaitButton);
}

}  // namespace engine::sdk
