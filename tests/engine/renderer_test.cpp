// The renderer draws a known scene into a software surface; pixels are probed in the saved PNG.
// Also the font service and the letterbox mapping the renderer draws through.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <utility>

#include "app/shell_fixture.h"
#include "engine/console.h"
#include "engine/display.h"
#include "engine/fonts.h"
#include "engine/image_library.h"
#include "engine/renderer.h"
#include "runtime_fixture.h"

namespace {

using namespace eng;

struct Rgb {
    int r, g, b;
};

// An 8 x 8 picture in four 4 x 4 quadrants: red top-left, green top-right, blue bottom-left,
// white bottom-right, so a probe tells which way the image was turned.
void writeQuadrantPng(const std::filesystem::path& file) {
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32));
    ASSERT_TRUE(s);
    auto fill = [&](int x, int y, Uint8 r, Uint8 g, Uint8 b) {
        SDL_Rect rect{x, y, 4, 4};
        SDL_FillRect(s.get(), &rect, SDL_MapRGBA(s->format, r, g, b, 255));
    };
    fill(0, 0, 255, 0, 0);
    fill(4, 0, 0, 255, 0);
    fill(0, 4, 0, 0, 255);
    fill(4, 4, 255, 255, 255);
    ASSERT_EQ(IMG_SavePNG(s.get(), file.string().c_str()), 0);
}

// A picture with a different colour in every pixel (so a squeeze or a shift shows), of one alpha
// but for a fully transparent border `border` pixels wide.
void writeGradientPng(const std::filesystem::path& file, int w, int h, Uint8 alpha = 255, int border = 0) {
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
    ASSERT_TRUE(s);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Uint8* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4;
            p[0] = static_cast<Uint8>(x * 255 / w);
            p[1] = static_cast<Uint8>(y * 255 / h);
            p[2] = static_cast<Uint8>((x * 7 + y * 13) % 256);
            const bool inBorder = x < border || y < border || x >= w - border || y >= h - border;
            p[3] = inBorder ? 0 : alpha;
        }
    ASSERT_EQ(IMG_SavePNG(s.get(), file.string().c_str()), 0);
}

// The picture in `file` as RGBA32, or null.
SurfacePtr loadRgba(const std::filesystem::path& file) {
    SurfacePtr raw(IMG_Load(file.string().c_str()));
    if (!raw) return nullptr;
    return SurfacePtr(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_RGBA32, 0));
}

// The frame `renderer` draws of `stage`, read back from its PNG.
SurfacePtr drawnFrame(Renderer& renderer, const Group& stage, const std::filesystem::path& file) {
    renderer.draw(stage, {}, true);
    EXPECT_TRUE(renderer.savePng(file));
    return loadRgba(file);
}

// The largest difference of any colour channel between two frames of one size.
int largestDifference(const SDL_Surface& a, const SDL_Surface& b) {
    int largest = 0;
    for (int y = 0; y < a.h; ++y) {
        const Uint8* pa = static_cast<const Uint8*>(a.pixels) + y * a.pitch;
        const Uint8* pb = static_cast<const Uint8*>(b.pixels) + y * b.pitch;
        for (int i = 0; i < a.w * 4; ++i) largest = std::max(largest, std::abs(pa[i] - pb[i]));
    }
    return largest;
}

// A 1366 x 768 software renderer (letterbox scale 1, left margin 171) over a fresh display.
class RendererTest : public ::testing::Test {
protected:
    std::filesystem::path dir = enginetest::freshDir("bvt-render");
    Console console{false};
    std::unique_ptr<ImageLibrary> images;
    std::shared_ptr<Fonts> fonts = std::make_shared<Fonts>();
    std::unique_ptr<Display> display;
    std::unique_ptr<Renderer> renderer;
    SurfacePtr shot;

    void SetUp() override {
        writeQuadrantPng(dir / "quad.png");
        images = std::make_unique<ImageLibrary>(dir, console);
        display = std::make_unique<Display>(*images, fonts);
        renderer = Renderer::createSoftware(1366, 768, *images, *fonts);
        ASSERT_TRUE(renderer);
    }
    void TearDown() override {
        shot.reset();
        renderer.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // Draws the stage, saves it as PNG and reads the file back for probing.
    void drawAndLoad(std::span<const DebugOutline> outlines = {}, bool drawNodes = true) {
        renderer->draw(*display->stage(), outlines, drawNodes);
        auto file = dir / "shot.png";
        ASSERT_TRUE(renderer->savePng(file));
        SurfacePtr raw(IMG_Load(file.string().c_str()));
        ASSERT_TRUE(raw) << IMG_GetError();
        shot.reset(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_RGBA32, 0));
        ASSERT_TRUE(shot);
        ASSERT_EQ(shot->w, 1366);
        ASSERT_EQ(shot->h, 768);
    }
    // The colour at a content point, through the letterbox.
    Rgb at(double cx, double cy) const {
        Vec2 w = renderer->letterbox().toWindow({cx, cy});
        int x = static_cast<int>(std::floor(w.x)), y = static_cast<int>(std::floor(w.y));
        const auto* row = static_cast<const Uint8*>(shot->pixels) + y * shot->pitch;
        const Uint8* p = row + x * 4;
        return {p[0], p[1], p[2]};
    }
};

::testing::AssertionResult near(Rgb got, Rgb want, int tolerance = 10) {
    if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
        std::abs(got.b - want.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << got.r << ", " << got.g << ", " << got.b << ") want ("
                                         << want.r << ", " << want.g << ", " << want.b << ")";
}

const Rgb black{0, 0, 0}, red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255}, white{255, 255, 255};

