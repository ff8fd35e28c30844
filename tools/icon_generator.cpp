// Draws the game's icon for the desktop's menus: the open storybook with a quill resting on it and
// a heart on its right-hand page, in the ink and paper of the book's own pictures.
//
//   icon_generator OUT_DIR SIZE...     (writes OUT_DIR/SIZExSIZE/quillhaven.png for each size)
//
// Deterministic: the same sizes give the same bytes. Needs no screen.
#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

struct Rgb {
  double r, g, b;
};
constexpr Rgb Hex(std::uint32_t v) {
  return {static_cast<double>((v >> 16) & 0xFF) / 255.0, static_cast<double>((v >> 8) & 0xFF) / 255.0,
          static_cast<double>(v & 0xFF) / 255.0};
}

constexpr Rgb kInk = Hex(0x2B1D16);
constexpr Rgb kPaperLight = Hex(0xFBF5E6);
constexpr Rgb kPaperDark = Hex(0xE6D6B4);
constexpr Rgb kPageEdges = Hex(0xD9C59C);
constexpr Rgb kCoverLight = Hex(0x9A3422);
constexpr Rgb kCoverDark = Hex(0x5C1D14);
constexpr Rgb kHeart = Hex(0xC8323C);
constexpr Rgb kFeatherLight = Hex(0xFFFDF7);
constexpr Rgb kFeatherDark = Hex(0xCFC3AE);

// The icon is drawn on a 256-unit square and scaled to each size.
constexpr double kUnits = 256;

void SetColor(cairo_t* cr, Rgb c, double alpha = 1) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

// Fills the path with a vertical gradient, then outlines it in ink.
void InkGradient(cairo_t* cr, Rgb top, Rgb bottom, double y0, double y1, double lineWidth) {
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
  cairo_pattern_add_color_stop_rgb(p, 0, top.r, top.g, top.b);
  cairo_pattern_add_color_stop_rgb(p, 1, bottom.r, bottom.g, bottom.b);
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  SetColor(cr, kInk);
  cairo_set_line_width(cr, lineWidth);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
}

// One page of the open book, from the spine outwards; `side` is -1 for the left page, 1 for the
// right. `grow` widens it (the cover is the page grown), `drop` lowers it (the pages under it).
void PagePath(cairo_t* cr, double side, double grow, double drop) {
  const double spineX = 128;
  const auto x = [&](double dx) { return spineX + side * (dx + (dx > 0 ? grow : 0)); };
  cairo_move_to(cr, x(0), 80 - grow * 0.4 + drop);
  cairo_curve_to(cr, x(30), 60 - grow + drop, x(70), 54 - grow + drop, x(100), 64 - grow + drop);
  cairo_line_to(cr, x(104), 190 + grow * 0.6 + drop);
  cairo_curve_to(cr, x(70), 180 + grow * 0.6 + drop, x(30), 184 + grow * 0.6 + drop, x(0), 202 + grow + drop);
  cairo_close_path(cr);
}

void Heart(cairo_t* cr, double cx, double cy, double size) {
  cairo_move_to(cr, cx, cy + size * 0.35);
  cairo_curve_to(cr, cx - size * 0.9, cy - size * 0.25, cx - size * 0.45, cy - size * 0.95, cx, cy - size * 0.45);
  cairo_curve_to(cr, cx + size * 0.45, cy - size * 0.95, cx + size * 0.9, cy - size * 0.25, cx, cy + size * 0.35);
  cairo_close_path(cr);
}

