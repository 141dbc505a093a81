#pragma once
// The full-screen loading view of start-up and of entering the game: a fill bar with a
// percentage, a row of pet figures and a line with the player's id. Start-up reports progress
// through ILoadingScreen. A close through the screen interface fades it out over one second
// and then it removes itself alone (close-self), leaving every other screen as it was.
#include "engine/core/TaskFwd.h"
#include "ui/framework/screens/ILoadingScreen.h"
#include "ui/framework/screens/UIScreen.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace Voredude::UI::Screens {

struct LoadingScreenPetData;

class LoadingScreen : public UIScreen, public ILoadingScreen {
public:
    static constexpr float FadeDuration = 1.0f;
    static constexpr int FadeDurationMilliseconds = 1000;

    // Interactable, one copy of each pet template under the pet group, and the player-id poll.
    void Setup() override;
    bool PlaysCloseSound() const override { return false; }
    float Progress() const override { return progress_; }
    // Fill amount = progress; the percentage without decimals.
    void SetProgress(float progress) override;
    // Starts the fade-out and returns at once.
    void Close() override;

    // Designer fields.
    engine::ui::Image* _fill = nullptr;
    engine::GameObject* _petGroup = nullptr;
    LoadingScreenPetData* _data = nullptr;
    engine::ui::Text* _percentageText = nullptr;
    engine::ui::Text* _userIdText = nullptr;  // may be absent

private:
    engine::Task<> PollPlayerId();
    engine::Task<> FadeOutAndLeave();
    bool UserIdTextGone() const;

    float progress_ = 0;
    bool closing_ = false;
};

}  // namespace Voredude::UI::Screens
