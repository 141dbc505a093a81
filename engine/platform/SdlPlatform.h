#pragma once
// The desktop window: an SDL2 window shaped like a portrait phone screen. The mouse stands in
// for touch. Closing the window quits the engine. Each frame ends by drawing the live scenes
// through the window renderer (world sprites, then the UI canvases), scaled to the window with
// bars where its shape differs from the design screen.
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/Signal.h"

union SDL_Event;

struct SDL_Window;
struct SDL_Renderer;

namespace engine {

class DrawList;
class IRenderer;
class SdlWindowRenderer;

class NoDisplayError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class SdlPlatform : public IPlatform {
public:
    // Opens the window; throws NoDisplayError when there is no display to open it on.
    explicit SdlPlatform(const std::string& title, int width = 540, int height = 960);
    ~SdlPlatform() override;

    bool IsHeadless() const override { return false; }
    void BeginFrame(Engine& engine) override;
    void EndFrame(Engine& engine) override;
    double NowSeconds() const override;

    // Every SDL event of the frame, for the input system (raised in BeginFrame).
    Signal<const SDL_Event&> EventReceived;
    // Sees each event first; an event it returns true for is not raised (an overlay over the
    // game keeps the presses and keys it takes). Empty: every event is raised.
    void SetEventFilter(std::function<bool(const SDL_Event&)> filter) { eventFilter_ = std::move(filter); }

    SDL_Window* Window() const { return window_; }
    SDL_Renderer* Renderer() const { return renderer_; }
    // The renderer the frames are drawn with.
    IRenderer& GetRenderer();
    // A window position (SDL event coordinates) as a screen point of the design screen
    // (design pixels, origin bottom-left, y up). Points in the bars fall outside 0..size.
    Vector2 WindowToScreen(float x, float y) const;

    // Whether a display can be reached at all (checked before opening a window).
    static bool DisplayAvailable(std::string* reason);
    // Frames actually drawn to the window (frames whose picture did not change are skipped).
    uint64_t DrawnFrames() const { return drawnFrames_; }

private:
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlWindowRenderer> windowRenderer_;
    std::unique_ptr<DrawList> frame_;
    bool mustRedraw_ = false;
    uint64_t drawnFrames_ = 0;
    double frameStart_ = 0;
    std::function<bool(const SDL_Event&)> eventFilter_;
};

}  // namespace engine
