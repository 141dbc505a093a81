/*
 * Runs each request as a curl easy handle on one shared multi handle, which Poll advances from the
 * frame loop. Start sets up the handle and stores its Transfer in a map keyed by that handle. A
 * running transfer leaves the map when Poll sees it done, when the operation's abort hook fires,
 * or when the client is destroyed. Each of these paths releases the curl handle first and finishes
 * the operation afterwards, so awaiting code meets a consistent map. The map has no lock, so calls
 * and aborts belong on one thread.
 */
#include "engine/net/CurlHttpClient.h"

#include <curl/curl.h>

#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"

namespace engine {

namespace {

void GlobalInitOnce() {
    // The initialisation is process-wide, so several clients share it; call_once makes a client
    // built at the same moment wait until it is done.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

struct CurlHttpClient::Impl {
    // Holds what curl points into while the request runs: the body sink, the error buffer and the
    // header list. It must keep its address from setup to Release, which is why the map stores it
    // through a unique_ptr.
    struct Transfer {
        CURL* easy = nullptr;
        curl_slist* headers = nullptr;
        std::shared_ptr<HttpOperation> operation;
        std::string body;
        size_t maxBodyBytes = 0;
        bool statusOnly = false;
        bool stoppedAtBody = false;  // statusOnly: the status is in, the body is not wanted
        bool overLimit = false;
        char error[CURL_ERROR_SIZE] = {};

        // Curl calls this for each piece of the body. Returning less than the piece's size makes
        // curl end the transfer with CURLE_WRITE_ERROR; the two flags let Poll tell a wanted stop
        // from an oversized body.
        static size_t WriteBody(char* data, size_t size, size_t count, void* user) {
            auto* t = static_cast<Transfer*>(user);
            const size_t n = size * count;
            if (t->statusOnly) {
                t->stoppedAtBody = true;
                return 0;  // ends the transfer
            }
            // Tested before appending, so the stored body never passes the limit: with a limit of
            // 10 and 8 bytes held, a piece of 2 is kept and a piece of 3 ends the transfer.
            if (t->body.size() + n > t->maxBodyBytes) {
                t->overLimit = true;
                return 0;
            }
            t->body.append(data, n);
            return n;
        }
    };

    CURLM* multi = nullptr;
    std::map<CURL*, std::unique_ptr<Transfer>> transfers;

    Impl() {
        GlobalInitOnce();
        multi = curl_multi_init();
    }

    ~Impl() {
        // Whoever still waits for a response is told it was cancelled: the client is gone.
        auto pending = std::move(transfers);
        // A moved-from map has unspecified contents. It must be empty here, so that an abort made
        // during the Finish calls below finds nothing to take.
        transfers.clear();
        // Easy handles have to leave the multi handle before that is cleaned up.
        for (auto& [easy, t] : pending) Release(*t);
        if (multi) curl_multi_cleanup(multi);
        for (auto& [easy, t] : pending) {
            HttpResponse response;
            response.error = "the HTTP client was shut down";
            t->operation->Finish(std::move(response));
        }
    }

    // The order matters: the handle leaves the multi handle before its cleanup, and the header
    // list is freed only after the handle that refers to it. The null assignments make a second
    // call do nothing.
    void Release(Transfer& t) {
        if (multi && t.easy) curl_multi_remove_handle(multi, t.easy);
        if (t.easy) curl_easy_cleanup(t.easy);
        if (t.headers) curl_slist_free_all(t.headers);
        t.easy = nullptr;
        t.headers = nullptr;
    }

    // Removes the transfer and returns its operation, finished by the caller.
    std::shared_ptr<HttpOperation> Take(CURL* easy) {
        auto it = transfers.find(easy);
        // Null tells an abort hook that the transfer has already left the map, so it finishes
        // nothing.
        if (it == transfers.end()) return nullptr;
        auto t = std::move(it->second);
        transfers.erase(it);
        Release(*t);
        // The handle's address may be reused by a later transfer: an abort of this finished one
        // must not reach it.
        t->operation->SetAbortHook(nullptr);
        return t->operation;
    }
};

CurlHttpClient::CurlHttpClient(Engine& engine) : impl_(std::make_unique<Impl>()) {
    hook_ = engine.AddPreUpdate([this] { Poll(); });
}

CurlHttpClient::~CurlHttpClient() {
    // The frame hook captures this, so it is cut before impl_ goes and finishes the waiting
    // operations.
    hook_.Disconnect();
}

size_t CurlHttpClient::ActiveCount() const {
    return impl_->transfers.size();
}

std::shared_ptr<HttpOperation> CurlHttpClient::Start(HttpRequest request) {
    auto operation = std::make_shared<HttpOperation>(std::move(request));
    // Refers to the operation's own copy, since the parameter has been moved from and curl reads
    // the body from here later.
    const HttpRequest& r = operation->Request();

    auto t = std::make_unique<Impl::Transfer>();
    t->operation = operation;
    t->easy = curl_easy_init();
    if (!impl_->multi || !t->easy) {
        if (t->easy) curl_easy_cleanup(t->easy);
        HttpResponse failed;
        failed.error = "could not create a transfer";
        operation->Finish(std::move(failed));
        return operation;
    }
    CURL* easy = t->easy;
    curl_easy_setopt(easy, CURLOPT_URL, r.url.c_str());
    // Curl may be built with other schemes such as file or ftp; this limits the first address and,
    // on the next line, redirect targets.
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // Keeps curl from using signals for timeouts, which is unsuitable in a program with several
    // threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // An aborted transfer must not wait for its name lookup: without this, removing the handle
    // joins the resolver thread on the main thread until the lookup gives up (seconds when the
    // name server does not answer), which stalled quitting.
    curl_easy_setopt(easy, CURLOPT_QUICK_EXIT, 1L);
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, r.followRedirects ? 1L : 0L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    if (r.timeoutMs > 0) curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(r.timeoutMs));
    t->maxBodyBytes = r.maxBodyBytes;
    t->statusOnly = r.statusOnly;
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Impl::Transfer::WriteBody);
    // The Transfer's heap address stays valid when t is moved into the map below.
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t->error);
    if (r.method == HttpMethod::Post) {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        // With an explicit size the body may contain zero bytes; otherwise curl would measure it
        // as a C string.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, r.body.data());  // the operation keeps the body alive
    } else {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    }
    // Curl copies each string into the list but only borrows the list itself, so it stays in the
    // Transfer until Release.
    for (const auto& h : r.headers)
        t->headers = curl_slist_append(t->headers, (h.name + ": " + h.value).c_str());
    if (t->headers) curl_easy_setopt(easy, CURLOPT_HTTPHEADER, t->headers);

