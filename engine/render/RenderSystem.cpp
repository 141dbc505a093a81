/*
 * Collects the enabled cameras and the registered screen layers, orders both, and draws them
 * between one BeginFrame and one EndFrame. The layer list is static and holds plain pointers, so a
 * layer has to be removed before it is destroyed. The lowest-depth camera supplies the background,
 * and a layer that throws an exception derived from std::exception loses its own picture without
 * stopping the frame.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/TypeName.h"
#include "engine/render/Camera.h"
#include "engine/render/IRenderer.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

namespace {
std::vector<IScreenLayer*>& Layers() {
    static std::vector<IScreenLayer*> layers;
    return layers;
}
}  // namespace

void RenderSystem::AddScreenLayer(IScreenLayer* layer) {
    auto& l = Layers();
    if (std::find(l.begin(), l.end(), layer) == l.end()) l.push_back(layer);
}

void RenderSystem::RemoveScreenLayer(IScreenLayer* layer) {
    auto& l = Layers();
    l.erase(std::remove(l.begin(), l.end(), layer), l.end());
}

std::vector<IScreenLayer*> RenderSystem::SortedScreenLayers() {
    // A copy, so layers added or removed while DrawFrame walks the result do not invalidate its
    // iteration.
    auto sorted = Layers();
    std::stable_sort(sorted.begin(), sorted.end(), [](IScreenLayer* a, IScreenLayer* b) {
        if (a->ScreenSortingOrder() != b->ScreenSortingOrder())
            return a->ScreenSortingOrder() < b->ScreenSortingOrder();
        return a->ScreenSequence() < b->ScreenSequence();
    });
    return sorted;
}

void RenderSystem::DrawFrame(IRenderer& renderer) {
    std::vector<Camera*> cameras;
    for (Camera* c : Camera::AllCameras()) {
        if (c->IsActiveAndEnabled()) cameras.push_back(c);
    }
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](Camera* a, Camera* b) { return a->Depth() < b->Depth(); });
    renderer.BeginFrame(cameras.empty() ? DefaultBackground() : cameras.front()->BackgroundColor());
    if (!cameras.empty()) {
        auto renderers = SortedSpriteRenderers();
        for (Camera* camera : cameras) {
            for (SpriteRenderer* r : renderers) r->Draw(renderer, *camera);
        }
    }
    for (IScreenLayer* layer : SortedScreenLayers()) {
        try {
            layer->DrawScreen(renderer);
        } catch (const std::exception& e) {
            Log::Exception("[RenderSystem] Drawing " + ShortTypeName(typeid(*layer)) +
                           " failed: " + DescribeException(e));
        }
        // Runs after a failed draw too, so a clip left by one layer cannot cut the next.
        renderer.SetClipRect(nullptr);
    }
    renderer.EndFrame();
}

}  // namespace engine
