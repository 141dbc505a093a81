/*
 * Decides after a won level whether to ask for a rating, then runs the screens that follow.
 * HandleLevelWon checks a stored preference and the trigger count and dispatches an idle event;
 * that event's coroutine opens the feedback screen and waits until no rating screen is left.
 * Button listeners drive the steps in between. The preference is the state that links the screens
 * back to the manager, which reads it before any later prompt.
 */
#include "ui/idle/offers/RatingScreens.h"

#include <cctype>

#include "core/GameServices.h"
#include "core/IEventManager.h"
#include "economy/RemoteValues.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/Task.h"
#include "engine/ui/Button.h"
#include "idle/events/IdleEventCommands.h"
#include "services/review/INativeReviewObject.h"
#include "startup/SystemBrowser.h"
#include "ui/framework/screens/IUIScreen.h"
#include "ui/framework/screens/IUIService.h"
#include "ui/framework/screens/ScreenData.h"

namespace Voredude::Idle::UI {

namespace {
using ServiceLocator::GameServices;

// Stored in Preferences rather than in a screen, because HandleLevelWon tests it long after the
// screens are gone; a value above 0 stops the prompt.
void Pressed() {
    engine::Preferences::Instance().SetInt(RateUsManager::PressedRatingActionButtonKey, 1);
}

// Button listeners cannot await, so the open task is detached. With no UI service or null data the
// press does nothing.
void OpenOver(const Voredude::UI::ScreenData* data) {
    if (auto* ui = GameServices::GetService<Voredude::UI::IUIService>(); ui && data)
        ui->OpenScreenAsync(data, true, false).Forget();
}
}  // namespace

void RateUsScreen::Setup() {
    UIScreen::Setup();
    SetUseBackKeyToReturn(true);
    // Setup may run again on the same object; without this guard each pass would add another
    // listener and one press would act several times.
    if (_bound) return;
    _bound = true;
    if (_wannaHelpButton) _wannaHelpButton->OnClick().AddListener([this] { HandleRate(); });
    // Closing this way leaves the preference untouched, so a later trigger may prompt again.
    if (_notNowButton) _notNowButton->OnClick().AddListener([this] { Close(); });
}

void RateUsScreen::HandleRate() {
    // ReviewFlow is static and uses no member of the screen, so it can go on after Close.
    ReviewFlow().Forget();
    Close();
}

engine::Task<> RateUsScreen::ReviewFlow() {
    engine::Log::Info("Opening Rate Us");
    // Recorded before the request, so a review that is unavailable or fails still counts as an
    // answer.
    Pressed();
    auto* review = GameServices::GetService<ZizivodiVuruv::NativeReview::INativeReviewObject>();
    bool shown = false;
    if (review) {
        auto request = review->RequestReview();
        shown = co_await request;
    }
    if (!shown) engine::Log::Error("Failed to open native review, the device can be incompatible!");
}

void FeedbackScreen::Setup() {
    UIScreen::Setup();
    SetUseBackKeyToReturn(true);
    if (_bound) return;
    _bound = true;
    // The lambda reads the data pointer at press time, so it may be assigned after Setup.
    if (_wannaHelpButton) _wannaHelpButton->OnClick().AddListener([this] { OpenOver(_rateUsScreenData); });
    if (_notNowButton) _notNowButton->OnClick().AddListener([this] { OpenOver(_surveyScreenData); });
}

bool FeedbackSurveyScreen::IsWellFormedHttps(const std::string& url) {
    const std::string scheme = "https://";
    // Something must follow the 8 characters of the scheme, and the whole address may have at most
    // 2048. The comparison is case-sensitive, so an upper-case scheme is refused.
    if (url.size() <= scheme.size() || url.size() > 2048 || url.compare(0, scheme.size(), scheme) != 0)
        return false;
    // Accepts bytes 0x21 to 0x7e except the listed quotes, brackets, backslash and backtick.
    // Spaces and non-ASCII characters must therefore arrive percent-encoded.
    for (unsigned char ch : url)
        if (ch <= 0x20 || ch >= 0x7f || ch == '"' || ch == '\'' || ch == '\\' || ch == '<' || ch == '>' ||
            ch == '`')
            return false;
    // The host ends at the first slash, question mark or hash, or at the end of the text. When
    // abc/x follows the scheme, the search finds index 11, and 11 - 8 leaves the three characters
    // abc.
    const auto hostEnd = url.find_first_of("/?#", scheme.size());
    const std::string host =
        url.substr(scheme.size(), hostEnd == std::string::npos ? std::string::npos : hostEnd - scheme.size());
    if (host.empty() || host.find('@') != std::string::npos || host.front() == '.' || host.front() == '-')
        return false;
    // The colon lets a host carry a port. The unsigned type matters because isalnum is undefined
    // for negative values.
    for (unsigned char ch : host)
        if (!std::isalnum(ch) && ch != '.' && ch != '-' && ch != ':') return false;
    return true;
}

void FeedbackSurveyScreen::Setup() {
    UIScreen::Setup();
    SetUseBackKeyToReturn(true);
    // Read before the guard, so each Setup refreshes the address while the listener, bound once,
    // uses the member's value at press time.
    _surveyUrl = Economy::RemoteValue<std::string>("FeedbackSurveyUrl").value_or("");
    if (_bound) return;
    _bound = true;
    if (_yesButton)
        _yesButton->OnClick().AddListener([this] {
            Pressed();
            // A remote address is outside input: only a well-formed https page is opened.
            if (IsWellFormedHttps(_surveyUrl))
                Master::Startup::SystemBrowser::Open(_surveyUrl);
            else
                engine::Log::Error(
                    "[FeedbackSurveyScreen] The survey address is not a well-formed https address; "
                    "nothing is opened");
            Close();
        });
    if (_noButton)
        _noButton->OnClick().AddListener([this] {
            // Declining the survey is an answer too, and ends the prompts just as accepting does.
            Pressed();
            Close();
        });
}

void ShowRateUsEvent::Execute() {
    RunGuarded(ExecuteAsync());
}

engine::Task<> ShowRateUsEvent::ExecuteAsync() {
    auto* ui = GameServices::GetService<Voredude::UI::IUIService>();
    if (ui && _screenData) {
        auto open = ui->OpenScreenAsync<FeedbackScreen>(_screenData, true, false);
        auto* screen = co_await open;
        if (screen) {
            // The prompt ends when every rating screen is gone.
            auto wait = engine::WaitUntil([] {
                auto* service = GameServices::GetService<Voredude::UI::IUIService>();
                return !service ||
                       (!service->GetScreen<FeedbackScreen>() && !service->GetScreen<RateUsScreen>() &&
                        !service->GetScreen<FeedbackSurveyScreen>());
            });
            co_await wait;
        }
    }
    // Reached also when the service, the data or the opened screen is missing, so the event still
    // reports its end.
    RaiseFinished();
}

void RateUsManager::Setup() {
    auto config = Economy::RemoteValue<RemoteConfig::RateUsRemoteData>("RateUsConfig");
    // Without a remote config the built-in first count of 25 and interval of 60 stay in force.
    if (!config) return;
    _firstTrigger = config->FirstTrigger;
    // An interval below 1 would prompt at every win: refused, the prompt comes at the first count only.
    if (config->TriggerInterval < 1) {
        if (config->TriggerInterval < 0)
            engine::Log::Error("[RateUsManager] \"RateUsConfig\" TriggerInterval " +
                               std::to_string(config->TriggerInterval) +
                               " is below 0; the prompt comes only at the first trigger");
        _triggerInterval = 0;
    } else {
        _triggerInterval = config->TriggerInterval;
    }
}

// With 25 and 60, level 24 gives past = -1 and no prompt, 25 gives 0 and a prompt, 26 gives 1 and
// none, and 85 gives 60 % 60 = 0 and a prompt. The interval test has to precede the modulo, which
// is undefined for zero.
bool RateUsManager::ShouldShowRating(int level) const {
    const int past = level - _firstTrigger;
    if (past < 0) return false;
    if (_triggerInterval <= 0) return past == 0;
    return past % _triggerInterval == 0;
}

void RateUsManager::HandleLevelWon(int totalLevelsCompleted) {
    if (engine::Preferences::Instance().GetInt(PressedRatingActionButtonKey, 0) > 0) return;
    if (!ShouldShowRating(totalLevelsCompleted)) return;
    if (auto* bus = GameServices::GetService<IEventManager>()) {
        Events::IdleEventTriggered queued(std::make_shared<ShowRateUsEvent>(_screenData));
        bus->DispatchEvent(queued);
    }
}

}  // namespace Voredude::Idle::UI
