/*
 * Simulates a sign-in backend with one process-wide state: the current user, the accounts with the
 * credentials that own them, and the outcomes chosen for tests. Anonymous sign-in gets its result
 * from Answer, on a worker or the calling thread, and leaves a flag that DispatchStateChanges
 * later turns into a signal. Credential operations go through RunOperation, which waits a frame,
 * loads the accounts, applies the change under the mutex and emits after releasing it. Functions
 * ending in Locked expect the caller to hold the state's mutex. User and accounts are read lazily
 * from the current data folder and written back on each change.
 */
#include "engine/backend/BackendAuth.h"

#include <algorithm>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <random>
#include <thread>
#include <vector>

#include "engine/core/AtomicFile.h"
#include "engine/core/Folders.h"
#include "engine/core/Task.h"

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
    // Set by an anonymous sign-in and cleared by DispatchStateChanges. It is a flag and not a
    // counter, so several sign-ins between two dispatches raise one signal.
    bool pendingChange = false;
    std::filesystem::path accountsFrom;
    std::vector<BackendUser> accounts;  // users that own a provider (their providerIds) and its accounts
    std::map<std::string, std::string> owners;  // providerId + "\n" + account -> user id
    std::map<AuthOperation, AuthOutcome> outcomes;
    std::map<AuthOperation, int> operationCounts;
    Signal<> stateChanged;
    // Guards only the thread list. Workers take the other mutex to compute their answer, so
    // starting or collecting threads does not have to hold the lock they need.
    std::mutex threadsMutex;
    std::vector<std::thread> threads;

    // The body runs before the members are destroyed, so the workers joined here can still use the
    // mutex and the user. Destroying a thread that is still joinable would terminate the process.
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
    // The path is worked out on each call and compared with the one loaded last, so a change of
    // data folder drops the old folder's user. The new path is stored before reading, so a missing
    // file is not tried again on the next call. Reset clears the stored path to force a fresh
    // read.
    auto file = UserFile();
    if (file != s.loadedFrom) {
        s.loadedFrom = file;
        s.user.reset();
        std::ifstream in(file, std::ios::binary);
        if (in) {
            // With exceptions turned off, malformed text gives a discarded value that is not an
            // object, so a broken file reads as nobody signed in. So does a user id that is
            // missing or empty.
            auto json = nlohmann::json::parse(in, nullptr, false);
            if (json.is_object() && json.value("userId", std::string()).size() > 0) {
                s.user = BackendUser{json.value("userId", std::string()),
                                     json.value("displayName", std::string()),
                                     json.value("isAnonymous", true),
                                     {}};
                if (auto it = json.find("providerIds"); it != json.end() && it->is_array()) {
                    for (const auto& p : *it)
                        if (p.is_string()) s.user->providerIds.push_back(p.get<std::string>());
                }
            }
        }
    }
    // A reference into the state, valid only under the lock; StoreUserLocked assigns through it.
    return s.user;
}

std::string NewUserId() {
    static const char alphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device entropy;
    std::mt19937_64 generator(entropy());
    // Both bounds are included: indexes 0 to 61 cover the 62 letters and digits and leave out the
    // string's closing null character.
    std::uniform_int_distribution<int> pick(0, 61);
    std::string id;
    for (int i = 0; i < 28; ++i) id += alphabet[pick(generator)];
    return id;
}

std::filesystem::path AccountsFile() {
    return Folders::PersistentDataPath() / "backend-accounts.json";
}

nlohmann::json UserJson(const BackendUser& user) {
    return {{"userId", user.userId},
            {"displayName", user.displayName},
            {"isAnonymous", user.isAnonymous},
            {"providerIds", user.providerIds}};
}

// A failed write only means the next launch does not find the state.
void WriteJson(const std::filesystem::path& file, const nlohmann::json& json) {
    // Building the text can throw too, for example on a string that is not valid UTF-8, so it sits
    // inside the try along with the write. The state in memory stays changed either way.
    try {
        std::string text = json.dump(2);
        std::error_code ignored;
        std::filesystem::create_directories(file.parent_path(), ignored);
        WriteFileAtomically(file, text.data(), text.size());
    } catch (...) {
    }
}

