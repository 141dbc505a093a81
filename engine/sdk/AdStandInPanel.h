#pragma once
// The picture of the ad-mediation stand-in: while AdMediation has an ad on screen, a plain
// full-screen panel over everything says which kind of ad it is, counts its seconds down and
// offers a close button ("Close" once the countdown is over, "Skip" before it; a rewarded ad is
// only watched when closed at the end). Works in the window and headless (the offscreen
// renderer draws it as well). Nothing of a real ad is drawn or fetched.
#include <string>

#include "engine/core/Signal.h"
#include "engine/scene/Behaviour.h"

namespace engine::ui {
class Button;
class Canvas;
class Image;
class Text;
}  // namespace engine::ui

namespace engine::sdk {

class AdStandInPanel : public Behaviour {
public:
    static constexpr const char* ObjectName = "AdStandInPanel";
    static constexpr int SortingOrder = 30000;  // above every screen of the game

    // Makes the panel once in the persistent scene of the running engine (no engine: nothing).
    static AdStandInPanel* Install();
    static AdStandInPanel* Current();

    bool IsShown() const;
    ui::Button* CloseButton() const { return closeButton_; }
    const std::string& CountdownText() const;

    void Awake() override;
    void Update(float deltaTime) override;
    void OnDestroy() override;

private:
    void Build();
    void Refresh();

    ui::Canvas* canvas_ = nullptr;
    GameObject* content_ = nullptr;
    ui::Image* buttonImage_ = nullptr;
    ui::Text* titleText_ = nullptr;
    ui::Text* countdownText_ = nullptr;
    ui::Text* closeLabel_ = nullptr;
    ui::Button* closeButton_ = nullptr;
    ScopedConnection changed_;
};

}  // namespace engine::sdk
