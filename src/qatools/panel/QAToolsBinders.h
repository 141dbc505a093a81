#pragma once
// The binders the panel builds, one per declaration: each holds the operation and what is
// needed to call it and to draw its control.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Signal.h"
#include "engine/core/Task.h"
#include "qatools/panel/QAToolsOperation.h"

namespace QAToolsPanel {

class QAToolsBaseInfo {
public:
    QAToolsBaseInfo(std::shared_ptr<QAOperation> method, std::vector<QAValue> args)
        : methodInfo(std::move(method)), args(std::move(args)) {}
    virtual ~QAToolsBaseInfo() = default;

    const std::shared_ptr<QAOperation>& MethodInfo() const { return methodInfo; }
    const std::vector<QAValue>& ArgList() const { return args; }

protected:
    std::shared_ptr<QAOperation> methodInfo;
    std::vector<QAValue> args;
};

class QAToolsButtonInfo : public QAToolsBaseInfo {
public:
    QAToolsButtonInfo(std::shared_ptr<QAOperation> method, std::vector<QAValue> args, engine::Color color,
                      std::string buttonName)
        : QAToolsBaseInfo(std::move(method), std::move(args)),
          color(color),
          buttonName(std::move(buttonName)) {}
    // Calls the operation with the stored arguments; false when it refused them.
    bool Invoke() const;
    const engine::Color& Color() const { return color; }
    const std::string& ButtonName() const { return buttonName; }

private:
    engine::Color color;
    std::string buttonName;
};

class QAToolsCategoryLevelButtonInfo : public QAToolsBaseInfo {
public:
    using QAToolsBaseInfo::QAToolsBaseInfo;
    bool Invoke() const;
};

class QAToolsInputTextInfo : public QAToolsBaseInfo {
public:
    // Reads the parameter kinds of the operation; a type no input can give logs
    // "Type <name> not implemented" and leaves the binder unusable.
    QAToolsInputTextInfo(std::shared_ptr<QAOperation> method, std::string name, engine::Color color);

    // Converts the texts to the parameter kinds and calls the operation; false (and nothing
    // called) when the count or a conversion is wrong, or the binder is unusable.
    bool Invoke(const std::vector<std::string>& texts) const;
    // The conversion alone.
    std::optional<std::vector<QAValue>> TryToConvertArgs(const std::vector<std::string>& texts) const;

    const std::vector<ArgTypes>& ArgTypesList() const { return argTypes; }
    bool Usable() const { return usable; }
    const engine::Color& Color() const { return color; }
    const std::string& Name() const { return name; }

private:
    std::vector<ArgTypes> argTypes;
    engine::Color color;
    std::string name;
    bool usable = true;
};

class QAToolsLabelInfo : public QAToolsBaseInfo {
public:
    QAToolsLabelInfo(std::shared_ptr<QAOperation> method, std::vector<QAValue> args, engine::Color color,
                     float updateDelay = 1)
        : QAToolsBaseInfo(std::move(method), std::move(args)), color(color), updateDelay(updateDelay) {}

    // The operation's text; fails when the operation fails or refuses its arguments.
    engine::Task<std::string> GetValue() const;

    // What a drawn label offers its refresh routine.
    struct LabelView {
        std::function<bool()> isActive;  // shown (itself and its parents)
        std::function<void(const std::string&)> setText;
    };
    // The refresh routine of one drawn label, on the frame loop until `alive` says the label
    // is gone: while hidden it checks every `updateDelay` seconds; while shown it asks for the
    // text, puts it in and waits `updateDelay` seconds. A failing operation ends the routine
    // (the label keeps its last text).
    static engine::Task<void> PropertyDrawUpdate(std::shared_ptr<QAToolsLabelInfo> info, LabelView view,
                                                 std::function<bool()> alive);

    const engine::Color& Color() const { return color; }
    float UpdateFrequency() const { return updateDelay; }

private:
    engine::Color color;
    float updateDelay;
};

class QAToolsKeyboardShortcutInfo : public QAToolsBaseInfo {
public:
    QAToolsKeyboardShortcutInfo(std::shared_ptr<QAOperation> method, int key, std::string description)
        : QAToolsBaseInfo(std::move(method), {}), Key(key), Description(std::move(description)) {}
    bool Invoke() const;
    int Key;
    std::string Description;
};

class QAToolsCreditsButtonInfo : public QAToolsBaseInfo {
public:
    QAToolsCreditsButtonInfo(std::shared_ptr<QAOperation> method, std::string creditId, float updateFrequency)
        : QAToolsBaseInfo(std::move(method), {}),
          CreditId(std::move(creditId)),
          UpdateFrequency(updateFrequency) {}
    // Applies `amount` to the credit; false when the operation refused the call.
    bool Invoke(const std::string& creditId, double amount) const;
    // The credit's current value (the operation called with 0); nullopt when it refused.
    std::optional<double> GetValue() const;
    std::string CreditId;
    float UpdateFrequency;
};

class QAToolsCounterData {
public:
    QAToolsCounterData(std::string id, std::string name, int value)
        : ID(std::move(id)), Value(value), Name(std::move(name)) {}
    void UpdateValue(int newValue);
    // Takes the other counter's value when the two have the same id; nothing otherwise.
    void UpdateValue(const QAToolsCounterData& other);
    std::string ToString() const;

    std::string ID;
    int Value;
    std::string Name;
    engine::Signal<QAToolsCounterData&> OnUpdate;
};

class QAToolsCounterListInfo : public QAToolsBaseInfo {
public:
    explicit QAToolsCounterListInfo(std::shared_ptr<QAOperation> method)
        : QAToolsBaseInfo(std::move(method), {}) {}
    // Fetches the full list afresh (the operation with no counter and 0) and returns it.
    const std::vector<std::shared_ptr<QAToolsCounterData>>& GetCounterDataList();
    void UpdateCounter(std::shared_ptr<QAToolsCounterData> counter, int amount) const;

private:
    void FetchFullCounterList();
    std::vector<std::shared_ptr<QAToolsCounterData>> _counterList;
};

}  // namespace QAToolsPanel
