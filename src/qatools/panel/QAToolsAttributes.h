#pragma once
// Declarations that ask for a static operation to be shown in the tester panel, and the
// registry that holds them. Each tool has a Declare(registry) function next to its operations;
// QAToolsPanelWindow::Declarations() calls them all once, and the panel reads the registry in
// declaration order and builds one binder per declaration.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "qatools/panel/QAToolsOperation.h"

namespace QAToolsPanel {

struct QAToolsBaseAttribute {
    std::string category;
    const std::string& Category() const { return category; }
};

struct QAToolsButtonAttribute : QAToolsBaseAttribute {
    std::string ButtonName;
    std::vector<QAValue> Arguments;
    float ColorR = 1, ColorG = 1, ColorB = 1;
};

struct QAToolsCategoryLevelButtonAttribute : QAToolsBaseAttribute {
    std::vector<QAValue> Arguments;
};

struct QAToolsInputText : QAToolsBaseAttribute {
    std::string name;
    engine::Color color{1, 1, 1, 1};
    const std::string& Name() const { return name; }
    const engine::Color& Color() const { return color; }
};

struct QAToolsLabel : QAToolsBaseAttribute {
    std::vector<QAValue> Arguments;
    engine::Color Color{1, 1, 1, 0.9f};
    float UpdateFrequency = 1;
};

struct QAToolsKeyboardShortcutAttribute : QAToolsBaseAttribute {
    QAToolsKeyboardShortcutAttribute() { category = "Keyboard Shortcuts"; }
    int Key = 0;  // an SDL key code
    std::string Description;
};

struct QAToolsCreditsButtonAttribute : QAToolsBaseAttribute {
    std::string CreditId;
    float UpdateFrequency = 1;
};

struct QAToolsCounterListAttribute : QAToolsBaseAttribute {};

// Every declaration made, with its operation, in declaration order.
class QAToolsRegistry {
public:
    struct Buttons {
        std::shared_ptr<QAOperation> operation;
        QAToolsButtonAttribute declaration;
    };
    struct CategoryButtons {
        std::shared_ptr<QAOperation> operation;
        QAToolsCategoryLevelButtonAttribute declaration;
    };
    struct Inputs {
        std::shared_ptr<QAOperation> operation;
        QAToolsInputText declaration;
    };
    struct Labels {
        std::shared_ptr<QAOperation> operation;
        QAToolsLabel declaration;
    };
    struct Shortcuts {
        std::shared_ptr<QAOperation> operation;
        QAToolsKeyboardShortcutAttribute declaration;
    };
    struct Credits {
        std::shared_ptr<QAOperation> operation;
        QAToolsCreditsButtonAttribute declaration;
    };
    struct CounterLists {
        std::shared_ptr<QAOperation> operation;
        QAToolsCounterListAttribute declaration;
    };

    static QAToolsRegistry& Global();

    void Declare(std::shared_ptr<QAOperation> op, QAToolsButtonAttribute d) {
        Note(d.category);
        buttons.push_back({op, d});
    }
    void Declare(std::shared_ptr<QAOperation> op, QAToolsCategoryLevelButtonAttribute d) {
        Note(d.category);
        categoryButtons.push_back({op, d});
    }
    void Declare(std::shared_ptr<QAOperation> op, QAToolsInputText d) {
        Note(d.category);
        inputs.push_back({op, d});
    }
    void Declare(std::shared_ptr<QAOperation> op, QAToolsLabel d) {
        Note(d.category);
        labels.push_back({op, d});
    }
    void Declare(std::shared_ptr<QAOperation> op, QAToolsKeyboardShortcutAttribute d) {
        Note(d.category);
        shortcuts.push_back({op, d});
    }
    void Declare(std::shared_ptr<QAOperation> op, QAToolsCreditsButtonAttribute d) {
        Note(d.category);
        credits.push_back({op, d});
    }
    void Declare(std::shared_ptr<QAOperation> op, QAToolsCounterListAttribute d) {
        Note(d.category);
        counterLists.push_back({op, d});
    }

    // The categories, in the order their first declaration was made.
    std::vector<std::string> Categories() const;

    // Headless runs and tests press a button by name: calls the first button of that category
    // and caption (or the category-level button when `buttonName` is empty). False when there
    // is no such button or its operation refused the call.
    bool PressButton(const std::string& category, const std::string& buttonName) const;

    std::vector<Buttons> buttons;
    std::vector<CategoryButtons> categoryButtons;
    std::vector<Inputs> inputs;
    std::vector<Labels> labels;
    std::vector<Shortcuts> shortcuts;
    std::vector<Credits> credits;
    std::vector<CounterLists> counterLists;

private:
    void Note(const std::string& category);
    std::vector<std::string> categories_;
};

}  // namespace QAToolsPanel
