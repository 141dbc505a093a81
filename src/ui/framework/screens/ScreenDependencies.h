#pragma once
// The few things the framework's screens and widgets need from subsystems that sit above or
// beside them (localization, analytics, content templates). Each is a small interface owned
// here and looked up in GameServices at the point of use; the subsystem that provides the
// real thing registers an implementation (or an adapter) under it. Without one registered,
// the screens keep their designer texts and the loading screen keeps looking for a player id.
#include <functional>
#include <string>
#include <unordered_map>

#include "engine/core/Signal.h"
#include "engine/localization/SmartFormat.h"

namespace engine {
class GameObject;
}

namespace Voredude::UI {

// Localized texts by table and entry, and the selected locale.
class ILocalizedTextSource {
public:
    virtual ~ILocalizedTextSource() = default;
    // The entry's text in the selected locale; empty when the table or entry is missing.
    virtual std::string GetLocalizedString(const std::string& table, const std::string& entry) = 0;
    // The same with the entry's named placeholders ("{time}") filled from `arguments`. A text with
    // placeholders is only ever looked up this way: without its arguments it cannot be formatted.
    // By default the plain text with the placeholders filled in.
    virtual std::string GetFormattedString(const std::string& table, const std::string& entry,
                                           const std::unordered_map<std::string, std::string>& arguments);
    // The selected locale's name ("English"), empty before one is selected.
    virtual std::string SelectedLocaleName() const = 0;
    virtual engine::Signal<>& OnLocaleChanged() = 0;
};

inline std::string ILocalizedTextSource::GetFormattedString(
    const std::string& table, const std::string& entry,
    const std::unordered_map<std::string, std::string>& arguments) {
    try {
        return engine::localization::FormatNamed(GetLocalizedString(table, entry), arguments);
    } catch (const engine::localization::FormatError&) {
        return {};
    }
}

// The analytics sink's view of the signed-in player.
class IAnalyticsUserIdSource {
public:
    virtual ~IAnalyticsUserIdSource() = default;
    // The platform user's id once known, otherwise empty.
    virtual std::string GetUserId() = 0;
};

// An object template: makes a copy under a parent and returns it.
using ObjectTemplate = std::function<engine::GameObject*(engine::GameObject* parent)>;

// A reference to an object template in an asset bundle; Load gives an empty template when the
// asset is missing.
struct ObjectTemplateReference {
    std::string bundleName;
    std::string assetName;
    std::function<ObjectTemplate()> loader;

    ObjectTemplate Load() const { return loader ? loader() : ObjectTemplate{}; }
};

}  // namespace Voredude::UI
