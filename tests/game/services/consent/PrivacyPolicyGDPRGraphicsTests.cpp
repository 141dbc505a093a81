/*
 * Drives the consent view through its buttons and an injected Escape key, with fakes in place of
 * the services behind it, and checks what reaches each of them. The fixture registers the fakes in
 * the global service registry before a test builds a view, and Place() then assembles the view's
 * objects in code. A press travels from a button through the view to the consent store, the ads
 * service and the event listener, and the tests read the traces left in the fakes. The listener's
 * tally is static and outlives each fixture, so it has to be set back to zero before anything is
 * counted.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/GameServices.h"
#include "core/KVEventManager.h"
#include "engine/core/Engine.h"
#include "engine/input/InputInjector.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "services/ads/IAds.h"
#include "services/consent/AnswerGDPREvent.h"
#include "services/consent/IPrivacyPolicyGDPR.h"
#include "services/consent/PrivacyPolicyGDPRGraphics.h"
#include "startup/SystemBrowser.h"

namespace {

using ServiceLocator::GameServices;
using Voredude::Master::GDPR::AnswerGDPREvent;
using Voredude::Master::GDPR::PrivacyPolicyGDPRGraphics;
using ZizivodiVuruv::ConsentStatus;

// An in-memory consent store. Its tasks are made from values that are ready, so the tests can
// check the outcome straight after Press() without running frames.
class FakeConsent : public ZizivodiVuruv::IPrivacyPolicyGDPR {
public:
    std::string LocalizedPopupTitle() override { return "Title"; }
    std::string LocalizedPopupBody() override { return "Body"; }
    std::string LocalizedAgreeButtonLabel() override { return "Agree"; }
    std::string LocalizedRefuseButtonLabel() override { return "Refuse"; }
    std::string LocalizedPrivacyPolicyLabel() override { return "Privacy"; }
    std::string LocalizedTermsOfServiceLabel() override { return "Terms"; }
    std::string PrivacyPolicyLink() override { return "https://pages.test/privacy/?app=a&locale=English"; }
    std::string TermsOfServiceLink() override { return "https://pages.test/terms/?app=a&locale=English"; }
    engine::Task<ConsentStatus> GetConsent() override { return engine::FromResult(stored); }
    // The list keeps every write in order while stored holds only the latest, so a test can tell
    // one write from two equal ones, or a dismissal from an answer.
    engine::Task<> SetConsent(bool agree) override {
        answers.push_back(agree);
        stored = agree ? ConsentStatus::Agreed : ConsentStatus::Refused;
        return engine::CompletedTask();
    }
    ConsentStatus stored = ConsentStatus::NotAnswered;
    std::vector<bool> answers;
};

// Only the consent flag matters here. The ad calls report that nothing was shown but still run
// their callbacks, so a caller that waits for one is not left hanging.
class FakeAds : public ZizivodiVuruv::Ads::IAds {
public:
    void SetUserConsent(bool userConsent) override { consent = userConsent; }
    bool UserConsent() const override { return consent.value_or(false); }
    bool IsInitialized() const override { return true; }
    bool HasInterstitialAvailable() override { return false; }
    bool HasRewardedAvailable() override { return false; }
    void LoadRewardedAd() override {}
    bool ShowInterstitial(const std::string&, std::function<void()> callback, bool) override {
        if (callback) callback();
        return false;
    }
    void ShowRewarded(const std::string&, std::function<void(bool)> callback) override {
        if (callback) callback(false);
    }
    void SetMuted(bool) override {}
    // Empty means that SetUserConsent was not called, which differs from a stored false.
    // UserConsent() folds both into false, so the tests read this field instead.
    std::optional<bool> consent;
};

class ConsentViewTest : public ::testing::Test {
protected:
    ConsentViewTest() {
        // The registry is given the addresses of members. A test may therefore assign a new value
        // to consent_ or ads_ and the registration still points at the right object.
        GameServices::RegisterService<ZizivodiVuruv::IPrivacyPolicyGDPR>(&consent_);
        GameServices::RegisterService<ZizivodiVuruv::Ads::IAds>(&ads_);
        GameServices::RegisterService<Voredude::IEventManager>(&events_);
        events_.AddEventListener<AnswerGDPREvent>(&OnAnswer);
        answers() = 0;
        Voredude::Master::Startup::SystemBrowser::ResetForTesting();
    }
    // The body runs before the members are destroyed, so the registry no longer refers to the
    // fakes when they go away.
    ~ConsentViewTest() override {
        GameServices::DeregisterService<ZizivodiVuruv::IPrivacyPolicyGDPR>();
        GameServices::DeregisterService<ZizivodiVuruv::Ads::IAds>();
        GameServices::DeregisterService<Voredude::IEventManager>();
    }
    // The listener is a plain function without access to the fixture, so the count lives in a
    // static that both can reach.
    static int& answers() {
        static int count = 0;
        return count;
    }
    static void OnAnswer(AnswerGDPREvent* event) {
        // The event carries no data: its type is the whole message and the listener receives a
        // null pointer.
        EXPECT_EQ(event, nullptr);
        ++answers();
    }

    engine::ui::Button* MakeButton(const char* name, engine::GameObject* parent) {
        auto* rect = engine::ui::CreateRect(name, parent);
        rect->GetGameObject().AddComponent<engine::ui::Image>();
        return rect->GetGameObject().AddComponent<engine::ui::Button>();
    }
    engine::ui::Text* MakeLabel(const char* name, engine::GameObject* parent) {
        return engine::ui::CreateRect(name, parent)->GetGameObject().AddComponent<engine::ui::Text>();
    }

    // The view as a designer would place it, then a few frames for its set-up.
    PrivacyPolicyGDPRGraphics& Place() {
        // Each call adds a new canvas and view and does not remove earlier ones. In a looped test
        // only the reference from the latest call should be used.
        auto* canvas = engine::ui::CreateCanvas("Consent", engine_.Scenes().ActiveScene());
        auto* root = &canvas->GetGameObject();
        // The root stays inactive until every field is wired, so that the view's set-up finds
        // complete references and not null ones.
        root->SetActive(false);
        view_ = root->AddComponent<PrivacyPolicyGDPRGraphics>();
        view_->BackgroundButton = MakeButton("Background", root);
        view_->RefuseButton = MakeButton("Refuse", root);
        view_->AcceptButton = MakeButton("Accept", root);
        view_->PrivacyPolicyButton = MakeButton("Privacy", root);
        view_->TermsOfServiceButton = MakeButton("Terms", root);
        view_->BackgroundImage = engine::ui::CreateRect("BackgroundImage", root)
                                     ->GetGameObject()
                                     .AddComponent<engine::ui::Image>();
        view_->PopupOverlay =
            engine::ui::CreateRect("PopupOverlay", root)->GetGameObject().AddComponent<engine::ui::Image>();
        view_->popupTitleLabel = MakeLabel("TitleLabel", root);
        view_->popupBodyLabel = MakeLabel("BodyLabel", root);
        view_->acceptButtonLabel = MakeLabel("AcceptLabel", root);
        view_->refuseButtonLabel = MakeLabel("RefuseLabel", root);
        view_->privacyPolicyLabel = MakeLabel("PrivacyLabel", root);
        view_->termsOfServiceLabel = MakeLabel("TermsLabel", root);
        root->SetActive(true);
        engine_.RunFrames(2);
        return *view_;
    }

    // Declared before input_, which takes its address, and so also destroyed after it.
    engine::Engine engine_;
    engine::input::InputSystem input_{&engine_};
    FakeConsent consent_;
    FakeAds ads_;
    Voredude::KVEventManager events_;
    PrivacyPolicyGDPRGraphics* view_ = nullptr;
};

TEST_F(ConsentViewTest, ShowsTheServiceTextsAsAFullScreen) {
    auto& view = Place();
    // The fake returns a different word for each text, so two swapped labels would show up here.
    EXPECT_EQ(view.popupTitleLabel->GetText(), "Title");
    EXPECT_EQ(view.popupBodyLabel->GetText(), "Body");
    EXPECT_EQ(view.acceptButtonLabel->GetText(), "Agree");
    EXPECT_EQ(view.refuseButtonLabel->GetText(), "Refuse");
    EXPECT_EQ(view.privacyPolicyLabel->GetText(), "Privacy");
    EXPECT_EQ(view.termsOfServiceLabel->GetText(), "Terms");
    // Place() makes both objects in the same way, so the difference between them is the view's
    // doing.
    EXPECT_TRUE(view.BackgroundImage->GetGameObject().ActiveSelf());
    EXPECT_FALSE(view.PopupOverlay->GetGameObject().ActiveSelf());
}

TEST_F(ConsentViewTest, AnAnswerIsStoredPassedToTheAdsAndAnnouncedOnce) {
    for (bool agree : {true, false}) {
        SCOPED_TRACE(agree);
        // Fresh fakes for each pass, or the second one would still hold the first answer and the
        // list would read {true, false}.
        consent_ = FakeConsent{};
        ads_ = FakeAds{};
        answers() = 0;
        auto& view = Place();
        (agree ? view.AcceptButton : view.RefuseButton)->Press();
        (agree ? view.AcceptButton : view.RefuseButton)->Press();  // no effect the second time

        EXPECT_EQ(consent_.answers, std::vector<bool>{agree});
        // On the refusing pass this expects a stored false and not an empty value, so the ads
        // service has to be told about a refusal too.
        EXPECT_EQ(ads_.consent, std::optional<bool>(agree));
        EXPECT_EQ(answers(), 1);
        // Both buttons are locked, including the one that was not pressed, so the opposite answer
        // cannot follow the first.
        EXPECT_FALSE(view.AcceptButton->Interactable());
        EXPECT_FALSE(view.RefuseButton->Interactable());
    }
}

TEST_F(ConsentViewTest, TheBackgroundDismissesOnlyAfterAnEarlierAnswer) {
    for (ConsentStatus stored : {ConsentStatus::NotAnswered, ConsentStatus::Agreed, ConsentStatus::Refused}) {
        SCOPED_TRACE(static_cast<int>(stored));
        consent_ = FakeConsent{};
        // Set before Place(), so the view meets the earlier answer from its first frame on.
        consent_.stored = stored;
        answers() = 0;
        auto& view = Place();
        view.BackgroundButton->Press();
        // With NotAnswered the press is ignored and the count stays 0; with Agreed or Refused it
        // is announced once.
        EXPECT_EQ(answers(), stored == ConsentStatus::NotAnswered ? 0 : 1);
        // A dismissal is announced without writing an answer, so the earlier choice stays as it
        // was.
        EXPECT_TRUE(consent_.answers.empty());
        EXPECT_EQ(consent_.stored, stored);
    }
}

TEST_F(ConsentViewTest, TheBackKeyDismissesEvenBeforeAnyAnswer) {
    Place();
    engine::input::InputInjector keys(&input_);
    keys.KeyDown(engine::input::Key::Escape);
    // The injected key goes through the input system, so it takes a frame before the view can
    // react to it.
    engine_.RunFrame();
    EXPECT_EQ(answers(), 1);
    engine_.RunFrame();  // still held: not pressed again
    EXPECT_EQ(answers(), 1);
    EXPECT_TRUE(consent_.answers.empty());
}

TEST_F(ConsentViewTest, TheLinksOpenInTheBrowser) {
    auto& view = Place();
    // Terms is pressed before privacy and the expected list has the same order, so crossed links
    // would fail. The fixture's constructor emptied the browser's record.
    view.TermsOfServiceButton->Press();
    view.PrivacyPolicyButton->Press();
    EXPECT_EQ(Voredude::Master::Startup::SystemBrowser::OpenedForTesting(),
              (std::vector<std::string>{consent_.TermsOfServiceLink(), consent_.PrivacyPolicyLink()}));
    // Reading a link is no answer: the view stays usable and nothing is announced.
    EXPECT_TRUE(view.AcceptButton->Interactable());
    EXPECT_EQ(answers(), 0);
}

}  // namespace