TEST_F(RendererTest, KnownSceneMatchesPixelProbes) {
    auto rect = display->newRect(100, 100, 80, 60);
    rect->setFillColor(1, 0, 0);
    auto halfWhite = display->newRect(130, 100, 20, 20);
    halfWhite->setAlpha(0.5);
    auto margin = display->newRect(-100, 400, 60, 60);  // in the left margin, drawn all the same
    margin->setFillColor(0, 1, 0);
    auto faded = display->newGroup();
    faded->setAlpha(0.5);
    display->newRect(300, 100, 40, 40, faded)->setAlpha(0.5);
    display->newRect(400, 100, 40, 40)->setVisible(false);
    auto rounded = display->newRoundedRect(500, 100, 100, 60, 20);
    rounded->setFillColor(0, 0, 1);
    auto outlined = display->newRect(700, 100, 80, 60);
    outlined->setFillColor(0, 0, 0, 0);
    outlined->setStrokeWidth(6);
    outlined->setStrokeColor(1, 1, 1);
    auto image = display->newImage("quad.png", 80, 40);
    image->setPosition(200, 400);
    image->setScale(1.5, 1);
    image->setRotation(90);  // on screen: 40 wide, 120 tall
    auto circle = display->newCircle(500, 400, 30);
    circle->setFillColor(0, 1, 1);
    auto line = display->newLine(600, 500, 800, 500);
    line->setStrokeWidth(6);
    line->setStrokeColor(1, 1, 0);
    drawAndLoad();

    const struct {
        const char* what;
        double x, y;
        Rgb want;
    } probes[] = {
        {"rect inside", 100, 100, red},
        {"rect outside below", 100, 135, black},
        {"rect outside left", 55, 100, black},
        {"white at half alpha over red", 130, 100, {255, 128, 128}},
        {"left margin", -100, 400, green},
        {"alpha multiplied down the tree", 300, 100, {64, 64, 64}},
        {"hidden rect", 400, 100, black},
        {"rounded rect middle", 500, 100, blue},
        {"rounded rect near a straight edge", 500, 72, blue},
        {"rounded rect cut corner", 452, 72, black},
        {"stroke on the edge", 661, 100, white},
        {"transparent fill inside the stroke", 700, 100, black},
        {"outside the stroke", 650, 100, black},
        {"image top-left quadrant turned to top-right", 210, 370, red},
        {"image bottom-left quadrant turned to top-left", 190, 370, blue},
        {"image top-right quadrant turned to bottom-right", 210, 430, green},
        {"image bottom-right quadrant turned to bottom-left", 190, 430, white},
        {"image scaled length", 205, 455, green},
        {"beside the turned image", 230, 400, black},
        {"below the turned image", 200, 470, black},
        {"circle centre", 500, 400, {0, 255, 255}},
        {"circle near its rim", 526, 400, {0, 255, 255}},
        {"circle box corner", 522, 422, black},
        {"outside the circle", 535, 400, black},
        {"line", 700, 500, {255, 255, 0}},
        {"beside the line", 700, 506, black},
        {"past the line end", 805, 500, black},
    };
    for (const auto& p : probes) EXPECT_TRUE(near(at(p.x, p.y), p.want)) << p.what;
}

TEST_F(RendererTest, TextIsDrawnInItsFillColourWithinItsBounds) {
    auto text = display->newText("Hello", 512, 600, "Helvetica-Bold", 40);
    text->setFillColor(0, 1, 0);
    drawAndLoad();
    Box b = text->contentBounds();
    ASSERT_GT(b.xMax - b.xMin, 40);
    int greenInside = 0, litOutside = 0;
    for (int y = static_cast<int>(b.yMin) - 6; y <= static_cast<int>(b.yMax) + 6; ++y) {
        for (int x = static_cast<int>(b.xMin) - 6; x <= static_cast<int>(b.xMax) + 6; ++x) {
            Rgb c = at(x, y);
            bool inside = x >= b.xMin && x < b.xMax && y >= b.yMin && y < b.yMax;
            if (inside && c.g > 200 && c.r < 40 && c.b < 40) ++greenInside;
            if (!inside && (c.r + c.g + c.b) > 0) ++litOutside;
        }
    }
    EXPECT_GT(greenInside, 100);
    EXPECT_EQ(litOutside, 0);
}

// A missing file must show as a magenta box with a dark cross of the size asked for.
TEST_F(RendererTest, MissingImageDrawsPlaceholderOfItsSize) {
    const struct {
        const char* what;
        bool sprite;
    } cases[] = {{"image", false}, {"sprite frame", true}};
    for (const auto& c : cases) {
        while (display->stage()->numChildren() > 0) display->stage()->child(0)->removeSelf();
        NodePtr node = c.sprite ? NodePtr(display->newSprite({"quad.png", "no-such-frame.png"}, 40, 40))
                                : NodePtr(display->newImage("no-such-file.png", 40, 40));
        if (c.sprite) std::static_pointer_cast<Sprite>(node)->setFrame(2);
        node->setPosition(300, 600);
        drawAndLoad();
        EXPECT_TRUE(near(at(312, 600), {255, 0, 255})) << c.what << ": magenta off the cross";
        EXPECT_TRUE(near(at(283, 595), {255, 0, 255})) << c.what << ": magenta near the left edge";
        Rgb cross = at(300, 600);
        EXPECT_TRUE(cross.r > 10 && cross.r < 100 && cross.g < 10) << c.what << ": dark cross at the centre";
        EXPECT_TRUE(near(at(300, 625), black)) << c.what << ": nothing below the box";
        EXPECT_TRUE(near(at(325, 600), black)) << c.what << ": nothing beside the box";
    }
    EXPECT_TRUE(console.contains("no-such-file.png"));
}

