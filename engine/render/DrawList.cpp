/*
 * Records a frame as commands, works out which output tiles differ from the previous recording,
 * and replays the result into a renderer. Each draw call computes bounds and a content hash, then
 * Add cuts the bounds to the clip, drops what cannot show and mixes the hash into the frame
 * fingerprint and the touched tiles. BeginFrame moves the finished tiles aside as the previous
 * frame, which ChangedRegions and ChangedShare compare against. The output size has to be set
 * before BeginFrame, because the tile grid and the clip are derived from it there. Replay only
 * reads the commands, so one recording can be replayed once per region.
 */
#include "engine/render/DrawList.h"

#include <algorithm>
#include <cmath>

#include "engine/render/SdlRenderer.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {
constexpr uint64_t kOffset = 1469598103934665603ull;
constexpr uint64_t kPrime = 1099511628211ull;
// Rasterising and the software renderer's rounding stay within a pixel of the vertices; two
// keep the bounds safe.
constexpr int kBoundsMargin = 2;
// How far back a draw looks for a batch of its texture, in draws it must pass.
constexpr int kMaxPassed = 48;

// FNV-1a, eight bytes at a time: the input is mostly floats, and speed matters more here than
// the spread of a byte-wise hash.
uint64_t Mix(uint64_t h, const void* data, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        uint64_t word;
        __builtin_memcpy(&word, bytes + i, 8);
        h = (h ^ word) * kPrime;
    }
    for (; i < size; ++i) h = (h ^ bytes[i]) * kPrime;
    return h;
}
// Hashes the raw bytes of the value, so two floats that compare equal but differ in bits, such as
// 0 and -0, count as a change; that costs a redraw and never hides one.
template <typename T>
uint64_t MixValue(uint64_t h, const T& value) {
    return Mix(h, &value, sizeof value);
}

// A plain cast rounds towards zero, which would move a left edge at -0.5 to 0; flooring first
// gives -1 and keeps the bounds outside the shape.
int Floor(float v) {
    return static_cast<int>(std::floor(v));
}
int Ceil(float v) {
    return static_cast<int>(std::ceil(v));
}
}  // namespace

// Rectangles that do not meet give an inverted result, not zeros: x ranges 0..10 and 20..30 yield
// 20..10. Empty() recognises that, so test it before using the sides.
PixelRect PixelRect::Intersect(const PixelRect& o) const {
    return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
}

// Without the two early returns a default rectangle at 0,0 would stretch each union to the
// output's corner. Replay and ChangedRegions rely on this when they start from an empty box.
PixelRect PixelRect::Union(const PixelRect& o) const {
    if (Empty()) return o;
    if (o.Empty()) return *this;
    return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
}

PixelRect OutputClip(const Viewport& viewport, const Rect* clip) {
    // Without a clip of its own, drawing still stays out of the bars.
    Rect area = viewport.DesignRect();
    float x0 = area.x, y0 = area.y, x1 = area.xMax(), y1 = area.yMax();
    // The corners are sorted, so a clip with negative width or height still gives a proper range.
    if (clip) {
        Vector2 a = viewport.DesignToOutput({clip->x, clip->y});
        Vector2 b = viewport.DesignToOutput({clip->xMax(), clip->yMax()});
        x0 = std::max(x0, std::min(a.x, b.x));
        y0 = std::max(y0, std::min(a.y, b.y));
        x1 = std::min(x1, std::max(a.x, b.x));
        y1 = std::min(y1, std::max(a.y, b.y));
    }
    // Rounds outwards, so a partly covered pixel counts as inside. An empty result is reset to
    // zeros so that all empty clips compare and hash alike.
    PixelRect r{Floor(x0), Floor(y0), Ceil(x1), Ceil(y1)};
    if (r.Empty()) r = {};
    return r;
}

void DrawList::SetOutputSize(int width, int height) {
    viewport_ = Viewport::Fit(width, height);
}

