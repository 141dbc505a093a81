#pragma once
// A static operation the tester panel can call with a list of dynamically typed values. The
// operation knows its parameters' type names (as the panel's input binders read them) and
// checks every value against its parameter before it calls: a value of the wrong kind, or the
// wrong number of values, calls nothing and says so, where an unchecked call would read one
// kind of value as another.
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/Task.h"

namespace QAToolsPanel {

class QAToolsCounterData;

// The value kinds a text input converts to.
enum class ArgTypes { Int = 0, Float = 1, Double = 2, Bool = 3, String = 4 };

// One argument: the five input kinds, plus a counter (or none) for counter lists.
using QAValue = std::variant<int, float, double, bool, std::string, std::shared_ptr<QAToolsCounterData>>;

// What an operation gave back; only the part its kind returns is set.
struct QAResult {
    std::optional<double> number;                                              // credits steppers
    std::optional<engine::Task<std::string>> text;                             // labels
    std::optional<std::vector<std::shared_ptr<QAToolsCounterData>>> counters;  // counter lists
};

namespace detail {
template <class T>
struct QAParameter {
    static constexpr bool supported = false;
};
template <>
struct QAParameter<int> {
    static constexpr bool supported = true;
    static constexpr const char* name = "Int32";
};
template <>
struct QAParameter<float> {
    static constexpr bool supported = true;
    static constexpr const char* name = "Single";
};
template <>
struct QAParameter<double> {
    static constexpr bool supported = true;
    static constexpr const char* name = "Double";
};
template <>
struct QAParameter<bool> {
    static constexpr bool supported = true;
    static constexpr const char* name = "Boolean";
};
template <>
struct QAParameter<std::string> {
    static constexpr bool supported = true;
    static constexpr const char* name = "String";
};
template <>
struct QAParameter<std::shared_ptr<QAToolsCounterData>> {
    static constexpr bool supported = true;
    static constexpr const char* name = "QAToolsCounterData";
};

template <class R>
void StoreResult(QAResult& out, R&& value) {
    using V = std::decay_t<R>;
    if constexpr (std::is_same_v<V, engine::Task<std::string>>)
        out.text.emplace(std::forward<R>(value));
    else if constexpr (std::is_same_v<V, std::vector<std::shared_ptr<QAToolsCounterData>>>)
        out.counters = std::forward<R>(value);
    else if constexpr (std::is_arithmetic_v<V>)
        out.number = static_cast<double>(value);
}
}  // namespace detail

class QAOperation {
public:
    using Invoker = std::function<QAResult(std::span<const QAValue>)>;

    QAOperation(std::string name, std::vector<std::string> parameterTypeNames, Invoker invoker)
        : name_(std::move(name)),
          parameterTypeNames_(std::move(parameterTypeNames)),
          invoker_(std::move(invoker)) {}

    const std::string& Name() const { return name_; }
    // The parameters' type names: "Int32", "Single", "Double", "Boolean", "String", or the name
    // of a type no input can give (such an operation cannot be called from an input).
    const std::vector<std::string>& ParameterTypeNames() const { return parameterTypeNames_; }

    // Calls the operation when every value fits its parameter; otherwise logs an error naming
    // the operation and the first misfit and calls nothing (nullopt).
    std::optional<QAResult> Invoke(std::span<const QAValue> args) const;

private:
    std::string name_;
    std::vector<std::string> parameterTypeNames_;
    Invoker invoker_;
};

// An operation over a plain function. Parameters may be int, float, double, bool,
// std::string (taken by value or const reference), a counter, or any other type, which only
// makes the operation uncallable with values.
template <class R, class... Params>
std::shared_ptr<QAOperation> MakeOperation(std::string name, R (*fn)(Params...),
                                           std::vector<std::string> otherTypeNames = {}) {
    std::vector<std::string> names;
    [[maybe_unused]] size_t other = 0;
    (
        [&] {
            using P = std::decay_t<Params>;
            if constexpr (detail::QAParameter<P>::supported)
                names.emplace_back(detail::QAParameter<P>::name);
            else
                names.emplace_back(other < otherTypeNames.size() ? otherTypeNames[other++] : "Object");
        }(),
        ...);
    auto invoker = [fn](std::span<const QAValue> args) -> QAResult {
        QAResult result;
        if constexpr ((detail::QAParameter<std::decay_t<Params>>::supported && ...)) {
            auto call = [&]<size_t... I>(std::index_sequence<I...>)->decltype(auto) {
                return fn(std::get<std::decay_t<Params>>(args[I])...);
            };
            if constexpr (std::is_void_v<R>)
                call(std::index_sequence_for<Params...>{});
            else
                detail::StoreResult(result, call(std::index_sequence_for<Params...>{}));
        }
        return result;
    };
    return std::make_shared<QAOperation>(std::move(name), std::move(names), std::move(invoker));
}

// The kind a parameter type name stands for, if an input can give it.
std::optional<ArgTypes> ArgTypeOf(const std::string& typeName);
// The type name of a value's kind, as ParameterTypeNames() spells it.
std::string TypeNameOf(const QAValue& value);

}  // namespace QAToolsPanel