// The start of a PNG that claims `width` x `height`, with nothing after the header.
std::string pngHeader(uint32_t width, uint32_t height) {
    auto be = [](uint32_t v) {
        return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                           static_cast<char>(v)};
    };
    return std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16) + be(width) + be(height) +
           std::string("\x08\x06\0\0\0", 5) + "crc!";
}

TEST_F(RendererTest, ImagesThatAreNoRegularFileOrTooLargeAreMissing) {
    ASSERT_EQ(::mkfifo((dir / "fifo.png").c_str(), 0644), 0);
    std::filesystem::create_directory(dir / "folder.png");
    const std::pair<const char*, std::string> claims[] = {
        {"huge.png", pngHeader(65535, 65535)},
        {"heavy.png", pngHeader(4097, 4096)},
        {"no-png.png", "GIF89a" + pngHeader(8, 8)},
    };
    for (const auto& [name, bytes] : claims) std::ofstream(dir / name, std::ios::binary) << bytes;
    for (auto [name, width] : {std::pair{"edge.png", 8192}, std::pair{"wide.png", 8193}}) {
        SurfacePtr strip(SDL_CreateRGBSurfaceWithFormat(0, width, 1, 32, SDL_PIXELFORMAT_RGBA32));
        ASSERT_EQ(IMG_SavePNG(strip.get(), (dir / name).c_str()), 0);
    }

    for (const char* name : {"fifo.png", "folder.png", "huge.png", "wide.png", "heavy.png", "no-png.png"}) {
        EXPECT_TRUE(images->info(name).missing) << name;
        EXPECT_EQ(console.count(std::string("missing image\t") + name), 1u) << name;
    }
    EXPECT_EQ(images->info("edge.png").width, 8192) << "as wide as allowed";
}

