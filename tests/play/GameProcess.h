#pragma once
// The shipped executable as a process of its own, for the tests that start it, let it play and
// kill it: started with its output in a log file and the connectivity probe pointed at a closed
// loopback port (nothing leaves the machine), waited for, read back.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "BuildPaths.h"

namespace game_process {

namespace fs = std::filesystem;

// Starts the game with the arguments, its standard output and error into `logFile`; returns its
// process id.
inline pid_t Spawn(const std::vector<std::string>& args, const fs::path& logFile) {
    pid_t pid = ::fork();
    if (pid != 0) return pid;
    std::vector<std::string> all{PETSHOP_EXECUTABLE};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    FILE* out = std::freopen(logFile.c_str(), "w", stdout);
    if (out) ::dup2(::fileno(stdout), 2);
    ::setenv("PETSHOP_CONNECTIVITY_URL", "http://127.0.0.1:9/generate_204", 1);
    ::execv(PETSHOP_EXECUTABLE, argv.data());
    ::_exit(127);
}

// Waits for the process to end: its exit code, or -1 when a signal ended it.
inline int Wait(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Ends the process at once, as a phone that runs out of battery does, and waits for it.
inline void Kill(pid_t pid) {
    ::kill(pid, SIGKILL);
    Wait(pid);
}

inline std::string ReadFile(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Looks into the log every `intervalMs` until it holds `line`, at most `tries` times; whether it
// came. The kill tests wait so for a moment of the play (a level begun, the map set up).
inline bool WaitForLine(const fs::path& logFile, const std::string& line, int tries, int intervalMs) {
    for (int attempt = 0; attempt < tries; ++attempt) {
        if (ReadFile(logFile).find(line) != std::string::npos) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(intervalMs));
    }
    return false;
}

inline void Sleep(int milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

}  // namespace game_process
