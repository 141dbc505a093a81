#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/TypeName.h"
#include "engine/render/IRenderer.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

namespace {
uint64_t g_canvasSequence = 0;
bool g_checkUnmarkedSkips = false;
uint64_t g_unmarkedSkipMisses = 0;
uint64_t g_unmarkedSkipChecks = 0;

std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> list;
    return list;
}

std::optional<Rect> Intersect(const std::optional<Rect>& a, const Rect& b) {
    if (!a) return b;
    float x0 = std::max(a->xMin(), b.xMin()), y0 = std::max(a->yMin(), b.yMin());
    float x1 = std::min(a->xMax(), b.xMax()), y1 = std::min(a->yMax(), b.yMax());
    return Rect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

bool Inside(const std::optional<Rect>& clip, Vector2 p) {
    return !clip ||
           (p.x >= clip->xMin() && p.x <= clip->xMax() && p.y >= clip->yMin() && p.y <= clip->yMax());
}

// A nested canvas that draws on its own.
bool IsSeparateCanvas(const NodeParts& parts) {
    Canvas* c = parts.canvas;
    return c && !c->IsDestroyed() && c->Enabled() && c->IsSortingCanvas();
}

CanvasGroup* EnabledGroup(const NodeParts& parts) {
    CanvasGroup* g = parts.group;
    return g && g->Enabled() && !g->IsDestroyed() ? g : nullptr;
}

Mask* EnabledMask(const NodeParts& parts) {
    Mask* m = parts.mask;
    return m && m->Enabled() && !m->IsDestroyed() ? m : nullptr;
}

// Canvas groups above a canvas's own object (for canvases nested in others).
GroupState InheritedGroups(const GameObject& go) {
    return go.Parent() ? GroupStateOf(go.Parent()) : GroupState{};
}

void SetClip(IRenderer& renderer, const std::optional<Rect>& clip) {
    if (!clip) {
        renderer.SetClipRect(nullptr);
        return;
    }
    Rect r{clip->x, static_cast<float>(kDesignHeight) - clip->yMax(), clip->width, clip->height};
    renderer.SetClipRect(&r);
}

// Drawing does not change the tree, so the parts are read in place.
void DrawTree(RectTransform& rt, bool isRoot, float alpha, const std::optional<Rect>& clip,
              IRenderer& renderer) {
    GameObject& go = rt.GetGameObject();
    if (!go.ActiveSelf() || go.IsDestroyed()) return;
    const NodeParts& parts = rt.Parts();
    if (!isRoot && IsSeparateCanvas(parts)) return;
    if (auto* g = EnabledGroup(parts)) alpha = g->IgnoreParentGroups() ? g->Alpha() : alpha * g->Alpha();
    if (alpha <= 0.001f) return;
    Mask* mask = EnabledMask(parts);
    if (!mask || mask->ShowMaskGraphic()) {
        UiDrawContext ctx{renderer, alpha};
        for (Graphic* graphic : parts.graphics) {
            if (!graphic->Enabled() || graphic->IsDestroyed()) continue;
            try {
                graphic->Draw(ctx);
            } catch (const std::exception& e) {
                Log::Exception("[Canvas] Drawing " + ShortTypeName(typeid(*graphic)) + " on '" + go.Name() +
                               "' failed: " + DescribeException(e));
            }
        }
    }
    std::optional<Rect> childClip = clip;
    if (mask) {
        childClip = Intersect(clip, rt.WorldRect());
        SetClip(renderer, childClip);
    }
    for (RectTransform* child : parts.childRects) {
        if (child) DrawTree(*child, false, alpha, childClip, renderer);
    }
    if (mask) SetClip(renderer, clip);
}

void RaycastTree(RectTransform& rt, bool isRoot, bool blocks, const std::optional<Rect>& clip, Vector2 point,
                 Canvas& canvas, int& depth, std::vector<RaycastResult>& hits) {
    GameObject& go = rt.GetGameObject();
    if (!go.ActiveSelf() || go.IsDestroyed()) return;
    const NodeParts& parts = rt.Parts();
    if (!isRoot && IsSeparateCanvas(parts)) return;
    if (auto* g = EnabledGroup(parts))
        blocks = g->IgnoreParentGroups() ? g->BlocksRaycasts() : (blocks && g->BlocksRaycasts());
    for (Graphic* graphic : parts.graphics) {
        if (!graphic->Enabled() || graphic->IsDestroyed()) continue;
        int d = depth++;
        if (!blocks || !graphic->RaycastTarget() || !Inside(clip, point)) continue;
        if (!graphic->IsRaycastLocationValid(point)) continue;
        hits.push_back({&go, graphic, &canvas, d, canvas.SortingOrder(), point});
    }
    std::optional<Rect> childClip = clip;
    if (EnabledMask(parts)) childClip = Intersect(clip, rt.WorldRect());
    for (RectTransform* child : parts.childRects) {
        if (child) RaycastTree(*child, false, blocks, childClip, point, canvas, depth, hits);
    }
}
}  // namespace

