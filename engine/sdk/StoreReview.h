#pragma once
// Stand-in for the in-app store review prompt: requests are counted, nothing is shown.
namespace engine::sdk {

class StoreReview {
public:
    static StoreReview& Instance();
    void RequestReview() { ++requests_; }
    int RequestCount() const { return requests_; }
    void Reset() { requests_ = 0; }

private:
    StoreReview() = default;
    int requests_ = 0;
};

}  // namespace engine::sdk