// Pictures up to 64 MiB of decoded pixels load; a column or a row of pixels more is too large,
// however small its file. Real files, of one colour each so that they compress to little.
TEST_F(RendererTest, ImagesUpToTheDecodedLimitLoad) {
    const struct {
        const char* name;
        int width, height;
        bool loads;
    } cases[] = {{"limit.png", 4096, 4096, true}, {"wider.png", 4097, 4096, false}, {"taller.png", 4096, 4097, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SurfacePtr plain(SDL_CreateRGBSurfaceWithFormat(0, c.width, c.height, 8, SDL_PIXELFORMAT_INDEX8));
        ASSERT_TRUE(plain);
        const SDL_Color grey{90, 90, 90, 255};
        SDL_SetPaletteColors(plain->format->palette, &grey, 0, 1);
        ASSERT_EQ(IMG_SavePNG(plain.get(), (dir / c.name).c_str()), 0) << IMG_GetError();
        plain.reset();
        const ImageLibrary::Info info = images->info(c.name);
        EXPECT_EQ(info.missing, !c.loads);
        EXPECT_EQ(console.count(std::string("missing image\t") + c.name), c.loads ? 0u : 1u);
        if (!c.loads) continue;
        EXPECT_EQ(info.width, c.width);
        EXPECT_EQ(info.height, c.height);
        EXPECT_TRUE(info.opaque);
        EXPECT_TRUE(images->takePixels(c.name));
    }
}

TEST_F(RendererTest, DebugOutlinesDrawOverOrInsteadOfNodes) {
    DebugOutline square;
    square.toContent = Affine::node(300, 300, 0, 1, 1);
    square.points = {{-50, -50}, {50, -50}, {50, 50}, {-50, 50}};
    DebugOutline ball;
    ball.toContent = Affine::node(600, 300, 0, 1, 1);
    ball.radius = 30;
    const DebugOutline outlines[] = {square, ball};
    display->newRect(300, 300, 20, 20);
    const Rgb orange{255, 140, 26};
    for (bool drawNodes : {true, false}) {
        drawAndLoad(outlines, drawNodes);
        EXPECT_TRUE(near(at(300, 250), orange)) << "square's top edge, drawNodes " << drawNodes;
        EXPECT_TRUE(near(at(349.5, 320), orange)) << "square's right edge, drawNodes " << drawNodes;
        EXPECT_TRUE(near(at(600, 270.5), orange)) << "circle's top, drawNodes " << drawNodes;
        EXPECT_TRUE(near(at(300, 300), drawNodes ? white : black)) << "the node, drawNodes " << drawNodes;
    }
}

// A filled rectangle, sharp or rounded, opaque or not, wherever it stands, has one colour inside:
// no pixel of it is filled twice.
TEST_F(RendererTest, FilledRectangleHasOneColourInside) {
    const struct {
        const char* what;
        double x, radius, alpha;
    } cases[] = {
        {"translucent rounded at a whole x", 300, 20, 0.5},
        {"translucent rounded at a fractional x", 300.7, 20, 0.5},
        {"translucent sharp at a fractional x", 300.7, 0, 0.5},
        {"opaque rounded at a fractional x", 300.7, 20, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        while (display->stage()->numChildren() > 0) display->stage()->child(0)->removeSelf();
        auto rect = display->newRoundedRect(c.x, 300.4, 100, 60, c.radius);
        rect->setAlpha(c.alpha);
        drawAndLoad();
        int lit = 0, otherColour = 0, inside = -1;
        for (int y = 250; y < 350; ++y)
            for (int x = 171 + 230; x < 171 + 370; ++x) {
                const Uint8* p = static_cast<const Uint8*>(shot->pixels) + y * shot->pitch + x * 4;
                if (p[0] + p[1] + p[2] == 0) continue;
                if (inside < 0) inside = p[0];
                ++lit;
                otherColour += p[0] != inside || p[1] != inside || p[2] != inside;
            }
        EXPECT_NEAR(inside, 255 * c.alpha, 1);
        EXPECT_GT(lit, 5000);
        EXPECT_EQ(otherColour, 0);
    }
}

// Text textures live as long as their node is drawn; image textures are made once per file.
TEST_F(RendererTest, TextureBytesFollowTheDrawnNodes) {
    display->newImage("quad.png", 8, 8);
    display->newImage("quad.png", 8, 8)->setPosition(100, 100);
    renderer->draw(*display->stage(), {}, true);
    const std::size_t imageBytes = 8 * 8 * 4;
    EXPECT_EQ(renderer->textureBytes(), imageBytes);

    auto text = display->newText("1", 400, 400, "Arial", 30);
    renderer->draw(*display->stage(), {}, true);
    std::size_t oneDigit = renderer->textureBytes();
    EXPECT_GT(oneDigit, imageBytes);

    text->setText("1,234");
    renderer->draw(*display->stage(), {}, true);
    EXPECT_GT(renderer->textureBytes(), oneDigit);

    text->setVisible(false);
    renderer->draw(*display->stage(), {}, true);
    EXPECT_EQ(renderer->textureBytes(), imageBytes);

    text->setVisible(true);
    renderer->draw(*display->stage(), {}, true);
    EXPECT_GT(renderer->textureBytes(), oneDigit);

    text->removeSelf();
    renderer->draw(*display->stage(), {}, true);
    EXPECT_EQ(renderer->textureBytes(), imageBytes);
}

// A picture's copy at the size or turn a node shows it at is let go with the node.
TEST_F(RendererTest, CopiesAreLetGoWithTheirNode) {
    const struct {
        const char* what;
        double xScale, yScale, degrees;
    } cases[] = {{"sized", 2.5, 1.5, 0}, {"turned", 1, 1, 30}};
    const std::size_t pictureBytes = 8 * 8 * 4;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto image = display->newImage("quad.png", 8, 8);
        image->setPosition(300.3, 300.6);
        image->setScale(c.xScale, c.yScale);
        image->setRotation(c.degrees);
        for (int i = 0; i < 10; ++i) renderer->draw(*display->stage(), {}, true);
        EXPECT_GT(renderer->textureBytes(), pictureBytes) << "a copy was made";
        image->removeSelf();
        renderer->draw(*display->stage(), {}, true);
        EXPECT_EQ(renderer->textureBytes(), pictureBytes);
    }
}

// Upright pictures are placed on whole pixels at their own size, wherever they stand, instead of
// being squeezed by the pixel that truncating their corners would cost.
TEST_F(RendererTest, UprightPictureAtFractionalPositionsKeepsItsExactPixels) {
    constexpr int w = 37, h = 23;
    writeGradientPng(dir / "gradient.png", w, h);
    SurfacePtr source = loadRgba(dir / "gradient.png");
    ASSERT_TRUE(source);
    auto camera = display->newGroup();
    auto image = display->newImage("gradient.png", w, h, camera);
    image->setPosition(300, 200);
    for (double cameraX : {0.0, -0.3, -0.5, -0.7, -120.45})
        for (double y : {200.0, 200.4, 200.6}) {
            camera->setX(cameraX);
            image->setY(y);
            drawAndLoad();
            const int left = static_cast<int>(std::lround(171 + cameraX + 300 - w / 2.0));
            const int top = static_cast<int>(std::lround(y - h / 2.0));
            SCOPED_TRACE("camera x " + std::to_string(cameraX) + ", y " + std::to_string(y));
            int wrong = 0;
            for (int py = 0; py < h; ++py)
                for (int px = 0; px < w; ++px) {
                    const Uint8* want = static_cast<const Uint8*>(source->pixels) + py * source->pitch + px * 4;
                    const Uint8* got = static_cast<const Uint8*>(shot->pixels) + (top + py) * shot->pitch + (left + px) * 4;
                    wrong += want[0] != got[0] || want[1] != got[1] || want[2] != got[2];
                }
            EXPECT_EQ(wrong, 0);
            for (int py = top; py < top + h; ++py)
                for (int px : {left - 1, left + w}) {
                    const Uint8* p = static_cast<const Uint8*>(shot->pixels) + py * shot->pitch + px * 4;
                    EXPECT_EQ(p[0] + p[1] + p[2], 0) << "beside the picture at " << px << ", " << py;
                }
        }
}

// A picture whose every pixel is opaque is marked so when loaded and copied as it is while its
// alpha allows; at half alpha it is blended, and so is a picture with translucent pixels. (Blending
// an opaque picture at full alpha gives the same pixels as copying it: what the copy saves is time,
// which the screen benchmark shows.)
TEST_F(RendererTest, OpaquePictureIsCopiedAsItIs) {
    writeGradientPng(dir / "opaque.png", 40, 30);
    writeGradientPng(dir / "nearly.png", 40, 30, 254);
    writeGradientPng(dir / "translucent.png", 40, 30, 128);
    EXPECT_TRUE(images->info("opaque.png").opaque);
    EXPECT_FALSE(images->info("nearly.png").opaque);
    const struct {
        const char* file;
        double alpha;
        double weight;  // of the picture over the red rectangle under it
    } cases[] = {{"opaque.png", 1, 1}, {"opaque.png", 0.5, 0.5}, {"translucent.png", 1, 128.0 / 255}};
    display->newRect(400, 300, 100, 100)->setFillColor(1, 0, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " at alpha " + std::to_string(c.alpha));
        SurfacePtr source = loadRgba(dir / c.file);
        ASSERT_TRUE(source);
        auto image = display->newImage(c.file, 40, 30);
        image->setPosition(400, 300);
        image->setAlpha(c.alpha);
        drawAndLoad();
        image->removeSelf();
        int wrong = 0;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x) {
                const Uint8* s = static_cast<const Uint8*>(source->pixels) + y * source->pitch + x * 4;
                const Uint8* got = static_cast<const Uint8*>(shot->pixels) + (285 + y) * shot->pitch + (171 + 380 + x) * 4;
                const int under[3] = {red.r, red.g, red.b};
                const int tolerance = c.weight == 1 ? 0 : 2;
                for (int k = 0; k < 3; ++k)
                    wrong += std::abs(got[k] - (s[k] * c.weight + under[k] * (1 - c.weight))) > tolerance + 0.5;
            }
        EXPECT_EQ(wrong, 0);
    }
}

