/*
 * Connects the localized labels and images to the UI toolkit's components on the same object. The
 * Find functions return a sink already present or add an adapter if there is a component for it to
 * drive, else null.
 */
#include "ui/framework/localization/UiTextSink.h"

#include "engine/core/Folders.h"
#include "engine/render/Texture.h"

namespace Voredude::Localization {

engine::ui::Text* UiTextSink::Target() const {
    // Looked up at each use and not cached, so the adapter holds no pointer to a text element that
    // may go away.
    return GetComponent<engine::ui::Text>();
}

void UiTextSink::SetText(const std::string& text) {
    if (auto* t = Target()) t->SetText(text);
}

std::string UiTextSink::GetText() const {
    auto* t = Target();
    return t ? t->GetText() : std::string();
}

bool UiImageSink::TrySetSpriteFromResources(const std::string& path) {
    auto* image = GetComponent<engine::ui::Image>();
    if (!image) return false;
    // A path "icons/a" becomes resources/icons/a.png under the streaming assets folder.
    auto file = engine::SafeJoin(engine::Folders::StreamingAssetsPath() / "resources", path + ".png");
    if (!file) return false;
    auto sprite = engine::Sprite::Load(file->string(), path);
    if (!sprite) return false;
    // Reached only with a loaded sprite, so each failure above leaves the image as it was.
    image->SetSprite(std::move(sprite));
    return true;
}

ITextSink* FindTextSink(engine::GameObject& object) {
    if (auto* sink = object.GetComponent<ITextSink>()) return sink;
    if (!object.GetComponent<engine::ui::Text>()) return nullptr;
    return object.AddComponent<UiTextSink>();
}

IImageSink* FindImageSink(engine::GameObject& object) {
    if (auto* sink = object.GetComponent<IImageSink>()) return sink;
    if (!object.GetComponent<engine::ui::Image>()) return nullptr;
    return object.AddComponent<UiImageSink>();
}

}  // namespace Voredude::Localization
