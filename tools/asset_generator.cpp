// Writes the game's placeholder art: the resource tree under OUT with every picture the game
// asks for by id, drawn procedurally with the id's name on it, and the binary descriptions of
// the frame animations. Deterministic: the same program writes the same bytes (software
// rendering, fixed colours derived from the names).
//
//   asset_generator OUT_DIR
//
// Run by the build with SDL_VIDEODRIVER=dummy; it needs no screen.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "levels/texts.h"
#include "platform/display.h"
#include "platform/log.h"
#include "presentation/animation_format.h"
#include "story/vocabulary.h"
#include "util/enum.h"

namespace {

using namespace qh;
using platform::Color;
namespace Display = platform::Display;
using platform::Rect;
using platform::Texture;
using platform::Vector2;
using presentation::AnimationDescription;
using presentation::FrameRecord;
using presentation::MarkerRecord;

namespace fs = std::filesystem;

constexpr int kPixelsPerUnit = 768;

struct Generator {
  fs::path root;
  std::vector<std::string> written;
  bool ok = true;

  fs::path Folder() const { return root / ("sprites_" + std::to_string(kPixelsPerUnit)); }

  void SavePicture(const Texture& t, const fs::path& file) {
    fs::create_directories(file.parent_path());
    if (!t.SavePNG(file.string())) ok = false;
    written.push_back(fs::relative(file, root).string());
  }
  void SaveBytes(const std::vector<std::uint8_t>& bytes, const fs::path& file) {
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) ok = false;
    written.push_back(fs::relative(file, root).string());
  }
};

// A stable colour per name, so every placeholder is told apart at a glance.
Color ColorOf(const std::string& name, float lightness) {
  std::uint32_t h = 2166136261u;
  for (unsigned char c : name) h = (h ^ c) * 16777619u;
  const float hue = static_cast<float>(h % 360) / 60.0f;
  const float x = 1 - std::fabs(std::fmod(hue, 2.0f) - 1);
  float r = 0, g = 0, b = 0;
  switch (static_cast<int>(hue)) {
    case 0: r = 1, g = x; break;
    case 1: r = x, g = 1; break;
    case 2: g = 1, b = x; break;
    case 3: g = x, b = 1; break;
    case 4: r = x, b = 1; break;
    default: r = 1, b = x; break;
  }
  auto mix = [&](float v) { return v * 0.55f + lightness * 0.45f; };
  return {mix(r), mix(g), mix(b), 1};
}

void Disc(Vector2 c, float radius, Color color) {
  std::vector<platform::Vertex> v;
  std::vector<int> idx;
  v.push_back({c, color, {}});
  constexpr int kSteps = 40;
  for (int i = 0; i <= kSteps; ++i) {
    const float a = static_cast<float>(i) / kSteps * 6.2831853f;
    v.push_back({{c.x + std::cos(a) * radius, c.y + std::sin(a) * radius}, color, {}});
    if (i > 0) idx.insert(idx.end(), {0, i, i + 1});
  }
  Display::DrawGeometry(nullptr, v, idx);
}

void Polygon(std::initializer_list<Vector2> points, Color color) {
  std::vector<platform::Vertex> v;
  std::vector<int> idx;
  for (Vector2 p : points) v.push_back({p, color, {}});
  for (int i = 1; i + 1 < static_cast<int>(v.size()); ++i) idx.insert(idx.end(), {0, i, i + 1});
  Display::DrawGeometry(nullptr, v, idx);
}

void Frame(Rect r, float width, Color color) {
  Display::FillRect({r.x, r.y, r.width, width}, color);
  Display::FillRect({r.x, r.yMax() - width, r.width, width}, color);
  Display::FillRect({r.x, r.y, width, r.height}, color);
  Display::FillRect({r.xMax() - width, r.y, width, r.height}, color);
}

// Draws into a fresh transparent picture of w x h.
template <class Draw>
Texture Picture(int w, int h, Draw draw) {
  Texture t = Texture::CreateTarget(w, h, platform::TextureFormat::ARGB32, "picture");
  Display::SetTarget(t);
  Display::Clear({0, 0, 0, 0});
  draw(static_cast<float>(w), static_cast<float>(h));
  Display::SetTarget({});
  return t;
}

void Label(const std::string& text, float w, float y, int size, Color color) {
  int s = size;
  while (s > 8 && platform::Text::Measure(text, s).x > w * 0.92f) --s;
  platform::Text::DrawCentered(text, s, {w / 2, y}, color);
}

