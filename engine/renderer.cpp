#include "engine/renderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/display_kinds.h"
#include "engine/fonts.h"
#include "engine/image_library.h"
#include "engine/png_file.h"
#include "engine/renderer_geometry.h"

namespace eng {

namespace {

struct RendererDeleter {
    void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
};
struct TextureDeleter {
    void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
};
using SdlRendererPtr = std::unique_ptr<SDL_Renderer, RendererDeleter>;

// SDL's own layout of a pixel: its software blitters are fastest from and to it, and graphics
// drivers take it as it is.
constexpr Uint32 pixelFormat = SDL_PIXELFORMAT_ARGB8888;

// A node whose size on screen has stayed the same for this many frames in a row is drawn from a
// texture made at that size (a picture) or rendered at that size (a text). A tween changes the
// size every frame and an easing slows into place over a few of them, so waiting six frames
// (0.1 s) keeps a moving node from making a texture at every size it passes; making one costs
// about as much as one stretched draw, so a settled node pays it back at once.
constexpr int stableFrames = 6;

// How many frames in a row something stayed the same (a node's size on screen, a turned node's
// shape, the layers under a shade), counted up to stableFrames, all that is asked of it.
class HeldFrames {
public:
    // Counts this frame on when the thing held since the last one, else starts again at 1.
    void next(bool held) { frames_ = held ? std::min(frames_ + 1, stableFrames) : 1; }
    bool settled() const { return frames_ >= stableFrames; }

private:
    int frames_ = 0;
};

struct Texture {
    std::unique_ptr<SDL_Texture, TextureDeleter> handle;
    int width = 0, height = 0;
    bool opaque = false;  // every pixel has alpha 255
    PixelRect visible;    // where its pixels with alpha above 0 lie
    std::size_t bytes() const { return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4; }
};

// A picture's copy at the size it is shown at, made once that size has held for stableFrames.
struct SizedCopy {
    Texture texture;
    unsigned lastFrame = 0;
    HeldFrames held;  // frames in a row the picture was shown at this size
};

// A picture's texture, and its copies at the sizes it is shown at, by (width, height).
struct ImageTexture {
    Texture picture;
    std::map<std::pair<int, int>, SizedCopy> sizedCopies;
};

// A turned picture drawn once into a texture of its own, made once its turn and scale have held
// for stableFrames; from then on that texture is copied as it is, without turning it again,
// wherever the node moves.
struct TurnedCopy {
    std::string file;
    Quad shape;  // the corners less the first corner, when it was made
    HeldFrames held;  // frames in a row it was shown in this shape
    Texture texture;
    Vec2 firstCorner;  // where the first corner lies within the texture
    unsigned lastFrame = 0;
};

// A rendered Text node, valid while its text, font and pixel size stay the same.
struct TextTexture {
    std::string text, font;
    int pixelSize = 0;   // the size it was rendered at
    int shownSize = 0;   // the size it is shown at
    HeldFrames held;     // frames in a row it was shown at shownSize
    Texture texture;
    unsigned lastFrame = 0;
};

// A node to draw, with its transform to output pixels and its alpha down the tree.
struct DrawItem {
    const DisplayObject* node;
    Affine transform;
    double alpha;
};

// Everything about a drawn node that its pixels depend on, to tell whether a layer changed.
struct LayerKey {
    const DisplayObject* node = nullptr;
    NodeKind kind = NodeKind::group;
    Affine transform;
    double alpha = 0;
    Box box;
    std::string name{};  // the picture's file, or the text's characters and font
    double fontSize = 0;
    Color fill{}, stroke{};
    double strokeWidth = 0;
    double cornerRadius = 0;
    bool operator==(const LayerKey&) const = default;
};

// A channel from 0 to 1 as a byte.
Uint8 channelByte(double v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); }

SDL_Color toSdl(Color c, double alpha) {
    return {channelByte(c.r), channelByte(c.g), channelByte(c.b), channelByte(c.a * alpha)};
}

const Color placeholderFill{1, 0, 1, 1};
const Color placeholderCross{0.15, 0, 0.15, 1};
const Color outlineColor{1, 0.55, 0.1, 1};
constexpr double outlineWidth = 2;  // content units

class SdlRenderer final : public Renderer {
public:
    SdlRenderer(SurfacePtr target, SDL_Renderer* renderer, ImageLibrary& images, const Fonts& fonts)
        : target_(std::move(target)), renderer_(renderer), images_(images), fonts_(fonts) {
        SDL_SetRenderDrawBlendMode(renderer_.get(), SDL_BLENDMODE_BLEND);
        SDL_RendererInfo info{};
        // A graphics card stretches, turns and blends at no cost; only a software renderer keeps
        // copies of pictures at their shown size or turn, and the frame under a still shade.
        software_ = SDL_GetRendererInfo(renderer_.get(), &info) == 0 &&
                           (info.flags & SDL_RENDERER_SOFTWARE) && SDL_RenderTargetSupported(renderer_.get());
    }