void DrawList::BeginFrame(Color clear) {
    ResetCounts();
    // The old tile counts have to be saved before they are recomputed below. The swap also hands
    // the older buffer back to tiles_, so assign can reuse its memory. On the first call there is
    // nothing to move aside, and hasPrevious_ stays false until the second.
    if (hasFrame_) {
        previousFingerprint_ = fingerprint_;
        std::swap(tiles_, previousTiles_);
        previousTilesX_ = tilesX_;
        previousTilesY_ = tilesY_;
        hasPrevious_ = true;
    }
    hasFrame_ = true;
    commands_.clear();
    vertices_.clear();
    indices_.clear();
    clear_ = clear;
    clipped_ = false;
    clipPixels_ = OutputClip(viewport_, nullptr);
    // Rounds up so that a partial tile at the edge is covered: a width of 540 gives 571 / 32 = 17
    // tiles, the last one 28 pixels wide.
    tilesX_ = (viewport_.outputWidth + kTileSize - 1) / kTileSize;
    tilesY_ = (viewport_.outputHeight + kTileSize - 1) / kTileSize;
    // Each tile starts from the clear colour, so changing only that colour marks every tile as
    // changed, even those no command touches.
    uint64_t start = MixValue(kOffset, clear);
    tiles_.assign(static_cast<size_t>(std::max(tilesX_, 0)) * static_cast<size_t>(std::max(tilesY_, 0)),
                  start);
    fingerprint_ = MixValue(start, viewport_.outputWidth);
    fingerprint_ = MixValue(fingerprint_, viewport_.outputHeight);
}

// Copies the rectangle, so the caller's may go away after the call. With null the old clip_ value
// stays behind, and clipped_ tells readers to ignore it.
void DrawList::SetClipRect(const Rect* rect) {
    clipped_ = rect != nullptr;
    if (rect) clip_ = *rect;
    clipPixels_ = OutputClip(viewport_, rect);
}

