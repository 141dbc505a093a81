#pragma once
// The rating prompt after won levels. RateUsManager counts the levels completed over every shop
// and, at the remote "RateUsConfig" first count and then every interval, queues ShowRateUsEvent,
// which opens the feedback screen: "Yes" leads to the rate-us screen (the store's review), "No"
// to the survey screen (a web survey, opened only at a well-formed https address). Once the
// player rated or answered the survey ("PressedRateButton" set) the prompt never comes back.
#include <string>

#include "content/RemoteData.h"
#include "engine/core/TaskFwd.h"
#include "idle/IIdleEvent.h"
#include "ui/framework/screens/UIScreen.h"

namespace engine::ui {
class Button;
}
namespace Voredude::UI {
struct ScreenData;
}

namespace Voredude::Idle::UI {

class RateUsScreen final : public Voredude::UI::UIScreen {
public:
    static constexpr const char* SceneName = "RateUsScreen";
    void Setup() override;
    void HandleRate();
    engine::ui::Button* _notNowButton = nullptr;
    engine::ui::Button* _wannaHelpButton = nullptr;

private:
    static engine::Task<> ReviewFlow();
    bool _bound = false;
};

class FeedbackScreen final : public Voredude::UI::UIScreen {
public:
    static constexpr const char* SceneName = "FeedbackScreen";
    void Setup() override;
    engine::ui::Button* _notNowButton = nullptr;
    engine::ui::Button* _wannaHelpButton = nullptr;
    const Voredude::UI::ScreenData* _surveyScreenData = nullptr;
    const Voredude::UI::ScreenData* _rateUsScreenData = nullptr;

private:
    bool _bound = false;
};

class FeedbackSurveyScreen final : public Voredude::UI::UIScreen {
public:
    static constexpr const char* SceneName = "FeedbackSurveyScreen";
    void Setup() override;
    // An absolute https address with a host and nothing a browser's command line could misread.
    static bool IsWellFormedHttps(const std::string& url);
    engine::ui::Button* _noButton = nullptr;
    engine::ui::Button* _yesButton = nullptr;
    std::string _surveyUrl;

private:
    bool _bound = false;
};

class ShowRateUsEvent final : public Idle::IdleEventBase {
public:
    explicit ShowRateUsEvent(const Voredude::UI::ScreenData* screenData) : _screenData(screenData) {}
    int Priority() const override { return 10; }
    bool DisableCameraInput() const override { return true; }
    bool BlockLevelStart() const override { return true; }
    void Execute() override;

private:
    engine::Task<> ExecuteAsync();
    const Voredude::UI::ScreenData* _screenData;
};

class RateUsManager {
public:
    static constexpr const char* PressedRatingActionButtonKey = "PressedRateButton";

    void Setup();
    void Dispose() {}
    // After the level progression recorded the win. `totalLevelsCompleted` over every shop.
    void HandleLevelWon(int totalLevelsCompleted);
    bool ShouldShowRating(int level) const;
    void SetConfigForTesting(int firstTrigger, int interval) {
        _firstTrigger = firstTrigger;
        _triggerInterval = interval;
    }
    const Voredude::UI::ScreenData* _screenData = nullptr;

private:
    int _firstTrigger = 25;
    int _triggerInterval = 60;
};

}  // namespace Voredude::Idle::UI
