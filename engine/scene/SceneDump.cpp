/*
 * Writes the state of all scenes as JSON, for reading outside the engine. Dump first updates the
 * canvases, then a Dumper records the frame, the main camera and the sprite draw order, and walks
 * each scene depth first, adding one entry per object to a flat array. An entry gives identity,
 * components, rectangles and sorting, and an estimate of whether the object is visibly drawn.
 * Write saves that text to a file and turns exceptions into an error message.
 */
#include "engine/scene/SceneDump.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/core/AtomicFile.h"
#include "engine/core/TypeName.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

using Json = nlohmann::ordered_json;

// Keeps three decimals, so 1.23456 is written as about 1.235.
float Round(float v) {
    return std::round(v * 1000.f) / 1000.f;
}

Json RectJson(const Rect& r) {
    return Json::array({Round(r.x), Round(r.y), Round(r.width), Round(r.height)});
}

// Strict comparisons: rectangles that only touch do not overlap. One spanning x 0 to 10 and one
// starting at x 10 give false.
bool Overlaps(const Rect& a, const Rect& b) {
    return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

Rect ScreenRectOf(const Camera& camera, const Rect& world) {
    Vector3 a = camera.WorldToScreenPoint({world.x, world.y, 0});
    Vector3 b = camera.WorldToScreenPoint({world.xMax(), world.yMax(), 0});
    // The projection may flip an axis, so the smaller corner and absolute differences keep width
    // and height from going negative.
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

// The product of the canvas groups' alphas over an interface object.
float GroupAlpha(const GameObject& object) {
    float alpha = 1;
    for (const GameObject* o = &object; o; o = o->Parent()) {
        auto* group = o->GetComponent<ui::CanvasGroup>();
        // A disabled group neither fades the object nor stops the climb. An alpha of 0.5 under a
        // parent's 0.8 gives 0.4, or 0.5 if the inner group ignores its parents.
        if (!group || !group->IsActiveAndEnabled()) continue;
        alpha *= group->Alpha();
        if (group->IgnoreParentGroups()) break;
    }
    return alpha;
}

class Dumper {
public:
    Dumper(long frame) {
        out_["frame"] = frame;
        out_["design"] = Json::array({kDesignWidth, kDesignHeight});
        camera_ = Camera::Main();
        // Without a main camera the "camera" key is left out, sprites and colliders get no
        // camera-based screen rectangle, and no sprite counts as drawn.
        if (camera_) {
            auto p = camera_->GetGameObject().Position();
            out_["camera"] = {{"position", Json::array({Round(p.x), Round(p.y)})},
                              {"orthographicSize", Round(camera_->OrthographicSize())},
                              {"visible", RectJson(camera_->VisibleWorldRect())}};
        }
        auto sorted = SortedSpriteRenderers();
        // Maps each renderer to its place in the sorted list, so entries can look up their draw
        // index without searching.
        for (size_t i = 0; i < sorted.size(); ++i) drawIndex_[sorted[i]] = static_cast<int>(i);
        // Created up front so that a dump without objects still holds an empty array.
        out_["objects"] = Json::array();
    }

    void Add(const Scene& scene) {
        for (auto* root : scene.GetRootGameObjects()) Add(scene, *root, -1, "");
    }

    // Moves the result out, so a Dumper serves for one dump.
    Json Take() { return std::move(out_); }

private:
    void Add(const Scene& scene, const GameObject& object, int parent, const std::string& parentPath) {
        // Ids are handed out in visiting order and keep counting across scenes. Each entry is
        // appended before its children are visited, so an id is also the entry's index in
        // "objects", and a parent precedes its children. Paths may repeat between siblings of the
        // same name; ids do not.
        const int id = next_++;
        const std::string path = parentPath.empty() ? object.Name() : parentPath + "/" + object.Name();
        Json entry;
        entry["id"] = id;
        entry["parent"] = parent;
        entry["instance"] = object.InstanceId();
        entry["scene"] = scene.Name();
        entry["path"] = path;
        entry["name"] = object.Name();
        entry["active"] = object.ActiveInHierarchy();
        Json components = Json::array();
        for (const auto& component : object.Components())
            if (component && !component->IsDestroyed())
                components.push_back(ShortTypeName(typeid(*component)));
        entry["components"] = std::move(components);
        const auto position = object.Position();
        entry["position"] = Json::array({Round(position.x), Round(position.y)});
        bool drawn = false;
        if (auto* renderer = object.GetComponent<SpriteRenderer>()) {
            const Rect world = renderer->Bounds();
            entry["world"] = RectJson(world);
            if (camera_) entry["screen"] = RectJson(ScreenRectOf(*camera_, world));
            // The outermost sorting group decides where the object's block draws.
            std::string layer = renderer->SortingLayerName();
            int order = renderer->SortingOrder();
            for (const GameObject* o = &object; o; o = o->Parent()) {
                auto* group = o->GetComponent<SortingGroup>();
                if (group && group->IsActiveAndEnabled()) {
                    // There is no break, so each group further up overwrites the last. A sprite of
                    // order 5 in a group of order 2 inside one of order 7 reports 7.
                    layer = group->SortingLayerName();
                    order = group->SortingOrder();
                }
            }
            entry["sortingLayer"] = layer;
            entry["order"] = order;
            auto it = drawIndex_.find(renderer);
            // A renderer absent from the sorted list gets -1.
            entry["drawIndex"] = it != drawIndex_.end() ? it->second : -1;
            const bool painted = renderer->IsActiveAndEnabled() && renderer->GetColor().a > 0.01f &&
                                 world.width > 0 && world.height > 0;
            // A sprite counts as drawn when it is enabled, not nearly transparent, has an area and
            // overlaps the camera's view. Being covered by other sprites is not considered.
            drawn = painted && camera_ && Overlaps(world, camera_->VisibleWorldRect());
        } else if (auto* collider = object.GetComponent<Collider2D>()) {
            const Rect world = collider->Bounds();
            entry["world"] = RectJson(world);
            if (camera_) entry["screen"] = RectJson(ScreenRectOf(*camera_, world));
        }
        if (auto* rect = object.GetComponent<ui::RectTransform>()) {
            ui::Canvas* canvas = nullptr;
            // The climb starts at the object itself and ends at the nearest canvas. Without one,
            // the values set above stay as they are.
            for (const GameObject* o = &object; o && !canvas; o = o->Parent())
                canvas = o->GetComponent<ui::Canvas>();
            if (canvas) {
                auto* sorting = canvas->SortingCanvas();
                entry["canvas"] = (sorting ? sorting : canvas)->GetGameObject().Name();
                entry["canvasOrder"] = (sorting ? sorting : canvas)->SortingOrder();
                const Rect screen = rect->WorldRect();
                // Replaces any screen rectangle written above for a sprite or collider, just as
                // drawn is decided anew below.
                entry["screen"] = RectJson(screen);
                const float alpha = GroupAlpha(object);
                entry["alpha"] = Round(alpha);
                auto* graphic = object.GetComponent<ui::Graphic>();
                const Rect design{0, 0, static_cast<float>(kDesignWidth), static_cast<float>(kDesignHeight)};
                // Group and graphic alpha are multiplied before the test: 0.1 times 0.05 is 0.005,
                // under the 0.01 limit, so not drawn. The rectangle is compared with the design
                // area directly, without the camera.
                drawn = graphic && graphic->IsActiveAndEnabled() && canvas->IsActiveAndEnabled() &&
                        alpha * graphic->GetColor().a > 0.01f && screen.width > 0 && screen.height > 0 &&
                        Overlaps(screen, design);
            }
        }
        entry["drawn"] = drawn;
        out_["objects"].push_back(std::move(entry));
        for (auto* child : object.Children()) Add(scene, *child, id, path);
    }

    Json out_;
    Camera* camera_ = nullptr;
    std::unordered_map<const SpriteRenderer*, int> drawIndex_;
    int next_ = 0;
};

}  // namespace

nlohmann::ordered_json SceneDump::Dump(SceneManager& scenes, long frame) {
    // Interface rectangles as they are drawn.
    ui::Canvas::ForceUpdateCanvases();
    Dumper dumper(frame);
    for (auto* scene : scenes.AllScenes())
        if (scene) dumper.Add(*scene);
    return dumper.Take();
}

bool SceneDump::Write(SceneManager& scenes, long frame, const std::string& file, std::string& error) {
    // Building the JSON text is inside the try as well, since dump throws on a name that is not
    // valid UTF-8. On success error is left untouched.
    try {
        const std::string text = Dump(scenes, frame).dump(1);
        WriteFileAtomically(file, text.data(), text.size());
        return true;
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
}

}  // namespace engine
