/*
 * Lets a client under test talk to real sockets while a callback decides each answer. The
 * constructor listens and starts an accepting thread, which starts a worker for each connection;
 * the worker reads the request, records it, asks the handler and writes the reply. The stop flag,
 * the recorded requests and the worker list are shared under one mutex, and a condition variable
 * cuts waits short. Stop sets the flag, then joins the acceptor before the workers. RunFramesUntil
 * is the engine's side, running frames while those threads work.
 */
#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for tests: binds port 0 (the system picks a free
// one), serves each connection on its own thread, one request per connection. The handler
// decides per request: answer (optionally after a delay), close the connection without a
// word, or hang until the server stops. Nothing here ever leaves the loopback interface.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"

namespace testnet {

// One request as read from the socket. The headers are a map, so a name sent twice keeps its last
// value.
struct ReceivedRequest {
    std::string method;
    std::string target;                          // path and query, as sent
    std::map<std::string, std::string> headers;  // names in lower case
    std::string body;
};

// What the handler wants done with the connection. The kind decides which fields count: body and
// headers are written only for Answer, status for Answer and Endless, and delayMs has no effect on
// Hang.
struct ServerReply {
    enum class Kind { Answer, Close, Hang, Endless };
    Kind kind = Kind::Answer;
    int status = 200;
    std::string body;
    int delayMs = 0;  // answer this late (the stop ends the wait)
    std::vector<std::pair<std::string, std::string>> headers;

    static ServerReply Status(int status, std::string body = {}, int delayMs = 0) {
        ServerReply r;
        r.status = status;
        r.body = std::move(body);
        r.delayMs = delayMs;
        return r;
    }
    // Serve has no writing branch for this kind, so it goes straight on to shutting the socket.
    static ServerReply CloseWithoutAnswer() {
        ServerReply r;
        r.kind = Kind::Close;
        return r;
    }
    static ServerReply Hang() {
        ServerReply r;
        r.kind = Kind::Hang;
        return r;
    }
    // The status, then a body that never ends (until the client goes or the server stops).
    static ServerReply Endless(int status) {
        ServerReply r;
        r.kind = Kind::Endless;
        r.status = status;
        return r;
    }
};

class LoopbackHttpServer {
public:
    using Handler = std::function<ServerReply(const ReceivedRequest&)>;

    // The socket is already listening when the constructor returns, so a client may connect at
    // once and waits in the backlog until it is accepted.
    explicit LoopbackHttpServer(Handler handler) : handler_(std::move(handler)) {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        if (listener_ < 0) throw std::runtime_error("socket failed");
        int yes = 1;
        ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        // The destructor does not run when a constructor throws, so the socket is closed by hand
        // on failure.
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
            ::listen(listener_, 128) != 0) {
            ::close(listener_);
            throw std::runtime_error("bind/listen on 127.0.0.1 failed");
        }
        // Asks which port the system chose; it comes back in network byte order.
        socklen_t len = sizeof addr;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        // Started in the body, when all members are initialised, including the mutex and the flag
        // that are declared after the thread.
        acceptor_ = std::thread([this] { AcceptLoop(); });
    }

    ~LoopbackHttpServer() { Stop(); }
    // The threads hold this object's address, so it may be neither copied nor moved.
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    int Port() const { return port_; }
    std::string Url(const std::string& target = "/") const {
        return "http://127.0.0.1:" + std::to_string(port_) + target;
    }

    size_t RequestCount() const {
        std::lock_guard lock(mutex_);
        return requests_.size();
    }
    std::vector<ReceivedRequest> Requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }

    // Ends hanging and delayed answers, stops accepting, joins every thread. Idempotent.
    void Stop() {
        {
            std::lock_guard lock(mutex_);
            // A second call, such as the destructor's after an explicit Stop, ends here.
            if (stopping_) return;
            stopping_ = true;
        }
        wake_.notify_all();
        // Only the acceptor adds workers, so once it has ended the list can no longer grow, and
        // the listener can be closed further down.
        if (acceptor_.joinable()) acceptor_.join();
        std::vector<std::thread> workers;
        {
            std::lock_guard lock(mutex_);
            // Moved out so that the joins run without the lock, which the workers themselves need
            // to see the stop flag.
            workers = std::move(workers_);
        }
        for (auto& w : workers) w.join();
        ::close(listener_);
    }