    void draw(const Group& stage, std::span<const DebugOutline> outlines, bool drawNodes) override {
        ++frame_;
        Letterbox box = letterbox();
        items_.clear();
        if (drawNodes) collect(stage, box.contentToWindow(), 1.0);
        std::size_t first = skipCoveredAndKeepShaded_ ? firstUncovered() : 0;
        if (first == 0) {
            SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, 255);
            SDL_RenderClear(renderer_.get());
        }
        if (skipCoveredAndKeepShaded_ && software_) first = drawUnderShade(first);
        for (std::size_t i = first; i < items_.size(); ++i) drawItem(items_[i]);
        drawOutlines(outlines, box);
        // Texts and copies neither drawn this frame nor hidden under the kept frame were removed,
        // hidden or resized: let them go.
        std::erase_if(texts_, [this](const auto& entry) { return entry.second.lastFrame != frame_; });
        for (auto& entry : imageTextures_)
            std::erase_if(entry.second.sizedCopies, [this](const auto& copy) { return copy.second.lastFrame != frame_; });
        std::erase_if(turnedCopies_, [this](const auto& entry) { return entry.second.lastFrame != frame_; });
        SDL_RenderFlush(renderer_.get());
    }

    void setSkipCoveredAndKeepShaded(bool on) override { skipCoveredAndKeepShaded_ = on; }

    void present() override {
        if (!target_) SDL_RenderPresent(renderer_.get());
    }

    bool savePng(const std::filesystem::path& file) override {
        if (target_) return writePng(file, target_.get());
        int w = outputWidth(), h = outputHeight();
        SurfacePtr shot(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, pixelFormat));
        if (!shot) return false;
        if (SDL_RenderReadPixels(renderer_.get(), nullptr, pixelFormat, shot->pixels, shot->pitch) != 0) return false;
        return writePng(file, shot.get());
    }

    int outputWidth() const override { return outputSize().first; }
    int outputHeight() const override { return outputSize().second; }

    std::size_t textureBytes() const override {
        std::size_t total = 0;
        for (const auto& entry : imageTextures_) {
            total += entry.second.picture.bytes();
            for (const auto& copy : entry.second.sizedCopies) total += copy.second.texture.bytes();
        }
        for (const auto& entry : turnedCopies_) total += entry.second.texture.bytes();
        total += underShade_.bytes();
        for (const auto& entry : texts_) total += entry.second.texture.bytes();
        return total;
    }

