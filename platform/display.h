// The window and its renderer (the graphics card's when asked for and there is one, else
// software), textures and render textures, PNG decoding and encoding, and text drawn with the
// CJK font. Everything draws into the current target: the window's back buffer, or a render
// texture made current with SetTarget.
//
// Drawing is recorded and carried out when its target is done with (another target chosen,
// the frame presented, pixels read back). A target whose drawing starts with Clear and repeats
// exactly what it drew last time is left as it is, and a window frame that repeats the last
// one is not presented at all: a still book costs no drawing.
//
// One display exists per process. It works without a screen when SDL_VIDEODRIVER is
// "offscreen" or "dummy"; the software renderer then gives the same pixels as on a screen.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "util/geometry.h"

namespace qh::platform {

using util::Color;
using util::Rect;
using util::Vector2;

enum class RendererChoice {
  Software,  // same pixels on every machine
  Auto,      // the graphics card's renderer when there is one, presenting on the display's refresh
};

struct DisplayOptions {
  int width = 1280;        // window size when windowed (pixels)
  int height = 720;
  bool windowed = false;   // false: a borderless window covering the main display
  bool hidden = false;     // tools that only draw into textures
  RendererChoice renderer = RendererChoice::Software;
  std::string title = "Quillhaven";
};

enum class TextureFormat { RGB565, ARGB32 };

// A picture the renderer can draw. Copies share the same pixels; an empty Texture draws nothing.
class Texture {
 public:
  Texture() = default;
  // PNG bytes, decoded; empty Texture (and a logged error naming `what`) when they do not decode.
  static Texture FromPNG(std::span<const std::uint8_t> bytes, const std::string& what);
  // Straight RGBA pixels, row by row from the top.
  static Texture FromPixels(int width, int height, std::span<const std::uint32_t> rgba, const std::string& name);
  // A texture that can be drawn into with SetTarget. Empty when the renderer refuses it.
  static Texture CreateTarget(int width, int height, TextureFormat format, const std::string& name);

  int Width() const;
  int Height() const;
  bool IsTarget() const;
  const std::string& Name() const;
  explicit operator bool() const { return impl_ != nullptr; }
  bool operator==(const Texture& o) const { return impl_ == o.impl_; }
  // Counts the times a render texture or canvas was drawn anew.
  std::uint64_t Revision() const;
  // Tells textures apart for as long as the display is open (0 for none).
  std::uint64_t Id() const;

  // Reads a render texture back (RGBA, row by row from the top); empty for other textures.
  std::vector<std::uint32_t> ReadPixels() const;
  // A texture the program fills with pixels itself (see Display::Canvas).
  static Texture CreateCanvas(int width, int height, const std::string& name);
  // PNG of a render texture; false (and a logged error) when it cannot be written.
  bool SavePNG(const std::string& path) const;

  struct Impl;
  std::shared_ptr<Impl> impl_;
};

// A picture cut from a texture, with its pivot (0..1 from the bottom-left corner of `rect`)
// and how many of its pixels make one scene unit.
struct Sprite {
  std::string name;
  Texture texture;
  Rect rect;                // texture pixels, y down from the top
  Vector2 pivot{0.5f, 0.5f};
  float pixelsPerUnit = 100;
  // Size in scene units.
  Vector2 Size() const { return {rect.width / pixelsPerUnit, rect.height / pixelsPerUnit}; }
  // A sprite covering the whole texture.
  static std::shared_ptr<Sprite> Whole(Texture texture, float pixelsPerUnit, Vector2 pivot, std::string name = {}) {
    auto s = std::make_shared<Sprite>();
    s->rect = {0, 0, static_cast<float>(texture.Width()), static_cast<float>(texture.Height())};
    s->texture = std::move(texture);
    s->pivot = pivot;
    s->pixelsPerUnit = pixelsPerUnit;
    s->name = std::move(name);
    return s;
  }
};

// Pixels in memory: RGBA bytes (one uint32 each, red in the lowest byte), rows from the top.
struct Image {
  int width = 0, height = 0;
  std::vector<std::uint32_t> rgba;
  std::uint32_t At(int x, int y) const { return rgba[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)]; }
};
// A PNG file decoded into memory (no display needed); nullopt when it cannot be read.
std::optional<Image> ReadPNGFile(const std::string& path);

// One corner of a textured triangle: position in target pixels, texture coordinates in 0..1,
// and a colour that multiplies the texture.
struct Vertex {
  Vector2 position;
  Color color{1, 1, 1, 1};
  Vector2 uv;
};

// 32-bit pixels (0xAARRGGBB) in memory, row after row.
struct PixelView {
  const std::uint32_t* pixels = nullptr;
  int width = 0, height = 0;
  int pitch = 0;        // pixels from one row to the next
  bool opaque = true;   // drawn without blending
  explicit operator bool() const { return pixels != nullptr; }
};

