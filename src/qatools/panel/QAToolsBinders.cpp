/*
 * Turns dynamically typed values into calls of the declared operations. The binders collect
 * arguments, stored ones or texts parsed here, and pass them to QAOperation::Invoke, which
 * compares the count and type names before it runs the function, so a misfit is logged and comes
 * back as nullopt. Credits and counter lists use one operation for both reading and changing, with
 * an amount of 0 as the read. The registry keeps the declarations the panel builds its binders
 * from, and can press a button by name without a panel.
 */
#include "qatools/panel/QAToolsBinders.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/TaskScheduler.h"
#include "qatools/panel/QAToolsAttributes.h"

namespace QAToolsPanel {

// The names must match those QAParameter gives in the header. Names such as "QAToolsCounterData"
// or "Object" give nullopt, which makes an input with such a parameter unusable.
std::optional<ArgTypes> ArgTypeOf(const std::string& typeName) {
    if (typeName == "String") return ArgTypes::String;
    if (typeName == "Single") return ArgTypes::Float;
    if (typeName == "Int32") return ArgTypes::Int;
    if (typeName == "Boolean") return ArgTypes::Bool;
    if (typeName == "Double") return ArgTypes::Double;
    return std::nullopt;
}

std::string TypeNameOf(const QAValue& value) {
    // The order follows the alternatives of QAValue, because index() picks the entry: a double has
    // index 2 and gives "Double". A new alternative needs its name at the same position.
    static const char* names[] = {"Int32", "Single", "Double", "Boolean", "String", "QAToolsCounterData"};
    return names[value.index()];
}

// Kinds must match exactly, with no widening: an int 5 for a "Double" parameter is refused. The
// count is checked first because the loop indexes both lists with the same i.
std::optional<QAResult> QAOperation::Invoke(std::span<const QAValue> args) const {
    if (args.size() != parameterTypeNames_.size()) {
        engine::Log::Error("[QATools] " + name_ + " takes " + std::to_string(parameterTypeNames_.size()) +
                           " arguments, not " + std::to_string(args.size()) + "; not called");
        return std::nullopt;
    }
    for (size_t i = 0; i < args.size(); ++i) {
        if (TypeNameOf(args[i]) != parameterTypeNames_[i]) {
            engine::Log::Error("[QATools] " + name_ + " argument " + std::to_string(i + 1) + " is " +
                               TypeNameOf(args[i]) + ", not " + parameterTypeNames_[i] + "; not called");
            return std::nullopt;
        }
    }
    // A call that ran gives a QAResult even when the function returns void, with its fields empty.
    // That is why the buttons test has_value() and no field.
    return invoker_(args);
}

bool QAToolsButtonInfo::Invoke() const {
    return methodInfo->Invoke(args).has_value();
}

bool QAToolsCategoryLevelButtonInfo::Invoke() const {
    return methodInfo->Invoke(args).has_value();
}

bool QAToolsKeyboardShortcutInfo::Invoke() const {
    return methodInfo->Invoke(args).has_value();
}

QAToolsInputTextInfo::QAToolsInputTextInfo(std::shared_ptr<QAOperation> method, std::string name,
                                           engine::Color color)
    : QAToolsBaseInfo(std::move(method), {}), color(color), name(std::move(name)) {
    const auto& types = methodInfo->ParameterTypeNames();
    // The list keeps one entry per parameter even when the loop below stops early, since the panel
    // makes one text field per entry and captions it by the same index.
    argTypes.assign(types.size(), ArgTypes::Int);
    for (size_t i = 0; i < types.size(); ++i) {
        auto kind = ArgTypeOf(types[i]);
        if (!kind) {
            engine::Log::Error("Type " + types[i] + " not implemented");
            // Calling it with values read as other kinds would hand it the wrong values.
            usable = false;
            break;
        }
        argTypes[i] = *kind;
    }
}

namespace {

// Numbers are read the same on every machine ("1.5", never "1,5"), whatever the locale.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    // from_chars takes no leading plus, so it is skipped: "+5" reads as 5. The whole text must be
    // used up, so "12a" and an empty text fail, and 3000000000 fails for an int as out of range.
    const char* first = text.data();
    const char* last = text.data() + text.size();
    if (first != last && *first == '+') ++first;
    auto [ptr, ec] = std::from_chars(first, last, out);
    if (ec != std::errc() || ptr != last || first == last) return false;
    if constexpr (std::is_floating_point_v<T>) {
        // from_chars accepts "inf" and "nan" as numbers; they are refused here.
        if (!std::isfinite(out)) return false;
    }
    return true;
}

bool ParseBool(const std::string& text, bool& out) {
    std::string t;
    for (char c : text) t += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Surrounding white space is allowed, as the usual truth-value reading allows it.
    auto b = t.find_first_not_of(" \t");
    // When b is npos the text is empty or blank, and t becomes empty and matches neither word. "
    // TRUE " becomes "true".
    auto e = t.find_last_not_of(" \t");
    t = b == std::string::npos ? std::string() : t.substr(b, e - b + 1);
    if (t == "true") return out = true, true;
    if (t == "false") return out = false, true;
    return false;
}

}  // namespace