void StoreUserLocked(AuthState& s, const std::optional<BackendUser>& user) {
    // Going through UserLocked first marks the current folder as loaded. Assigning the field
    // directly after a folder change would let the next read replace the new user with the one in
    // the file.
    UserLocked(s) = user;
    std::error_code ignored;
    if (user) {
        WriteJson(UserFile(), UserJson(*user));
    } else {
        // Signing out deletes the file, so a later launch finds no user; the error code keeps a
        // failed removal from throwing.
        std::filesystem::remove(UserFile(), ignored);
    }
}

std::string OwnerKey(const std::string& providerId, const std::string& account) {
    // The newline separates the two parts: provider "password" and account "x1" give
    // "password\nx1". SaveAccountsLocked splits at the first newline and Unlink matches on the
    // part before it, so a provider id must not contain one.
    return providerId + "\n" + account;
}

// The accounts of the current folder, read from its file when the folder changed.
void AccountsLocked(AuthState& s) {
    // Must run before accounts or owners are used or saved. SaveAccountsLocked writes the whole
    // set, so saving without loading first would drop the accounts already in the file.
    auto file = AccountsFile();
    if (file == s.accountsFrom) return;
    s.accountsFrom = file;
    // Cleared before the file is opened, so a missing or malformed file leaves no accounts from
    // the previous folder.
    s.accounts.clear();
    s.owners.clear();
    std::ifstream in(file, std::ios::binary);
    if (!in) return;
    auto json = nlohmann::json::parse(in, nullptr, false);
    if (!json.is_object()) return;
    // A missing list falls back to an empty array, and entries that are not objects are skipped.
    // If two entries name the same credential, the later one wins.
    for (const auto& a : json.value("owners", nlohmann::json::array())) {
        if (a.is_object())
            s.owners[OwnerKey(a.value("providerId", ""), a.value("account", ""))] = a.value("userId", "");
    }
    for (const auto& u : json.value("users", nlohmann::json::array())) {
        if (!u.is_object()) continue;
        BackendUser user{u.value("userId", ""), u.value("displayName", ""), u.value("isAnonymous", true), {}};
        for (const auto& p : u.value("providerIds", nlohmann::json::array()))
            if (p.is_string()) user.providerIds.push_back(p.get<std::string>());
        s.accounts.push_back(user);
    }
}

void SaveAccountsLocked(AuthState& s) {
    nlohmann::json owners = nlohmann::json::array();
    for (const auto& [key, userId] : s.owners) {
        // Only the first newline cuts the key, so an account that contains one is still written
        // whole.
        auto cut = key.find('\n');
        owners.push_back(
            {{"providerId", key.substr(0, cut)}, {"account", key.substr(cut + 1)}, {"userId", userId}});
    }
    nlohmann::json users = nlohmann::json::array();
    for (const auto& u : s.accounts) users.push_back(UserJson(u));
    WriteJson(AccountsFile(), {{"owners", owners}, {"users", users}});
}

// The pointer leads into the accounts vector, so adding an account can invalidate it; copy the
// user out before changing the list. Null means the id is not known.
BackendUser* AccountLocked(AuthState& s, const std::string& userId) {
    for (auto& u : s.accounts)
        if (u.userId == userId) return &u;
    return nullptr;
}

void KeepAccountLocked(AuthState& s, const BackendUser& user) {
    // Replaces by user id, so each id has one entry here. An anonymous user enters this list only
    // once a credential is linked to it.
    if (auto* known = AccountLocked(s, user.userId)) {
        *known = user;
    } else {
        s.accounts.push_back(user);
    }
}

// For NoSuchProvider the message reads "One or more errors occurred. (NoSuchProvider)". Only the
// code's name goes into the text, which keeps accounts and e-mails out of it.
AuthOperationResult Fault(AuthErrorCode code) {
    AuthOperationResult result;
    result.IsFaulted = true;
    result.errors = {code};
    result.message = std::string("One or more errors occurred. (") + AuthErrorName(code) + ")";
    return result;
}