// A character: head, body, the name in Chinese and the member name.
Texture CharacterPicture(const std::string& member, const std::string& shown) {
  return Picture(192, 288, [&](float w, float h) {
    const Color body = ColorOf(member, 0.6f);
    const Color ink{0.15f, 0.12f, 0.1f, 1};
    Polygon({{w * 0.25f, h * 0.42f}, {w * 0.75f, h * 0.42f}, {w * 0.85f, h * 0.97f}, {w * 0.15f, h * 0.97f}}, ink);
    Polygon({{w * 0.27f, h * 0.44f}, {w * 0.73f, h * 0.44f}, {w * 0.82f, h * 0.955f}, {w * 0.18f, h * 0.955f}}, body);
    Disc({w / 2, h * 0.24f}, w * 0.2f, ink);
    Disc({w / 2, h * 0.24f}, w * 0.18f, {0.98f, 0.9f, 0.8f, 1});
    Disc({w * 0.43f, h * 0.23f}, 4, ink);
    Disc({w * 0.57f, h * 0.23f}, 4, ink);
    Label(shown, w, h * 0.62f, 36, ink);
    Label(member, w, h * 0.8f, 20, ink);
  });
}

// A setting: a landscape card with its label.
Texture SettingPicture(const std::string& member, const std::string& shown) {
  return Picture(384, 256, [&](float w, float h) {
    const Color ink{0.15f, 0.12f, 0.1f, 1};
    Display::FillRect({0, 0, w, h}, ColorOf(member, 0.85f));
    Display::FillRect({0, h * 0.7f, w, h * 0.3f}, ColorOf(member + "ground", 0.5f));
    Frame({0, 0, w, h}, 4, ink);
    Label(shown, w, h * 0.35f, 48, ink);
    Label(member, w, h * 0.85f, 24, ink);
  });
}

Texture ErrorPicture() {
  return Picture(256, 256, [](float w, float h) {
    for (int i = 0; i < 8; ++i)
      Display::FillRect({0, static_cast<float>(i) * h / 8, w, h / 8},
                        i % 2 ? Color{1, 1, 1, 1} : Color{0.9f, 0.1f, 0.5f, 1});
    Frame({0, 0, w, h}, 6, {0, 0, 0, 1});
    Display::FillRect({w * 0.1f, h * 0.4f, w * 0.8f, h * 0.2f}, {1, 1, 1, 1});
    Label("error_sprite", w, h / 2, 30, {0, 0, 0, 1});
  });
}

// Cursor pictures with their hot spot (pixels from the top left).
struct Cursor {
  const char* id;
  Vector2 hotSpot;
};

