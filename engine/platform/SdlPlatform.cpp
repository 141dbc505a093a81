#include "engine/platform/SdlPlatform.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/core/ApplicationFocus.h"
#include "engine/core/Log.h"
#include "engine/render/DrawList.h"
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

namespace {
// Whether an accelerated SDL renderer is backed by a GL that rasterises on the processor.
bool RasterisesInSoftware(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0) return false;
    if (info.flags & SDL_RENDERER_SOFTWARE) return true;
    if (!info.name || std::strncmp(info.name, "opengl", 6) != 0) return false;
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString ? getString(0x1F01 /* GL_RENDERER */) : nullptr;
    if (!name) return false;
    const std::string text = reinterpret_cast<const char*>(name);
    for (const char* soft : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast", "SwiftShader"}) {
        if (text.find(soft) != std::string::npos) return true;
    }
    return false;
}
}  // namespace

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
    const char* askedRenderer = std::getenv("SDL_RENDER_DRIVER");
    if (renderer_ && !(askedRenderer && *askedRenderer) && RasterisesInSoftware(renderer_)) {
        // A GL that is itself a software rasteriser (no graphics driver, a virtual screen)
        // costs several times what SDL's own software renderer does for the same frame, and
        // SDL gives no way to keep its back buffer; the software renderer draws into the
        // window's surface, which keeps its pixels, so only the changed parts are drawn.
        Log::Info("[Window] The graphics driver draws in software: the window uses SDL's software renderer");
        SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
    }
    if (!renderer_) {
        // The window's surface in plain memory, not in a texture of another renderer.
        if (!std::getenv("SDL_FRAMEBUFFER_ACCELERATION")) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer_) {
        std::string error = SDL_GetError();
        SDL_DestroyWindow(window_);
        SDL_Quit();
        throw NoDisplayError("the window has no renderer: " + error);
    }
    windowRenderer_ = std::make_unique<SdlWindowRenderer>(renderer_);
    frame_ = std::make_unique<DrawList>();
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE)) {
        windowRenderer_->SetPreferBlits(true);
        windowRenderer_->DrawIntoWindowSurface(window_);
    } else {
        // Everything goes out as triangles there, so rectangles batch with the rest.
        frame_->SetShapesAsTriangles(true);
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
        // The frame is recorded first; a frame that would put the same pixels on the screen as
        // the one shown is not drawn (a static screen then costs its updates only), and of the
        // others only the changed parts are drawn where the picture is kept.
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer_, &w, &h);
        frame_->SetOutputSize(w, h);
        RenderSystem::DrawFrame(*frame_);
        if (windowRenderer_->Show(*frame_, mustRedraw_)) ++drawnFrames_;
        mustRedraw_ = false;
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
