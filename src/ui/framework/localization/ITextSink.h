#pragma once
// What the localized labels need of a text element: set and read its text. The UI toolkit's
// text elements implement it (adapter components on the same object). Plain sinks receive the
// text as it is; rendered sinks (rich text) get backslash-n pairs as line breaks from the
// maker's localize component.
#include <string>

namespace Voredude::Localization {

class ITextSink {
public:
    enum class Kind { Plain, Rendered };
    virtual ~ITextSink() = default;
    virtual void SetText(const std::string& text) = 0;
    virtual std::string GetText() const = 0;
    virtual Kind TextKind() const { return Kind::Rendered; }
};

// What the maker's image localize component needs of an image: show the sprite stored in the
// built-in resources under a path. False when there is no such sprite (the image stays).
class IImageSink {
public:
    virtual ~IImageSink() = default;
    virtual bool TrySetSpriteFromResources(const std::string& path) = 0;
};

}  // namespace Voredude::Localization
