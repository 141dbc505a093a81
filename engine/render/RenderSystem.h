#pragma once
// Draws a frame of everything live: the world renderers through each enabled camera (in depth
// order), then the screen layers (the UI canvases) by sorting order, later-raised layers on top
// among equals.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class IRenderer;

// Something drawn over the world in screen space (a UI canvas).
class IScreenLayer {
public:
    virtual ~IScreenLayer() = default;
    virtual int ScreenSortingOrder() const = 0;
    // Breaks ties between equal sorting orders: larger draws later (on top).
    virtual uint64_t ScreenSequence() const = 0;
    virtual void DrawScreen(IRenderer& renderer) = 0;
};

class RenderSystem {
public:
    // Draws one frame: BeginFrame, world, screen layers, EndFrame.
    static void DrawFrame(IRenderer& renderer);

    static void AddScreenLayer(IScreenLayer* layer);
    static void RemoveScreenLayer(IScreenLayer* layer);
    // Screen layers in draw order (bottom first).
    static std::vector<IScreenLayer*> SortedScreenLayers();

    // The colour behind everything when no camera gives one.
    static Color DefaultBackground() { return {0.957f, 0.933f, 0.882f, 1}; }
};

}  // namespace engine
