/*
 * Turns a string into parsed elements, a glyph layout and one quad per character or sprite, each
 * built when first needed. Setters only mark a change; EnsureParsed and EnsureLayout compare
 * version numbers to see what is stale, even from const getters. Preferred sizes need just the
 * parsed elements and have their own cache. Draw refreshes the layout, sorts the quads into
 * batches by texture and hands these to the renderer.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/render/Font.h"
#include "engine/render/IRenderer.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

Text::Text() {
    SetColor({0.196f, 0.196f, 0.196f, 1});
}

void Text::SetText(std::string text) {
    // Setting the same string again, say every frame, keeps the cached layout.
    if (text == text_) return;
    text_ = std::move(text);
    Changed();
}
void Text::SetFontSize(float size) {
    fontSize_ = std::max(size, 1.0f);
    Changed();
}
void Text::SetBold(bool bold) {
    bold_ = bold;
    Changed();
}
void Text::SetAlignment(TextAnchor a) {
    alignment_ = a;
    Changed();
}
void Text::SetWordWrapping(bool wrap) {
    wordWrapping_ = wrap;
    Changed();
}
void Text::SetAutoSize(bool v) {
    autoSize_ = v;
    Changed();
}
void Text::SetFontSizeRange(float min, float max) {
    // A minimum above the maximum is lowered to it, so (40, 10) gives 10 to 10. Neither limit goes
    // below 1.
    fontSizeMin_ = std::max(1.0f, std::min(min, max));
    fontSizeMax_ = std::max(fontSizeMin_, max);
    Changed();
}
void Text::SetRichText(bool v) {
    richText_ = v;
    Changed();
}
void Text::SetLineSpacing(float v) {
    lineSpacing_ = v;
    Changed();
}
void Text::SetMargins(TextMargins m) {
    margins_ = m;
    Changed();
}
std::shared_ptr<SpriteAsset> Text::GetSpriteAsset() const {
    return spriteAsset_ ? spriteAsset_ : SpriteAsset::Default();
}
void Text::SetSpriteAsset(std::shared_ptr<SpriteAsset> asset) {
    spriteAsset_ = std::move(asset);
    Changed();
}

Rect Text::Area() const {
    RectTransform* rt = GetRectTransform();
    Rect r = rt ? rt->GetRect() : Rect{};
    // The rectangle's y runs upwards, so the bottom margin shifts its origin while the top one
    // only reduces the height. Margins larger than the rectangle leave a size of zero, not a
    // negative one.
    return {r.x + margins_.left, r.y + margins_.bottom,
            std::max(0.0f, r.width - margins_.left - margins_.right),
            std::max(0.0f, r.height - margins_.top - margins_.bottom)};
}

TextSettings Text::Settings(float size, float width, float height) const {
    TextSettings s;
    s.fontSize = size;
    s.bold = bold_;
    s.alignment = alignment_;
    s.wordWrapping = wordWrapping_;
    s.lineSpacing = lineSpacing_;
    s.width = width;
    s.height = height;
    return s;
}

void Text::EnsureParsed() const {
    // Kept apart from the layout's version, because measuring parses without laying out.
    if (parsedVersion_ != version_) {
        // Sprite tags resolve against the asset as it is now.
        elements_ = ParseRichText(text_, richText_, GetSpriteAsset().get());
        parsedVersion_ = version_;
    }
}

void Text::EnsureLayout() const {
    EnsureParsed();
    Rect area = Area();
    Vector2 size{area.width, area.height};
    // The area's size is part of the key, since resizing changes wrapping and auto-sizing without
    // a new version. Reparsing happens only on a new version, which fails this test too, so glyphs
    // that refer to replaced elements are laid out again before use.
    if (laidOutVersion_ == version_ && laidOutSize_ == size) return;
    laidOutVersion_ = version_;
    laidOutSize_ = size;

    float fontSize = fontSize_;
    if (autoSize_) {
        // The largest whole size between the limits at which the text fits the rectangle.
        int lo = static_cast<int>(std::ceil(fontSizeMin_)), hi = static_cast<int>(std::floor(fontSizeMax_));
        // Stands when no size fits, so the text may then overflow.
        int best = lo;
        // A binary search, relying on smaller sizes fitting whenever a larger one does. From 10 to
        // 20 with 16 the largest that fits: 15 fits, 18 does not, 16 fits, 17 does not, so 16 is
        // kept.
        while (lo <= hi) {
            int mid = (lo + hi) / 2;
            TextLayoutResult trial =
                LayoutText(elements_, Settings(static_cast<float>(mid), area.width, area.height));
            // The tolerance keeps rounding errors from rejecting a size that fits exactly.
            bool fits = trial.height <= area.height + 0.01f && trial.width <= area.width + 0.01f;
            if (fits) {
                best = mid;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
        fontSize = static_cast<float>(best);
    }
    layout_ = LayoutText(elements_, Settings(fontSize, area.width, area.height));

    quads_.clear();
    quads_.reserve(layout_.glyphs.size());
    for (auto& g : layout_.glyphs) {
        // Line breaks get no quad. Draw must skip the same glyphs, or its index into quads_ would
        // drift.
        if (g.element->kind == RichElement::Kind::LineBreak) continue;
        CharacterQuad q;
        // Sprites stand in the list as U+FFFC, Unicode's object replacement character.
        q.character = g.element->kind == RichElement::Kind::Character ? g.element->character : 0xFFFC;
        q.visible = g.visible;
        q.isSprite = g.element->kind == RichElement::Kind::Sprite;
        q.line = g.line;
        float x0 = area.x + g.box.x, x1 = area.x + g.box.xMax();
        // The layout measures down from the top, the rectangle up from the bottom. With the area's
        // top at 100, a box at y 10 and 20 high runs from 90 down to 70.
        float yTop = area.yMax() - g.box.y, yBottom = area.yMax() - g.box.yMax();
        q.vertices[0] = {x0, yBottom};
        q.vertices[1] = {x0, yTop};
        q.vertices[2] = {x1, yTop};
        q.vertices[3] = {x1, yBottom};
        q.baseline = area.yMax() - g.baseline;
        quads_.push_back(q);
    }
}

const TextLayoutResult& Text::GetLayout() const {
    EnsureLayout();
    return layout_;
}

float Text::EffectiveFontSize() const {
    return GetLayout().fontSize;
}
int Text::LineCount() const {
    return static_cast<int>(GetLayout().lines.size());
}

std::string Text::GetParsedText() const {
    EnsureLayout();
    return ParsedText(elements_);
}

Rect Text::TextBounds() const {
    const TextLayoutResult& l = GetLayout();
    Rect area = Area();
    // Flipped like the quads: the lower edge comes from the box's yMax.
    return {area.x + l.bounds.x, area.yMax() - l.bounds.yMax(), l.bounds.width, l.bounds.height};
}

// These are the quads Draw reads, so a caller can move or hide characters through the reference.
// The edits last until the next layout rebuilds the list.
std::vector<Text::CharacterQuad>& Text::CharacterQuads() {
    EnsureLayout();
    return quads_;
}

void Text::ForceMeshUpdate() {
    // Resets only the layout's key: elements already parsed for this version are kept, while
    // rebuilding the quads discards edits made to them.
    laidOutVersion_ = 0;
    EnsureLayout();
}

float Text::PreferredWidth() const {
    return PreferredSize(Axis::Horizontal);
}
float Text::PreferredHeight() const {
    return PreferredSize(Axis::Vertical);
}

float Text::PreferredSize(Axis axis) const {
    // The preferred sizes need the parsed text only, not its layout in the current rectangle
    // (which, auto-sized, tries several font sizes).
    EnsureParsed();
    int i = axis == Axis::Horizontal ? 0 : 1;
    // Auto-sized text is measured at its upper limit. The size chosen in EnsureLayout depends on
    // the rectangle, so using it would make the preferred size depend on the current one.
    float size = autoSize_ ? fontSizeMax_ : fontSize_;
    if (axis == Axis::Horizontal) {
        // The width is measured without regard to the rectangle, so the version alone tells
        // whether it is still valid.
        if (preferredVersion_[0] != version_) {
            preferred_[0] =
                LayoutText(elements_, Settings(size, 0, 0)).width + margins_.left + margins_.right;
            preferredVersion_[0] = version_;
        }
        return preferred_[0];
    }
    float width = Area().width;
    // The height depends on where lines wrap, so it is measured again when the width inside the
    // margins changes.
    if (preferredVersion_[i] != version_ || preferredWidthFor_ != width) {
        preferred_[1] =
            LayoutText(elements_, Settings(size, width, 0)).height + margins_.top + margins_.bottom;
        preferredVersion_[1] = version_;
        preferredWidthFor_ = width;
    }
    return preferred_[1];
}

void Text::CollectLayoutInputs(LayoutInputs& inputs) const {
    // Every setting change bumps the version; the rectangle is gathered with the tree.
    inputs.Add(version_);
}

void Text::Draw(UiDrawContext& ctx) {
    // Tested first, so that a renderer without pixels never causes a layout here.
    if (!ctx.renderer.DrawsPixels()) return;
    Color base = DrawColor(ctx.alpha);
    if (base.a <= 0.001f) return;
    EnsureLayout();
    RectTransform* rt = GetRectTransform();
    if (!rt) return;
    Vector3 pos = rt->Position();
    Vector3 scale = GetGameObject().LossyScale();
    auto toRender = [&](Vector2 local) {
        // Local points are scaled about the transform's position: with position 100 and scale 2, a
        // local x of 10 lands at 120.
        return ScreenToRender({pos.x + local.x * scale.x, pos.y + local.y * scale.y});
    };
    Color tint = TintColor();
    float alphaFactor = tint.a * RendererAlpha() * ctx.alpha;

    // One batch of quads per picture (glyph page or sprite texture), kept between draws so that
    // drawing allocates nothing once warm. Drawing happens on the main loop only.
    struct Batch {
        const Texture* texture = nullptr;
        std::vector<Vertex> vertices;
        std::vector<int> indices;
    };
    static std::vector<Batch> batches;
    // Entries from this index on are left over from earlier draws and are kept for the memory
    // their vectors hold.
    size_t used = 0;
    auto batchFor = [&](const Texture* texture) -> Batch& {
        for (size_t i = 0; i < used; ++i) {
            if (batches[i].texture == texture) return batches[i];
        }
        // Growing the list can move its batches, so a returned reference is good only until the
        // next call.
        if (used == batches.size()) batches.emplace_back();
        Batch& b = batches[used++];
        b.texture = texture;
        b.vertices.clear();
        b.indices.clear();
        return b;
    };
    size_t qi = 0;
    for (auto& g : layout_.glyphs) {
        if (g.element->kind == RichElement::Kind::LineBreak) continue;
        // The index advances before the visibility test, so a hidden character still uses up its
        // quad and later ones stay matched.
        const CharacterQuad& q = quads_[qi++];
        if (!q.visible) continue;
        const RichElement& e = *g.element;
        Color c;
        const Texture* texture = nullptr;
        Vector2 uv0, uv1;
        // A copy, because the size correction below must not pile up in the stored quads from draw
        // to draw.
        Vector2 v[4] = {q.vertices[0], q.vertices[1], q.vertices[2], q.vertices[3]};
        if (e.kind == RichElement::Kind::Sprite) {
            if (!e.sprite || !e.sprite->GetTexture()) continue;
            texture = e.sprite->GetTexture().get();
            Rect region = e.sprite->Region();
            float tw = static_cast<float>(std::max(texture->Width(), 1)),
                  th = static_cast<float>(std::max(texture->Height(), 1));
            // Texture coordinates are fractions of the picture: a region from 32 to 96 in a
            // texture 256 wide gives 0.125 to 0.375.
            uv0 = {region.x / tw, region.y / th};
            uv1 = {region.xMax() / tw, region.yMax() / th};
            // A sprite keeps its own colours; the text's colour lends it only its alpha.
            c = {tint.r, tint.g, tint.b, alphaFactor * GetColor().a};
        } else {
            const GlyphImage* image = g.font ? g.font->Image(e.character) : nullptr;
            // A character without a picture draws nothing but keeps its place in the layout.
            if (!image || !image->page) continue;
            texture = image->page;
            float pw = static_cast<float>(texture->Width()), ph = static_cast<float>(texture->Height());
            uv0 = {image->region.x / pw, image->region.y / ph};
            uv1 = {image->region.xMax() / pw, image->region.yMax() / ph};
            // The picture at its own pixel size from the top-left of its box: the font's height
            // can be a pixel short of what the rasteriser makes, and a stretched glyph blurs.
            float dx = image->region.width - g.box.width, dy = image->region.height - g.box.height;
            // The top-left corner stays put: the right corners move by dx and the lower ones by
            // dy. A picture 20 high in a box of 19 reaches 1 further down.
            v[2].x += dx;
            v[3].x += dx;
            v[0].y -= dy;
            v[3].y -= dy;
            Color src = e.hasColor ? e.color : GetColor();
            // A tag's colour replaces the text's, yet still fades with it: tag alpha 1 and text
            // alpha 0.5 give 0.5. Without a tag the source already holds the text's alpha, so the
            // factor is 1 to avoid applying it twice.
            c = {src.r * tint.r, src.g * tint.g, src.b * tint.b,
                 src.a * (e.hasColor ? GetColor().a : 1.0f) * alphaFactor};
        }
        if (c.a <= 0.001f) continue;
        Batch& b = batchFor(texture);
        // Indices count from the start of the batch, so the second quad in one begins at 4.
        int start = static_cast<int>(b.vertices.size());
        // Quads run bottom-left, top-left, top-right, bottom-right.
        b.vertices.push_back({toRender(v[0]), c, {uv0.x, uv1.y}});
        b.vertices.push_back({toRender(v[1]), c, {uv0.x, uv0.y}});
        b.vertices.push_back({toRender(v[2]), c, {uv1.x, uv0.y}});
        b.vertices.push_back({toRender(v[3]), c, {uv1.x, uv1.y}});
        // Two triangles share the diagonal from bottom-left to top-right; with a start of 4 they
        // are 4, 5, 6 and 4, 6, 7.
        for (int k : {0, 1, 2, 0, 2, 3}) b.indices.push_back(start + k);
    }
    // In the order of the pictures' addresses, as before (the order decides overlaps).
    std::sort(
        batches.begin(), batches.begin() + static_cast<std::ptrdiff_t>(used),
        [](const Batch& a, const Batch& b) { return std::less<const Texture*>()(a.texture, b.texture); });
    // Stops at used, as the sort does, so quads left from earlier draws are not submitted.
    for (size_t i = 0; i < used; ++i) {
        Batch& b = batches[i];
        ctx.renderer.DrawGeometry(b.texture, b.vertices.data(), static_cast<int>(b.vertices.size()),
                                  b.indices.data(), static_cast<int>(b.indices.size()));
    }
}

}  // namespace engine::ui