private:
    bool Stopping() const {
        std::lock_guard lock(mutex_);
        return stopping_;
    }

    void AcceptLoop() {
        while (!Stopping()) {
            pollfd p{listener_, POLLIN, 0};
            // The 10 ms limit brings the loop back to the stop flag; a blocking accept would keep
            // Stop waiting for one more client.
            if (::poll(&p, 1, 10) <= 0) continue;
            int client = ::accept(listener_, nullptr, nullptr);
            if (client < 0) continue;
            // The list is shared with Stop. Finished threads stay in it until Stop joins them.
            std::lock_guard lock(mutex_);
            workers_.emplace_back([this, client] { Serve(client); });
        }
    }

    // Waits up to ms (or until the stop); true when the server is stopping.
    bool WaitOrStop(int ms) {
        std::unique_lock lock(mutex_);
        // The predicate is tested before sleeping and after each wake-up, so an earlier stop
        // returns at once and a spurious wake-up does not shorten the delay.
        return wake_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stopping_; });
    }

    // Collects bytes until head and body are complete. Gives false if the client closes, the
    // receive fails or the server stops first; such a request is neither recorded nor answered.
    // Without a Content-Length header the body is taken as empty.
    bool ReadRequest(int fd, ReceivedRequest& request) {
        std::string data;
        char buffer[4096];
        size_t headerEnd = std::string::npos;
        size_t contentLength = 0;
        while (true) {
            // The 4 is the length of \r\n\r\n: a head of 60 bytes with a Content-Length of 7 is
            // complete at 71 bytes.
            if (headerEnd != std::string::npos && data.size() >= headerEnd + 4 + contentLength) break;
            pollfd p{fd, POLLIN, 0};
            int ready = ::poll(&p, 1, 10);
            if (Stopping()) return false;
            if (ready <= 0) continue;
            ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0) return false;
            data.append(buffer, static_cast<size_t>(n));
            if (headerEnd == std::string::npos) {
                // Searches all data so far, not just the new piece, because the end mark can be
                // split between two reads.
                headerEnd = data.find("\r\n\r\n");
                if (headerEnd != std::string::npos) {
                    ParseHead(data.substr(0, headerEnd), request);
                    auto it = request.headers.find("content-length");
                    if (it != request.headers.end()) contentLength = std::stoul(it->second);
                }
            }
        }
        request.body = data.substr(headerEnd + 4, contentLength);
        return true;
    }

    static void ParseHead(const std::string& head, ReceivedRequest& request) {
        size_t lineEnd = head.find("\r\n");
        std::string first = head.substr(0, lineEnd);
        // First and last space enclose the target: in "GET /a?x=1 HTTP/1.1" they are at 3 and 10,
        // which gives the 6 characters from position 4.
        size_t a = first.find(' '), b = first.rfind(' ');
        request.method = first.substr(0, a);
        request.target = first.substr(a + 1, b - a - 1);
        size_t pos = lineEnd == std::string::npos ? head.size() : lineEnd + 2;
        while (pos < head.size()) {
            size_t end = head.find("\r\n", pos);
            // The head is passed without its closing blank line, so the last header has no \r\n
            // behind it.
            if (end == std::string::npos) end = head.size();
            std::string line = head.substr(pos, end - pos);
            size_t colon = line.find(':');
            if (colon != std::string::npos) {
                std::string name = line.substr(0, colon);
                // The cast matters: tolower is undefined for a negative char.
                for (auto& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                size_t v = line.find_first_not_of(' ', colon + 1);
                request.headers[name] = v == std::string::npos ? "" : line.substr(v);
            }
            pos = end + 2;
        }
    }

    void Serve(int fd) {
        ReceivedRequest request;
        if (ReadRequest(fd, request)) {
            {
                std::lock_guard lock(mutex_);
                // Recorded before the handler is asked, so requests that are then closed or left
                // hanging count as well.
                requests_.push_back(request);
            }
            // Called without the lock, so handlers of several connections can run at the same time
            // and must guard any state they share.
            ServerReply reply = handler_(request);
            bool stopped = false;
            if (reply.kind == ServerReply::Kind::Hang) {
                // However this wait ends, by the stop or after a minute, nothing is sent.
                WaitOrStop(60'000);
                stopped = true;
            } else if (reply.delayMs > 0) {
                stopped = WaitOrStop(reply.delayMs);
            }
            if (!stopped && reply.kind == ServerReply::Kind::Endless) {
                std::string head =
                    "HTTP/1.1 " + std::to_string(reply.status) + " Status\r\nConnection: close\r\n\r\n";
                ::send(fd, head.data(), head.size(), MSG_NOSIGNAL);
                const std::string chunk(16384, 'x');
                for (;;) {
                    {
                        std::lock_guard lock(mutex_);
                        if (stopping_) break;
                    }
                    // MSG_NOSIGNAL turns writing to a client that has gone into an error result
                    // instead of a SIGPIPE that would end the process.
                    if (::send(fd, chunk.data(), chunk.size(), MSG_NOSIGNAL) <= 0) break;
                }
            }
            if (!stopped && reply.kind == ServerReply::Kind::Answer) {
                std::string out = "HTTP/1.1 " + std::to_string(reply.status) + " Status\r\n";
                // HTTP allows no Content-Length in 1xx and 204 answers.
                if (reply.status != 204 && reply.status >= 200) {
                    out += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
                }
                for (const auto& [name, value] : reply.headers) out += name + ": " + value + "\r\n";
                out += "Connection: close\r\n\r\n";
                if (reply.status != 204) out += reply.body;
                size_t sent = 0;
                while (sent < out.size()) {
                    // One send may take only part of the data, so the loop goes on from the count
                    // already sent.
                    ssize_t n = ::send(fd, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
                    if (n <= 0) break;
                    sent += static_cast<size_t>(n);
                }
            }
        }
        ::shutdown(fd, SHUT_RDWR);
        ::close(fd);
    }

    Handler handler_;
    int listener_ = -1;
    int port_ = 0;
    std::thread acceptor_;
    // Guards stopping_, workers_ and requests_; mutable so that the const getters can lock it.
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::vector<std::thread> workers_;
    std::vector<ReceivedRequest> requests_;
};

// Runs frames until the predicate holds, giving the network a moment between frames (frames
// cost no wall time headless, answers from the loopback server do).
inline bool RunFramesUntil(engine::Engine& engine, const std::function<bool()>& done, int maxFrames = 20000) {
    return engine.RunUntil(
        [&] {
            if (done()) return true;
            // 20000 pauses of 200 microseconds make 4 s, so a longer wait needs a larger
            // maxFrames.
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            return false;
        },
        maxFrames);
}

}  // namespace testnet