GroupState GroupStateOf(const GameObject* object) {
    GroupState s;
    for (const GameObject* o = object; o; o = o->Parent()) {
        auto* g = o->GetComponent<CanvasGroup>();
        if (!g || !g->Enabled()) continue;
        s.alpha *= g->Alpha();
        s.interactable = s.interactable && g->Interactable();
        s.blocksRaycasts = s.blocksRaycasts && g->BlocksRaycasts();
        if (g->IgnoreParentGroups()) break;
    }
    return s;
}

void Canvas::Awake() {
    if (!GetGameObject().GetComponent<RectTransform>()) GetGameObject().AddComponent<RectTransform>();
}

void Canvas::OnEnable() {
    sequence_ = ++g_canvasSequence;
    enabledFrame_ = Time::FrameCount();
    Registry().push_back(this);
    RenderSystem::AddScreenLayer(this);
}

void Canvas::OnDisable() {
    auto& r = Registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
    RenderSystem::RemoveScreenLayer(this);
}

void Canvas::LateUpdate(float) {
    if (IsSortingCanvas()) UpdateLayout();
}

void Canvas::MoveToFront() {
    sequence_ = ++g_canvasSequence;
}

bool Canvas::IsSortingCanvas() const {
    if (overrideSorting_) return true;
    for (GameObject* o = GetGameObject().Parent(); o; o = o->Parent()) {
        auto* c = o->GetComponent<Canvas>();
        if (c && c->Enabled()) return false;
    }
    return true;
}

Canvas* Canvas::SortingCanvas() {
    for (GameObject* o = &GetGameObject(); o; o = o->Parent()) {
        auto* c = o->GetComponent<Canvas>();
        if (c && c->Enabled() && c->IsSortingCanvas()) return c;
    }
    return this;
}

RectTransform* Canvas::GetRectTransform() const {
    return RectTransform::Of(GetGameObject(), rect_);
}

void Canvas::UpdateLayout() {
    RectTransform* rt = GetRectTransform();
    if (!rt) return;
    bool nested = false;
    for (GameObject* o = GetGameObject().Parent(); o; o = o->Parent()) {
        if (auto* c = o->GetComponent<Canvas>(); c && c->Enabled()) nested = true;
    }
    if (!nested) {
        // A screen canvas covers the design screen, whatever its object's transform said.
        rt->SetPivot({0.5f, 0.5f});
        rt->SetSizeDelta(DesignSize());
        rt->SetPosition({kDesignWidth * 0.5f, kDesignHeight * 0.5f, 0});
    }
    GameObject& root = rt->GetGameObject();
    if (!root.ActiveInHierarchy()) return;
    // The root's size comes from above the tree, where no mark of the tree tells a change.
    const Vector2 rootSize = rt->Size();
    const bool sameRootSize = std::memcmp(&rootSize, &laidOutRootSize_, sizeof rootSize) == 0;
    laidOutRootSize_ = rootSize;
    // Nothing in the tree was marked since this canvas last looked: the inputs are what they
    // were, and so is the layout. (Only a canvas that clears the marks can trust them.)
    if (inputsValid_ && sizesKnown_ && clearsMarks_ && sameRootSize && !root.LayoutChanged()) {
        ++unmarkedSkips_;
        if (!g_checkUnmarkedSkips) return;
        ++g_unmarkedSkipChecks;
        LayoutRebuilder::CollectInputs(*rt, currentInputs_);
        if (currentInputs_.SameAs(laidOutInputs_)) return;
        ++g_unmarkedSkipMisses;
    }
    // Marks are cleared only by a canvas that no other canvas reads a part of: not nested, and
    // with no canvas in its tree (which would lay out that part, and clear its marks, itself).
    auto lookedAt = [&](const LayoutInputs& inputs) {
        clearsMarks_ = !nested && inputs.CanvasCount() <= 1;
        if (clearsMarks_) root.ClearLayoutChanged();
    };
    // A canvas that must be laid out anyway (new, marked dirty, or with inputs that cannot be
    // told) goes straight to the pass: comparing could not save anything.
    if (inputsValid_) {
        // First the cheap check (the settings as they are); when something changed, the sizes
        // the layout would read, which stay the same when the change does not matter to it.
        LayoutRebuilder::CollectInputs(*rt, currentInputs_);
        if (currentInputs_.SameAs(laidOutInputs_)) {
            // Nothing changed since the pass, so the sizes now are the sizes it left. Gathering
            // them here rather than right after the pass keeps a screen that is still being
            // built, and so laid out on every update, from paying for them.
            if (!sizesKnown_) {
                LayoutRebuilder::CollectInputs(*rt, laidOutSizes_, true);
                sizesKnown_ = true;
                inputsValid_ = !laidOutSizes_.Unknown();
            }
            lookedAt(currentInputs_);
            return;
        }
        if (sizesKnown_) {
            LayoutRebuilder::CollectInputs(*rt, currentSizes_, true);
            if (currentSizes_.SameAs(laidOutSizes_)) {
                laidOutInputs_.Swap(currentInputs_);
                lookedAt(laidOutInputs_);
                return;
            }
        }
    }
    LayoutRebuilder::ForceRebuildLayoutImmediate(*rt);
    ++layoutPasses_;
    // What the pass left is what the next update compares with.
    LayoutRebuilder::CollectInputs(*rt, laidOutInputs_);
    sizesKnown_ = false;
    // A canvas is mostly built in the frame it appears: its next update lays out anew without
    // comparing first.
    inputsValid_ = !laidOutInputs_.Unknown() && enabledFrame_ != Time::FrameCount();
    lookedAt(laidOutInputs_);
}