// A body resting at a tiny angle is drawn upright; one turned by a degree is turned.
TEST_F(RendererTest, NearlyUprightPictureIsDrawnUprightATurnedOneIsNot) {
    writeGradientPng(dir / "plank.png", 101, 61);
    auto image = display->newImage("plank.png", 101, 61);
    image->setPosition(500.3, 400.6);
    auto reference = Renderer::createSoftware(1366, 768, *images, *fonts);
    SurfacePtr upright = drawnFrame(*reference, *display->stage(), dir / "upright.png");
    ASSERT_TRUE(upright);
    const struct {
        double degrees;
        bool drawnUpright;
    } cases[] = {{0.001, true}, {0.2, true}, {-0.25, true}, {359.9, true}, {1, false}, {-1, false}};
    for (const auto& c : cases) {
        image->setRotation(c.degrees);
        SurfacePtr frame = drawnFrame(*renderer, *display->stage(), dir / "turned.png");
        ASSERT_TRUE(frame);
        EXPECT_EQ(largestDifference(*frame, *upright) == 0, c.drawnUpright) << c.degrees << " degrees";
    }
}

// A picture shown stretched or turned alike for a while is drawn from a copy made at that size
// or turn, which looks as the picture drawn straight did; a text shown at half size is then
// rendered at half size.
TEST_F(RendererTest, SettledNodesAreDrawnFromCopiesAtTheirShownSize) {
    writeGradientPng(dir / "gradient.png", 37, 23, 200);
    // The filter spreads the visible pixels into the border: the copy must keep what it reaches.
    writeGradientPng(dir / "bordered.png", 37, 23, 255, 4);
    const struct {
        const char* what;
        const char* file;
        double xScale, yScale, degrees;
        int tolerance;  // a turned copy is blended by another blitter than the triangles, rounding apart
    } cases[] = {{"stretched", "gradient.png", 2.5, 1.5, 0, 0},
                 {"stretched with a transparent border", "bordered.png", 2.5, 1.5, 0, 0},
                 {"turned", "gradient.png", 1, 1, 30, 2},
                 {"turned and stretched", "gradient.png", 2, 1, -12, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        while (display->stage()->numChildren() > 0) display->stage()->child(0)->removeSelf();
        display->newRect(300, 300, 200, 200)->setFillColor(0.2, 0.4, 0.9);
        auto image = display->newImage(c.file, 37, 23);
        image->setPosition(300.4, 300.7);
        image->setScale(c.xScale, c.yScale);
        image->setRotation(c.degrees);
        auto painter = Renderer::createSoftware(1366, 768, *images, *fonts);
        SurfacePtr first = drawnFrame(*painter, *display->stage(), dir / "first.png");
        const std::size_t firstBytes = painter->textureBytes();
        SurfacePtr later;
        for (int i = 0; i < 10; ++i) later = drawnFrame(*painter, *display->stage(), dir / "later.png");
        ASSERT_TRUE(first && later);
        EXPECT_GT(painter->textureBytes(), firstBytes) << "a copy was made";
        EXPECT_LE(largestDifference(*first, *later), c.tolerance);
    }
    auto text = display->newText("SCORE", 500, 600, "Arial", 80);
    text->setScale(0.5);
    auto painter = Renderer::createSoftware(1366, 768, *images, *fonts);
    painter->draw(*display->stage(), {}, true);
    const std::size_t atLayoutSize = painter->textureBytes();
    for (int i = 0; i < 10; ++i) painter->draw(*display->stage(), {}, true);
    EXPECT_LT(painter->textureBytes(), atLayoutSize * 2 / 5);
}

// A turned sprite, once settled, is drawn from a copy of its frame turned; when it shows another
// frame, set by hand or by its sequence playing on, that frame must show at once, drawn as a
// painter that never kept a copy draws it.
TEST_F(RendererTest, SettledTurnedSpriteShowsItsNewFrameAtOnce) {
    writeGradientPng(dir / "gradient.png", 37, 23);
    std::int64_t now = 0;
    display->setClock([&now] { return now; });
    const struct {
        const char* what;
        void (*showFrame2)(Sprite&, std::int64_t& now);
    } cases[] = {{"a frame set by hand", [](Sprite& s, std::int64_t&) { s.setFrame(2); }},
                 {"a playing sequence moves on", [](Sprite&, std::int64_t& now) { now += 500; }}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        while (display->stage()->numChildren() > 0) display->stage()->child(0)->removeSelf();
        now = 0;
        auto sprite = display->newSprite(SpriteSet{{"quad.png", "gradient.png"}, 60, 40, {{"run", 1, 2, 1000, 0}}});
        sprite->setPosition(400.3, 300.6);
        sprite->setRotation(30);
        sprite->setSequence("run");
        sprite->play();
        auto painter = Renderer::createSoftware(1366, 768, *images, *fonts);
        for (int i = 0; i < 10; ++i) painter->draw(*display->stage(), {}, true);
        SurfacePtr settled = drawnFrame(*painter, *display->stage(), dir / "settled.png");
        c.showFrame2(*sprite, now);
        ASSERT_EQ(sprite->frame(), 2);
        SurfacePtr changed = drawnFrame(*painter, *display->stage(), dir / "changed.png");
        auto fresh = Renderer::createSoftware(1366, 768, *images, *fonts);
        SurfacePtr wanted = drawnFrame(*fresh, *display->stage(), dir / "wanted.png");
        ASSERT_TRUE(settled && changed && wanted);
        EXPECT_GT(largestDifference(*settled, *wanted), 100) << "the two frames look apart";
        EXPECT_EQ(largestDifference(*changed, *wanted), 0);
    }
}

// The smallest rectangle that holds every pixel of `frame` that is not black.
PixelRect litArea(const SDL_Surface& frame) {
    int x0 = frame.w, y0 = frame.h, x1 = -1, y1 = -1;
    for (int y = 0; y < frame.h; ++y)
        for (int x = 0; x < frame.w; ++x) {
            const Uint8* p = static_cast<const Uint8*>(frame.pixels) + y * frame.pitch + x * 4;
            if (p[0] + p[1] + p[2] == 0) continue;
            x0 = std::min(x0, x);
            y0 = std::min(y0, y);
            x1 = std::max(x1, x);
            y1 = std::max(y1, y);
        }
    return {x0, y0, x1 + 1 - x0, y1 + 1 - y0};
}

// A text settled at a scale is shown at that scale both ways: rendered at its shown size when
// scaled alike both ways, stretched from its layout size when not.
TEST_F(RendererTest, SettledTextIsShownAtItsScale) {
    const struct {
        double xScale, yScale;
    } cases[] = {{1, 1}, {0.5, 0.5}, {2, 1}, {1, 2}, {0.5, 1.5}};
    auto text = display->newText("SCORE", 512, 384, "Arial", 40);
    PixelRect plain{};
    for (const auto& c : cases) {
        SCOPED_TRACE("scale " + std::to_string(c.xScale) + " x " + std::to_string(c.yScale));
        text->setScale(c.xScale, c.yScale);
        auto painter = Renderer::createSoftware(1366, 768, *images, *fonts);
        SurfacePtr frame;
        for (int i = 0; i < 10; ++i) frame = drawnFrame(*painter, *display->stage(), dir / "text.png");
        ASSERT_TRUE(frame);
        const PixelRect lit = litArea(*frame);
        if (c.xScale == 1 && c.yScale == 1) plain = lit;
        ASSERT_GT(plain.w, 50);
        EXPECT_NEAR(static_cast<double>(lit.w) / plain.w, c.xScale, 0.1 * c.xScale);
        EXPECT_NEAR(static_cast<double>(lit.h) / plain.h, c.yScale, 0.1 * c.yScale);
    }
}

// Room for one rounded rectangle at a time: each one made in it stands at the address of the one
// before, as the allocator may well give a node made just after another went. The room lives as
// long as the last rectangle made in it.
class RoundedRectRoom {
public:
    std::shared_ptr<RectShape> make(double width, double height, double radius) {
        return {new (room_->bytes) RectShape(width, height, radius), [room = room_](RectShape* r) { r->~RectShape(); }};
    }

private:
    struct Bytes {
        alignas(RectShape) std::byte bytes[sizeof(RectShape)];
    };
    std::shared_ptr<Bytes> room_ = std::make_shared<Bytes>();
};

// The nodes of a frame under a translucent shade over the whole output.
struct ShadedScene {
    std::shared_ptr<Image> picture;
    std::shared_ptr<RectShape> box;
    std::shared_ptr<Text> text;  // shown at half its size
    std::shared_ptr<Sprite> sprite;
    RoundedRectRoom room;
    std::shared_ptr<RectShape> rounded;  // made in `room`
    std::shared_ptr<RectShape> shade;

    // A rounded rectangle of `radius` in the place of `rounded`, made at its very address once
    // it is gone: only its corners differ.
    void roundedOfRadius(double radius) {
        Group* parent = rounded ? rounded->parent() : nullptr;
        const int index = parent ? parent->indexOf(rounded.get()) : -1;
        if (rounded) rounded->removeSelf();
        rounded.reset();
        rounded = room.make(160, 100, radius);
        rounded->setPosition(800, 560);
        rounded->setFillColor(1, 0.8, 0);
        if (parent) parent->insert(static_cast<std::size_t>(index), rounded);
    }
};

// Under a translucent shade over most of the frame the frame up to the shade is kept once the
// layers under it have held for a while. Whatever changes under the shade, or the shade going,
// must show at once, and every frame must look as when every layer is drawn: a text shown at
// half size is rendered at that size, and a turned picture drawn from its turned copy (which
// rounds a little apart from drawing it turned), only after a few frames. A kept frame must not
// miss that, nor let them go while it hides them.
TEST_F(RendererTest, UnderAShadeEveryFrameLooksAsWithoutKeepingTheFrame) {
    writeGradientPng(dir / "gradient.png", 37, 23);
    writeGradientPng(dir / "faint.png", 37, 23, 200);
    const struct {
        const char* what;
        void (*change)(ShadedScene&);
    } cases[] = {
        {"nothing", [](ShadedScene&) {}},
        {"a picture moves", [](ShadedScene& s) { s.picture->setX(340); }},
        {"a picture fades", [](ShadedScene& s) { s.picture->setAlpha(0.5); }},
        {"a rectangle changes colour", [](ShadedScene& s) { s.box->setFillColor(0, 1, 0); }},
        {"a text changes, not its width", [](ShadedScene& s) { s.text->setText("4,321"); }},
        {"a sprite shows another frame", [](ShadedScene& s) { s.sprite->setFrame(2); }},
        {"a rounded rectangle gives way to one of another radius", [](ShadedScene& s) { s.roundedOfRadius(45); }},
        {"the shade goes", [](ShadedScene& s) { s.shade->removeSelf(); }},
    };
    constexpr int changeAt = 7, frames = 14;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        while (display->stage()->numChildren() > 0) display->stage()->child(0)->removeSelf();
        ShadedScene scene;
        scene.picture = display->newImage("gradient.png", 90, 60);
        scene.picture->setPosition(300, 300);
        scene.box = display->newRect(500, 500, 120, 80);
        scene.box->setFillColor(1, 0, 0);
        scene.text = display->newText("1,234", 500, 200, "Arial", 80);
        scene.text->setScale(0.5);
        scene.sprite = display->newSprite({"quad.png", "gradient.png"}, 40, 40);
        scene.sprite->setPosition(700, 300);
        auto turned = display->newImage("faint.png", 60, 40);
        turned->setPosition(200, 550);
        turned->setRotation(30);
        scene.roundedOfRadius(10);
        display->stage()->insert(scene.rounded);
        scene.shade = display->newRect(512, 384, 1024, 768);
        scene.shade->setAlpha(0.6);
        display->newImage("quad.png", 40, 40)->setPosition(600, 300);
        // At half the size (letterbox scale 0.5), as the frames are many.
        auto keeping = Renderer::createSoftware(684, 384, *images, *fonts);
        auto plain = Renderer::createSoftware(684, 384, *images, *fonts);
        plain->setSkipCoveredAndKeepShaded(false);
        for (int frame = 0; frame < frames; ++frame) {
            if (frame == changeAt) c.change(scene);
            SurfacePtr kept = drawnFrame(*keeping, *display->stage(), dir / "kept.png");
            SurfacePtr drawn = drawnFrame(*plain, *display->stage(), dir / "plain.png");
            ASSERT_TRUE(kept && drawn);
            EXPECT_EQ(largestDifference(*kept, *drawn), 0) << "frame " << frame;
        }
    }
}