std::optional<std::vector<QAValue>> QAToolsInputTextInfo::TryToConvertArgs(
    const std::vector<std::string>& texts) const {
    if (texts.size() != argTypes.size()) {
        engine::Log::Warning("Invalid amount of args to execute the funcion " + methodInfo->Name());
        return std::nullopt;
    }
    // All or nothing: the first text that fails drops the values already read. The type of each
    // local v selects the variant's alternative, which Invoke later compares with the parameter's
    // type name.
    std::vector<QAValue> values;
    for (size_t i = 0; i < texts.size(); ++i) {
        const std::string& text = texts[i];
        switch (argTypes[i]) {
            case ArgTypes::Int: {
                int v = 0;
                if (!ParseNumber(text, v))
                    return engine::Log::Error("Could not convert " + text + " to int"), std::nullopt;
                values.emplace_back(v);
                break;
            }
            case ArgTypes::Float: {
                float v = 0;
                if (!ParseNumber(text, v))
                    return engine::Log::Error("Could not convert " + text + " to float"), std::nullopt;
                values.emplace_back(v);
                break;
            }
            case ArgTypes::Double: {
                double v = 0;
                if (!ParseNumber(text, v))
                    return engine::Log::Error("Could not convert " + text + " to double"), std::nullopt;
                values.emplace_back(v);
                break;
            }
            case ArgTypes::Bool: {
                bool v = false;
                if (!ParseBool(text, v))
                    return engine::Log::Error("Could not convert " + text + " to bool"), std::nullopt;
                values.emplace_back(v);
                break;
            }
            case ArgTypes::String:
                values.emplace_back(text);
                break;
        }
    }
    return values;
}

bool QAToolsInputTextInfo::Invoke(const std::vector<std::string>& texts) const {
    // Checked before converting, because the entries from the unknown type onward still hold the
    // Int filler.
    if (!usable) {
        engine::Log::Error("[QATools] " + methodInfo->Name() +
                           " takes a value no input can give; not called");
        return false;
    }
    auto values = TryToConvertArgs(texts);
    if (!values) return false;
    return methodInfo->Invoke(*values).has_value();
}

engine::Task<std::string> QAToolsLabelInfo::GetValue() const {
    auto result = methodInfo->Invoke(args);
    if (!result || !result->text)
        throw std::runtime_error("[QATools] " + methodInfo->Name() + " gave no text");
    // Moved out of the result so that this coroutine owns the task while it waits for it.
    engine::Task<std::string> text = std::move(*result->text);
    co_return co_await std::move(text);
}

