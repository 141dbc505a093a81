/*
 * Parses lists of named items with numeric parameters and keeps the table that turns a processor
 * name into an object. ParseNamedInputItems cuts the text at separators outside parentheses, and
 * ParseItem reads each piece into a name and its parameters. Parsing never consults the table, so
 * an unknown name fails only in Create.
 */
#include "engine/input/InputProcessor.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <stdexcept>

namespace engine::input {

namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char may hold.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

std::map<std::string, InputProcessors::Factory>& Table() {
    // Built on first use, so a registration made during static initialization still finds a
    // constructed table.
    static std::map<std::string, InputProcessors::Factory> table;
    return table;
}

NamedInputItem ParseItem(std::string_view text, std::string_view whole) {
    NamedInputItem item;
    auto open = text.find('(');
    if (open == std::string_view::npos) {
        item.name = std::string(Trim(text));
    } else {
        // The caller passes trimmed, non-empty text, so back() is valid and anything after the
        // closing parenthesis, as in "Tap(x=1)z", is refused.
        if (text.back() != ')')
            throw std::invalid_argument("malformed input item list: \"" + std::string(whole) + "\"");
        item.name = std::string(Trim(text.substr(0, open)));
        // Drops both parentheses: "Tap(a=1)" has size 8 and open 3, leaving 3 characters, "a=1".
        std::string_view args = text.substr(open + 1, text.size() - open - 2);
        // Blank arguments end the loop, so "Tap()" and a trailing comma are accepted; an empty
        // entry before another one throws.
        while (!Trim(args).empty()) {
            auto comma = args.find(',');
            std::string_view pair = Trim(args.substr(0, comma));
            auto eq = pair.find('=');
            if (eq == std::string_view::npos) {
                throw std::invalid_argument("malformed parameter in \"" + std::string(whole) + "\"");
            }
            std::string key(Trim(pair.substr(0, eq)));
            std::string value(Trim(pair.substr(eq + 1)));
            char* end = nullptr;
            float number = std::strtof(value.c_str(), &end);
            // strtof stops at the first character it cannot use, so "0.3s" leaves end on 's' and
            // is rejected.
            if (key.empty() || value.empty() || *end != '\0') {
                throw std::invalid_argument("malformed parameter in \"" + std::string(whole) + "\"");
            }
            item.parameters[key] = number;
            if (comma == std::string_view::npos) break;
            args.remove_prefix(comma + 1);
        }
    }
    if (item.name.empty())
        throw std::invalid_argument("malformed input item list: \"" + std::string(whole) + "\"");
    return item;
}

}  // namespace

std::vector<NamedInputItem> ParseNamedInputItems(std::string_view text) {
    std::vector<NamedInputItem> items;
    int depth = 0;
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        // A made-up ';' one past the end closes the last item without a separate step after the
        // loop.
        char c = i < text.size() ? text[i] : ';';
        if (c == '(') ++depth;
        if (c == ')') --depth;
        // Checked at every character because text like ")(" would balance out to zero by the end.
        if (depth < 0)
            throw std::invalid_argument("malformed input item list: \"" + std::string(text) + "\"");
        if ((c == ';' || c == ',') && depth == 0) {
            std::string_view part = Trim(text.substr(start, i - start));
            if (!part.empty()) items.push_back(ParseItem(part, text));
            start = i + 1;
        }
    }
    if (depth != 0) throw std::invalid_argument("malformed input item list: \"" + std::string(text) + "\"");
    return items;
}

void InputProcessors::Register(std::string name, Factory factory) {
    // Storing under the lowercased name matches the lookups below; registering a name again
    // replaces its factory.
    Table()[Lower(name)] = std::move(factory);
}

bool InputProcessors::IsRegistered(std::string_view name) {
    return Table().count(Lower(name)) > 0;
}

std::unique_ptr<InputProcessor> InputProcessors::Create(std::string_view name,
                                                        const InputParameters& parameters) {
    auto it = Table().find(Lower(name));
    if (it == Table().end()) {
        throw std::invalid_argument("no input processor is registered under the name \"" + std::string(name) +
                                    "\"");
    }
    return it->second(parameters);
}

}  // namespace engine::input
