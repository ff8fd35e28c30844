/*
 * Turns a cairo image surface into an indexed PNG in one pass through memory. The pixels are
 * converted to straight RGBA and counted, and the distinct colours either become the palette as
 * they are or, above 256, are reduced to one by MedianCut. Each distinct colour is then matched
 * once to its nearest entry, and the picture goes to libpng as one index byte per pixel. Sorting
 * the colours before they are used keeps the palette the same for the same picture.
 */
#include "tools/art/png_writer.h"

#include <png.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <unordered_map>
#include <vector>

namespace qh::art {

namespace {

using Rgba = std::array<int, 4>;

struct Colour {
  Rgba v;
  long count;
};

// Alpha errors show as ragged edges, so they weigh more than colour errors.
constexpr int kWeight[4] = {1, 1, 1, 3};

// Takes the colours by value because it reorders them in place: each box is a half-open range of
// that array, and a split sorts only its own range. Returns at most size entries, fewer when no
// box can be split. There must be at least one colour, as each mean divides by its box's pixel
// count.
std::vector<Rgba> MedianCut(std::vector<Colour> colours, std::size_t size) {
  struct Box {
    std::size_t lo, hi;
    long score = -1;  // how much splitting it would help; -1: it cannot be split
    int axis = 0;
  };
  // A box's widest weighted channel, scored by its pixel count, is what gets split next.
  auto measure = [&](Box& b) {
    b.score = -1;
    if (b.hi - b.lo < 2) return;
    int lo[4] = {255, 255, 255, 255}, hi[4] = {0, 0, 0, 0};
    long count = 0;
    for (std::size_t j = b.lo; j < b.hi; ++j) {
      for (std::size_t k = 0; k < 4; ++k)
        lo[k] = std::min(lo[k], colours[j].v[k]), hi[k] = std::max(hi[k], colours[j].v[k]);
      count += colours[j].count;
    }
    for (int k = 0; k < 4; ++k) {
      const long range = static_cast<long>(hi[k] - lo[k]) * kWeight[k];
      // The weight is applied before squaring, so an alpha range counts nine times as much as an
      // equal colour range. The cap means boxes of 100000 pixels or more compete on range alone.
      const long score = range * range * std::min(count, 100000L);
      if (score > b.score) b.score = score, b.axis = k;
    }
  };
  std::vector<Box> boxes{{0, colours.size()}};
  measure(boxes[0]);
  while (boxes.size() < size) {
    std::size_t best = boxes.size();
    for (std::size_t i = 0; i < boxes.size(); ++i)
      if (boxes[i].score >= 0 && (best == boxes.size() || boxes[i].score > boxes[best].score)) best = i;
    if (best == boxes.size() || boxes[best].score <= 0) break;
    // A copy, because the element is overwritten below and push_back may move the array.
    const Box b = boxes[best];
    const auto axis = static_cast<std::size_t>(b.axis);
    std::stable_sort(colours.begin() + static_cast<long>(b.lo), colours.begin() + static_cast<long>(b.hi),
                     [&](const Colour& x, const Colour& y) { return x.v[axis] < y.v[axis]; });
    long total = 0, sum = 0;
    for (std::size_t j = b.lo; j < b.hi; ++j) total += colours[j].count;
    std::size_t mid = b.lo + 1;
    for (std::size_t j = b.lo; j < b.hi; ++j) {
      sum += colours[j].count;
      if (sum * 2 >= total) {
        // The cut falls after the colour that brings the count to half. With counts 1, 1, 6 that
        // is the last one, which would leave the upper box empty, so the clamp moves the cut back
        // before it.
        mid = std::clamp(j + 1, b.lo + 1, b.hi - 1);
        break;
      }
    }
    boxes[best] = {b.lo, mid};
    boxes.push_back({mid, b.hi});
    measure(boxes[best]);
    measure(boxes.back());
  }
  std::vector<Rgba> palette;
  for (const Box& b : boxes) {
    double sum[4] = {0, 0, 0, 0};
    long n = 0;
    for (std::size_t j = b.lo; j < b.hi; ++j) {
      for (int k = 0; k < 4; ++k) sum[k] += static_cast<double>(colours[j].v[static_cast<std::size_t>(k)]) * static_cast<double>(colours[j].count);
      n += colours[j].count;
    }
    Rgba c{};
    for (int k = 0; k < 4; ++k) c[static_cast<std::size_t>(k)] = static_cast<int>(sum[k] / static_cast<double>(n) + 0.5);
    palette.push_back(c);
  }
  return palette;
}

}  // namespace

bool WritePalettePNG(cairo_surface_t* surface, const std::string& path) {
  // Cairo requires a flush before its pixel memory is read directly.
  cairo_surface_flush(surface);
  const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const std::size_t n = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
  // Pixels packed as RGBA bytes; most are fully transparent or repeat their left neighbour.
  std::vector<std::uint32_t> pixels(n);
  std::unordered_map<std::uint32_t, long> histogram;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // cairo keeps premultiplied native-endian ARGB; PNG wants straight RGBA.
      const unsigned char* p = data + static_cast<std::ptrdiff_t>(y) * stride + x * 4;
      std::uint32_t v = 0;
      // Copying the bytes into an integer lets the shifts below work on either byte order.
      std::copy(p, p + 4, reinterpret_cast<unsigned char*>(&v));
      const std::uint32_t a = v >> 24;
      std::uint32_t packed = 0;
      // Fully transparent pixels all stay 0, sharing one palette entry and avoiding a division by
      // zero. Otherwise the premultiplication is undone: red 64 at alpha 128 gives 64 * 255 / 128
      // = 127.
      if (a > 0) {
        const std::uint32_t r = std::min(255u, ((v >> 16) & 0xFF) * 255 / a);
        const std::uint32_t g = std::min(255u, ((v >> 8) & 0xFF) * 255 / a);
        const std::uint32_t b = std::min(255u, (v & 0xFF) * 255 / a);
        packed = (r << 24) | (g << 16) | (b << 8) | a;
      }
      pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)] = packed;
    }
  {
    std::uint32_t last = 0;
    long run = 0;
    for (std::uint32_t p : pixels) {
      if (p == last) {
        ++run;
        continue;
      }
      if (run) histogram[last] += run;
      last = p, run = 1;
    }
    // The loop adds a run only when the value changes, so the final run is added here.
    if (run) histogram[last] += run;
  }
  auto unpack = [](std::uint32_t p) {
    return Rgba{static_cast<int>(p >> 24), static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF),
                static_cast<int>(p & 0xFF)};
  };
  // Sorted, so the palette does not depend on the hash table's order.
  std::vector<std::pair<std::uint32_t, long>> sorted(histogram.begin(), histogram.end());
  std::sort(sorted.begin(), sorted.end());
  std::vector<Colour> colours;
  colours.reserve(sorted.size());
  for (const auto& [c, count] : sorted) colours.push_back({unpack(c), count});
  std::vector<Rgba> palette;
  if (colours.size() <= 256)
    for (const Colour& c : colours) palette.push_back(c.v);
  else
    palette = MedianCut(colours, 256);

  std::unordered_map<std::uint32_t, png_byte> index;
  auto nearest = [&](const Rgba& c) {
    std::size_t best = 0;
    long bestDistance = -1;
    for (std::size_t k = 0; k < palette.size(); ++k) {
      long d = 0;
      for (std::size_t i = 0; i < 4; ++i) {
        const long e = c[i] - palette[k][i];
        d += e * e * kWeight[i];
      }
      if (bestDistance < 0 || d < bestDistance) bestDistance = d, best = k;
    }
    return static_cast<png_byte>(best);
  };
  for (const auto& entry : sorted) index.emplace(entry.first, nearest(unpack(entry.first)));
  std::vector<png_byte> indexed(n);
  // Starts as a value different from the first pixel, so the first pass always looks its index up.
  std::uint32_t last = pixels.empty() ? 0 : pixels[0] + 1;
  png_byte lastIndex = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (pixels[i] != last) last = pixels[i], lastIndex = index.at(last);
    indexed[i] = lastIndex;
  }

  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // After a libpng error, control jumps back here with a non-zero setjmp result, and the branch
  // cleans up.
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return false;
  }
  png_init_io(png, file);
  png_set_compression_level(png, 7);
  png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8, PNG_COLOR_TYPE_PALETTE,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  std::vector<png_color> colors;
  std::vector<png_byte> alphas;
  for (const Rgba& c : palette) {
    // A PNG palette holds no alpha, so it goes into a second table in the same order.
    colors.push_back({static_cast<png_byte>(c[0]), static_cast<png_byte>(c[1]), static_cast<png_byte>(c[2])});
    alphas.push_back(static_cast<png_byte>(c[3]));
  }
  png_set_PLTE(png, info, colors.data(), static_cast<int>(colors.size()));
  png_set_tRNS(png, info, alphas.data(), static_cast<int>(alphas.size()), nullptr);
  png_write_info(png, info);
  for (int y = 0; y < h; ++y) png_write_row(png, indexed.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w));
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  // Buffered data may only reach the disk on closing, so a failure here counts as a failed write.
  return std::fclose(file) == 0;
}

}  // namespace qh::art
