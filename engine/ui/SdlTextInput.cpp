/*
 * Ties SDL's text input to the focus of the event system through two subscriptions: one switches
 * it on and off when the focus changes, the other forwards text and edit keys. The constructor
 * first matches SDL to the focus as it stands, before any change is signalled.
 */
#include "engine/ui/SdlTextInput.h"

#include <SDL.h>

#include "engine/platform/SdlPlatform.h"
#include "engine/ui/EventSystem.h"

namespace engine::ui {

SdlTextInput::SdlTextInput(SdlPlatform& platform) {
    // Desktop SDL starts with text input on; it follows the focus from here on.
    if (!EventSystem::Current().TextFocus()) SDL_StopTextInput();
    focus_ = EventSystem::Current().TextFocusChanged.Connect([](bool focused) {
        if (focused)
            SDL_StartTextInput();
        else
            SDL_StopTextInput();
    });
    events_ = platform.EventReceived.Connect([](const SDL_Event& e) {
        EventSystem& events = EventSystem::Current();
        // SDL sends key events whether or not text input is running, so without this test
        // backspace would be forwarded with no field focused.
        if (!events.TextFocus()) return;
        if (e.type == SDL_TEXTINPUT) {
            events.TextEntered(e.text.text);
        } else if (e.type == SDL_KEYDOWN) {
            switch (e.key.keysym.sym) {
                case SDLK_BACKSPACE:
                    events.EditKeyPressed(EditKey::Backspace);  // held down, it repeats
                    break;
                case SDLK_RETURN:
                case SDLK_KP_ENTER:
                    // One press counts once, however long the key is held.
                    if (!e.key.repeat) events.EditKeyPressed(EditKey::Enter);
                    break;
                case SDLK_ESCAPE:
                    if (!e.key.repeat) events.EditKeyPressed(EditKey::Escape);
                    break;
                default:
                    break;
            }
        }
    });
}

SdlTextInput::~SdlTextInput() {
    SDL_StopTextInput();
}

}  // namespace engine::ui