namespace Display {

bool Open(const DisplayOptions& options);
// Whether the renderer draws in software (then drawing many pixels costs the processor).
bool IsSoftware();
// Whether drawings are carried out again only where they changed (in software, unless the
// environment has QH_DRAW_WHOLE, which draws every changed drawing whole to compare with).
bool RedrawsInPart();
// A texture's pixels as they are now, kept in memory until the texture changes; render
// textures are read back after their drawing is done. Empty when they cannot be read.
PixelView PixelsOf(const Texture& texture);
// Lets the caller write a canvas texture's pixels (window format, 0x..RRGGBB), then draws it
// like any texture. Null when it is not a canvas.
std::uint32_t* BeginCanvas(const Texture& canvas, int* pitch);
void EndCanvas(const Texture& canvas);
// The same, when only these rectangles of it (pixels) changed.
void EndCanvas(const Texture& canvas, std::span<const Rect> changed);
// The rectangles of a render texture or canvas (its pixels) that changed since it had this
// Revision(); nullopt when that is not known (then any pixel may have).
std::optional<std::vector<Rect>> ChangedSince(const Texture& texture, std::uint64_t revision);
void Close();
bool IsOpen();

int Width();   // current target, pixels
int Height();
// The window's size as the game draws it: its pixels, or fewer at a resolution below the
// display's in full screen (the frame is then stretched over the window).
int WindowWidth();
int WindowHeight();
// A pointer position in the window's own pixels, in the pixels the game draws.
Vector2 WindowToDrawing(Vector2 windowPixel);
float DrawingScale();
// The main display's own resolution (its rendering width and height).
int MainDisplayWidth();
int MainDisplayHeight();
bool IsFullScreen();
// Full screen covers the main display, drawn at width x height when that is smaller (and
// stretched); windowed uses width x height.
void SetResolution(int width, int height, bool fullScreen);
void ShowSystemCursor(bool show);
bool SupportsFormat(TextureFormat format);
// What the renderer last complained about (for log lines).
std::string LastError();

// Drawing target: a render texture, or the window when `target` is empty.
void SetTarget(const Texture& target);
const Texture& CurrentTarget();
void Clear(Color color);
void FillRect(Rect pixels, Color color);
// Drawing stays inside this rectangle of target pixels until cleared (nullopt).
void SetClipRect(std::optional<Rect> pixels);
// `source` in texture pixels (whole texture when width is 0); corners of the destination in
// target pixels: top-left, top-right, bottom-right, bottom-left of the source.
void DrawQuad(const Texture& texture, Rect source, const std::array<Vector2, 4>& corners, Color tint);
// An upright copy of the whole texture (fast), tinted.
void DrawTexture(const Texture& texture, Rect destination, Color tint = {1, 1, 1, 1});
// Opaque textures are copied without blending, which the software renderer does much faster.
void SetOpaque(const Texture& texture, bool opaque);
// Triangles, three indices each; no depth test: callers sort back to front.
void DrawGeometry(const Texture* texture, std::span<const Vertex> vertices, std::span<const int> indices);
// Carries out the frame's drawing; false when the window would show the same as now.
bool FinishFrame();
// Shows the frame (finishing it first); false when it repeated the frame shown and nothing was
// drawn or shown.
bool Present();
// The window's pixels were lost (uncovered, resized): the next frame is drawn whatever it holds.
void InvalidateWindow();
// Whether presenting waits for the display's refresh.
bool PresentWaitsForRefresh();
// The renderer in use ("software", "opengl", ...).
std::string RendererName();
// Counts since the display opened: recordings carried out and dropped as repeats, frames shown.
struct DrawStats {
  int drawn = 0;
  int partly = 0;  // of those, drawn again only where they changed
  int skipped = 0;
  int presented = 0;
};
DrawStats Stats();
// The window as it shows this frame, at its own size, saved as PNG.
bool SaveWindowPNG(const std::string& path);
std::vector<std::uint32_t> ReadWindowPixels();

}  // namespace Display

// Text, with the game's CJK font. Sizes are pixel heights of a line. "<b>" and "</b>" mark a
// bold part; the marks themselves are not drawn.
namespace Text {

// The font's file; the game will not start without it.
const std::string& FontPath();
bool Available();
// Width and height in pixels of one line of UTF-8 text.
Vector2 Measure(const std::string& utf8, int pixelSize);
// The text as a white-on-transparent texture (tint it when drawing). Cached by text and size.
Texture Render(const std::string& utf8, int pixelSize);
// Draws text with its top-left corner at `topLeft` (target pixels).
void Draw(const std::string& utf8, int pixelSize, Vector2 topLeft, Color color);
// Draws text centred on `center`.
void DrawCentered(const std::string& utf8, int pixelSize, Vector2 center, Color color);

}  // namespace Text

}  // namespace qh::platform
