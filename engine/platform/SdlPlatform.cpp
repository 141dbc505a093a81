#include "engine/platform/SdlPlatform.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

#include "engine/core/ApplicationFocus.h"
#include "engine/render/FingerprintRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/SdlRenderer.h"

namespace engine {

bool SdlPlatform::DisplayAvailable(std::string* reason) {
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    bool named = (display && *display) || (wayland && *wayland) || (driver && *driver);
    if (!named) {
        if (reason) *reason = "no display is set (DISPLAY and WAYLAND_DISPLAY are empty)";
        return false;
    }
    return true;
}

SdlPlatform::SdlPlatform(const std::string& title, int width, int height) {
    std::string reason;
    if (!DisplayAvailable(&reason)) throw NoDisplayError(reason);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        throw NoDisplayError(std::string("the video system could not start: ") + SDL_GetError());
    }
    // With a DISPLAY that names no server, SDL quietly falls back to a driver that shows nothing;
    // a window nobody can see is no window. Such a driver counts only when asked for by name.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    for (const char* invisible : {"offscreen", "dummy", "evdev"}) {
        if (driver && std::strcmp(driver, invisible) == 0 && !(asked && std::strcmp(asked, invisible) == 0)) {
            const char* display = std::getenv("DISPLAY");
            SDL_Quit();
            throw NoDisplayError(
                std::string("no display server answers") +
                (display && *display ? std::string(" at DISPLAY=") + display : std::string()) +
                " (the video system fell back to its '" + invisible + "' driver)");
        }
    }
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        std::string error = SDL_GetError();
        SDL_Quit();
        throw NoDisplayError("the window could not open: " + error);
    }
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        std::string error = SDL_GetError();
        SDL_DestroyWindow(window_);
        SDL_Quit();
        throw NoDisplayError("the window has no renderer: " + error);
    }
    windowRenderer_ = std::make_unique<SdlWindowRenderer>(renderer_);
    fingerprint_ = std::make_unique<FingerprintRenderer>();
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE)) {
        windowRenderer_->SetPreferBlits(true);
        windowRenderer_->DrawIntoWindowSurface(window_);
    }
    // The phone would keep its screen awake while the game runs.
    SDL_DisableScreenSaver();
}

SdlPlatform::~SdlPlatform() {
    windowRenderer_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
}

double SdlPlatform::NowSeconds() const {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

void SdlPlatform::BeginFrame(Engine& engine) {
    frameStart_ = NowSeconds();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        // The window's contents may have been lost or resized: draw again even if the scene
        // did not change.
        if (event.type == SDL_WINDOWEVENT || event.type == SDL_RENDER_TARGETS_RESET ||
            event.type == SDL_RENDER_DEVICE_RESET) {
            mustRedraw_ = true;
        }
        const bool taken = eventFilter_ && event.type != SDL_QUIT && eventFilter_(event);
        if (!taken) EventReceived.Emit(event);
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
            ApplicationFocus::Set(true);
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
            ApplicationFocus::Set(false);
        if (event.type == SDL_QUIT) engine.Quit();
    }
}

IRenderer& SdlPlatform::GetRenderer() {
    return *windowRenderer_;
}

Vector2 SdlPlatform::WindowToScreen(float x, float y) const {
    // Event coordinates are in window units; the renderer's output may have more pixels.
    int ww = 1, wh = 1, ow = 1, oh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    float sx = ww > 0 ? static_cast<float>(ow) / ww : 1.0f, sy = wh > 0 ? static_cast<float>(oh) / wh : 1.0f;
    Vector2 design = Viewport::Fit(ow, oh).OutputToDesign({x * sx, y * sy});
    return RenderToScreen(design);
}

void SdlPlatform::EndFrame(Engine& engine) {
    if (windowRenderer_) {
        // A frame that would put the same pixels on the screen as the one shown is not drawn:
        // a static screen then costs its updates only, not the pixel work.
        RenderSystem::DrawFrame(*fingerprint_);
        const uint64_t fingerprint = fingerprint_->Fingerprint();
        if (mustRedraw_ || !drawnOnce_ || fingerprint != shownFingerprint_) {
            RenderSystem::DrawFrame(*windowRenderer_);
            shownFingerprint_ = fingerprint;
            drawnOnce_ = true;
            mustRedraw_ = false;
            ++drawnFrames_;
        }
    }
    int fps = engine.TargetFrameRate();
    if (fps > 0) {
        double budget = 1.0 / fps;
        double spent = NowSeconds() - frameStart_;
        // Waits for the rest of the frame, or until input arrives, which then runs at once.
        if (spent < budget) SDL_WaitEventTimeout(nullptr, static_cast<int>((budget - spent) * 1000.0));
    }
}

}  // namespace engine
