#pragma once
// Feeds the window's keyboard to the focused input field: typed text (SDL's text input, which
// also carries what an input method composes) and the edit keys backspace, enter and escape. The
// platform's text input runs only while a field holds the focus.
#include "engine/core/Signal.h"

namespace engine {
class SdlPlatform;
}

namespace engine::ui {

class SdlTextInput {
public:
    explicit SdlTextInput(SdlPlatform& platform);
    ~SdlTextInput();

private:
    ScopedConnection events_, focus_;
};

}  // namespace engine::ui
