#pragma once
// The scene "Dialogue" (its root holds the sequencer, the parent of the step views and the
// dialogue's skip button) and the view templates of the steps, built from the engine's
// rounded shapes and emoji pictures at the 1080x1920 design size:
// - text view: a dim overlay (or a picture backdrop), a tap anywhere continues, the balloon;
// - effect view: backdrop and caption; a tap shortens it;
// - highlight view: a shade with a hole over the target, the frame, the tap icon, the balloon
//   and (for skippable steps) a skip button lying over the balloon;
// - wait view: a faint cover that keeps taps off the level while the step holds them;
// - plain view: nothing on screen (the level's control steps).
// The balloon template "Balloon": a white card with a round portrait in a tinted ring, the
// speaker's name, the sentence and the continue hint.
//
// Node names (paths from the "Dialogue" root) the test player and tests read:
//   "Dialogue/Content/<step>/SkipButton", "Dialogue/Content/<step>/HighlightFrame",
//   "Dialogue/Content/<step>/TapIcon", "Dialogue/Content/<step>/TextBoxRoot/Balloon",
//   "Dialogue/SkipButton" (the dialogue's own "Skip tutorial").
#include "engine/scene/GameObject.h"
#include "narrative/dialogue/DialogueData.h"

namespace Voredude::Dialogues {

class DialogueTextBox;
class DialogueViewConfig;
class DialogueView;
class HighlightView;

class DialogueViewTemplates {
public:
    static constexpr int SortingOrder = 200;  // above the level's HUD, under its popups
    // A map tutorial points at the map's screens: it lies above them, under the confirmation
    // dialogs and the loading screen.
    static constexpr int MapSortingOrder = 450;

    // Registers the scene "Dialogue" with the scene registry (start-up calls it).
    static void RegisterScene();

    // A full-screen view object under the parent.
    static engine::GameObject* CreateViewObject(engine::GameObject& parent, const char* name);
    // The parts of a highlight view on its object.
    static void BuildHighlightParts(HighlightView& view);
    // A wait view's cover that keeps taps off the level; returned inactive.
    static engine::GameObject* BuildWaitBackground(engine::GameObject& viewObject);
    // The balloon "Balloon".
    static DialogueTextBox* BuildBalloon(engine::GameObject& parent);

    template <typename V>
    static DialogueView* MakeHighlightView(engine::GameObject& parent) {
        auto* view = CreateViewObject(parent, "HighlightView")->AddComponent<V>();
        BuildHighlightParts(*view);
        return view;
    }
    template <typename V>
    static DialogueView* MakeWaitView(engine::GameObject& parent) {
        auto* object = CreateViewObject(parent, "WaitView");
        auto* background = BuildWaitBackground(*object);
        auto* view = object->AddComponent<V>();
        view->_background = background;
        return view;
    }
    template <typename V>
    static DialogueView* MakePlainView(engine::GameObject& parent) {
        return CreateViewObject(parent, "View")->AddComponent<V>();
    }
};

}  // namespace Voredude::Dialogues