// Only an opaque picture drawn at full alpha over the whole output hides what lies under it: one
// with translucent pixels, one drawn faded, or one that falls short of an edge of the output lets
// it show as when every layer is drawn.
TEST_F(RendererTest, OnlyAnOpaqueFullScreenPictureHidesWhatIsUnderIt) {
    writeGradientPng(dir / "opaque.png", 64, 48);
    writeGradientPng(dir / "translucent.png", 64, 48, 128);
    struct Short {
        int left, top, right, bottom;  // output pixels the picture leaves uncovered at each edge
    };
    const struct {
        const char* what;
        const char* file;
        double alpha;
        Short margin;
    } cases[] = {{"opaque", "opaque.png", 1, {}},
                 {"translucent pixels", "translucent.png", 1, {}},
                 {"faded", "opaque.png", 0.5, {}},
                 {"short of the left edge", "opaque.png", 1, {40, 0, 0, 0}},
                 {"short of the top edge", "opaque.png", 1, {0, 40, 0, 0}},
                 {"short of the right edge", "opaque.png", 1, {0, 0, 40, 0}},
                 {"short of the bottom edge", "opaque.png", 1, {0, 0, 0, 40}}};
    const double marginX = 171;  // the left margin of the letterbox at scale 1
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        while (display->stage()->numChildren() > 0) display->stage()->child(0)->removeSelf();
        // Under the picture, in the middle and along every edge of the output.
        display->newRect(512, 384, 300, 200)->setFillColor(1, 0, 0);
        display->newRect(512, 10, 1366, 20)->setFillColor(0, 1, 0);
        display->newRect(512, 758, 1366, 20)->setFillColor(0, 1, 0);
        display->newRect(-161, 384, 20, 768)->setFillColor(0, 0, 1);
        display->newRect(1185, 384, 20, 768)->setFillColor(0, 0, 1);
        const Short& m = c.margin;
        const double width = 1366 - m.left - m.right, height = 768 - m.top - m.bottom;
        auto cover = display->newImage(c.file, width, height);
        cover->setPosition(m.left + width / 2 - marginX, m.top + height / 2);
        cover->setAlpha(c.alpha);
        auto skipping = Renderer::createSoftware(1366, 768, *images, *fonts);
        auto plain = Renderer::createSoftware(1366, 768, *images, *fonts);
        plain->setSkipCoveredAndKeepShaded(false);
        SurfacePtr a = drawnFrame(*skipping, *display->stage(), dir / "skipping.png");
        SurfacePtr b = drawnFrame(*plain, *display->stage(), dir / "plain.png");
        ASSERT_TRUE(a && b);
        EXPECT_EQ(largestDifference(*a, *b), 0);
    }
}