engine::Task<void> QAToolsLabelInfo::PropertyDrawUpdate(std::shared_ptr<QAToolsLabelInfo> info,
                                                        LabelView view, std::function<bool()> alive) {
    // Seconds become whole milliseconds, 0.25 giving 250; a negative delay counts as 0.
    const int delayMs = static_cast<int>(std::lround(std::max(0.0f, info->updateDelay) * 1000));
    while (alive()) {
        if (view.isActive()) {
            std::string text = co_await info->GetValue();
            // The label may have gone while the text was awaited, so this is asked again before
            // the view is touched.
            if (!alive()) co_return;
            view.setText(text);
        }
        // Real time: a tester who stops the game's time still sees the labels move.
        co_await engine::DelayRealtime(delayMs);
    }
}

bool QAToolsCreditsButtonInfo::Invoke(const std::string& creditId, double amount) const {
    // The order and kinds here are the contract: a credits operation takes a std::string and then
    // a double.
    std::vector<QAValue> values{creditId, amount};
    return methodInfo->Invoke(values).has_value();
}

std::optional<double> QAToolsCreditsButtonInfo::GetValue() const {
    // Written 0.0 because a plain 0 would be an int, which Invoke refuses for a "Double"
    // parameter.
    std::vector<QAValue> values{CreditId, 0.0};
    auto result = methodInfo->Invoke(values);
    if (!result || !result->number) return std::nullopt;
    return result->number;
}

void QAToolsCounterData::UpdateValue(int newValue) {
    // Stored before the signal fires, so a listener reading the counter sees the new value. The
    // signal fires even when the value is unchanged.
    Value = newValue;
    OnUpdate(*this);
}

void QAToolsCounterData::UpdateValue(const QAToolsCounterData& other) {
    if (other.ID != ID) return;
    UpdateValue(other.Value);
}

std::string QAToolsCounterData::ToString() const {
    return Name + ": " + std::to_string(Value);
}

void QAToolsCounterListInfo::FetchFullCounterList() {
    // The typed null pointer makes the variant hold the counter kind, so the type check passes. If
    // the call is refused, the previous list stays.
    std::vector<QAValue> values{std::shared_ptr<QAToolsCounterData>(), 0};
    auto result = methodInfo->Invoke(values);
    if (result && result->counters) _counterList = *result->counters;
}

const std::vector<std::shared_ptr<QAToolsCounterData>>& QAToolsCounterListInfo::GetCounterDataList() {
    FetchFullCounterList();
    return _counterList;
}

// The counters the operation returns are dropped; the new count shows at the next
// GetCounterDataList(), which fetches again.
void QAToolsCounterListInfo::UpdateCounter(std::shared_ptr<QAToolsCounterData> counter, int amount) const {
    std::vector<QAValue> values{std::move(counter), amount};
    methodInfo->Invoke(values);
}

QAToolsRegistry& QAToolsRegistry::Global() {
    static QAToolsRegistry registry;
    return registry;
}

std::vector<std::string> QAToolsRegistry::Categories() const {
    return categories_;
}

void QAToolsRegistry::Note(const std::string& category) {
    // Adding a name only once keeps the order of first declaration: "Wallet", "Lives", "Wallet"
    // gives two categories.
    if (std::find(categories_.begin(), categories_.end(), category) == categories_.end())
        categories_.push_back(category);
}

// Builds a temporary binder, so it works without a panel; the empty colour given to it is never
// drawn.
bool QAToolsRegistry::PressButton(const std::string& category, const std::string& buttonName) const {
    if (buttonName.empty()) {
        for (const auto& b : categoryButtons)
            if (b.declaration.category == category)
                return QAToolsCategoryLevelButtonInfo(b.operation, b.declaration.Arguments).Invoke();
        return false;
    }
    for (const auto& b : buttons)
        if (b.declaration.category == category && b.declaration.ButtonName == buttonName)
            return QAToolsButtonInfo(b.operation, b.declaration.Arguments, {}, buttonName).Invoke();
    return false;
}

}  // namespace QAToolsPanel