Texture CursorPicture(const std::string& id) {
  return Picture(64, 64, [&](float, float) {
    const Color ink{0.1f, 0.08f, 0.06f, 1}, fill{1, 0.98f, 0.92f, 1};
    if (id == "ui_mouse") {
      Polygon({{2, 2}, {2, 50}, {14, 38}, {24, 60}, {32, 56}, {22, 36}, {40, 36}}, ink);
      Polygon({{6, 10}, {6, 41}, {15, 32}, {25, 53}, {27, 52}, {17, 32}, {31, 32}}, fill);
    } else {
      const bool closed = id == "ui_hand_close";
      const bool pointing = id == "ui_hand_button";
      Disc({32, 42}, 18, ink);
      Disc({32, 42}, 15, fill);
      if (pointing) {
        Display::FillRect({27, 2, 10, 36}, ink);
        Display::FillRect({29, 4, 6, 34}, fill);
      } else if (!closed) {
        for (int f = 0; f < 4; ++f) {
          const float x = 14 + static_cast<float>(f) * 10;
          Display::FillRect({x, 8, 9, 26}, ink);
          Display::FillRect({x + 2, 10, 5, 24}, fill);
        }
      }
    }
  });
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: asset_generator OUT_DIR\n");
    return 2;
  }
  if (!Display::Open({.width = 64, .height = 64, .windowed = true, .hidden = true})) return 1;
  if (!platform::Text::Available()) {
    platform::LogError("asset_generator needs the font " + platform::Text::FontPath());
    return 1;
  }
  Generator g;
  g.root = argv[1];
  const fs::path folder = g.Folder();
  const fs::path swf = folder / "swf";

  // One-frame animation helper: picture plus description with the given pivot and markers.
  auto animation = [&](const std::string& id, const std::vector<Texture>& frames, Vector2 pivot,
                       const std::vector<std::vector<MarkerRecord>>& markers) {
    AnimationDescription d;
    for (std::size_t i = 0; i < frames.size(); ++i) {
      FrameRecord f;
      f.width = frames[i].Width();
      f.height = frames[i].Height();
      f.pivotX = pivot.x;
      f.pivotY = pivot.y;
      if (i < markers.size()) f.markers = markers[i];
      d.frames.push_back(f);
      g.SavePicture(frames[i], swf / (id + "_" + std::to_string(i) + ".png"));
    }
    g.SaveBytes(presentation::WriteAnimationDescription(d), swf / (id + ".bytes"));
  };

  // The error picture is an animation: the loader marks its one frame when it stands in.
  animation("error_sprite", {ErrorPicture()}, {128, 128}, {});

  const Cursor cursors[] = {{"ui_mouse", {2, 2}}, {"ui_hand", {32, 24}}, {"ui_hand_close", {32, 30}},
                            {"ui_hand_button", {32, 3}}};
  for (const Cursor& c : cursors) animation(c.id, {CursorPicture(c.id)}, c.hotSpot, {});

  // The book and the table (still images).
  const fs::path stills = folder / "placeholders";
  g.SavePicture(Picture(512, 608, [](float w, float h) {
                  Display::FillRect({0, 0, w, h}, {0.42f, 0.16f, 0.12f, 1});
                  Frame({18, 18, w - 36, h - 36}, 6, {0.85f, 0.68f, 0.3f, 1});
                  Frame({34, 34, w - 68, h - 68}, 2, {0.85f, 0.68f, 0.3f, 1});
                  Label("Quillhaven", w, h * 0.4f, 64, {0.93f, 0.78f, 0.4f, 1});
                  Label("故事之书", w, h * 0.55f, 48, {0.93f, 0.78f, 0.4f, 1});
                }),
                stills / "book_cover.png");
  g.SavePicture(Picture(512, 608, [](float w, float h) {
                  Display::FillRect({0, 0, w, h}, {0.36f, 0.13f, 0.1f, 1});
                  Display::FillRect({12, 12, w - 24, h - 24}, {0.62f, 0.5f, 0.36f, 1});
                }),
                stills / "book_cover_inside.png");
  g.SavePicture(Picture(256, 256, [](float w, float h) {
                  for (int i = 0; i < 16; ++i) {
                    const float shade = 0.36f + 0.05f * static_cast<float>((i * 7) % 5);
                    const float y = static_cast<float>(i) * h / 16;
                    Display::FillRect({0, y, w, h / 16}, {shade, shade * 0.62f, shade * 0.36f, 1});
                    // Grain: thin darker streaks along each board, and the joint between boards.
                    for (int k = 0; k < 3; ++k) {
                      const float gy = y + h / 16 * (0.2f + 0.3f * static_cast<float>(k));
                      const float gx = static_cast<float>((i * 37 + k * 53) % 200);
                      Display::FillRect({gx, gy, 40 + static_cast<float>((i * 11 + k * 17) % 60), 1},
                                        {shade * 0.8f, shade * 0.5f, shade * 0.29f, 1});
                    }
                    Display::FillRect({0, y, w, 1}, {0.2f, 0.12f, 0.07f, 1});
                  }
                }),
                stills / "table.png");
  g.SavePicture(Picture(64, 64, [](float w, float h) {
                  Display::FillRect({0, 0, w, h}, {0.96f, 0.93f, 0.85f, 1});
                }),
                stills / "page_paper.png");

  // A placeholder per character and per setting, named like the vocabulary member.
  for (story::ActorId id : util::EnumValues<story::ActorId>()) {
    if (!story::IsCharacter(id)) continue;
    const std::string member = util::EnumName(id);
    g.SavePicture(CharacterPicture(member, levels::Texts::DefaultCharacterName(id)), stills / (member + ".png"));
  }
  for (story::Setting s : util::EnumValues<story::Setting>()) {
    if (s == story::Setting::Empty) continue;
    const std::string member = util::EnumName(s);
    g.SavePicture(SettingPicture(member, levels::Texts::SettingLabel(s).value_or(member)), stills / (member + ".png"));
  }

  // A three-frame placeholder figure with the markers actor pictures attach to.
  {
    std::vector<Texture> frames;
    std::vector<std::vector<MarkerRecord>> markers;
    for (int i = 0; i < 3; ++i) {
      frames.push_back(CharacterPicture("placeholder_actor", "帧 " + std::to_string(i)));
      const float lean = static_cast<float>(i - 1) * 0.2f;
      markers.push_back({{"eye", 1, 0, 0, 1, 6, -230},
                         {"emanata_anchor_top", 1, 0, 0, 1, 0, -290},
                         {"balloon_frame", std::cos(lean), std::sin(lean), -std::sin(lean), std::cos(lean), 40, -300},
                         {"crown", 1.2f, 0, 0, 1.2f, 0, -270}});
    }
    animation("placeholder_actor", frames, {96, 280}, markers);
  }

  std::sort(g.written.begin(), g.written.end());
  std::ofstream manifest(g.root / "manifest.txt");
  for (const std::string& f : g.written) manifest << f << '\n';
  Display::Close();
  if (!g.ok) {
    platform::LogError("asset_generator: some files could not be written");
    return 1;
  }
  std::printf("asset_generator: %zu files under %s\n", g.written.size(), g.root.string().c_str());
  return 0;
}
