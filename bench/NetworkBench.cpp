// Quitting while a connectivity probe waits for a name server that never answers: the aborted
// transfer must not hold the main thread until the lookup times out.
//
// The unanswered lookup is made on this machine only: a child process gets a private network
// namespace (nothing but loopback) and a private mount namespace whose resolv.conf names
// 127.0.0.1, where a UDP socket on port 53 reads queries and never replies. Needs root (or the
// namespace capabilities); the benchmark is skipped otherwise.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sched.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/net/CurlHttpClient.h"

namespace {

bool LoopbackUp() {
    int fd = socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0) return false;
    ifreq request{};
    std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
    bool ok = ioctl(fd, SIOCGIFFLAGS, &request) == 0;
    request.ifr_flags |= IFF_UP | IFF_RUNNING;
    ok = ok && ioctl(fd, SIOCSIFFLAGS, &request) == 0;
    close(fd);
    return ok;
}

// In the child: a silent name server on 127.0.0.1:53 and a resolv.conf that points at it.
bool MakeSilentResolver(std::string& error) {
    if (unshare(CLONE_NEWNS | CLONE_NEWNET) != 0)
        return error = "unshare: " + std::string(strerror(errno)), false;
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return error = "private mounts: " + std::string(strerror(errno)), false;
    if (!LoopbackUp()) return error = "loopback up failed", false;
    char folder[] = "/tmp/petshop-resolv-XXXXXX";
    if (!mkdtemp(folder)) return error = "mkdtemp failed", false;
    const std::string conf = std::string(folder) + "/resolv.conf";
    std::ofstream(conf) << "nameserver 127.0.0.1\noptions timeout:5 attempts:2\n";
    if (mount(conf.c_str(), "/etc/resolv.conf", nullptr, MS_BIND, nullptr) != 0)
        return error = "bind resolv.conf: " + std::string(strerror(errno)), false;
    int fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(53);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        return error = "bind port 53: " + std::string(strerror(errno)), false;
    // Kept open and never read: queries queue up unanswered.
    return true;
}

// Starts a request whose name cannot be resolved, lets the lookup begin, then quits (the client
// goes, as at the end of the game) and returns how long quitting took, in seconds.
double TimeQuit() {
    engine::Engine engine;
    auto client = std::make_unique<engine::CurlHttpClient>(engine);
    engine::HttpRequest request;
    request.url = "http://connectivity-check.unanswered.example/generate_204";
    request.timeoutMs = 5000;
    auto operation = client->Start(request);
    for (int i = 0; i < 20; ++i) {
        engine.RunFrame();
        usleep(2000);
    }
    const auto start = std::chrono::steady_clock::now();
    operation->Abort();
    client.reset();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_QuitWhileTheNameServerIsSilent(benchmark::State& state) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        state.SkipWithError("pipe failed");
        return;
    }
    const int64_t rounds = 5;
    pid_t child = fork();
    if (child == 0) {
        close(pipeFds[0]);
        std::string error;
        double times[rounds] = {};
        bool ok = MakeSilentResolver(error);
        for (int i = 0; ok && i < rounds; ++i) times[i] = TimeQuit();
        if (!ok) times[0] = -1;
        (void)!write(pipeFds[1], times, sizeof times);
        _exit(ok ? 0 : 1);
    }
    close(pipeFds[1]);
    double times[rounds] = {};
    ssize_t got = read(pipeFds[0], times, sizeof times);
    close(pipeFds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (got != static_cast<ssize_t>(sizeof times) || times[0] < 0) {
        state.SkipWithError("no private namespaces here (needs root)");
        return;
    }
    int64_t i = 0;
    for (auto _ : state) {
        state.SetIterationTime(times[i % rounds]);
        ++i;
    }
}
BENCHMARK(BM_QuitWhileTheNameServerIsSilent)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
