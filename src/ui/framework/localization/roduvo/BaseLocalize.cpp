/*
 * Turns a key into text through the Localization instance and hands the result to the virtual
 * Localize, which writes it to text sinks or loads a sprite. Setting or clearing values, changing
 * the key and a language change all end in that one call. The base Awake subscribes to language
 * changes and the base OnDestroy unsubscribes, so overrides of either must call the base version.
 */
#include "ui/framework/localization/roduvo/BaseLocalize.h"

#include "engine/core/Folders.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "ui/framework/localization/UiTextSink.h"
#include "ui/framework/localization/roduvo/Localization.h"

namespace ZizivodiVuruv::RoduvoLocalization::UI {

using Voredude::Localization::ITextSink;

namespace {
// With no library object the result is an empty string, which blanks a text label but leaves an
// image as it is.
std::string Lookup(const std::string& key) {
    Localization* library = Localization::Instance();
    return library ? library->Get(key) : std::string();
}
std::string LookupFormatted(const std::string& key, const std::vector<std::string>& values) {
    Localization* library = Localization::Instance();
    return library ? library->GetAndFormat(key, values) : std::string();
}
}  // namespace

void BaseLocalize::Awake() {
    if (Localization* library = Localization::Instance()) {
        languageConnection_ = library->OnLocalizationLanguageChange.Connect(
            [this](const std::string& o, const std::string& n) { OnLocalizationLanguageChange(o, n); });
    }
}

void BaseLocalize::OnDestroy() {
    // The connected handler captures this, so it must be cut before the component goes away.
    languageConnection_.Disconnect();
}

void BaseLocalize::SetKey(const std::string& value) {
    key = value;
    Localize(Lookup(key));
}

// Both language names are ignored because the library has already switched when it emits the
// signal, so a plain lookup gives the new text.
void BaseLocalize::OnLocalizationLanguageChange(const std::string&, const std::string&) {
    Localize(LookupFormatted(key, substitutionValues));
}

void BaseLocalize::InsertValue(const std::string& value) {
    substitutionValues.push_back(value);
    Localize(LookupFormatted(key, substitutionValues));
}

void BaseLocalize::InsertValues(const std::vector<std::string>& values) {
    // Values add up in call order and fill placeholders by position: InsertValue("3") followed by
    // InsertValues({"5"}) gives {0} = 3 and {1} = 5.
    substitutionValues.insert(substitutionValues.end(), values.begin(), values.end());
    Localize(LookupFormatted(key, substitutionValues));
}

void BaseLocalize::ClearValues() {
    substitutionValues.clear();
    Localize(Lookup(key));
}

void TextLocalize::Awake() {
    BaseLocalize::Awake();
    Localize(Lookup(key));
}

void TextLocalize::Localize(const std::string& value) {
    if (key.empty()) return;
    if (!Text || !TMPText) {
        // Must run before GetComponents, since it may add the sink that the search below is to
        // find. Its result is not needed here.
        Voredude::Localization::FindTextSink(GetGameObject());  // adapts an engine Text if there is one
        std::vector<ITextSink*> sinks;
        GetGameObject().GetComponents<ITextSink>(sinks);
        for (ITextSink* sink : sinks) {
            // The first sink of each kind wins and is kept for later calls.
            if (!Text && sink->TextKind() == ITextSink::Kind::Plain) Text = sink;
            if (!TMPText && sink->TextKind() == ITextSink::Kind::Rendered) TMPText = sink;
        }
    }
    if (Text) Text->SetText(value);
    if (TMPText) {
        std::string rendered;
        rendered.reserve(value.size());
        for (size_t i = 0; i < value.size(); ++i) {
            // Two characters become one line break, so a\nb written with a backslash shrinks from
            // four characters to three. The bounds check leaves a lone backslash at the end
            // unchanged.
            if (value[i] == '\\' && i + 1 < value.size() && value[i + 1] == 'n') {
                rendered.push_back('\n');
                ++i;
            } else {
                rendered.push_back(value[i]);
            }
        }
        TMPText->SetText(rendered);
    }
}

void ImageLocalize::Start() {
    Localize(Lookup(key));
}

void ImageLocalize::OnDestroy() {
    BaseLocalize::OnDestroy();
    // Stops a load still waiting for its frame from using the image sink after the object is
    // destroyed.
    loading_.Cancel();
}

void ImageLocalize::Localize(const std::string& value) {
    if (key.empty()) return;
    if (!Image) Image = Voredude::Localization::FindImageSink(GetGameObject());
    if (!Image || value.empty()) return;
    // The path comes from text data: only a plain relative resource path may be loaded.
    if (!engine::IsSafeRelativePath(value)) {
        engine::Log::Error("[RoduvoLocalization] '" + value + "' is not a resource path");
        return;
    }
    // Of several changes within one frame just the last path is loaded. A fresh source is needed
    // because the old one stays cancelled.
    loading_.Cancel();
    loading_ = engine::CancellationTokenSource();
    auto token = loading_.Token();
    auto* image = Image;
    StartTask([image, value, token]() -> engine::Task<> {
        co_await engine::NextFrame();
        if (token.IsCancellationRequested()) co_return;
        image->TrySetSpriteFromResources(value);
    }).Forget();
}

}  // namespace ZizivodiVuruv::RoduvoLocalization::UI
