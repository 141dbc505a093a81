#include "startup/SystemBrowser.h"

#include <SDL2/SDL.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace Voredude::Master::Startup {

namespace {
std::vector<std::string>& Opened() {
    static std::vector<std::string> opened;
    return opened;
}

bool IsWebAddress(const std::string& url) {
    if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) return false;
    for (unsigned char c : url) {
        if (c < 0x21 || c == 0x7f) return false;  // no blanks or control characters
    }
    return true;
}
}  // namespace

bool SystemBrowser::Open(const std::string& url) {
    if (!IsWebAddress(url)) {
        engine::Log::Error("[SystemBrowser] Refused to open an address that is not a web page");
        return false;
    }
    Opened().push_back(url);
    auto* engine = engine::Engine::Current();
    if (!engine || engine->IsHeadless()) return true;
    if (SDL_OpenURL(url.c_str()) != 0) {
        engine::Log::Warning(std::string("[SystemBrowser] Could not open the browser: ") + SDL_GetError());
        return false;
    }
    return true;
}

const std::vector<std::string>& SystemBrowser::OpenedForTesting() {
    return Opened();
}
void SystemBrowser::ResetForTesting() {
    Opened().clear();
}

}  // namespace Voredude::Master::Startup
