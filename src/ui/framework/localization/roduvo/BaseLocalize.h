#pragma once
// Components that show a maker-library key on their object and follow language changes.
// TextLocalize shows it on text elements (ITextSink: a plain one gets the text as it is, a
// rendered one with backslash-n pairs as line breaks); ImageLocalize reads the text as the
// path of a sprite in the built-in resources and shows that sprite (IImageSink).
#include <string>
#include <vector>

#include "engine/core/Signal.h"
#include "engine/scene/Behaviour.h"
#include "ui/framework/localization/ITextSink.h"

namespace ZizivodiVuruv::RoduvoLocalization::UI {

class BaseLocalize : public engine::Behaviour {
public:
    const std::string& Key() const { return key; }
    // Stores the key and shows its text.
    void SetKey(const std::string& value);
    void InsertValue(const std::string& value);
    void InsertValues(const std::vector<std::string>& values);
    void ClearValues();

protected:
    void Awake() override;
    void OnDestroy() override;
    virtual void OnLocalizationLanguageChange(const std::string& oldLanguage, const std::string& newLanguage);
    virtual void Localize(const std::string& value) = 0;

    std::string key;
    std::vector<std::string> substitutionValues;

private:
    engine::ScopedConnection languageConnection_;
};

class TextLocalize : public BaseLocalize {
protected:
    void Awake() override;
    void Localize(const std::string& value) override;

private:
    Voredude::Localization::ITextSink* Text = nullptr;
    Voredude::Localization::ITextSink* TMPText = nullptr;
};

class ImageLocalize : public BaseLocalize {
protected:
    void Start() override;
    void OnDestroy() override;
    void Localize(const std::string& value) override;

private:
    Voredude::Localization::IImageSink* Image = nullptr;
    engine::CancellationTokenSource loading_;
};

}  // namespace ZizivodiVuruv::RoduvoLocalization::UI