void DrawBook(cairo_t* cr, double line, bool detailed) {
  // The shadow it casts on the table.
  cairo_save(cr);
  cairo_translate(cr, 128, 218);
  cairo_scale(cr, 1, 0.16);
  cairo_arc(cr, 0, 0, 112, 0, 2 * 3.14159265358979);
  cairo_restore(cr);
  SetColor(cr, kInk, 0.22);
  cairo_fill(cr);

  for (double side : {-1.0, 1.0}) {
    PagePath(cr, side, 10, 6);
    InkGradient(cr, kCoverLight, kCoverDark, 50, 215, line);
  }
  // The block of pages under the open ones shows as a paler edge.
  for (double side : {-1.0, 1.0}) {
    PagePath(cr, side, 2, 7);
    InkGradient(cr, kPageEdges, kPaperDark, 60, 210, line * 0.7);
  }
  for (double side : {-1.0, 1.0}) {
    PagePath(cr, side, 0, 0);
    InkGradient(cr, kPaperLight, kPaperDark, 55, 205, line);
  }
  // The fold: the pages darken towards the spine.
  cairo_pattern_t* fold = cairo_pattern_create_linear(104, 0, 152, 0);
  cairo_pattern_add_color_stop_rgba(fold, 0, kInk.r, kInk.g, kInk.b, 0);
  cairo_pattern_add_color_stop_rgba(fold, 0.5, kInk.r, kInk.g, kInk.b, 0.28);
  cairo_pattern_add_color_stop_rgba(fold, 1, kInk.r, kInk.g, kInk.b, 0);
  for (double side : {-1.0, 1.0}) PagePath(cr, side, 0, 0);
  cairo_set_source(cr, fold);
  cairo_fill(cr);
  cairo_pattern_destroy(fold);
  cairo_move_to(cr, 128, 80);
  cairo_line_to(cr, 128, 202);
  SetColor(cr, kInk);
  cairo_set_line_width(cr, line * 0.8);
  cairo_stroke(cr);

  if (detailed) {
    // Lines of writing on the left page, following its curl.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 4);
    SetColor(cr, kInk, 0.35);
    for (int i = 0; i < 6; ++i) {
      const double y = 84 + i * 17.0;
      const double end = i == 5 ? 78 : 112;
      cairo_move_to(cr, 42, y - 2);
      cairo_curve_to(cr, 64, y - 6, 90, y - 4, end, y + 4);
      cairo_stroke(cr);
    }
  }
  // The picture on the right page: a heart, the game's first story.
  Heart(cr, 166, 128, 44);
  InkGradient(cr, Hex(0xE35A5F), kHeart, 100, 150, line * 0.9);
  Heart(cr, 158, 114, 11);
  SetColor(cr, {1, 1, 1}, 0.55);
  cairo_fill(cr);
}

void DrawQuill(cairo_t* cr, double line, bool detailed) {
  // Resting on the right page, leaning back over the book's top edge.
  cairo_save(cr);
  cairo_translate(cr, 198, 184);
  cairo_rotate(cr, 0.42);
  cairo_scale(cr, 0.85, 0.85);
  // The vane, from the nib end (y 0) up to its tip (y -170).
  cairo_move_to(cr, 0, -22);
  cairo_curve_to(cr, -26, -60, -34, -120, -6, -172);
  cairo_curve_to(cr, 8, -150, 20, -110, 16, -70);
  cairo_curve_to(cr, 13, -48, 8, -34, 0, -22);
  cairo_close_path(cr);
  InkGradient(cr, kFeatherLight, kFeatherDark, -170, -20, line);
  if (detailed) {
    // A few barbs, notched the way a quill parts.
    SetColor(cr, kInk, 0.55);
    cairo_set_line_width(cr, 3);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < 5; ++i) {
      const double y = -50 - i * 22.0;
      cairo_move_to(cr, -2, y);
      cairo_line_to(cr, -16 + i * 1.5, y - 12);
      cairo_stroke(cr);
    }
  }
  // The shaft, then the nib dipped in ink.
  cairo_move_to(cr, 2, -150);
  cairo_curve_to(cr, 3, -100, 2, -40, 0, 8);
  SetColor(cr, kInk);
  cairo_set_line_width(cr, line * 0.7);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
  cairo_move_to(cr, -5, 0);
  cairo_line_to(cr, 0, 22);
  cairo_line_to(cr, 5, 0);
  cairo_close_path(cr);
  SetColor(cr, kInk);
  cairo_fill(cr);
  cairo_restore(cr);
}

bool WriteIcon(const fs::path& outDir, int size) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
  cairo_t* cr = cairo_create(surface);
  const double scale = size / kUnits;
  cairo_scale(cr, scale, scale);
  // At least about one pixel and a half of ink at any size, so the small icons keep their outline;
  // the pen strokes of writing and barbs would only blur there.
  const double line = std::max(5.0, 1.4 / scale);
  const bool detailed = size >= 64;
  DrawBook(cr, line, detailed);
  DrawQuill(cr, line, detailed);
  cairo_destroy(cr);

  const fs::path folder = outDir / (std::to_string(size) + "x" + std::to_string(size));
  std::error_code ec;
  fs::create_directories(folder, ec);
  const fs::path file = folder / "quillhaven.png";
  const bool ok = cairo_surface_write_to_png(surface, file.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  if (!ok) std::fprintf(stderr, "icon_generator: cannot write %s\n", file.c_str());
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: icon_generator OUT_DIR SIZE...\n");
    return 2;
  }
  bool ok = true;
  for (int i = 2; i < argc; ++i) {
    const int size = std::atoi(argv[i]);
    if (size < 16 || size > 1024) {
      std::fprintf(stderr, "icon_generator: %s is no icon size (16 to 1024)\n", argv[i]);
      return 2;
    }
    ok = WriteIcon(argv[1], size) && ok;
  }
  return ok ? 0 : 1;
}
