#pragma once
#include <string>
// A screen-space canvas: the root of a UI tree, laid out on the design screen (the
// application's design pixels, y up, origin bottom-left) and drawn over the world. The renderer scales the
// design screen to the window, so the canvas scale factor is always 1 in design units.
//
// Canvases draw by sorting order; among equal orders the one enabled (or moved to the front)
// later draws on top. A canvas below another canvas is part of it, unless it overrides sorting:
// then it draws (and takes pointer hits) at its own sorting order.
//
// Pointer hits need a GraphicRaycaster on the canvas's object (switched off to stop input).
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/Layout.h"

namespace engine::ui {

class Graphic;
class RectTransform;

struct RaycastResult {
    GameObject* gameObject = nullptr;
    Graphic* graphic = nullptr;
    class Canvas* canvas = nullptr;
    int depth = 0;  // draw order inside the canvas
    int sortingOrder = 0;
    Vector2 screenPosition;
};

class Canvas : public Behaviour, public IScreenLayer {
public:
    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    // The sorting layer's name, as the world's sprites have it ("Default" unless set).
    const std::string& SortingLayerName() const { return sortingLayerName_; }
    void SetSortingLayerName(std::string name) { sortingLayerName_ = std::move(name); }
    bool OverrideSorting() const { return overrideSorting_; }
    void SetOverrideSorting(bool v) { overrideSorting_ = v; }
    float ScaleFactor() const { return 1.0f; }
    // Draws above the other canvases of the same sorting order.
    void MoveToFront();

    // A canvas with no canvas above it, or one that overrides sorting.
    bool IsSortingCanvas() const;
    // The nearest sorting canvas at or above this one.
    Canvas* SortingCanvas();
    RectTransform* GetRectTransform() const;

    // Places the root, runs the layout controllers and applies anchor moves in this tree. The
    // pass is skipped while nothing it reads has changed since the last one (rectangles,
    // anchors, sizes, texts, layout settings, components, children, activity; see LayoutInputs).
    // While nothing in the tree was even marked as changed (GameObject::LayoutChanged), the
    // inputs are not gathered either.
    void UpdateLayout();
    // How many layout passes this canvas has run (skipped updates do not count).
    uint64_t LayoutPassCount() const { return layoutPasses_; }
    // How many updates found nothing marked and so gathered nothing.
    uint64_t UnmarkedSkipCount() const { return unmarkedSkips_; }
    // A test switch: every update that finds nothing marked gathers the inputs all the same and
    // counts those that differ from the last ones (a change that set no mark). Resets the counts.
    static void SetCheckUnmarkedSkips(bool check);
    static uint64_t UnmarkedSkipMisses();
    // How many such updates were checked (of every canvas).
    static uint64_t UnmarkedSkipChecks();
    // Makes the next update run the pass whatever the inputs say.
    void SetLayoutDirty() { inputsValid_ = false; }
    // Every pointer hit on this canvas at a screen point, top-most first.
    void Raycast(Vector2 screenPoint, std::vector<RaycastResult>& hits);

    // Sorting canvases in draw order (bottom first).
    static std::vector<Canvas*> SortedCanvases();
    // Layout of every canvas now (it also happens before drawing and pointer hits).
    static void ForceUpdateCanvases();

    int ScreenSortingOrder() const override { return sortingOrder_; }
    uint64_t ScreenSequence() const override { return sequence_; }
    void DrawScreen(IRenderer& renderer) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate(float) override;

private:
    int sortingOrder_ = 0;
    std::string sortingLayerName_ = "Default";
    bool overrideSorting_ = false;
    uint64_t sequence_ = 0;
    mutable RectTransform* rect_ = nullptr;
    // The inputs right after the last pass (settings, and sizes), and buffers for the current ones.
    LayoutInputs laidOutInputs_, currentInputs_, laidOutSizes_, currentSizes_;
    bool inputsValid_ = false;
    bool sizesKnown_ = false;
    unsigned long long enabledFrame_ = 0;  // laidOutSizes_ describes the tree the last pass left
    uint64_t layoutPasses_ = 0;
    // The root's size at the last update, and whether that update cleared the tree's marks.
    Vector2 laidOutRootSize_{};
    bool clearsMarks_ = false;
    uint64_t unmarkedSkips_ = 0;
};

// The switch for pointer input on a canvas.
class GraphicRaycaster : public Behaviour {};

// A screen canvas object with a raycaster, at the root of a scene.
Canvas* CreateCanvas(std::string name, Scene& scene, int sortingOrder = 0);

}  // namespace engine::ui
