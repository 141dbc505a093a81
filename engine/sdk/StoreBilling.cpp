/*
 * Runs a purchase as a question with one answer at a time. Purchase stores the product, payload
 * and handler and raises OnAskChanged; Confirm or Decline then builds an outcome, and Answer
 * clears the question and calls the handler. Completed purchases sit in unconsumed_, which is
 * mirrored to a JSON record until Consume removes them. Initialize has to run first, since it
 * loads the products and that record.
 */
#include "engine/sdk/StoreBilling.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"

namespace engine::sdk {

namespace {

constexpr const char* kLog = "[StoreStandIn] ";
// 1 << 20 is 1,048,576 bytes, the limit given for the product list and the purchase record alike.
constexpr size_t kMaxFileBytes = 1 << 20;

// Malformed text makes parse throw; both calls are made inside a try block in Initialize, which
// decides what to fall back to.
nlohmann::json ReadJson(const std::filesystem::path& file) {
    const auto bytes = ReadFileLimited(file, kMaxFileBytes);
    return nlohmann::json::parse(bytes.begin(), bytes.end());
}

}  // namespace

StoreBilling& StoreBilling::Instance() {
    static StoreBilling billing;
    return billing;
}

void StoreBilling::Initialize(const std::filesystem::path& productsFile,
                              const std::filesystem::path& recordFolder) {
    products_.clear();
    unconsumed_.clear();
    nextToken_ = 1;
    try {
        const auto data = ReadJson(productsFile);
        for (const auto& item : data.at("products")) {
            StoreProduct product;
            product.id = item.at("id").get<std::string>();
            product.title = item.value("title", product.id);
            product.description = item.value("description", std::string());
            product.price = item.at("price").get<double>();
            product.currencyCode = item.value("currencyCode", std::string("USD"));
            product.oneTime = item.value("oneTime", false);
            // A price of 0 is accepted. One bad entry rejects the whole list, because the catch
            // below also drops the products read before it.
            if (product.id.empty() || !std::isfinite(product.price) || product.price < 0)
                throw std::runtime_error("a product has no id or a negative price");
            if (FindProduct(product.id))
                throw std::runtime_error("the product " + product.id + " is listed twice");
            products_.push_back(std::move(product));
        }
    } catch (const std::exception& e) {
        Log::Error(std::string(kLog) + "The product list " + productsFile.string() + " cannot be read (" +
                   e.what() + "); the store sells nothing");
        products_.clear();
    }
    // An empty folder leaves recordFile_ empty, which turns the record off: nothing is read here
    // and WriteRecord returns at once.
    recordFile_ = recordFolder.empty() ? std::filesystem::path() : recordFolder / RecordFileName;
    std::error_code ec;
    // A missing file is the normal first start, not damage. With ec given, a failed check does not
    // throw and counts as no file.
    if (!recordFile_.empty() && std::filesystem::exists(recordFile_, ec)) {
        try {
            const auto record = ReadJson(recordFile_);
            nextToken_ = record.at("nextToken").get<long long>();
            for (const auto& item : record.at("purchases")) {
                unconsumed_.push_back({item.at("token").get<std::string>(),
                                       item.at("productId").get<std::string>(),
                                       item.value("payload", std::string())});
            }
        } catch (const std::exception& e) {
            // Kept aside for a person to look at; the store starts an empty record.
            auto aside = recordFile_;
            // Appends to the file name itself, giving store-standin-purchases.json.damaged in the
            // same folder.
            aside += ".damaged";
            std::filesystem::rename(recordFile_, aside, ec);
            Log::Error(std::string(kLog) + "The purchase record " + recordFile_.string() +
                       " cannot be read (" + e.what() + "); it is kept as " + aside.filename().string());
            // The failure may come midway, after the counter and some purchases were taken over,
            // so both go back to their starting values.
            unconsumed_.clear();
            nextToken_ = 1;
        }
    }
    initialized_ = true;
}

// The pointer leads into products_ and is good only until Initialize or Reset changes that list.
const StoreProduct* StoreBilling::FindProduct(const std::string& id) const {
    for (const auto& product : products_)
        if (product.id == id) return &product;
    return nullptr;
}

const StoreProduct* StoreBilling::Asking() const {
    return asking_ ? FindProduct(*asking_) : nullptr;
}

// Every call is counted, refused ones included. A refusal calls done before Purchase returns, and
// leaves a question already on the panel untouched.
void StoreBilling::Purchase(const std::string& productId, std::string payload, PurchaseHandler done) {
    ++requests_;
    PurchaseOutcome refused;
    refused.state = PurchaseState::Failed;
    if (!initialized_)
        refused.error = "The store is not initialised";
    else if (!FindProduct(productId))
        refused.error = "The store has no product " + productId;
    else if (asking_)
        refused.error = "Another purchase is waiting for its answer";
    // The error text doubles as the refusal flag, so each refusal above has to set one.
    if (!refused.error.empty()) {
        if (done) done(refused);
        return;
    }
    asking_ = productId;
    askingPayload_ = std::move(payload);
    pending_ = std::move(done);
    // Raised last, because listeners read the new question through Asking.
    OnAskChanged.Emit();
}

void StoreBilling::Confirm() {
    if (!asking_) return;
    PurchaseOutcome outcome;
    // failure_ is not cleared by a confirmation; it holds until SetFailure or Reset changes it.
    switch (failure_) {
        case StoreFailure::Cancel:
            outcome.state = PurchaseState::Cancelled;
            break;
        case StoreFailure::Fail:
            outcome.state = PurchaseState::Failed;
            outcome.error = "The store could not complete the payment";
            break;
        case StoreFailure::Pending:
            outcome.state = PurchaseState::Pending;
            break;
        case StoreFailure::None:
            outcome.state = PurchaseState::Purchased;
            // With nextToken_ at 1 the token is "standin-1" and the counter moves to 2 before the
            // record is written, so a restart does not hand out the same token again.
            outcome.purchase = {"standin-" + std::to_string(nextToken_++), *asking_, askingPayload_};
            unconsumed_.push_back(outcome.purchase);
            // On disk before anyone hears of it: a kill after this point finds it at the next start.
            WriteRecord();
            break;
    }
    Answer(std::move(outcome));
}

void StoreBilling::Decline() {
    if (!asking_) return;
    PurchaseOutcome outcome;
    outcome.state = PurchaseState::Cancelled;
    Answer(std::move(outcome));
}

// The question is cleared before done runs, so the handler may start another purchase without
// being refused. Listeners hear of the closed question first, and a new one raises the signal
// again.
void StoreBilling::Answer(PurchaseOutcome outcome) {
    auto done = std::move(pending_);
    pending_ = nullptr;
    asking_.reset();
    askingPayload_.clear();
    OnAskChanged.Emit();
    if (done) done(outcome);
}

bool StoreBilling::Consume(const std::string& token) {
    for (auto it = unconsumed_.begin(); it != unconsumed_.end(); ++it) {
        if (it->token != token) continue;
        unconsumed_.erase(it);
        WriteRecord();
        return true;
    }
    return false;
}

// Rewrites the whole record from memory. A failed write is logged and not thrown, so Confirm still
// answers and Consume still returns true.
void StoreBilling::WriteRecord() {
    if (recordFile_.empty()) return;
    nlohmann::json record;
    record["nextToken"] = nextToken_;
    record["purchases"] = nlohmann::json::array();
    for (const auto& p : unconsumed_)
        record["purchases"].push_back(
            {{"token", p.token}, {"productId", p.productId}, {"payload", p.payload}});
    const std::string text = record.dump(2);
    try {
        WriteFileAtomically(recordFile_, text.data(), text.size());
    } catch (const std::exception& e) {
        Log::Error(std::string(kLog) + "The purchase record cannot be written: " + e.what());
    }
}

// Drops a waiting handler without calling it and leaves the record file on disk, where a later
// Initialize with the same folder reads it again.
void StoreBilling::Reset() {
    initialized_ = false;
    products_.clear();
    recordFile_.clear();
    unconsumed_.clear();
    nextToken_ = 1;
    asking_.reset();
    askingPayload_.clear();
    pending_ = nullptr;
    failure_ = StoreFailure::None;
    requests_ = 0;
    // Comes after asking_ is cleared, so a listening panel finds no question and hides.
    OnAskChanged.Emit();
}

}  // namespace engine::sdk