    // The transfer is not in the map yet, so a failure here is undone with Release rather than
    // Take.
    if (curl_multi_add_handle(impl_->multi, easy) != CURLM_OK) {
        impl_->Release(*t);
        HttpResponse failed;
        failed.error = "could not start the transfer";
        operation->Finish(std::move(failed));
        return operation;
    }
    Impl* impl = impl_.get();
    // Captures the raw Impl and not the operation, which would otherwise own itself through its
    // hook. The pointer stays valid because Take and the final Finish in ~Impl drop the hook.
    operation->SetAbortHook([impl, easy] {
        if (auto op = impl->Take(easy)) {
            HttpResponse aborted;
            aborted.error = "aborted";
            op->Finish(std::move(aborted));
        }
    });
    impl_->transfers.emplace(easy, std::move(t));
    return operation;
}

void CurlHttpClient::Poll() {
    if (impl_->transfers.empty()) return;
    int running = 0;
    curl_multi_perform(impl_->multi, &running);

    // Collect first, complete afterwards: a resumed awaiter may start new requests.
    std::vector<std::pair<std::shared_ptr<HttpOperation>, HttpResponse>> finished;
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(impl_->multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        // The message may become invalid once its handle is removed, so handle and result are
        // copied out before Take.
        CURL* easy = msg->easy_handle;
        CURLcode result = msg->data.result;
        auto it = impl_->transfers.find(easy);
        if (it == impl_->transfers.end()) continue;
        HttpResponse response;
        // A status-only request succeeds either way: a 204 without a body ends with CURLE_OK, a
        // 200 with one ends in the write error provoked by WriteBody. A 404 is also an answer and
        // keeps its status.
        if (result == CURLE_OK || (result == CURLE_WRITE_ERROR && it->second->stoppedAtBody)) {
            long code = 0;
            curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
            response.status = code;
            response.body = std::move(it->second->body);
        } else if (result == CURLE_WRITE_ERROR && it->second->overLimit) {
            response.error = "the answer's body is larger than the limit of " +
                             std::to_string(it->second->maxBodyBytes) + " bytes";
        } else {
            // Prefers the detailed text curl wrote to the buffer over the general one for the
            // code. It is copied now because Take destroys the Transfer.
            response.error = it->second->error[0] ? it->second->error : curl_easy_strerror(result);
        }
        auto operation = impl_->Take(easy);
        finished.emplace_back(std::move(operation), std::move(response));
    }
    // Finish ignores an operation that is already done, so one aborted in the meantime keeps its
    // "aborted" response.
    for (auto& [operation, response] : finished) operation->Finish(std::move(response));
}

}  // namespace engine
