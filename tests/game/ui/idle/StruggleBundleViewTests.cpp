// Which struggle offer a level's goal gets: the word of the goal's exact class names the product.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "level/rules/objectives/Goals.h"
#include "ui/idle/StruggleBundleView.h"

namespace {

namespace Goals = Voredude::Gameplay::Goals;
using Voredude::UI::StruggleBundleView;

// A goal of its own kind that happens to count coins.
class EarnCoinsTwice : public Goals::EarnCoins {
public:
    using EarnCoins::EarnCoins;
};

TEST(StruggleBundleView, TheGoalsExactClassChoosesTheProductAndASubclassGetsNone) {
    struct Case {
        const char* name;
        std::shared_ptr<Goals::Goal> goal;
        std::optional<std::string> word;
    };
    const Case cases[] = {
        {"coins", std::make_shared<Goals::EarnCoins>(nullptr, 10), "coins"},
        {"hearts", std::make_shared<Goals::EarnHearts>(nullptr, 10), "hearts"},
        {"smiles", std::make_shared<Goals::EarnSmiles>(nullptr, 10), "smiles"},
        {"clients", std::make_shared<Goals::ServeClients>(nullptr, 10), "clients"},
        {"a subclass of the coins goal", std::make_shared<EarnCoinsTwice>(nullptr, 10), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(StruggleBundleView::GoalWord(*c.goal), c.word);
    }
    EXPECT_EQ(std::string(StruggleBundleView::ProductPrefix) + *StruggleBundleView::GoalWord(*cases[1].goal),
              "com.devivozi.voredude.iap.diversity.hearts");
}

}  // namespace
