#pragma once
// Small helpers the screen scene builders share: the screen's root, rectangles placed in the
// 1080x1920 design space, flat rounded panels, DejaVu labels and pill buttons, in the framework's
// palette.
#include <string>
#include <utility>

#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Layout.h"

namespace engine {
class Scene;
}
namespace engine::ui {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace engine::ui
namespace Voredude::View {
class UIFader;
}

namespace Voredude::UI {

class UIScreen;

// The sound a click on a button plays: "click_generalButton", "click_playButton" (a button that
// starts or resumes play: Play, Next level, Retry), or none.
enum class ButtonSound { General, Play, None };

class ScreenLayoutKit {
public:
    static constexpr engine::Vector2 kDesignSize{1080, 1920};

    // Palette.
    static constexpr engine::Color kInk{0.16f, 0.20f, 0.26f, 1};
    static constexpr engine::Color kPaper{1, 1, 1, 1};
    static constexpr engine::Color kTeal{0.16f, 0.45f, 0.49f, 1};
    static constexpr engine::Color kDeepTeal{0.09f, 0.27f, 0.30f, 1};
    static constexpr engine::Color kSun{1.0f, 0.78f, 0.28f, 1};
    static constexpr engine::Color kLeaf{0.30f, 0.69f, 0.42f, 1};
    static constexpr engine::Color kStone{0.62f, 0.66f, 0.70f, 1};
    static constexpr engine::Color kMist{0.86f, 0.93f, 0.93f, 1};
    // The shade a popup lays over the screens below it.
    static constexpr engine::Color kShade{0.03f, 0.06f, 0.08f, 0.62f};

    // The root of a screen's scene: a canvas object named after the scene at the sorting order,
    // carrying the screen with its canvas group and input ray caster. It is built inactive, so
    // every designer field is in place before the components' lifecycle starts: the builder
    // activates it when done.
    template <typename TScreen>
    static std::pair<engine::GameObject*, TScreen*> ScreenRoot(engine::Scene& scene, const std::string& name,
                                                               int sortingOrder) {
        engine::GameObject* root = InactiveCanvas(scene, name, sortingOrder);
        auto* screen = root->AddComponent<TScreen>();
        BindToCanvas(*root, *screen);
        return {root, screen};
    }
    // The shade over the whole screen, behind a popup's panel.
    static engine::ui::Image* Shade(engine::GameObject* parent, const std::string& name = "Dim");
    // A popup's background: the shade over the whole screen and on it, in the middle, the rounded
    // panel "Panel" of this size that holds the popup's content.
    static engine::ui::RectTransform* PopupPanel(engine::GameObject* root, engine::Vector2 size,
                                                 engine::Color color = kPaper);
    // Keeps a rectangle that fills the screen inside its safe area (the part no notch or rounded
    // corner covers; the whole window on the desktop): for content anchored to the screen's edges.
    static void KeepInSafeArea(engine::GameObject& fillingRect);
    // A rectangle filling its parent, shown and hidden by a fader of its own canvas group.
    static std::pair<engine::GameObject*, View::UIFader*> FadedContent(engine::GameObject* parent,
                                                                       const std::string& name,
                                                                       float fadeDuration);

    // A rectangle anchored and pivoted at one point of its parent (0..1 each way), its centre
    // `offset` away from that point.
    static engine::ui::RectTransform* Place(engine::GameObject* parent, const std::string& name,
                                            engine::Vector2 anchor, engine::Vector2 size,
                                            engine::Vector2 offset = {});
    // A rectangle that fills its parent.
    static engine::ui::RectTransform* Fill(engine::GameObject* parent, const std::string& name);
    static engine::ui::Image* Panel(engine::ui::RectTransform* rect, engine::Color color,
                                    float cornerRadius = 0);
    static engine::ui::Text* Label(engine::ui::RectTransform* rect, const std::string& text, float fontSize,
                                   engine::Color color, bool bold = false,
                                   engine::ui::TextAnchor alignment = engine::ui::TextAnchor::MiddleCenter);
    // A rounded button with a centred label child named "Label", and its click sound.
    static engine::ui::Button* PillButton(engine::GameObject* parent, const std::string& name,
                                          const std::string& label, engine::Vector2 anchor,
                                          engine::Vector2 size, engine::Vector2 offset, engine::Color color,
                                          engine::Color labelColor, ButtonSound sound = ButtonSound::General);
    // Gives a button made some other way its click sound.
    static void AddClickSound(engine::GameObject& button, ButtonSound sound);

private:
    static engine::GameObject* InactiveCanvas(engine::Scene& scene, const std::string& name,
                                              int sortingOrder);
    static void BindToCanvas(engine::GameObject& root, UIScreen& screen);
};

}  // namespace Voredude::UI
