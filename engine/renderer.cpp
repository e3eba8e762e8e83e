#include "engine/renderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/display_kinds.h"
#include "engine/fonts.h"
#include "engine/image_library.h"
#include "engine/png_file.h"
#include "engine/renderer_geometry.h"

namespace eng {

namespace {

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
struct RendererDeleter {
    void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
};
struct TextureDeleter {
    void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;
using SdlRendererPtr = std::unique_ptr<SDL_Renderer, RendererDeleter>;

struct Texture {
    std::unique_ptr<SDL_Texture, TextureDeleter> handle;
    int width = 0, height = 0;
    std::size_t bytes() const { return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4; }
};

// A rendered Text node, valid while its text, font and pixel size stay the same.
struct TextTexture {
    std::string text, font;
    int pixelSize = 0;
    Texture texture;
    unsigned lastFrame = 0;
};

SDL_Color toSdl(Color c, double alpha) {
    auto byte = [](double v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a * alpha)};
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
    }

    void draw(const Group& stage, std::span<const DebugOutline> outlines, bool drawNodes) override {
        ++frame_;
        SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, 255);
        SDL_RenderClear(renderer_.get());
        Letterbox box = letterbox();
        if (drawNodes) drawNode(stage, box.contentToWindow(), 1.0, box.scale);
        drawOutlines(outlines, box);
        // Texts not drawn this frame were removed or hidden: let their textures go.
        std::erase_if(texts_, [this](const auto& entry) { return entry.second.lastFrame != frame_; });
        SDL_RenderFlush(renderer_.get());
    }

    void present() override {
        if (!target_) SDL_RenderPresent(renderer_.get());
    }

    bool savePng(const std::filesystem::path& file) override {
        if (target_) return writePng(file, target_.get());
        int w = outputWidth(), h = outputHeight();
        SurfacePtr shot(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
        if (!shot) return false;
        if (SDL_RenderReadPixels(renderer_.get(), nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels, shot->pitch) != 0)
            return false;
        return writePng(file, shot.get());
    }

    int outputWidth() const override { return outputSize().first; }
    int outputHeight() const override { return outputSize().second; }

    std::size_t textureBytes() const override {
        std::size_t total = 0;
        for (const auto& entry : imageTextures_) total += entry.second.bytes();
        for (const auto& entry : texts_) total += entry.second.texture.bytes();
        return total;
    }

private:
    std::pair<int, int> outputSize() const {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer_.get(), &w, &h);
        return {w, h};
    }

