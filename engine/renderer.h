// Draws the display tree with SDL2's renderer through the letterbox transform. The only code
// that calls SDL's drawing functions. A software renderer draws into an off-screen surface for
// headless screenshots; a window renderer presents to the game window.
#pragma once

#include <filesystem>
#include <memory>
#include <span>

#include "engine/display_object.h"
#include "engine/geometry.h"
#include "engine/letterbox.h"

struct SDL_Window;

namespace eng {

class ImageLibrary;
class Fonts;

class Renderer {
public:
    virtual ~Renderer() = default;
    // An off-screen software renderer of width x height pixels.
    static std::unique_ptr<Renderer> createSoftware(int width, int height, ImageLibrary& images, const Fonts& fonts);
    // A renderer for a window (accelerated when available, software otherwise). The window
    // outlives the renderer.
    static std::unique_ptr<Renderer> createForWindow(SDL_Window* window, ImageLibrary& images, const Fonts& fonts);

    // Clears to black and draws `stage` and its subtree back to front, with alpha multiplied
    // down the tree. With drawNodes false only the outlines are drawn (physics "debug" mode);
    // the outlines are drawn over the nodes otherwise. What an opaque picture drawn over the
    // whole output hides is not drawn at all, and a software renderer keeps the frame under a
    // translucent shade while nothing under it changes; the frame looks the same.
    virtual void draw(const Group& stage, std::span<const DebugOutline> outlines, bool drawNodes) = 0;
    // Whether hidden layers are skipped and the frame under a still shade is kept (both on by
    // default); false draws every layer every frame, to compare frames.
    virtual void setSkipCoveredAndKeepShaded(bool on) = 0;
    // Shows the frame (window renderer); no-op off-screen.
    virtual void present() = 0;
    // Writes the last drawn frame as a PNG file; false on failure.
    virtual bool savePng(const std::filesystem::path& file) = 0;
    // Output size in pixels and its letterbox.
    virtual int outputWidth() const = 0;
    virtual int outputHeight() const = 0;
    Letterbox letterbox() const { return Letterbox::fit(outputWidth(), outputHeight()); }
    // Bytes of texture memory held (images, their copies at a shown size, rendered texts).
    virtual std::size_t textureBytes() const = 0;
};

}  // namespace eng