void Canvas::SetCheckUnmarkedSkips(bool check) {
    g_checkUnmarkedSkips = check;
    g_unmarkedSkipMisses = 0;
    g_unmarkedSkipChecks = 0;
}

uint64_t Canvas::UnmarkedSkipChecks() {
    return g_unmarkedSkipChecks;
}

uint64_t Canvas::UnmarkedSkipMisses() {
    return g_unmarkedSkipMisses;
}

void Canvas::Raycast(Vector2 point, std::vector<RaycastResult>& hits) {
    if (!IsActiveAndEnabled() || !IsSortingCanvas()) return;
    auto* raycaster = GetGameObject().GetComponent<GraphicRaycaster>();
    if (!raycaster || !raycaster->Enabled()) return;
    GroupState inherited = InheritedGroups(GetGameObject());
    if (!inherited.blocksRaycasts) return;
    // A canvas whose rect transform was removed has nothing to hit, as it has nothing to draw.
    RectTransform* rt = GetRectTransform();
    if (!rt) return;
    UpdateLayout();
    std::vector<RaycastResult> mine;
    int depth = 0;
    RaycastTree(*rt, true, true, std::nullopt, point, *this, depth, mine);
    std::stable_sort(mine.begin(), mine.end(),
                     [](const RaycastResult& a, const RaycastResult& b) { return a.depth > b.depth; });
    hits.insert(hits.end(), mine.begin(), mine.end());
}

void Canvas::DrawScreen(IRenderer& renderer) {
    if (!IsActiveAndEnabled() || !IsSortingCanvas()) return;
    UpdateLayout();
    GroupState inherited = InheritedGroups(GetGameObject());
    renderer.SetClipRect(nullptr);
    if (RectTransform* rt = GetRectTransform()) DrawTree(*rt, true, inherited.alpha, std::nullopt, renderer);
    renderer.SetClipRect(nullptr);
}

std::vector<Canvas*> Canvas::SortedCanvases() {
    std::vector<Canvas*> out;
    for (Canvas* c : Registry()) {
        if (c->IsActiveAndEnabled() && c->IsSortingCanvas()) out.push_back(c);
    }
    std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) {
        if (a->SortingOrder() != b->SortingOrder()) return a->SortingOrder() < b->SortingOrder();
        return a->ScreenSequence() < b->ScreenSequence();
    });
    return out;
}

void Canvas::ForceUpdateCanvases() {
    for (Canvas* c : SortedCanvases()) c->UpdateLayout();
}

Canvas* CreateCanvas(std::string name, Scene& scene, int sortingOrder) {
    GameObject* go = GameObject::Create(std::move(name), scene);
    go->AddComponent<RectTransform>();
    auto* canvas = go->AddComponent<Canvas>();
    go->AddComponent<GraphicRaycaster>();
    canvas->SetSortingOrder(sortingOrder);
    canvas->UpdateLayout();
    return canvas;
}

}  // namespace engine::ui
