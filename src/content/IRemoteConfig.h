#pragma once
// The remote configuration as the maker's libraries see it (the ad mediation, the survey
// service): typed values by key.
#include <optional>
#include <string>

#include "content/RemoteJsonReader.h"

namespace ZizivodiVuruv::Firebase {

class IRemoteConfig {
public:
    virtual ~IRemoteConfig() = default;

    // The key's value read as JSON into a T (member names without regard to case): the local
    // default first, then the remote value over it, so a remote object that names only some
    // members keeps the default's other members. None when the key has neither value. A text
    // that does not read as a T is logged once and skipped (the default stands).
    template <typename T>
    std::optional<T> GetValue(const std::string& key) {
        auto sources = SourcesOf(key);
        if (!sources.found) return std::nullopt;
        T value{};
        bool have = false;
        if (!sources.defaultText.empty()) {
            try {
                RemoteJsonReader::ReadOver(sources.defaultText, value);
                have = true;
            } catch (const RemoteDataReadError& e) {
                ReportUnreadable(key, sources.defaultText, e.what());
                value = T{};
            }
        }
        if (sources.remoteText) {
            T over = value;
            try {
                RemoteJsonReader::ReadOver(*sources.remoteText, over);
                value = std::move(over);
                have = true;
            } catch (const RemoteDataReadError& e) {
                ReportUnreadable(key, *sources.remoteText, e.what());
            }
        }
        if (!have) return std::nullopt;
        return value;
    }

protected:
    struct ValueSources {
        bool found = false;
        std::string defaultText;                // empty when the key has no local default
        std::optional<std::string> remoteText;  // a remote value that passed its schema
    };
    // Runs the lookup rules of the text GetValue (initialisation check, validity, log lines).
    virtual ValueSources SourcesOf(const std::string& key) = 0;
    virtual void ReportUnreadable(const std::string& key, const std::string& text,
                                  const std::string& reason) = 0;
};

}  // namespace ZizivodiVuruv::Firebase