// What the blurred grid and the result screen's shade hide need not be drawn: the frames are the
// same, pixel for pixel, as when everything is drawn.
TEST(ScreenFrames, SkippingHiddenLayersChangesNoPixel) {
    const struct {
        const char* screen;
        bool result;
    } cases[] = {{"level-select grid", false}, {"result screen with its star bursts", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen);
        shell_test::Game g;
        g.app->start();
        g.runUntil(3000);
        g.tap(512, 410);  // Play
        g.runUntil(3800);
        if (c.result) {
            g.tap(62, 174);  // level 1
            g.runUntil(9000);
            g.rt->queueTouch({TouchPhase::began, 210, 518, 210, 518, 1});
            g.frames(1);
            g.rt->queueTouch({TouchPhase::moved, 150, 500, 210, 518, 1});
            g.frames(1);
            g.rt->queueTouch({TouchPhase::ended, 150, 500, 210, 518, 1});
            g.runUntil(12800);
            g.tap(600, 300);  // the result opens
            g.runFor(2600);
        }
        auto skipping = Renderer::createSoftware(1366, 768, g.rt->images(), g.rt->fonts());
        auto plain = Renderer::createSoftware(1366, 768, g.rt->images(), g.rt->fonts());
        plain->setSkipCoveredAndKeepShaded(false);
        const Group& stage = *g.rt->display().stage();
        for (int frame = 0; frame < 4; ++frame) {
            g.frames(1);
            SurfacePtr a = drawnFrame(*skipping, stage, g.docs / "skipping.png");
            SurfacePtr b = drawnFrame(*plain, stage, g.docs / "plain.png");
            ASSERT_TRUE(a && b);
            EXPECT_EQ(largestDifference(*a, *b), 0) << "frame " << frame;
        }
    }
}

