#pragma once
// Connects localized labels to the engine's UI elements: a UiTextSink shows localized text on
// the engine Text of its object, a UiImageSink a sprite from the built-in resources on its
// Image. The Find helpers return a sink that is already on the object, or add one over the
// engine element there, or give null when the object has neither.
#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/framework/localization/ITextSink.h"

namespace Voredude::Localization {

class UiTextSink : public engine::Behaviour, public ITextSink {
public:
    void SetText(const std::string& text) override;
    std::string GetText() const override;

private:
    engine::ui::Text* Target() const;
};

class UiImageSink : public engine::Behaviour, public IImageSink {
public:
    // Loads "<streaming assets>/resources/<path>.png"; false when it cannot be loaded.
    bool TrySetSpriteFromResources(const std::string& path) override;
};

ITextSink* FindTextSink(engine::GameObject& object);
IImageSink* FindImageSink(engine::GameObject& object);

}  // namespace Voredude::Localization