// Runs one credential operation on the main loop: the next frame, or as the test chose.
template <typename Apply>
Task<AuthOperationResult> RunOperation(AuthOperation operation, Apply apply) {
    // Both parameters are taken by value because a coroutine keeps its own copies across
    // suspension. The lambda passed by the caller is a temporary that may be gone before the next
    // frame, so a reference to it would dangle.
    auto& s = TheState();
    AuthOutcome outcome;
    {
        // The lock ends with this block, before the first suspension: held across a frame, it
        // would block every other user of the state. The outcome is copied here, so a later
        // SetOperationOutcome does not affect an operation already under way. Counting comes
        // first, so cancelled, failed and never-ending operations count as well.
        std::lock_guard lock(s.mutex);
        ++s.operationCounts[operation];
        if (auto it = s.outcomes.find(operation); it != s.outcomes.end()) outcome = it->second;
    }
    if (outcome.kind == SignInOutcome::Never) {
        auto never = [] { return false; };
        // The condition is never true, so the task stays suspended here and no result arrives.
        co_await WaitUntil(never);
    }
    // Chosen cancellations and failures also arrive after this frame, with the same timing as a
    // success, and return before any user or account is touched.
    co_await NextFrame();
    if (outcome.kind == SignInOutcome::Cancel) {
        AuthOperationResult canceled;
        canceled.IsCanceled = true;
        co_return canceled;
    }
    if (outcome.kind == SignInOutcome::Fail) co_return Fault(outcome.error);
    bool changed = false;
    AuthOperationResult result;
    {
        std::lock_guard lock(s.mutex);
        AccountsLocked(s);
        result = apply(s, changed);
    }
    // Emitted after the lock is released: a listener that calls CurrentUser takes the same mutex,
    // which cannot be locked twice by one thread. The apply step sets the flag only on success, so
    // a refused operation raises nothing.
    if (changed) s.stateChanged.Emit();
    co_return result;
}

// May run on a worker thread, so it sets pendingChange and leaves the signal to
// DispatchStateChanges. The outcome is read here and not when the sign-in was requested, so a test
// that changes it before the worker gets this far changes the answer.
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
            BackendUser user{NewUserId(), "", true, {}};
            // The new user becomes current before the result is returned, so a completion that
            // asks for CurrentUser already finds it. Each success makes a fresh id, even when
            // someone is signed in.
            StoreUserLocked(s, user);
            s.pendingChange = true;
            result.user = user;
        }
    }
    return result;
}

}  // namespace

std::optional<BackendUser> BackendAuth::CurrentUser() {
    auto& s = TheState();
    std::lock_guard lock(s.mutex);
    // Returns a copy; the first call for a folder may read the user file.
    return UserLocked(s);
}

void BackendAuth::SignInAnonymously(Completion completion) {
    auto& s = TheState();
    bool onWorker;
    {
        std::lock_guard lock(s.mutex);
        // Counted before the check for Never, so an unanswered request shows up in SignInCount
        // although its completion is dropped.
        ++s.signIns;
        if (s.outcome == SignInOutcome::Never) return;
        onWorker = s.onWorker;
    }
    if (!onWorker) {
        // The lock was released above because Answer takes it again. It is free during the
        // completion too, so the completion may call back into this class.
        auto result = Answer(s);
        if (completion) completion(result);
        return;
    }
    std::lock_guard lock(s.threadsMutex);
    // Capturing the state by reference works because it is static and its destructor joins the
    // threads. A finished thread stays in the list until WaitForCompletions or that destructor
    // joins it.
    s.threads.emplace_back([&s, completion = std::move(completion)] {
        auto result = Answer(s);
        if (completion) completion(result);
    });
}

void BackendAuth::SignOut() {
    auto& s = TheState();
    {
        std::lock_guard lock(s.mutex);
        // Accounts and owners are left alone, so signing in later with a linked credential gives
        // back the same user id. The signal is raised even when nobody was signed in.
        StoreUserLocked(s, std::nullopt);
    }
    s.stateChanged.Emit();
}

