/*
 * Holds the one provider in a function-local static slot that creation, release and test
 * replacement all share. A reference obtained from Provider() is invalid once Release or
 * SetProviderForTesting has replaced the object behind it.
 */
#include "content/BundleResources.h"

#include "content/BundleResourcesProvider.h"

namespace ZizivodiVuruv::AssetBundleSimplified {

namespace {
std::unique_ptr<IBundleResourcesProvider>& TheProvider() {
    static std::unique_ptr<IBundleResourcesProvider> provider;
    return provider;
}
}  // namespace

IBundleResourcesProvider& BundleResources::Provider() {
    auto& provider = TheProvider();
    if (!provider) {
        auto made = std::make_unique<BundleResourcesProvider>();
        made->Init();
        // Stored only after Init returns, so a throw destroys the new object and leaves the slot
        // empty.
        provider = std::move(made);
    }
    return *provider;
}

void BundleResources::Release() {
    TheProvider().reset();
}

void BundleResources::SetProviderForTesting(std::unique_ptr<IBundleResourcesProvider> provider) {
    TheProvider() = std::move(provider);
}

}  // namespace ZizivodiVuruv::AssetBundleSimplified
