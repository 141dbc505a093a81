/*
 * Checks a web address, looks for the desktop's opener program and then hands the address to SDL.
 * The checks run from cheapest to last resort, and the list of requested addresses is filled
 * between them, so it also holds pages that could not be opened.
 */
#include "startup/SystemBrowser.h"

#include <SDL2/SDL.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace Voredude::Master::Startup {

namespace {
std::vector<std::string>& Opened() {
    static std::vector<std::string> opened;
    return opened;
}

// The scheme must be in lower case and at the very start of the address.
bool IsWebAddress(const std::string& url) {
    if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) return false;
    // The unsigned type matters: as signed values, bytes of 0x80 and above would be negative and
    // fail the test below.
    for (unsigned char c : url) {
        if (c < 0x21 || c == 0x7f) return false;  // no blanks or control characters
    }
    return true;
}
// The desktop's page opener, looked up on PATH as the shell would. SDL hands pages to it and
// reports success even when it is missing, so its absence is found here.
bool OpenerAvailable() {
    const char* path = std::getenv("PATH");
    if (!path) return false;
    std::string folders = path;
    size_t start = 0;
    // The test is <= so that an empty entry after a final colon is visited too: "/usr/bin:" has
    // length 9, and the last round starts at 9.
    while (start <= folders.size()) {
        size_t end = folders.find(':', start);
        if (end == std::string::npos) end = folders.size();
        std::string folder = folders.substr(start, end - start);
        // By shell convention an empty PATH entry means the current directory.
        if (folder.empty()) folder = ".";
        if (access((folder + "/" + SystemBrowser::OpenerProgram).c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}
}  // namespace

bool SystemBrowser::Open(const std::string& url) {
    if (!IsWebAddress(url)) {
        engine::Log::Error("[SystemBrowser] Refused to open an address that is not a web page");
        return false;
    }
    // Addresses refused above are not recorded.
    Opened().push_back(url);
    if (!OpenerAvailable()) {
        engine::Log::Warning("[SystemBrowser] No system browser is available to open " + url + " ('" +
                             std::string(OpenerProgram) + "' is not on PATH)");
        return false;
    }
    auto* engine = engine::Engine::Current();
    // Without an engine, or when headless, this counts as success although nothing opens.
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