const char* AuthErrorName(AuthErrorCode code) {
    switch (code) {
        case AuthErrorCode::NetworkRequestFailed:
            return "NetworkRequestFailed";
        case AuthErrorCode::CredentialAlreadyInUse:
            return "CredentialAlreadyInUse";
        case AuthErrorCode::ProviderAlreadyLinked:
            return "ProviderAlreadyLinked";
        case AuthErrorCode::NoSuchProvider:
            return "NoSuchProvider";
        case AuthErrorCode::InvalidCredential:
            return "InvalidCredential";
        case AuthErrorCode::NoSignedInUser:
            return "NoSignedInUser";
        // InternalError shares the last return with any value outside the enum, so the function
        // never returns null.
        case AuthErrorCode::InternalError:
            break;
    }
    return "InternalError";
}

AuthCredential BackendAuth::GameServicesCredential(const std::string& serverAuthCode) {
    // The backend trades the code for the game-services account it was issued to.
    return {GameServicesProviderId, serverAuthCode.substr(0, serverAuthCode.find(':')), serverAuthCode};
}

AuthCredential BackendAuth::EmailCredential(const std::string& email, const std::string& password) {
    return {PasswordProviderId, email, password};
}

Task<AuthOperationResult> BackendAuth::SignInWithCredential(AuthCredential credential) {
    return RunOperation(AuthOperation::SignInWithCredential, [credential = std::move(credential)](
                                                                 AuthState& s, bool& changed) {
        if (credential.account.empty()) return Fault(AuthErrorCode::InvalidCredential);
        const auto key = OwnerKey(credential.providerId, credential.account);
        BackendUser user;
        // The owner entry counts only if its user is also in the accounts list. If that user is
        // missing, the credential is treated as unknown and pointed at a new user.
        if (auto it = s.owners.find(key); it != s.owners.end() && AccountLocked(s, it->second)) {
            user = *AccountLocked(s, it->second);
        } else {
            user = BackendUser{NewUserId(), "", false, {credential.providerId}};
            s.owners[key] = user.userId;
            KeepAccountLocked(s, user);
            SaveAccountsLocked(s);
        }
        // Stores the user for known and new credentials alike, and marks a change even if the same
        // user was already signed in.
        StoreUserLocked(s, user);
        changed = true;
        AuthOperationResult result;
        result.user = user;
        return result;
    });
}

Task<AuthOperationResult> BackendAuth::LinkWithCredential(AuthCredential credential) {
    return RunOperation(
        AuthOperation::Link, [credential = std::move(credential)](AuthState& s, bool& changed) {
            auto& current = UserLocked(s);
            if (!current) return Fault(AuthErrorCode::NoSignedInUser);
            if (credential.account.empty()) return Fault(AuthErrorCode::InvalidCredential);
            const auto key = OwnerKey(credential.providerId, credential.account);
            // Checked before the provider list, so another user's credential gives
            // CredentialAlreadyInUse even if this user has that provider. The user's own
            // credential passes here and ends at ProviderAlreadyLinked below. A user can thus hold
            // one account per provider.
            if (auto it = s.owners.find(key); it != s.owners.end() && it->second != current->userId)
                return Fault(AuthErrorCode::CredentialAlreadyInUse);
            for (const auto& p : current->providerIds)
                if (p == credential.providerId) return Fault(AuthErrorCode::ProviderAlreadyLinked);
            // Works on a copy, since current refers to the stored user itself. The id is kept: an
            // anonymous user who links a credential becomes a permanent one under the same id, and
            // signing in with that credential later returns it.
            BackendUser user = *current;
            user.providerIds.push_back(credential.providerId);
            user.isAnonymous = false;
            s.owners[key] = user.userId;
            KeepAccountLocked(s, user);
            SaveAccountsLocked(s);
            StoreUserLocked(s, user);
            changed = true;
            AuthOperationResult result;
            result.user = user;
            return result;
        });
}

