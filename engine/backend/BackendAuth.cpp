#include "engine/backend/BackendAuth.h"

#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <random>
#include <thread>
#include <vector>

#include "engine/core/AtomicFile.h"
#include "engine/core/Folders.h"

namespace engine::backend {

namespace {

struct AuthState {
    std::mutex mutex;
    std::filesystem::path loadedFrom;  // the file the user in memory belongs to
    std::optional<BackendUser> user;
    SignInOutcome outcome = SignInOutcome::Succeed;
    std::string error;
    bool onWorker = true;
    int signIns = 0;
    std::mutex threadsMutex;
    std::vector<std::thread> threads;

    ~AuthState() {
        // A completion still running when the process ends is waited for.
        for (auto& t : threads) {
            if (t.joinable()) t.join();
        }
    }
};

AuthState& TheState() {
    static AuthState state;
    return state;
}

std::filesystem::path UserFile() {
    return Folders::PersistentDataPath() / BackendAuth::UserFileName;
}

// The user of the current folder, read from its file when the folder changed.
std::optional<BackendUser>& UserLocked(AuthState& s) {
    auto file = UserFile();
    if (file != s.loadedFrom) {
        s.loadedFrom = file;
        s.user.reset();
        std::ifstream in(file, std::ios::binary);
        if (in) {
            auto json = nlohmann::json::parse(in, nullptr, false);
            if (json.is_object() && json.value("userId", std::string()).size() > 0) {
                s.user =
                    BackendUser{json.value("userId", std::string()), json.value("displayName", std::string()),
                                json.value("isAnonymous", true)};
            }
        }
    }
    return s.user;
}

std::string NewUserId() {
    static const char alphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device entropy;
    std::mt19937_64 generator(entropy());
    std::uniform_int_distribution<int> pick(0, 61);
    std::string id;
    for (int i = 0; i < 28; ++i) id += alphabet[pick(generator)];
    return id;
}

SignInResult Answer(AuthState& s) {
    std::lock_guard lock(s.mutex);
    SignInResult result;
    switch (s.outcome) {
        case SignInOutcome::Cancel:
            result.IsCanceled = true;
            break;
        case SignInOutcome::Fail:
            result.IsFaulted = true;
            result.error = s.error;
            break;
        default: {
            BackendUser user{NewUserId(), "", true};
            nlohmann::json json = {
                {"userId", user.userId}, {"displayName", user.displayName}, {"isAnonymous", true}};
            // A failed write only means the next launch signs in again.
            try {
                std::string text = json.dump(2);
                std::error_code ignored;
                std::filesystem::create_directories(UserFile().parent_path(), ignored);
                WriteFileAtomically(UserFile(), text.data(), text.size());
            } catch (...) {
            }
            UserLocked(s) = user;
            result.user = user;
        }
    }
    return result;
}

}  // namespace

std::optional<BackendUser> BackendAuth::CurrentUser() {
    auto& s = TheState();
    std::lock_guard lock(s.mutex);
    return UserLocked(s);
}

void BackendAuth::SignInAnonymously(Completion completion) {
    auto& s = TheState();
    bool onWorker;
    {
        std::lock_guard lock(s.mutex);
        ++s.signIns;
        if (s.outcome == SignInOutcome::Never) return;
        onWorker = s.onWorker;
    }
    if (!onWorker) {
        auto result = Answer(s);
        if (completion) completion(result);
        return;
    }
    std::lock_guard lock(s.threadsMutex);
    s.threads.emplace_back([&s, completion = std::move(completion)] {
        auto result = Answer(s);
        if (completion) completion(result);
    });
}

void BackendAuth::SignOut() {
    auto& s = TheState();
    std::lock_guard lock(s.mutex);
    UserLocked(s).reset();
    std::error_code ignored;
    std::filesystem::remove(UserFile(), ignored);
}

void BackendAuth::SetSignInOutcome(SignInOutcome outcome, std::string error) {
    auto& s = TheState();
    std::lock_guard lock(s.mutex);
    s.outcome = outcome;
    s.error = std::move(error);
}

void BackendAuth::SetCompletionOnWorkerThread(bool onWorker) {
    auto& s = TheState();
    std::lock_guard lock(s.mutex);
    s.onWorker = onWorker;
}

int BackendAuth::SignInCount() {
    auto& s = TheState();
    std::lock_guard lock(s.mutex);
    return s.signIns;
}

void BackendAuth::WaitForCompletions() {
    auto& s = TheState();
    std::vector<std::thread> threads;
    {
        std::lock_guard lock(s.threadsMutex);
        threads.swap(s.threads);
    }
    for (auto& t : threads) t.join();
}

void BackendAuth::Reset() {
    WaitForCompletions();
    auto& s = TheState();
    std::lock_guard lock(s.mutex);
    s.loadedFrom.clear();
    s.user.reset();
    s.outcome = SignInOutcome::Succeed;
    s.error.clear();
    s.onWorker = true;
    s.signIns = 0;
}

}  // namespace engine::backend