TEST(Fonts, FamiliesResolveToFacesOfTheRightWeight) {
    Fonts fonts;
    const struct {
        const char* family;
        bool bold;
    } cases[] = {{"Arial", false}, {"Driod-Sans", false}, {"Helvetica-Bold", true}, {"NoSuchFont", false}};
    for (const auto& c : cases) {
        std::string file = fonts.resolve(c.family);
        EXPECT_TRUE(std::filesystem::is_regular_file(file)) << c.family << " -> " << file;
        std::string name = std::filesystem::path(file).filename().string();
        EXPECT_EQ(name.find("Bold") != std::string::npos, c.bold) << c.family << " -> " << file;
        EXPECT_NE(fonts.font(c.family, 20), nullptr) << c.family;
    }
}

TEST(Fonts, MeasuresOneLineAtThePixelSize) {
    Fonts fonts;
    Vec2 one = fonts.measure("1", "Helvetica-Bold", 112);
    Vec2 many = fonts.measure("1,234", "Helvetica-Bold", 112);
    EXPECT_GT(one.x, 0);
    EXPECT_GT(many.x, one.x * 3);
    EXPECT_GT(one.y, 112 * 0.9);
    EXPECT_LT(one.y, 112 * 1.4);
    EXPECT_DOUBLE_EQ(many.y, one.y);
    Vec2 empty = fonts.measure("", "Arial", 24);
    EXPECT_EQ(empty.x, 0);
    EXPECT_GT(empty.y, 24 * 0.9);
    // A fractional size measures in proportion.
    Vec2 half = fonts.measure("1,234", "Helvetica-Bold", 56.4);
    EXPECT_NEAR(half.x, many.x * 56.4 / 112, many.x * 0.05);
}

TEST(Letterbox, MapsContentAndWindowBothWays) {
    const struct {
        int w, h;
        double scale, offsetX, offsetY;
    } cases[] = {
        {1366, 768, 1.0, 171, 0},
        {1024, 768, 1.0, 0, 0},
        {800, 600, 800.0 / 1024, 0, 0},
        {2000, 1000, 1000.0 / 768, (2000 - 1024 * 1000.0 / 768) / 2, 0},
        {1024, 1000, 1.0, 0, 116},
    };
    for (const auto& c : cases) {
        Letterbox box = Letterbox::fit(c.w, c.h);
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        EXPECT_NEAR(box.scale, c.scale, 1e-9);
        EXPECT_NEAR(box.offsetX, c.offsetX, 1e-9);
        EXPECT_NEAR(box.offsetY, c.offsetY, 1e-9);
        for (Vec2 p : {Vec2{0, 0}, Vec2{1024, 768}, Vec2{512, 384}, Vec2{-100, 20}, Vec2{1100, 700}}) {
            Vec2 w = box.toWindow(p);
            Vec2 back = box.toContent(w);
            EXPECT_NEAR(back.x, p.x, 1e-9);
            EXPECT_NEAR(back.y, p.y, 1e-9);
            Vec2 viaAffine = box.contentToWindow().apply(p);
            EXPECT_NEAR(viaAffine.x, w.x, 1e-9);
            EXPECT_NEAR(viaAffine.y, w.y, 1e-9);
        }
        // The content area's corners land on the letterboxed rectangle.
        Vec2 far = box.toWindow({1024, 768});
        EXPECT_NEAR(far.x, c.w - c.offsetX, 1e-9);
        EXPECT_NEAR(far.y, c.h - c.offsetY, 1e-9);
        // The window's left edge lies in the left margin when there is one.
        Vec2 leftEdge = box.toContent({0, c.h / 2.0});
        if (c.offsetX > 0) EXPECT_LT(leftEdge.x, 0);
        else EXPECT_NEAR(leftEdge.x, 0, 1e-9);
    }
}

}  // namespace
