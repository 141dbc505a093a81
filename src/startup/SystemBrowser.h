#pragma once
// Opens a web page in the system's browser. Only http and https addresses are handed on.
// Headless runs open nothing; every address asked for is remembered, so tests can read it.
// Without the desktop's page opener on PATH nothing can open: that is logged and refused.
#include <string>
#include <vector>

namespace Voredude::Master::Startup {

class SystemBrowser {
public:
    static constexpr const char* OpenerProgram = "xdg-open";
    // False when the address was refused (not http/https), no browser is available or the page
    // could not be handed on.
    static bool Open(const std::string& url);
    static const std::vector<std::string>& OpenedForTesting();
    static void ResetForTesting();
};

}  // namespace Voredude::Master::Startup
