#pragma once
// A text label on a canvas: UTF-8 text in the DejaVu font at a size, wrapped to its rectangle
// (or not), aligned at one of nine places, optionally sized down to fit (auto size between a
// minimum and a maximum), with the rich-text subset of TextLayout.h. Layout works headless; the
// results (line count, bounds, preferred size, per-character quads) can be read by code that
// animates characters, and quads it changes are drawn until the text lays out again.
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/TextLayout.h"

namespace engine::ui {

struct TextMargins {
    float left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const TextMargins&) const = default;
};

class Text : public Graphic, public ILayoutElement {
public:
    Text();

    const std::string& GetText() const { return text_; }
    void SetText(std::string text);
    float FontSize() const { return fontSize_; }
    void SetFontSize(float size);
    bool Bold() const { return bold_; }
    void SetBold(bool bold);
    TextAnchor Alignment() const { return alignment_; }
    void SetAlignment(TextAnchor a);
    bool WordWrapping() const { return wordWrapping_; }
    void SetWordWrapping(bool wrap);
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool v);
    float FontSizeMin() const { return fontSizeMin_; }
    float FontSizeMax() const { return fontSizeMax_; }
    void SetFontSizeRange(float min, float max);
    bool RichText() const { return richText_; }
    void SetRichText(bool v);
    float LineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float hundredthsOfSize);
    TextMargins Margins() const { return margins_; }
    void SetMargins(TextMargins m);
    // The icons <sprite> tags name (the default asset when none is set).
    std::shared_ptr<SpriteAsset> GetSpriteAsset() const;
    void SetSpriteAsset(std::shared_ptr<SpriteAsset> asset);

    // Results of the layout at the current rectangle.
    float EffectiveFontSize() const;
    int LineCount() const;
    std::string GetParsedText() const;
    // The laid-out text relative to the pivot (y up).
    Rect TextBounds() const;
    float PreferredWidth() const;
    float PreferredHeight() const;
    const TextLayoutResult& GetLayout() const;

    struct CharacterQuad {
        char32_t character = 0;
        bool visible = false;
        bool isSprite = false;
        Vector2 vertices[4];  // bottom-left, top-left, top-right, bottom-right; local, y up
        float baseline = 0;   // local y
        int line = 0;
    };
    // One entry per laid-out character (blanks included, not visible).
    std::vector<CharacterQuad>& CharacterQuads();
    // Lays out again now; the quads go back to their laid-out places.
    void ForceMeshUpdate();

    void Draw(UiDrawContext& context) override;
    float PreferredSize(Axis axis) const override;
    void CollectLayoutInputs(LayoutInputs& inputs) const override;

private:
    void Changed() {
        ++version_;
        MarkLayoutChanged(*this);
    }
    void EnsureParsed() const;
    void EnsureLayout() const;
    Rect Area() const;  // the rectangle minus the margins, local
    TextSettings Settings(float size, float width, float height) const;

    std::string text_;
    float fontSize_ = 36;
    bool bold_ = false;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    bool wordWrapping_ = true;
    bool autoSize_ = false;
    float fontSizeMin_ = 18, fontSizeMax_ = 72;
    bool richText_ = true;
    float lineSpacing_ = 0;
    TextMargins margins_;
    std::shared_ptr<SpriteAsset> spriteAsset_;

    uint64_t version_ = 1;
    mutable uint64_t laidOutVersion_ = 0;
    mutable Vector2 laidOutSize_{-1, -1};
    mutable std::vector<RichElement> elements_;
    mutable uint64_t parsedVersion_ = 0;
    mutable TextLayoutResult layout_;
    mutable std::vector<CharacterQuad> quads_;
    mutable uint64_t preferredVersion_[2] = {0, 0};
    mutable float preferredWidthFor_ = -1;
    mutable float preferred_[2] = {0, 0};
};

}  // namespace engine::ui
