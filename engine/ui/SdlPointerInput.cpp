/*
 * Hooks one handler to the platform's SDL events in the constructor and turns presses, releases
 * and moves into calls on the current event system. Positions go through WindowToScreen first.
 * Finger calls pass an id, mouse calls leave it to the default.
 */
#include "engine/ui/SdlPointerInput.h"

#include <SDL.h>

#include "engine/platform/SdlPlatform.h"
#include "engine/ui/EventSystem.h"

namespace engine::ui {

SdlPointerInput::SdlPointerInput(SdlPlatform& platform) {
    SdlPlatform* p = &platform;
    connection_ = platform.EventReceived.Connect([p](const SDL_Event& e) {
        // Looked up for each event, so a change of the current event system takes effect without
        // reconnecting.
        EventSystem& events = EventSystem::Current();
        switch (e.type) {
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
                events.PointerDown(
                    p->WindowToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
                events.PointerUp(
                    p->WindowToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) return;
                events.PointerMove(
                    p->WindowToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
            case SDL_FINGERMOTION: {
                int w = 0, h = 0;
                SDL_GetWindowSize(p->Window(), &w, &h);
                // SDL gives finger positions as fractions of the window, so they are scaled to the
                // window coordinates that mouse events already use: 0.5 in a window 800 wide
                // becomes 400.
                Vector2 at = p->WindowToScreen(e.tfinger.x * w, e.tfinger.y * h);
                // Keeps the low 31 bits of SDL's 64-bit finger id, so the int is never negative.
                int id = static_cast<int>(e.tfinger.fingerId & 0x7fffffff);
                if (e.type == SDL_FINGERDOWN)
                    events.PointerDown(at, id);
                else if (e.type == SDL_FINGERUP)
                    events.PointerUp(at, id);
                else
                    events.PointerMove(at, id);
                break;
            }
            default:
                break;
        }
    });
}

}  // namespace engine::ui