void DrawList::DrawGeometry(const Texture* texture, const Vertex* vertices, int vertexCount,
                            const int* indices, int indexCount) {
    // Counted before the early return, so the draw statistics include draws that are then dropped.
    CountDraw(indexCount);
    if (vertexCount <= 0 || indexCount <= 0 || clipPixels_.Empty()) return;
    float minX = vertices[0].position.x, maxX = minX, minY = vertices[0].position.y, maxY = minY;
    bool finite = true;
    for (int i = 0; i < vertexCount; ++i) {
        const Vector2 p = vertices[i].position;
        finite = finite && std::isfinite(p.x) && std::isfinite(p.y);
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    Command c;
    c.kind = Kind::Triangles;
    c.texture = texture;
    // Converting infinity or NaN to int has no defined result, so such a draw is taken to touch
    // everything its clip allows.
    if (finite) {
        Vector2 a = viewport_.DesignToOutput({minX, minY}), b = viewport_.DesignToOutput({maxX, maxY});
        c.bounds = {Floor(a.x) - kBoundsMargin, Floor(a.y) - kBoundsMargin, Ceil(b.x) + kBoundsMargin,
                    Ceil(b.y) + kBoundsMargin};
    } else {
        c.bounds = clipPixels_;
    }
    c.firstVertex = static_cast<int>(vertices_.size());
    c.vertexCount = vertexCount;
    c.firstIndex = static_cast<int>(indices_.size());
    c.indexCount = indexCount;
    // Hashing starts afresh and leaves out firstVertex and firstIndex. A draw therefore keeps its
    // hash when earlier draws gain or lose vertices, and only tiles whose own content changed
    // differ.
    uint64_t h = kOffset;
    h = Mix(h, vertices, sizeof(Vertex) * static_cast<size_t>(vertexCount));
    h = Mix(h, indices, sizeof(int) * static_cast<size_t>(indexCount));
    c.hash = h;
    vertices_.insert(vertices_.end(), vertices, vertices + vertexCount);
    // Indices stay relative to the draw's own first vertex; Draw passes a pointer to that vertex,
    // and batching adds an offset instead.
    indices_.insert(indices_.end(), indices, indices + indexCount);
    Add(c);
}

void DrawList::FillRect(const Rect& rect, Color color) {
    if (shapesAsTriangles_) {
        IRenderer::FillRect(rect, color);
        return;
    }
    // Counted as the six indices of two triangles, although it is stored as a shape.
    CountDraw(6);
    Command c;
    c.kind = Kind::Rect;
    c.rect = rect;
    c.color = color;
    Vector2 a = viewport_.DesignToOutput({rect.x, rect.y}),
            b = viewport_.DesignToOutput({rect.xMax(), rect.yMax()});
    c.bounds = {Floor(std::min(a.x, b.x)) - kBoundsMargin, Floor(std::min(a.y, b.y)) - kBoundsMargin,
                Ceil(std::max(a.x, b.x)) + kBoundsMargin, Ceil(std::max(a.y, b.y)) + kBoundsMargin};
    if (!std::isfinite(a.x + a.y + b.x + b.y)) c.bounds = clipPixels_;
    c.hash = MixValue(MixValue(kOffset, rect), color);
    Add(c);
}

void DrawList::FillRoundedRect(const Rect& rect, float radius, Color color, const Texture* texture,
                               Rect uvRect) {
    if (shapesAsTriangles_ || texture) {
        // The generic helper's triangles (a renderer draws a textured one the same way).
        IRenderer::FillRoundedRect(rect, radius, color, texture, uvRect);
        return;
    }
    CountDraw(6);
    Command c;
    c.kind = Kind::RoundedRect;
    c.rect = rect;
    c.radius = radius;
    c.color = color;
    c.uvRect = uvRect;
    Vector2 a = viewport_.DesignToOutput({rect.x, rect.y}),
            b = viewport_.DesignToOutput({rect.xMax(), rect.yMax()});
    c.bounds = {Floor(std::min(a.x, b.x)) - kBoundsMargin, Floor(std::min(a.y, b.y)) - kBoundsMargin,
                Ceil(std::max(a.x, b.x)) + kBoundsMargin, Ceil(std::max(a.y, b.y)) + kBoundsMargin};
    if (!std::isfinite(a.x + a.y + b.x + b.y)) c.bounds = clipPixels_;
    // uvRect is left out of the hash because only untextured shapes get here, and it has no effect
    // without a texture.
    c.hash = MixValue(MixValue(MixValue(kOffset, rect), radius), color);
    Add(c);
}

// The shared last step of recording. It expects kind, texture, bounds and a content hash to be
// filled in, and completes the clip fields and the final hash. A dropped command leaves
// fingerprint and tiles untouched, so something moving outside the clip causes no redraw.
void DrawList::Add(Command& c) {
    c.clipped = clipped_;
    c.clip = clip_;
    c.clipPixels = clipPixels_;
    c.bounds = c.bounds.Intersect(clipPixels_);
    if (c.bounds.Empty()) return;  // no pixel of it would show
    // A texture is known by its id (never reused) and the version of its pixels; the clip
    // counts by the pixels it leaves.
    uint64_t h = MixValue(c.hash, c.kind);
    h = MixValue(h, c.texture ? c.texture->Id() : uint64_t{0});
    h = MixValue(h, c.texture ? c.texture->Version() : uint32_t{0});
    h = MixValue(h, c.clipPixels);
    c.hash = h;
    fingerprint_ = MixValue(fingerprint_, h);
    MixIntoTiles(c);
    commands_.push_back(c);
}

// Needs non-empty bounds. The far edge is exclusive, hence the -1: x from 30 to 65 touches tiles 0
// to 2, while 30 to 64 touches only 0 and 1. Multiplying after each xor makes the order of
// commands count, so swapping two overlapping draws changes the tile.
void DrawList::MixIntoTiles(const Command& c) {
    const int tx0 = std::max(c.bounds.x0, 0) / kTileSize, ty0 = std::max(c.bounds.y0, 0) / kTileSize;
    const int tx1 = std::min((c.bounds.x1 - 1) / kTileSize, tilesX_ - 1);
    const int ty1 = std::min((c.bounds.y1 - 1) / kTileSize, tilesY_ - 1);
    for (int ty = ty0; ty <= ty1; ++ty) {
        uint64_t* row = tiles_.data() + static_cast<size_t>(ty) * static_cast<size_t>(tilesX_);
        for (int tx = tx0; tx <= tx1; ++tx) row[tx] = (row[tx] ^ c.hash) * kPrime;
    }
}

std::vector<PixelRect> DrawList::ChangedRegions(int maxRects) const {
    const PixelRect whole{0, 0, viewport_.outputWidth, viewport_.outputHeight};
    // Has to come before the tile comparison, which indexes both vectors with the same grid.
    if (!hasPrevious_ || previousTilesX_ != tilesX_ || previousTilesY_ != tilesY_) return {whole};
    if (fingerprint_ == previousFingerprint_ && tiles_ == previousTiles_) return {};
    // Runs of changed tiles per row, grown downwards while the next row has the same run.
    std::vector<PixelRect> done, open, next;
    int changed = 0;
    // Runs one row past the end: that pass finds no runs, so the loop below moves everything still
    // open into done.
    for (int ty = 0; ty <= tilesY_; ++ty) {
        next.clear();
        if (ty < tilesY_) {
            for (int tx = 0; tx < tilesX_;) {
                const size_t i = static_cast<size_t>(ty) * tilesX_ + tx;
                if (tiles_[i] == previousTiles_[i]) {
                    ++tx;
                    continue;
                }
                int end = tx;
                while (end < tilesX_ && tiles_[static_cast<size_t>(ty) * tilesX_ + end] !=
                                            previousTiles_[static_cast<size_t>(ty) * tilesX_ + end])
                    ++end;
                changed += end - tx;
                next.push_back({tx, ty, end, ty + 1});
                tx = end;
            }
        }
        // Only a run with the same left and right edges continues. Tiles 4 to 6 changed in rows 2
        // and 3 give {4,2,7,3}, then {4,3,7,4}, whose top is pulled up to make {4,2,7,4}. Other
        // open runs are finished.
        for (const PixelRect& o : open) {
            auto same = std::find_if(next.begin(), next.end(),
                                     [&](const PixelRect& n) { return n.x0 == o.x0 && n.x1 == o.x1; });
            if (same != next.end()) {
                same->y0 = o.y0;  // grows the open run down
            } else {
                done.push_back(o);
            }
        }
        open.swap(next);
    }
    // More than three quarters changed: of 17 x 30 = 510 tiles, 383 give the whole output and 382
    // do not.
    if (changed * 4 > tilesX_ * tilesY_ * 3) return {whole};
    // Too many: merge the two whose union adds the least area, until few enough.
    const int limit = std::max(maxRects, 1);
    // The merging below compares every pair again after each merge, so a long list is first
    // collapsed into one rectangle to bound the work.
    if (static_cast<int>(done.size()) > 64) {
        PixelRect all;
        for (const PixelRect& r : done) all = all.Union(r);
        done = {all};
    }
    while (static_cast<int>(done.size()) > limit) {
        size_t bi = 0, bj = 1;
        int64_t best = INT64_MAX;
        for (size_t i = 0; i < done.size(); ++i) {
            for (size_t j = i + 1; j < done.size(); ++j) {
                // The area the union would add: neighbours in a row cost 0, and single tiles at
                // 0,0 and 3,3 cost 16 - 2 = 14. Rectangles that overlap after earlier merges can
                // cost less than 0 and so go first.
                const int64_t cost = done[i].Union(done[j]).Area() - done[i].Area() - done[j].Area();
                if (cost < best) {
                    best = cost;
                    bi = i;
                    bj = j;
                }
            }
        }
        done[bi] = done[bi].Union(done[bj]);
        // bj is greater than bi, so erasing it leaves the merged rectangle at its place.
        done.erase(done.begin() + static_cast<std::ptrdiff_t>(bj));
    }
    // Merging can make rectangles overlap; drawing a pixel twice is harmless (each pass draws
    // it completely), so they are left so.
    std::vector<PixelRect> out;
    out.reserve(done.size());
    for (const PixelRect& t : done) {
        PixelRect p{t.x0 * kTileSize, t.y0 * kTileSize, t.x1 * kTileSize, t.y1 * kTileSize};
        // The last column or row may reach past the output, as 17 tiles end at 544 for a width of
        // 540, so it is cut back.
        out.push_back(p.Intersect(whole));
    }
    return out;
}

// Repeats until a full round changes nothing, because growing around one picture can reach another
// that was already checked. It ends because regions only grow, within the bounds of the recorded
// commands, or become fewer. The results need not line up with tiles any more.
void DrawList::GrowAroundPictures(std::vector<PixelRect>& regions) const {
    for (bool grown = true; grown;) {
        grown = false;
        for (PixelRect& r : regions) {
            for (const Command& c : commands_) {
                if (!c.texture || !c.bounds.Overlaps(r) || c.bounds.Intersect(r) == c.bounds) continue;
                r = r.Union(c.bounds);
                grown = true;
            }
        }
        for (size_t i = 0; i < regions.size(); ++i) {
            // After an erase the next region slides into position j, so j only advances when
            // nothing was merged. A merged region may now meet one compared earlier; setting grown
            // brings another round for that.
            for (size_t j = i + 1; j < regions.size();) {
                if (regions[i].Overlaps(regions[j])) {
                    regions[i] = regions[i].Union(regions[j]);
                    regions.erase(regions.begin() + static_cast<std::ptrdiff_t>(j));
                    grown = true;
                } else {
                    ++j;
                }
            }
        }
    }
}

double DrawList::ChangedShare() const {
    // With nothing comparable the whole output counts as changed; the check for no tiles also
    // avoids dividing by zero.
    if (!hasPrevious_ || previousTilesX_ != tilesX_ || previousTilesY_ != tilesY_ || tiles_.empty())
        return 1.0;
    size_t n = 0;
    for (size_t i = 0; i < tiles_.size(); ++i) n += tiles_[i] != previousTiles_[i];
    return static_cast<double>(n) / static_cast<double>(tiles_.size());
}

void DrawList::Draw(IRenderer& out, const Command& c) const {
    switch (c.kind) {
        case Kind::Triangles:
            out.DrawGeometry(c.texture, vertices_.data() + c.firstVertex, c.vertexCount,
                             indices_.data() + c.firstIndex, c.indexCount);
            break;
        case Kind::Rect:
            out.FillRect(c.rect, c.color);
            break;
        case Kind::RoundedRect:
            out.FillRoundedRect(c.rect, c.radius, c.color, nullptr, c.uvRect);
            break;
    }
}

// Sends a clip only when it differs from the last one sent. Unlike the overload below, it opens
// and closes the target's frame itself.
void DrawList::Replay(IRenderer& out) const {
    out.BeginFrame(clear_);
    bool clipped = false;
    Rect clip;
    for (const Command& c : commands_) {
        if (c.clipped != clipped || (c.clipped && !(c.clip == clip))) {
            out.SetClipRect(c.clipped ? &c.clip : nullptr);
            clipped = c.clipped;
            clip = c.clip;
        }
        Draw(out, c);
    }
    out.SetClipRect(nullptr);
    out.EndFrame();
}

// First sorts the commands into batches, then sends each batch with its clip. It calls neither
// BeginFrame nor EndFrame on the target, so the caller can run it for several regions within one
// frame.
int DrawList::Replay(SdlRenderer& out, const PixelRect* region, bool batchByTexture) {
    const int callsBefore = out.DrawCalls();
    // Set before clearing, so that the clear stays inside the region as well.
    out.SetOutputScissor(region);
    out.ClearDesignArea(clear_, region == nullptr);
    // Gathered into batches in draw order. A draw of triangles may join an earlier batch of its
    // texture and clip when no draw after that batch overlaps it: the pixels it shares with
    // nothing in between come out the same whichever of them goes first.
    size_t used = 0;
    for (size_t i = 0; i < commands_.size(); ++i) {
        const Command& c = commands_[i];
        const PixelRect box = region ? c.bounds.Intersect(*region) : c.bounds;
        if (box.Empty()) continue;
        const bool mergeable = batchByTexture && c.kind == Kind::Triangles;
        Batch* target = nullptr;
        if (mergeable) {
            int passed = 0;
            // Walks from the newest batch backwards. The limit counts draws, not batches, so a few
            // large batches can use it up. The match is tested before the overlap: joining a batch
            // that the draw itself overlaps is fine, since it is appended after that batch's
            // members.
            for (size_t k = used; k-- > 0 && passed < kMaxPassed;) {
                Batch& b = batches_[k];
                if (b.mergeable && b.key->texture == c.texture && b.key->clipPixels == c.clipPixels &&
                    b.key->clipped == c.clipped && (!c.clipped || b.key->clip == c.clip)) {
                    target = &b;
                    break;
                }
                // The box can span gaps, so the members decide. With members at x 0..10 and
                // 100..110, a draw at 50..60 hits the box but neither member and may still pass.
                if (b.box.Overlaps(box)) {
                    bool blocked = false;
                    for (int m : b.members) {
                        const PixelRect other =
                            region ? commands_[static_cast<size_t>(m)].bounds.Intersect(*region)
                                   : commands_[static_cast<size_t>(m)].bounds;
                        if (other.Overlaps(box)) {
                            blocked = true;
                            break;
                        }
                    }
                    if (blocked) break;
                }
                passed += static_cast<int>(b.members.size());
            }
        }
        if (!target) {
            // Batches are reused between replays, keeping the memory of their member lists; only
            // the first used entries belong to this replay.
            if (used == batches_.size()) batches_.emplace_back();
            target = &batches_[used++];
            target->members.clear();
            target->box = {};
            target->mergeable = mergeable;
            // Points into commands_, which stays unchanged for the rest of the replay.
            target->key = &c;
        }
        target->members.push_back(static_cast<int>(i));
        target->box = target->box.Union(box);
    }
    bool clipped = false;
    Rect clip;
    bool first = true;
    for (size_t k = 0; k < used; ++k) {
        const Batch& b = batches_[k];
        const Command& key = *b.key;
        // The first batch sends its clip in any case, because the clip the target holds at this
        // point is not known here.
        if (first || key.clipped != clipped || (key.clipped && !(key.clip == clip))) {
            out.SetClipRect(key.clipped ? &key.clip : nullptr);
            clipped = key.clipped;
            clip = key.clip;
            first = false;
        }
        // Shapes are never mergeable and so end up here; a batch with more members holds triangles
        // only.
        if (b.members.size() == 1) {
            Draw(out, key);
            continue;
        }
        batchVertices_.clear();
        batchIndices_.clear();
        for (int m : b.members) {
            const Command& c = commands_[static_cast<size_t>(m)];
            // Shifts each draw's own indices to where its vertices land: after a draw of 4
            // vertices, indices 0, 1, 2 become 4, 5, 6.
            const int base = static_cast<int>(batchVertices_.size());
            batchVertices_.insert(batchVertices_.end(), vertices_.begin() + c.firstVertex,
                                  vertices_.begin() + c.firstVertex + c.vertexCount);
            for (int j = 0; j < c.indexCount; ++j) batchIndices_.push_back(base + indices_[c.firstIndex + j]);
        }
        out.DrawGeometry(key.texture, batchVertices_.data(), static_cast<int>(batchVertices_.size()),
                         batchIndices_.data(), static_cast<int>(batchIndices_.size()));
    }
    // Clears clip and scissor so that later drawing is not confined to this region.
    out.SetClipRect(nullptr);
    out.SetOutputScissor(nullptr);
    return out.DrawCalls() - callsBefore;
}

}  // namespace engine
