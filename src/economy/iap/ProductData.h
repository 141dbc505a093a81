#pragma once
// One product of the purchase service's catalogue: what the store says of it (title, price,
// currency, whether it is sold once only) and what it pays out (the product catalogue's list,
// tuned by its remote record).
#include <string>
#include <vector>

#include "economy/payouts/ProductPayouts.h"

namespace Voredude::Economy::IAP {

struct ProductData {
    std::string StoreId;
    std::string Title;
    std::string Description;
    double LocalizedPrice = 0;
    std::string IsoCurrencyCode;
    bool OneTimeOffer = false;
    std::vector<ProductPayout> Payouts;

    bool HasCurrencyPayout() const {
        for (const auto& p : Payouts)
            if (p.Type == ProductPayout::PayoutType::Currency) return true;
        return false;
    }
};

struct IAPExtensions {
    // The store's title without the app name the store adds in brackets: cut at its last " (".
    static std::string GetLocalizedTitle(const ProductData& product) {
        const auto cut = product.Title.rfind(" (");
        return cut == std::string::npos ? product.Title : product.Title.substr(0, cut);
    }
    // "4.99 USD".
    static std::string PriceText(const ProductData& product);
};

}  // namespace Voredude::Economy::IAP
