#pragma once
// Value processors applied to what an action reads, looked up by a registered name ("OneMinus").
// A processor is written for one value type (InputProcessorOf<float> or <Vector2>); an action
// applies the processors of the type it reads and passes the others by.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine::input {

class InputControl;

// Named numeric parameters written after a name: "Tap(duration=0.3,slop=12)".
using InputParameters = std::map<std::string, float, std::less<>>;

struct NamedInputItem {
    std::string name;
    InputParameters parameters;
};

// Parses "A;B(x=1,y=2)" (';' or ',' between items outside parentheses). Throws
// std::invalid_argument on a malformed list.
std::vector<NamedInputItem> ParseNamedInputItems(std::string_view text);

class InputProcessor {
public:
    virtual ~InputProcessor() = default;
};

template <typename T>
class InputProcessorOf : public InputProcessor {
public:
    virtual T Process(T value, const InputControl* control) = 0;
};

// The process-wide table of processor names. Names compare case-insensitively. Registration
// happens once at start-up, before any action set naming the processor is built.
class InputProcessors {
public:
    using Factory = std::function<std::unique_ptr<InputProcessor>(const InputParameters&)>;

    static void Register(std::string name, Factory factory);
    template <typename P>
    static void Register(std::string name) {
        Register(std::move(name), [](const InputParameters&) { return std::make_unique<P>(); });
    }
    static bool IsRegistered(std::string_view name);
    // Throws std::invalid_argument for a name that was never registered.
    static std::unique_ptr<InputProcessor> Create(std::string_view name, const InputParameters& parameters);
};

}  // namespace engine::input
