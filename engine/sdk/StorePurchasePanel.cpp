/*
 * Shows the store's open question as a card over a backdrop and passes the player's tap back.
 * StoreBilling holds the state: its OnAskChanged signal leads to Refresh, which shows or hides the
 * content according to Asking, and the two buttons call Confirm and Decline. The panel object
 * itself stays active while only its content is switched, so it keeps listening between questions.
 */
#include "engine/sdk/StorePurchasePanel.h"

#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/render/EmojiSprites.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/sdk/StandInPanelKit.h"
#include "engine/sdk/StoreBilling.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine::sdk {

namespace {

using StandInPanelKit::Label;
using StandInPanelKit::Place;

// Set in Awake and cleared in OnDestroy; Install checks it to avoid a second panel.
StorePurchasePanel* gPanel = nullptr;

const Color kBackdrop{0.05f, 0.07f, 0.10f, 0.80f};
const Color kCard{0.96f, 0.96f, 0.94f, 1};
const Color kInk{0.16f, 0.20f, 0.26f, 1};
const Color kBuy{0.30f, 0.69f, 0.42f, 1};
const Color kCancel{0.62f, 0.66f, 0.70f, 1};
const Color kWhite{1, 1, 1, 1};

// The offset runs from the middle of the parent's bottom edge to the button's centre. The radius
// of 70 is half the height of 140, which makes the ends fully round.
ui::Button* Pill(GameObject* parent, const std::string& name, const std::string& text, Color color,
                 Vector2 offset) {
    auto* rect = Place(parent, name, {0.5f, 0}, {340, 140}, offset);
    auto* image = rect->GetGameObject().AddComponent<ui::Image>();
    image->SetColor(color);
    image->SetCornerRadius(70);
    auto* button = rect->GetGameObject().AddComponent<ui::Button>();
    button->SetTargetGraphic(image);
    auto* labelRect = ui::CreateRect("Label", &rect->GetGameObject());
    labelRect->Stretch();
    Label(labelRect, text, 50, kWhite, true);
    return button;
}

// A price of 4.99 in USD gives "4.99 USD"; snprintf cuts a longer text to 63 characters.
std::string PriceText(const StoreProduct& product) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f %s", product.price, product.currencyCode.c_str());
    return text;
}

}  // namespace

// Returns the existing panel if there is one, and null while no engine is running, so callers must
// check the result.
StorePurchasePanel* StorePurchasePanel::Install() {
    if (gPanel) return gPanel;
    auto* engine = Engine::Current();
    if (!engine) return nullptr;
    auto* canvas = ui::CreateCanvas(ObjectName, engine->Scenes().PersistentScene(), SortingOrder);
    return canvas->GetGameObject().AddComponent<StorePurchasePanel>();
}

StorePurchasePanel* StorePurchasePanel::Current() {
    return gPanel;
}

void StorePurchasePanel::Awake() {
    gPanel = this;
    canvas_ = GetGameObject().GetComponent<ui::Canvas>();
    // Has to come before the first Refresh, which uses the content and texts created here.
    Build();
    changed_ = StoreBilling::Instance().OnAskChanged.Connect([this] { Refresh(); });
    // Picks up a question that was asked before the panel existed, for which no signal will come.
    Refresh();
}

void StorePurchasePanel::OnDestroy() {
    // The connected handler captures this, so it must not outlive the panel.
    changed_.Disconnect();
    if (gPanel == this) gPanel = nullptr;
}

bool StorePurchasePanel::IsShown() const {
    return content_ && content_->ActiveSelf();
}

void StorePurchasePanel::Build() {
    GameObject* root = &GetGameObject();
    auto* content = ui::CreateRect("Content", root);
    content->Stretch();
    content_ = &content->GetGameObject();
    // The backdrop takes every tap: the question is answered before anything else.
    content_->AddComponent<ui::Image>()->SetColor(kBackdrop);
    auto* card = Place(content_, "Card", {0.5f, 0.5f}, {860, 760}, {0, 0});
    auto* cardImage = card->GetGameObject().AddComponent<ui::Image>();
    cardImage->SetColor(kCard);
    cardImage->SetCornerRadius(48);
    GameObject* c = &card->GetGameObject();
    Label(Place(c, "Note", {0.5f, 1}, {780, 70}, {0, -70}), "Stand-in store: no money is charged", 36, kInk,
          false);
    auto* picture =
        Place(c, "Picture", {0.5f, 1}, {150, 150}, {0, -200})->GetGameObject().AddComponent<ui::Image>();
    picture->SetSprite(EmojiSprites::Get("money-bag"));
    picture->SetRaycastTarget(false);
    titleText_ = Label(Place(c, "Title", {0.5f, 1}, {780, 100}, {0, -340}), "", 54, kInk, true);
    priceText_ = Label(Place(c, "Price", {0.5f, 1}, {780, 80}, {0, -440}), "", 48, kInk, false);
    // Centres 190 to either side with a width of 340 put the inner edges at 20 and -20, a gap of
    // 40 between the buttons.
    buyButton_ = Pill(c, "BuyButton", "Buy", kBuy, {190, 120});
    cancelButton_ = Pill(c, "CancelButton", "Cancel", kCancel, {-190, 120});
    buyButton_->OnClick().AddListener([] { StoreBilling::Instance().Confirm(); });
    cancelButton_->OnClick().AddListener([] { StoreBilling::Instance().Decline(); });
}

// Also runs from within Confirm and Decline, through Answer, by which time Asking gives null and
// the card hides before the buyer's handler is called.
void StorePurchasePanel::Refresh() {
    const auto* product = StoreBilling::Instance().Asking();
    if (content_->ActiveSelf() != (product != nullptr)) content_->SetActive(product != nullptr);
    if (!product) return;
    // Brought forward at each question, so canvases raised since the last one do not cover it.
    if (canvas_) canvas_->MoveToFront();
    titleText_->SetText(product->title);
    priceText_->SetText("Price: " + PriceText(*product));
}

}  // namespace engine::sdk
