/*
 * Builds the start-up error message directly from UI primitives and finds it again by object name,
 * so no separate flag records that it is up. Show puts the view on the canvas root and connects
 * the button to Quit, which requests the quit scene. OnDestroy takes that connection down again.
 */
#include "startup/StartupFailureView.h"

#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "startup/StartupScenes.h"
#include "ui/framework/screens/ScreenLayoutKit.h"

namespace Voredude::Master::Startup {

using Kit = UI::ScreenLayoutKit;

// Returns null when no engine is running, so a caller must check the result before using it.
StartupFailureView* StartupFailureView::Show(const std::string& whatFailed, const std::string& reason) {
    auto* engine = engine::Engine::Current();
    if (!engine) return nullptr;
    auto& persistent = engine->Scenes().PersistentScene();
    if (auto* existing = persistent.Find(ObjectName)) return existing->GetComponent<StartupFailureView>();

    auto* canvas = engine::ui::CreateCanvas(ObjectName, persistent, SortingOrder);
    auto* root = &canvas->GetGameObject();
    Kit::Panel(Kit::Fill(root, "Dim"), {0.03f, 0.06f, 0.08f, 0.85f});
    auto* panel = Kit::Place(root, "Panel", {0.5f, 0.5f}, {900, 820});
    Kit::Panel(panel, Kit::kPaper, 56);
    auto* p = &panel->GetGameObject();
    Kit::Label(Kit::Place(p, "Title", {0.5f, 1}, {800, 140}, {0, -110}), "The game could not start", 60,
               Kit::kInk, true);
    Kit::Label(Kit::Place(p, "Message", {0.5f, 0.5f}, {780, 300}, {0, 40}),
               "Something went wrong while getting the game ready. Please quit and start it again.", 42,
               Kit::kInk);
    // With "start-up" and an empty reason this reads "(start-up)"; with the reason "disk full" it
    // reads "(start-up: disk full)".
    Kit::Label(Kit::Place(p, "Detail", {0.5f, 0.5f}, {780, 200}, {0, -170}),
               reason.empty() ? "(" + whatFailed + ")" : "(" + whatFailed + ": " + reason + ")", 28,
               Kit::kStone);
    auto* view = root->AddComponent<StartupFailureView>();
    view->_quitButton =
        Kit::PillButton(p, "QuitButton", "Quit", {0.5f, 0}, {420, 140}, {0, 130}, Kit::kTeal, Kit::kPaper);
    view->_quitButton->OnClick().AddListener(view, &StartupFailureView::Quit);
    return view;
}

// Having no engine counts as not shown, and so does an object that is still found but already
// marked destroyed.
bool StartupFailureView::IsShown() {
    auto* engine = engine::Engine::Current();
    auto* object = engine ? engine->Scenes().PersistentScene().Find(ObjectName) : nullptr;
    return object && !object->IsDestroyed();
}

void StartupFailureView::Quit() {
    // The scene loads asynchronously, so the button is disabled first to keep a second press from
    // requesting another load.
    if (_quitButton) _quitButton->SetInteractable(false);
    if (auto* engine = engine::Engine::Current()) {
        engine->Scenes().LoadSceneAsync(StartupScenes::QuitGame, engine::LoadSceneMode::Single);
    }
}

void StartupFailureView::OnDestroy() {
    // The button is a separate object under the same canvas and may be destroyed before this view,
    // hence the check before touching its listeners.
    if (_quitButton && !_quitButton->IsDestroyed())
        _quitButton->OnClick().RemoveListener(this, &StartupFailureView::Quit);
}

}  // namespace Voredude::Master::Startup