    // `parent` maps the parent's coordinates to window pixels; `textScale` is the letterbox scale.
    void drawNode(const DisplayObject& node, const Affine& parent, double parentAlpha, double textScale) {
        if (node.removed() || !node.isVisible()) return;
        double alpha = parentAlpha * node.alpha();
        if (alpha <= 0) return;
        Affine t = parent * node.nodeTransform();
        switch (node.kind()) {
            case NodeKind::group:
                for (const auto& child : static_cast<const Group&>(node).children())
                    drawNode(*child, t, alpha, textScale);
                break;
            case NodeKind::image: {
                const auto& image = static_cast<const Image&>(node);
                drawImage(image.file(), image.missing(), image.localBox(), t, alpha);
                break;
            }
            case NodeKind::sprite: {
                const auto& sprite = static_cast<const Sprite&>(node);
                if (sprite.numFrames() == 0) break;
                const Sprite::Frame& frame = sprite.currentFrame();
                drawImage(frame.file, frame.missing, sprite.localBox(), t, alpha);
                break;
            }
            case NodeKind::text:
                drawText(static_cast<const Text&>(node), t, alpha, textScale);
                break;
            case NodeKind::rect:
            case NodeKind::roundedRect: {
                const auto& rect = static_cast<const RectShape&>(node);
                int corner = arcSegments(rect.cornerRadius() * maxStretch(t), 90, 2);
                auto outline = [&](double offset) { return rectOutline(rect.localBox(), rect.cornerRadius(), offset, corner); };
                drawShape(rect, t, alpha, outline);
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

    void drawImage(const std::string& file, bool missing, const Box& box, const Affine& t, double alpha) {
        SDL_Texture* texture = missing ? nullptr : imageTexture(file);
        if (!texture) {
            drawPlaceholder(box, t, alpha);
            return;
        }
        std::vector<Vec2> corners = transformed(t, {{box.xMin, box.yMin}, {box.xMax, box.yMin},
                                                    {box.xMax, box.yMax}, {box.xMin, box.yMax}});
        texturedQuad(texture, corners, toSdl({1, 1, 1, 1}, alpha));
    }

    // A magenta box with a dark cross: plainly not a real picture, at the size the game asked for.
    void drawPlaceholder(const Box& box, const Affine& t, double alpha) {
        fillPolygon(transformed(t, rectOutline(box, 0, 0, 0)), toSdl(placeholderFill, alpha));
        double width = std::max(1.0, std::min(box.xMax - box.xMin, box.yMax - box.yMin) / 16);
        SDL_Color cross = toSdl(placeholderCross, alpha);
        fillPolygon(transformed(t, segmentQuad({box.xMin, box.yMin}, {box.xMax, box.yMax}, width)), cross);
        fillPolygon(transformed(t, segmentQuad({box.xMax, box.yMin}, {box.xMin, box.yMax}, width)), cross);
    }

    void drawText(const Text& text, const Affine& t, double alpha, double textScale) {
        if (text.text().empty()) return;
        // Rendered at the size it shows in the window so letterboxed text stays sharp.
        int pixelSize = std::max(1, static_cast<int>(std::lround(text.fontSize() * textScale)));
        TextTexture& cached = texts_[&text];
        cached.lastFrame = frame_;
        if (!cached.texture.handle || cached.text != text.text() || cached.font != text.font() ||
            cached.pixelSize != pixelSize) {
            cached.text = text.text();
            cached.font = text.font();
            cached.pixelSize = pixelSize;
            cached.texture = renderText(text.text(), text.font(), pixelSize);
        }
        if (!cached.texture.handle) return;
        Box box = text.localBox();
        std::vector<Vec2> corners = transformed(t, {{box.xMin, box.yMin}, {box.xMax, box.yMin},
                                                    {box.xMax, box.yMax}, {box.xMin, box.yMax}});
        texturedQuad(cached.texture.handle.get(), corners, toSdl(text.fill(), alpha));
    }

    // Fills the outline at offset 0, then strokes the ring between the outlines half the stroke
    // width inside and outside it.
    template <typename Outline>
    void drawShape(const Shape& shape, const Affine& t, double alpha, const Outline& outline) {
        if (shape.fill().a > 0) fillPolygon(transformed(t, outline(0.0)), toSdl(shape.fill(), alpha));
        double w = shape.strokeWidth();
        if (w > 0 && shape.stroke().a > 0)
            fillRing(transformed(t, outline(-w / 2)), transformed(t, outline(w / 2)), toSdl(shape.stroke(), alpha));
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

    SDL_Texture* imageTexture(const std::string& file) {
        auto it = imageTextures_.find(file);
        if (it == imageTextures_.end()) {
            Texture texture;
            if (SDL_Surface* surface = images_.surface(file)) texture = makeTexture(surface);
            it = imageTextures_.emplace(file, std::move(texture)).first;
        }
        return it->second.handle.get();
    }

    Texture renderText(const std::string& text, const std::string& font, int pixelSize) {
        TTF_Font* f = fonts_.font(font, pixelSize);
        if (!f) return {};
        // Rendered white and tinted by the fill colour when drawn, so a colour change costs nothing.
        SurfacePtr surface(TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255}));
        if (!surface) return {};
        return makeTexture(surface.get());
    }

    Texture makeTexture(SDL_Surface* surface) {
        Texture texture;
        texture.handle.reset(SDL_CreateTextureFromSurface(renderer_.get(), surface));
        if (!texture.handle) return {};
        SDL_SetTextureBlendMode(texture.handle.get(), SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture.handle.get(), SDL_ScaleModeLinear);
        SDL_QueryTexture(texture.handle.get(), nullptr, nullptr, &texture.width, &texture.height);
        return texture;
    }

    // ---- triangles ----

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

    // Corners in order top-left, top-right, bottom-right, bottom-left of the texture.
    void texturedQuad(SDL_Texture* texture, const std::vector<Vec2>& corners, SDL_Color c) {
        if (c.a == 0) return;
        vertices_.push_back(vertex(corners[0], c, 0, 0));
        vertices_.push_back(vertex(corners[1], c, 1, 0));
        vertices_.push_back(vertex(corners[2], c, 1, 1));
        vertices_.push_back(vertex(corners[3], c, 0, 1));
        indices_.insert(indices_.end(), {0, 1, 2, 0, 2, 3});
        submit(texture);
    }

    // Declared in the order they must be made; destroyed in reverse (textures, renderer, surface).
    SurfacePtr target_;  // the off-screen surface of a software renderer; null for a window
    SdlRendererPtr renderer_;
    ImageLibrary& images_;
    const Fonts& fonts_;
    std::map<std::string, Texture> imageTextures_;
    // Keyed by node address, only compared, never followed. An address reused by a new node
    // re-renders unless text, font and size all match, and then the texture is right anyway.
    std::map<const DisplayObject*, TextTexture> texts_;
    unsigned frame_ = 0;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
};

}  // namespace

std::unique_ptr<Renderer> Renderer::createSoftware(int width, int height, ImageLibrary& images, const Fonts& fonts) {
    SurfacePtr target(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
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
