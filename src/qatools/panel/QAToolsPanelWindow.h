#pragma once
// The tester panel: a Dear ImGui window drawn over the game, listing every declared QA
// operation by category. It lives on a persistent object of its own; three presses in the
// screen's corners (or F1 in the window) show or hide it. Built only with the QA option.
//
// Input: in the window the SDL events reach the panel before the game, and those the panel
// takes (a press on it, typing into one of its fields) go no further. Headless runs give it
// the same events through HandleEvent, in design pixels.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "qatools/panel/QAToolsBinders.h"

union SDL_Event;
struct ImGuiContext;

namespace engine {
class GameObject;
class Texture;
}  // namespace engine

namespace QAToolsPanel {

class TripleTouchDisable;
class QAToolsRegistry;

class QAToolsPanelWindow : public engine::Behaviour, public engine::IScreenLayer {
public:
    static constexpr const char* ObjectName = "QAToolsPanel";
    static constexpr int SortingOrder = 32000;  // above every screen

    // Makes the persistent panel object (once per engine); the panel starts hidden.
    static QAToolsPanelWindow* Install();
    // The installed panel, if any.
    static QAToolsPanelWindow* Current();
    // The registry with every tool's declarations (made on the first call).
    static QAToolsRegistry& Declarations();

    bool IsOpen() const;
    void SetOpen(bool open);
    // While true the panel is not drawn (a screenshot of the game alone is being taken).
    void SetHiddenForCapture(bool hidden) { hiddenForCapture_ = hidden; }

    // One SDL event; true when the panel took it (the game must not see it). Positions are
    // window pixels in the window, design pixels headless.
    bool HandleEvent(const SDL_Event& event);

    // Where the last drawn frame put a control ("Category/Caption"), in render coordinates;
    // empty when it was not drawn. Lets tests press the real control.
    std::optional<engine::Rect> ControlRect(const std::string& id) const;
    // The text a label showed last ("Category#n", n counting the category's labels from 0).
    std::string LabelText(const std::string& id) const;

    void Awake() override;
    void Update(float deltaTime) override;
    void OnDestroy() override;

    int ScreenSortingOrder() const override { return SortingOrder; }
    uint64_t ScreenSequence() const override { return 0; }
    void DrawScreen(engine::IRenderer& renderer) override;

private:
    struct Category;
    void EnsureContext();
    void BuildBinders();
    void DrawPanel();
    void DrawCategory(Category& category);
    void StartLabels();
    engine::Vector2 ToDesign(float x, float y) const;
    void Record(const std::string& id);
    bool OverPanel(float x, float y) const;

    ImGuiContext* context_ = nullptr;
    std::shared_ptr<engine::Texture> fontTexture_;
    engine::Ref<engine::GameObject> panelObject_;
    TripleTouchDisable* toggle_ = nullptr;
    std::vector<std::unique_ptr<Category>> categories_;
    std::map<std::string, engine::Rect> rects_;
    std::map<std::string, std::shared_ptr<std::string>> labelTexts_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    bool labelsStarted_ = false;
    bool hiddenForCapture_ = false;
    bool frameReady_ = false;
    bool wantsMouse_ = false, wantsKeyboard_ = false;
    bool pressOnPanel_ = false, downSeen_ = true, pendingUp_ = false;
    engine::Rect panelRect_{};
    double lastTime_ = -1;
    class EventFilter;
    std::unique_ptr<EventFilter> filter_;
};

}  // namespace QAToolsPanel