Task<AuthOperationResult> BackendAuth::Unlink(std::string providerId) {
    return RunOperation(AuthOperation::Unlink,
                        [providerId = std::move(providerId)](AuthState& s, bool& changed) {
                            auto& current = UserLocked(s);
                            if (!current) return Fault(AuthErrorCode::NoSignedInUser);
                            BackendUser user = *current;
                            auto it = std::find(user.providerIds.begin(), user.providerIds.end(), providerId);
                            if (it == user.providerIds.end()) return Fault(AuthErrorCode::NoSuchProvider);
                            user.providerIds.erase(it);
                            // Drops this user's credentials for the provider, so signing in with
                            // one of them afterwards makes a new user. The newline in the prefix
                            // forces a match on the whole provider id: "pass" does not match
                            // "password\nx1". Erasing returns the next entry, so the loop advances
                            // by itself only when it keeps one.
                            for (auto o = s.owners.begin(); o != s.owners.end();) {
                                if (o->second == user.userId && o->first.rfind(providerId + "\n", 0) == 0) {
                                    o = s.owners.erase(o);
                                } else {
                                    ++o;
                                }
                            }
                            KeepAccountLocked(s, user);
                            SaveAccountsLocked(s);
                            StoreUserLocked(s, user);
                            changed = true;
                            AuthOperationResult result;
                            result.user = user;
                            return result;
                        });
}

Signal<>& BackendAuth::StateChanged() {
    return TheState().stateChanged;
}

void BackendAuth::DispatchStateChanges() {
    auto& s = TheState();
    bool changed;
    {
        std::lock_guard lock(s.mutex);
        // Reads and clears the flag in one locked step, so a sign-in that finishes right after it
        // sets the flag again for the next dispatch.
        changed = std::exchange(s.pendingChange, false);
    }
    if (changed) s.stateChanged.Emit();
}

void BackendAuth::SetOperationOutcome(AuthOperation operation, AuthOutcome outcome) {
    auto& s = TheState();
    std::lock_guard lock(s.mutex);
    s.outcomes[operation] = outcome;
}

int BackendAuth::OperationCount(AuthOperation operation) {
    auto& s = TheState();
    std::lock_guard lock(s.mutex);
    auto it = s.operationCounts.find(operation);
    return it == s.operationCounts.end() ? 0 : it->second;
}

BackendUser BackendAuth::AddAccount(const AuthCredential& credential, const std::string& displayName) {
    auto& s = TheState();
    std::lock_guard lock(s.mutex);
    // Needed here because this call does not pass through RunOperation, which loads the accounts
    // for the other changes.
    AccountsLocked(s);
    BackendUser user{NewUserId(), displayName, false, {credential.providerId}};
    // A credential that already had an owner moves to the new user; the earlier user stays in the
    // accounts list.
    s.owners[OwnerKey(credential.providerId, credential.account)] = user.userId;
    KeepAccountLocked(s, user);
    SaveAccountsLocked(s);
    return user;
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
        // Takes the threads out and joins them without the lock, so a completion that starts
        // another sign-in can still add its thread. Joining while holding the lock would deadlock
        // there.
        threads.swap(s.threads);
    }
    for (auto& t : threads) t.join();
}

void BackendAuth::Reset() {
    // Must come before the lock: workers need that mutex to finish their answer, so joining them
    // while holding it would never end. It also keeps a late worker from storing a user after the
    // reset.
    WaitForCompletions();
    auto& s = TheState();
    std::lock_guard lock(s.mutex);
    s.loadedFrom.clear();
    s.user.reset();
    s.outcome = SignInOutcome::Succeed;
    s.error.clear();
    s.onWorker = true;
    s.signIns = 0;
    s.pendingChange = false;
    s.accountsFrom.clear();
    s.accounts.clear();
    s.owners.clear();
    s.outcomes.clear();
    s.operationCounts.clear();
    s.stateChanged.Clear();
}

}  // namespace engine::backend