private:
    std::pair<int, int> outputSize() const {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer_.get(), &w, &h);
        return {w, h};
    }

    // `parent` maps the parent's coordinates to window pixels.
    void collect(const DisplayObject& node, const Affine& parent, double parentAlpha) {
        if (node.removed() || !node.isVisible()) return;
        double alpha = parentAlpha * node.alpha();
        if (alpha <= 0) return;
        Affine t = parent * node.nodeTransform();
        if (node.kind() == NodeKind::group) {
            for (const auto& child : static_cast<const Group&>(node).children()) collect(*child, t, alpha);
            return;
        }
        items_.push_back({&node, t, alpha});
    }

    // The picture an image or sprite node shows, or null.
    struct Picture {
        const std::string* file = nullptr;
        bool missing = false;
    };
    static Picture pictureOf(const DisplayObject& node) {
        if (node.kind() == NodeKind::image) {
            const auto& image = static_cast<const Image&>(node);
            return {&image.file(), image.missing()};
        }
        if (node.kind() == NodeKind::sprite) {
            const auto& sprite = static_cast<const Sprite&>(node);
            if (sprite.numFrames() == 0) return {};
            const Sprite::Frame& frame = sprite.currentFrame();
            return {&frame.file, frame.missing};
        }
        return {};
    }

    // The index of the last item that covers the whole output with an opaque picture drawn
    // untinted at full alpha, or 0: everything before it would be painted over.
    std::size_t firstUncovered() {
        auto [w, h] = outputSize();
        for (std::size_t i = items_.size(); i-- > 0;) {
            const DrawItem& item = items_[i];
            Picture picture = pictureOf(*item.node);
            if (!picture.file || picture.missing || channelByte(item.alpha) != 255) continue;
            Quad quad = quadOf(item.transform, item.node->localBox());
            if (!isUpright(quad)) continue;
            PixelRect r = snappedRect(quad);
            if (r.x > 0 || r.y > 0 || r.x + r.w < w || r.y + r.h < h) continue;
            const ImageTexture* image = imageTexture(*picture.file);
            if (image && image->picture.opaque) return i;
        }
        return 0;
    }

    // The index of the last item that is a translucent rectangle over at least half the output
    // (a pause or result shade), or none.
    std::optional<std::size_t> lastShade(std::size_t first) {
        auto [w, h] = outputSize();
        for (std::size_t i = items_.size(); i-- > first;) {
            const DrawItem& item = items_[i];
            if (item.node->kind() != NodeKind::rect) continue;
            const auto& rect = static_cast<const RectShape&>(*item.node);
            const Uint8 a = channelByte(rect.fill().a * item.alpha);
            if (a == 0 || a == 255 || (rect.strokeWidth() > 0 && rect.stroke().a > 0)) continue;
            Quad quad = quadOf(item.transform, rect.localBox());
            if (!isUpright(quad)) continue;
            PixelRect r = snappedRect(quad);
            const double shown = static_cast<double>(std::clamp(r.x + r.w, 0, w) - std::clamp(r.x, 0, w)) *
                                 (std::clamp(r.y + r.h, 0, h) - std::clamp(r.y, 0, h));
            if (shown * 2 >= static_cast<double>(w) * h) return i;
        }
        return std::nullopt;
    }

    // Fills `key` in with what the pixels of `item` depend on, reusing the room its name has.
    static void fillKey(LayerKey& key, const DrawItem& item) {
        const DisplayObject& node = *item.node;
        key.node = &node;
        key.kind = node.kind();
        key.transform = item.transform;
        key.alpha = item.alpha;
        key.box = node.localBox();
        key.name.clear();
        key.fontSize = 0;
        key.fill = key.stroke = {};
        key.strokeWidth = 0;
        key.cornerRadius = 0;
        if (Picture picture = pictureOf(node); picture.file) key.name = *picture.file;
        if (node.kind() == NodeKind::text) {
            const auto& text = static_cast<const Text&>(node);
            key.name.append(text.text()).append(1, '\n').append(text.font());
            key.fontSize = text.fontSize();
            key.fill = text.fill();
        }
        if (const auto* shape = dynamic_cast<const Shape*>(&node)) {
            key.fill = shape->fill();
            key.stroke = shape->stroke();
            key.strokeWidth = shape->strokeWidth();
        }
        if (const auto* rect = dynamic_cast<const RectShape*>(&node)) key.cornerRadius = rect->cornerRadius();
    }

    // Under a shade the game stands still (paused, or its result shown), yet every pixel under
    // the shade would be blended again each frame. Once the layers up to the shade have drawn
    // alike for stableFrames frames, the frame up to there is kept and copied back while they
    // stay alike: by then every text and picture among them is drawn from its settled texture,
    // which a kept frame must not miss. Returns the index to go on drawing from.
    std::size_t drawUnderShade(std::size_t first) {
        std::optional<std::size_t> shade = lastShade(first);
        if (!shade) {
            underShade_ = {};
            frameKept_ = false;
            lastKeys_.clear();
            return first;
        }
        keys_.resize(*shade + 1 - first);
        for (std::size_t i = first; i <= *shade; ++i) fillKey(keys_[i - first], items_[i]);
        const bool held = keys_ == lastKeys_;
        layersHeld_.next(held);
        std::swap(keys_, lastKeys_);
        if (held && frameKept_) {
            copy(underShade_, {0, 0, underShade_.width, underShade_.height}, {255, 255, 255, 255});
            for (std::size_t i = first; i <= *shade; ++i) keepTexturesOf(items_[i]);
            return *shade + 1;
        }
        for (std::size_t i = first; i <= *shade; ++i) drawItem(items_[i]);
        frameKept_ = layersHeld_.settled() && keepFrame(underShade_);
        return *shade + 1;
    }

    // Marks the textures that drawing `item` would use as drawn this frame, so that a node under
    // the kept frame still has its rendered text and its sized or turned copy when it is drawn
    // again, and does not start settling anew.
    void keepTexturesOf(const DrawItem& item) {
        const DisplayObject& node = *item.node;
        if (node.kind() == NodeKind::text) {
            if (auto it = texts_.find(&node); it != texts_.end()) it->second.lastFrame = frame_;
            return;
        }
        const Picture picture = pictureOf(node);
        if (!picture.file || picture.missing) return;
        const Quad quad = quadOf(item.transform, node.localBox());
        if (!isUpright(quad)) {
            if (auto it = turnedCopies_.find(&node); it != turnedCopies_.end()) it->second.lastFrame = frame_;
            return;
        }
        auto image = imageTextures_.find(*picture.file);
        if (image == imageTextures_.end()) return;
        const PixelRect r = snappedRect(quad);
        auto& copies = image->second.sizedCopies;
        if (auto it = copies.find({r.w, r.h}); it != copies.end()) it->second.lastFrame = frame_;
    }

    // Reads what has been drawn so far straight into `kept` (made at the output's size when
    // needed, then reused).
    bool keepFrame(Texture& kept) {
        auto [w, h] = outputSize();
        if (!kept.handle || kept.width != w || kept.height != h) {
            kept = {};
            kept.handle.reset(SDL_CreateTexture(renderer_.get(), pixelFormat, SDL_TEXTUREACCESS_STREAMING, w, h));
            if (!kept.handle) return false;
            kept.width = w;
            kept.height = h;
            kept.opaque = true;
            kept.visible = {0, 0, w, h};
        }
        void* pixels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(kept.handle.get(), nullptr, &pixels, &pitch) != 0) {
            kept = {};
            return false;
        }
        const bool read = SDL_RenderReadPixels(renderer_.get(), nullptr, pixelFormat, pixels, pitch) == 0;
        SDL_UnlockTexture(kept.handle.get());
        if (!read) kept = {};
        return read;
    }

    void drawItem(const DrawItem& item) {
        const DisplayObject& node = *item.node;
        const Affine& t = item.transform;
        const double alpha = item.alpha;
        switch (node.kind()) {
            case NodeKind::group:
                break;
            case NodeKind::image:
            case NodeKind::sprite: {
                Picture picture = pictureOf(node);
                if (picture.file) drawImage(node, *picture.file, picture.missing, t, alpha);
                break;
            }
            case NodeKind::text:
                drawText(static_cast<const Text&>(node), t, alpha);
                break;
            case NodeKind::rect:
            case NodeKind::roundedRect: {
                const auto& rect = static_cast<const RectShape&>(node);
                int corner = arcSegments(rect.cornerRadius() * maxStretch(t), 90, 2);
                auto outline = [&](double offset) { return rectOutline(rect.localBox(), rect.cornerRadius(), offset, corner); };
                const SDL_Color fill = toSdl(rect.fill(), alpha);
                // The whole-pixel bands and the corner fans of a rounded fill overlap along their
                // edges, which only an opaque fill hides; a translucent one is filled as one fan.
                if (isUpright(quadOf(t, rect.localBox())) && (fill.a == 255 || rect.cornerRadius() <= 0)) {
                    fillUprightRect(rect, t, fill, corner);
                    drawShape(rect, t, alpha, outline, false);
                } else {
                    drawShape(rect, t, alpha, outline);
                }
                break;
            }
            case NodeKind::circle: {
                const auto& circle = static_cast<const Circle&>(node);
                int segments = arcSegments(circle.radius() * maxStretch(t), 360, 12);
                auto outline = [&](double offset) {
                    return circleOutline({0, 0}, std::max(0.0, circle.radius() + offset), segments);
                };
                drawShape(circle, t, alpha, outline);
                break;
            }
            case NodeKind::line: {
                const auto& line = static_cast<const Line&>(node);
                if (line.strokeWidth() > 0)
                    fillPolygon(transformed(t, segmentQuad({0, 0}, line.end(), line.strokeWidth())),
                                toSdl(line.stroke(), alpha));
                break;
            }
        }
    }

    void drawImage(const DisplayObject& node, const std::string& file, bool missing, const Affine& t, double alpha) {
        const Box box = node.localBox();
        ImageTexture* image = missing ? nullptr : imageTexture(file);
        if (!image) {
            drawPlaceholder(box, t, alpha);
            return;
        }
        const Texture* texture = &image->picture;
        const SDL_Color tint = toSdl({1, 1, 1, 1}, alpha);
        Quad quad = quadOf(t, box);
        if (isUpright(quad)) {
            PixelRect r = snappedRect(quad);
            copy(sizedCopy(*image, r.w, r.h), r, tint);
        } else if (const TurnedCopy* turned = turnedCopy(node, file, *texture, quad)) {
            const Texture& copied = turned->texture;
            copy(copied,
                 {static_cast<int>(std::lround(quad[0].x - turned->firstCorner.x)),
                  static_cast<int>(std::lround(quad[0].y - turned->firstCorner.y)), copied.width, copied.height},
                 tint);
        } else {
            texturedQuad(*texture, quad, tint);
        }
    }

    // A magenta box with a dark cross: plainly not a real picture, at the size the game asked for.
    void drawPlaceholder(const Box& box, const Affine& t, double alpha) {
        fillPolygon(transformed(t, rectOutline(box, 0, 0, 0)), toSdl(placeholderFill, alpha));
        double width = std::max(1.0, std::min(box.xMax - box.xMin, box.yMax - box.yMin) / 16);
        SDL_Color cross = toSdl(placeholderCross, alpha);
        fillPolygon(transformed(t, segmentQuad({box.xMin, box.yMin}, {box.xMax, box.yMax}, width)), cross);
        fillPolygon(transformed(t, segmentQuad({box.xMax, box.yMin}, {box.xMin, box.yMax}, width)), cross);
    }

    void drawText(const Text& text, const Affine& t, double alpha) {
        if (text.text().empty()) return;
        // The pixel height it is shown at: the font size through the node's and its ancestors' scale.
        const double yScale = std::hypot(t.c, t.d);
        const int shownSize = std::max(1, static_cast<int>(std::lround(text.fontSize() * yScale)));
        // Only a text scaled alike both ways (within a thousandth) looks as the font at one size.
        const bool evenScale = std::abs(std::hypot(t.a, t.b) - yScale) <= 0.001 * yScale;
        TextTexture& cached = texts_[&text];
        cached.lastFrame = frame_;
        cached.held.next(cached.shownSize == shownSize);
        cached.shownSize = shownSize;
        // A settled text scaled alike both ways is rendered at the size it is shown at; one whose
        // scale is changing or uneven at the size it is laid out at (through the letterbox), as
        // sharp as before, and stretched.
        const int wanted = evenScale && cached.held.settled()
                               ? shownSize
                               : std::max(1, static_cast<int>(std::lround(text.fontSize() * letterbox().scale)));
        if (!cached.texture.handle || cached.text != text.text() || cached.font != text.font() ||
            cached.pixelSize != wanted) {
            cached.text = text.text();
            cached.font = text.font();
            cached.pixelSize = wanted;
            cached.texture = renderText(text.text(), text.font(), wanted);
        }
        if (!cached.texture.handle) return;
        const Texture& texture = cached.texture;
        const SDL_Color tint = toSdl(text.fill(), alpha);
        Quad quad = quadOf(t, text.localBox());
        if (!isUpright(quad)) {
            texturedQuad(texture, quad, tint);
            return;
        }
        // Rendered at its shown size, the text is copied at its own width, anchored like the node.
        PixelRect r = evenScale && cached.pixelSize == shownSize
                          ? anchoredRect(quad, texture.width, texture.height, text.anchorX(), text.anchorY())
                          : snappedRect(quad);
        copy(texture, r, tint);
    }

    // Fills the outline at offset 0 (unless `fill` is false), then strokes the ring between the
    // outlines half the stroke width inside and outside it.
    template <typename Outline>
    void drawShape(const Shape& shape, const Affine& t, double alpha, const Outline& outline, bool fill = true) {
        if (fill && shape.fill().a > 0) fillPolygon(transformed(t, outline(0.0)), toSdl(shape.fill(), alpha));
        double w = shape.strokeWidth();
        if (w > 0 && shape.stroke().a > 0)
            fillRing(transformed(t, outline(-w / 2)), transformed(t, outline(w / 2)), toSdl(shape.stroke(), alpha));
    }

    // The inside of an upright rectangle as whole-pixel rectangles, which SDL fills far faster
    // than long thin triangles: all of it, or for rounded corners (opaque fills only, as the
    // pieces overlap a little) a middle band and the strips above and below it, with a fan for
    // each corner.
    void fillUprightRect(const RectShape& rect, const Affine& t, SDL_Color c, int cornerSegments) {
        if (c.a == 0) return;
        const Box b = rect.localBox();
        const double r = std::clamp(rect.cornerRadius(), 0.0, std::min(b.xMax - b.xMin, b.yMax - b.yMin) / 2);
        auto pixels = [&](double x0, double y0, double x1, double y1) {
            PixelRect p = edgeRect(t.apply({x0, y0}), t.apply({x1, y1}));
            return SDL_Rect{p.x, p.y, p.w, p.h};
        };
        const SDL_Rect bands[3] = {pixels(b.xMin, b.yMin + r, b.xMax, b.yMax - r),
                                   pixels(b.xMin + r, b.yMin, b.xMax - r, b.yMin + r),
                                   pixels(b.xMin + r, b.yMax - r, b.xMax - r, b.yMax)};
        SDL_SetRenderDrawColor(renderer_.get(), c.r, c.g, c.b, c.a);
        SDL_SetRenderDrawBlendMode(renderer_.get(), c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_RenderFillRects(renderer_.get(), bands, r > 0 ? 3 : 1);
        SDL_SetRenderDrawBlendMode(renderer_.get(), SDL_BLENDMODE_BLEND);
        if (r <= 0) return;
        const std::vector<Vec2> arcs = rectOutline(b, r, 0, cornerSegments);
        const Vec2 centres[4] = {{b.xMin + r, b.yMin + r}, {b.xMax - r, b.yMin + r}, {b.xMax - r, b.yMax - r}, {b.xMin + r, b.yMax - r}};
        const std::size_t perCorner = static_cast<std::size_t>(cornerSegments) + 1;
        for (std::size_t k = 0; k < 4; ++k) {
            const int first = static_cast<int>(vertices_.size());
            vertices_.push_back(vertex(t.apply(centres[k]), c));
            for (std::size_t i = 0; i < perCorner; ++i) vertices_.push_back(vertex(t.apply(arcs[k * perCorner + i]), c));
            for (int i = 1; i < static_cast<int>(perCorner); ++i) indices_.insert(indices_.end(), {first, first + i, first + i + 1});
        }
        submit(nullptr);
    }

    void drawOutlines(std::span<const DebugOutline> outlines, const Letterbox& box) {
        SDL_Color color = toSdl(outlineColor, 1);
        double width = outlineWidth * box.scale;
        for (const DebugOutline& o : outlines) {
            Affine t = box.contentToWindow() * o.toContent;
            std::vector<Vec2> points;
            if (o.radius > 0) {
                points = circleOutline(o.center, o.radius, arcSegments(o.radius * maxStretch(t), 360, 12));
                // A spoke shows how the body is turned.
                fillPolygon(segmentQuad(t.apply(o.center), t.apply({o.center.x + o.radius, o.center.y}), width), color);
            } else {
                points = o.points;
            }
            points = transformed(t, points);
            // A closed loop, except a lone edge, which would otherwise be drawn twice.
            std::size_t edges = points.size() == 2 ? 1 : points.size();
            for (std::size_t i = 0; i < edges && points.size() > 1; ++i)
                fillPolygon(segmentQuad(points[i], points[(i + 1) % points.size()], width), color);
        }
    }

    // ---- textures ----

    // The picture of `file` (made from the library's pixels on first use), or null when missing.
    ImageTexture* imageTexture(const std::string& file) {
        auto it = imageTextures_.find(file);
        if (it == imageTextures_.end()) {
            ImageTexture image;
            if (SurfacePtr pixels = images_.takePixels(file)) {
                const ImageLibrary::Info info = images_.info(file);
                image.picture = makeTexture(*pixels, info.opaque);
                image.picture.visible = info.visible;
            }
            it = imageTextures_.emplace(file, std::move(image)).first;
        }
        return it->second.picture.handle ? &it->second : nullptr;
    }

    // The texture to copy into a `width` x `height` rectangle: the picture itself at its own
    // size, its copy at that size once the size has held for stableFrames, else the picture,
    // which SDL stretches as it copies. Two nodes showing a picture at one size share its copy.
    const Texture& sizedCopy(ImageTexture& image, int width, int height) {
        const Texture& picture = image.picture;
        if (!software_ || (width == picture.width && height == picture.height) || width <= 0 || height <= 0)
            return picture;
        SizedCopy& entry = image.sizedCopies[{width, height}];
        if (entry.lastFrame != frame_) entry.held.next(entry.lastFrame + 1 == frame_);
        entry.lastFrame = frame_;
        if (!entry.texture.handle && entry.held.settled()) entry.texture = stretched(picture, width, height);
        return entry.texture.handle ? entry.texture : picture;
    }

    // The copy of a turned picture, once the node has shown it turned and scaled alike for
    // stableFrames; null until then. Only the turn and scale count: the copy moves with the node.
    const TurnedCopy* turnedCopy(const DisplayObject& node, const std::string& file, const Texture& picture,
                                 const Quad& quad) {
        if (!software_) return nullptr;
        Quad shape;
        for (std::size_t i = 0; i < quad.size(); ++i) shape[i] = {quad[i].x - quad[0].x, quad[i].y - quad[0].y};
        TurnedCopy& entry = turnedCopies_[&node];
        entry.lastFrame = frame_;
        const bool held = entry.file == file && sameShape(entry.shape, shape);
        entry.held.next(held);
        if (!held) {
            entry.file = file;
            entry.shape = shape;
            entry.texture = {};
        }
        if (!entry.texture.handle && entry.held.settled()) drawTurned(entry, picture, quad);
        return entry.texture.handle ? &entry : nullptr;
    }

    // Within a hundredth of a pixel at every corner: a body at rest that trembles by less than
    // that still counts as still.
    static bool sameShape(const Quad& a, const Quad& b) {
        for (std::size_t i = 0; i < a.size(); ++i)
            if (std::abs(a[i].x - b[i].x) > 0.01 || std::abs(a[i].y - b[i].y) > 0.01) return false;
        return true;
    }

    // Draws the turned picture into a transparent texture around it, moved by whole pixels, so
    // that where the node stands as the copy is made, it covers and samples the same pixels as
    // when drawn straight into the frame. Where the node moves after that, the copy is placed on
    // the nearest whole pixels, up to half a pixel from where the picture itself would fall.
    void drawTurned(TurnedCopy& entry, const Texture& picture, const Quad& quad) {
        double minX = quad[0].x, minY = quad[0].y, maxX = quad[0].x, maxY = quad[0].y;
        for (Vec2 p : quad) {
            minX = std::min(minX, p.x);
            minY = std::min(minY, p.y);
            maxX = std::max(maxX, p.x);
            maxY = std::max(maxY, p.y);
        }
        const Vec2 origin{std::floor(minX), std::floor(minY)};
        const int width = static_cast<int>(std::ceil(maxX) - origin.x), height = static_cast<int>(std::ceil(maxY) - origin.y);
        Texture copy;
        copy.handle.reset(SDL_CreateTexture(renderer_.get(), pixelFormat, SDL_TEXTUREACCESS_TARGET, width, height));
        if (!copy.handle || SDL_SetRenderTarget(renderer_.get(), copy.handle.get()) != 0) return;
        SDL_SetRenderDrawBlendMode(renderer_.get(), SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, 0);
        SDL_RenderClear(renderer_.get());
        SDL_SetRenderDrawBlendMode(renderer_.get(), SDL_BLENDMODE_BLEND);
        Quad local;
        for (std::size_t i = 0; i < quad.size(); ++i) local[i] = {quad[i].x - origin.x, quad[i].y - origin.y};
        texturedQuad(picture, local, {255, 255, 255, 255}, SDL_BLENDMODE_NONE);
        SDL_SetRenderTarget(renderer_.get(), nullptr);
        copy.width = width;
        copy.height = height;
        copy.visible = {0, 0, width, height};
        entry.texture = std::move(copy);
        entry.firstCorner = local[0];
    }

    // `picture` stretched to width x height the way SDL stretches it as it copies, so drawing
    // the copy looks exactly like drawing the picture stretched.
    Texture stretched(const Texture& picture, int width, int height) {
        Texture copy;
        copy.handle.reset(SDL_CreateTexture(renderer_.get(), pixelFormat, SDL_TEXTUREACCESS_TARGET, width, height));
        if (!copy.handle || SDL_SetRenderTarget(renderer_.get(), copy.handle.get()) != 0) return {};
        SDL_Texture* source = picture.handle.get();
        SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
        SDL_SetTextureColorMod(source, 255, 255, 255);
        SDL_SetTextureAlphaMod(source, 255);
        SDL_RenderCopy(renderer_.get(), source, nullptr, nullptr);
        SDL_SetRenderTarget(renderer_.get(), nullptr);
        SDL_SetTextureScaleMode(copy.handle.get(), SDL_ScaleModeLinear);
        copy.width = width;
        copy.height = height;
        copy.opaque = picture.opaque;
        copy.visible = stretchedArea(picture.visible, picture.width, picture.height, width, height);
        return copy;
    }

    Texture renderText(const std::string& text, const std::string& font, int pixelSize) {
        TTF_Font* f = fonts_.font(font, pixelSize);
        if (!f) return {};
        // Rendered white and tinted by the fill colour when drawn, so a colour change costs nothing.
        SurfacePtr surface(TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255}));
        if (!surface) return {};
        return makeTexture(*surface, false);
    }

    Texture makeTexture(SDL_Surface& surface, bool opaque) {
        SurfacePtr converted;
        SDL_Surface* pixels = &surface;
        if (surface.format->format != pixelFormat) {
            converted.reset(SDL_ConvertSurfaceFormat(&surface, pixelFormat, 0));
            if (!converted) return {};
            pixels = converted.get();
        }
        Texture texture;
        texture.handle.reset(SDL_CreateTexture(renderer_.get(), pixelFormat, SDL_TEXTUREACCESS_STATIC, pixels->w, pixels->h));
        if (!texture.handle || SDL_UpdateTexture(texture.handle.get(), nullptr, pixels->pixels, pixels->pitch) != 0)
            return {};
        SDL_SetTextureScaleMode(texture.handle.get(), SDL_ScaleModeLinear);
        texture.width = pixels->w;
        texture.height = pixels->h;
        texture.opaque = opaque;
        texture.visible = {0, 0, pixels->w, pixels->h};
        return texture;
    }

    // ---- drawing calls ----

    // Copies `texture` into the whole-pixel rectangle `r` (stretching it when the sizes differ),
    // tinted by `tint`. An opaque texture drawn untinted and at full alpha needs no blending.
    void copy(const Texture& texture, const PixelRect& r, SDL_Color tint) {
        if (tint.a == 0 || r.w <= 0 || r.h <= 0) return;
        SDL_Texture* handle = texture.handle.get();
        const bool plain = texture.opaque && tint.r == 255 && tint.g == 255 && tint.b == 255 && tint.a == 255;
        SDL_SetTextureBlendMode(handle, plain ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetTextureColorMod(handle, tint.r, tint.g, tint.b);
        SDL_SetTextureAlphaMod(handle, tint.a);
        SDL_Rect src{0, 0, texture.width, texture.height};
        SDL_Rect dst{r.x, r.y, r.w, r.h};
        if (r.w == texture.width && r.h == texture.height) {
            // Copied as it is, only its visible part: the transparent margin would change nothing.
            const PixelRect& v = texture.visible;
            if (v.w <= 0 || v.h <= 0) return;
            src = {v.x, v.y, v.w, v.h};
            dst = {r.x + v.x, r.y + v.y, v.w, v.h};
        }
        SDL_RenderCopy(renderer_.get(), handle, &src, &dst);
    }

    static std::vector<Vec2> transformed(const Affine& t, std::vector<Vec2> points) {
        for (Vec2& p : points) p = t.apply(p);
        return points;
    }

    static SDL_Vertex vertex(Vec2 p, SDL_Color c, float u = 0, float v = 0) {
        return {{static_cast<float>(p.x), static_cast<float>(p.y)}, c, {u, v}};
    }

    void submit(SDL_Texture* texture) {
        if (!indices_.empty())
            SDL_RenderGeometry(renderer_.get(), texture, vertices_.data(), static_cast<int>(vertices_.size()),
                               indices_.data(), static_cast<int>(indices_.size()));
        vertices_.clear();
        indices_.clear();
    }

    // A convex polygon as a fan about its first point.
    void fillPolygon(const std::vector<Vec2>& points, SDL_Color c) {
        if (points.size() < 3 || c.a == 0) return;
        for (Vec2 p : points) vertices_.push_back(vertex(p, c));
        for (int i = 1; i + 1 < static_cast<int>(points.size()); ++i) indices_.insert(indices_.end(), {0, i, i + 1});
        submit(nullptr);
    }

    // The band between two closed outlines of equal point count.
    void fillRing(const std::vector<Vec2>& inner, const std::vector<Vec2>& outer, SDL_Color c) {
        int n = static_cast<int>(inner.size());
        if (n < 2 || outer.size() != inner.size() || c.a == 0) return;
        for (int i = 0; i < n; ++i) {
            vertices_.push_back(vertex(inner[static_cast<std::size_t>(i)], c));
            vertices_.push_back(vertex(outer[static_cast<std::size_t>(i)], c));
        }
        for (int i = 0; i < n; ++i) {
            int a = 2 * i, b = 2 * ((i + 1) % n);
            indices_.insert(indices_.end(), {a, a + 1, b + 1, a, b + 1, b});
        }
        submit(nullptr);
    }

    // A turned quad as two textured triangles; the vertex colour carries the tint.
    void texturedQuad(const Texture& texture, const Quad& corners, SDL_Color c, SDL_BlendMode blend = SDL_BLENDMODE_BLEND) {
        if (c.a == 0) return;
        SDL_Texture* handle = texture.handle.get();
        SDL_SetTextureBlendMode(handle, blend);
        SDL_SetTextureColorMod(handle, 255, 255, 255);
        SDL_SetTextureAlphaMod(handle, 255);
        vertices_.push_back(vertex(corners[0], c, 0, 0));
        vertices_.push_back(vertex(corners[1], c, 1, 0));
        vertices_.push_back(vertex(corners[2], c, 1, 1));
        vertices_.push_back(vertex(corners[3], c, 0, 1));
        indices_.insert(indices_.end(), {0, 1, 2, 0, 2, 3});
        submit(handle);
    }

    // Declared in the order they must be made; destroyed in reverse (textures, renderer, surface).
    SurfacePtr target_;  // the off-screen surface of a software renderer; null for a window
    SdlRendererPtr renderer_;
    ImageLibrary& images_;
    const Fonts& fonts_;
    bool software_ = false;
    bool skipCoveredAndKeepShaded_ = true;
    std::map<std::string, ImageTexture> imageTextures_;
    // Keyed by node address, only compared, never followed, like texts_.
    std::map<const DisplayObject*, TurnedCopy> turnedCopies_;
    // The frame up to a shade (held while frameKept_), drawn of the layers in lastKeys_, the
    // last frame's; keys_ is room for the next frame's, to see that they held (layersHeld_).
    Texture underShade_;
    bool frameKept_ = false;
    std::vector<LayerKey> lastKeys_, keys_;
    HeldFrames layersHeld_;
    // Keyed by node address, only compared, never followed. An address reused by a new node
    // re-renders unless text, font and size all match, and then the texture is right anyway.
    std::map<const DisplayObject*, TextTexture> texts_;
    unsigned frame_ = 0;
    std::vector<DrawItem> items_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
};

}  // namespace

std::unique_ptr<Renderer> Renderer::createSoftware(int width, int height, ImageLibrary& images, const Fonts& fonts) {
    SurfacePtr target(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, pixelFormat));
    if (!target) return nullptr;
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target.get());
    if (!renderer) return nullptr;
    return std::make_unique<SdlRenderer>(std::move(target), renderer, images, fonts);
}

std::unique_ptr<Renderer> Renderer::createForWindow(SDL_Window* window, ImageLibrary& images, const Fonts& fonts) {
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) return nullptr;
    return std::make_unique<SdlRenderer>(nullptr, renderer, images, fonts);
}

}  // namespace eng
