/*
 * Exercises the platform layer: drawing and text, scripted input, game time, coroutine routines,
 * audio, resource lookup and random numbers. Much of it is static state shared by the whole
 * process, so tests put targets, clips, clocks and environment variables back after changing them.
 * The drawing tests share one hidden window opened by their fixture, while the full-screen test
 * opens and closes its own. Where a failure is expected to be reported and survived, a LogCapture
 * counts the lines it leaves.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <fstream>
#include <vector>

#include <cstdlib>

#include "platform/audio.h"
#include "platform/display.h"
#include "platform/game_time.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/resources.h"
#include "platform/routines.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

namespace qh::platform {
namespace {

using testing::LogCapture;

// Opens the window once for the suite and not once per test. Drawing state and counters therefore
// carry over from test to test: a test that redirects drawing must direct it back to the window,
// and counters are compared as differences.
class DisplayTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(Display::Open({.width = 320, .height = 200, .windowed = true, .hidden = true})); }
  static void TearDownTestSuite() { Display::Close(); }
};

TEST_F(DisplayTest, RenderTargetKeepsWhatIsDrawnAndReadsBackAsRGBA) {
  Texture target = Texture::CreateTarget(8, 4, TextureFormat::ARGB32, "t");
  ASSERT_TRUE(target);
  // Drawing goes into this texture until SetTarget is called with an empty one, which directs it
  // back to the window.
  Display::SetTarget(target);
  Display::Clear({0, 0, 1, 1});
  Display::FillRect({0, 0, 4, 4}, {1, 0, 0, 1});
  Display::SetTarget({});
  const auto pixels = target.ReadPixels();
  // 8 by 4 pixels make 32 values of four bytes each, stored row by row from the top.
  ASSERT_EQ(pixels.size(), 32u);
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(pixels.data());
  EXPECT_EQ(bytes[0], 255);  // red on the left
  EXPECT_EQ(bytes[2], 0);
  // Byte 7 * 4 + 2 is the third channel of the last pixel in the first row. That blue lies there
  // and red at byte 0 shows the order to be RGBA, although the texture was created as ARGB32.
  EXPECT_EQ(bytes[7 * 4 + 2], 255);  // blue on the right
  EXPECT_EQ(bytes[7 * 4 + 0], 0);
}

TEST_F(DisplayTest, PNGRoundTripAndUndecodableBytesGiveAnEmptyTextureWithALogLine) {
  Texture target = Texture::CreateTarget(5, 3, TextureFormat::ARGB32, "t");
  Display::SetTarget(target);
  Display::Clear({0, 1, 0, 1});
  Display::SetTarget({});
  const qh::testing::TempDir dir;
  const std::string path = (dir / "roundtrip.png").string();
  ASSERT_TRUE(target.SavePNG(path));
  std::ifstream f(path, std::ios::binary);
  // The stream-buffer iterator copies raw bytes; a formatted read would skip those that look like
  // white space and spoil the picture.
  const std::vector<std::uint8_t> bytes(std::istreambuf_iterator<char>(f), {});
  Texture back = Texture::FromPNG(bytes, "roundtrip");
  ASSERT_TRUE(back);
  EXPECT_EQ(back.Width(), 5);
  EXPECT_EQ(back.Height(), 3);

  // The capture starts after the good round trip, so the single error counted below belongs to the
  // broken picture.
  LogCapture log;
  // Twenty bytes keep the 8-byte PNG signature and the start of the header chunk: 4 bytes of
  // length, 4 of type and 4 of width. The data looks like a PNG but breaks off before the height.
  const std::vector<std::uint8_t> garbage(bytes.begin(), bytes.begin() + 20);
  EXPECT_FALSE(Texture::FromPNG(garbage, "broken_picture"));
  ASSERT_EQ(log.Count(LogLevel::Error), 1);
  // The name passed to FromPNG has to appear in the log line, since it is what tells a reader
  // which picture failed.
  EXPECT_NE(log.lines[0].second.find("broken_picture"), std::string::npos);
}

TEST_F(DisplayTest, ChineseTextMeasuresAndDraws) {
  ASSERT_TRUE(Text::Available()) << Text::FontPath();
  const Vector2 one = Text::Measure("罗密欧", 32);
  const Vector2 two = Text::Measure("罗密欧与朱丽叶", 32);
  EXPECT_GT(one.x, 0);
  // Seven characters against three give a ratio of about 2.3 when the glyphs are equally wide, so
  // more than twice the width is a bound with some room.
  EXPECT_GT(two.x, one.x * 2);
  EXPECT_GE(one.y, 32);
  Texture target = Texture::CreateTarget(128, 48, TextureFormat::ARGB32, "t");
  Display::SetTarget(target);
  Display::Clear({0, 0, 0, 1});
  Text::Draw("罗密欧", 32, {4, 4}, {1, 1, 1, 1});
  Display::SetTarget({});
  int lit = 0;
  // The lowest byte is red. With white text on black one channel is enough to tell ink from
  // ground, and the limit of 128 leaves out the faint edges of smoothed glyphs.
  for (std::uint32_t p : target.ReadPixels()) lit += (p & 0xFF) > 128;
  EXPECT_GT(lit, 50);
}

// A family balloon stresses the relation in bold: the marks are not drawn, the bold part is a
// little wider, and the rendered picture is as wide as the measure says.
TEST_F(DisplayTest, BoldMarksMakeTheirPartBoldAndAreNotDrawn) {
  const float plain = Text::Measure("I am your father", 32).x;
  const float marked = Text::Measure("I am your <b>father</b>", 32).x;
  EXPECT_GT(marked, plain);
  // The plain text has 16 characters. Drawing the seven characters of the marks would widen it by
  // very roughly two fifths, far beyond the 15 percent allowed for bold.
  EXPECT_LT(marked, plain * 1.15f) << "the marks would add seven letters";
  EXPECT_FLOAT_EQ(Text::Measure("<b>罗密欧</b>", 32).y, Text::Measure("罗密欧", 32).y);
  const Texture t = Text::Render("I am your <b>father</b>", 32);
  ASSERT_TRUE(t);
  // The texture has whole pixels while the measure is a float, so a difference of two pixels is
  // accepted.
  EXPECT_NEAR(static_cast<float>(t.Width()), marked, 2);
  EXPECT_FALSE(Text::Render("<b></b>", 32)) << "nothing to draw";
}

TEST_F(DisplayTest, OnlyAChangedDrawingIsCarriedOutAndOnlyAChangedFrameShown) {
  Texture page = Texture::CreateTarget(16, 8, TextureFormat::ARGB32, "page");
  ASSERT_TRUE(page);
  // Records the same three steps on each call, so two calls with the same colour describe the same
  // drawing and the second need not be carried out.
  auto drawPage = [&](Color fill) {
    Display::SetTarget(page);
    Display::Clear({1, 1, 1, 1});
    Display::FillRect({0, 0, 8, 8}, fill);
    Display::SetTarget({});
  };
  // Without the clear, the picture is laid over whatever the window already holds, so the result
  // depends on more than the commands given.
  auto drawWindow = [&](float x, bool clean) {
    if (clean) Display::Clear({0, 0, 0, 1});
    Display::DrawTexture(page, {x, 10, 16, 8});
  };
  // The first frame has nothing to be compared with and must be shown. It is the baseline for the
  // steps below.
  drawPage({1, 0, 0, 1});
  drawWindow(10, true);
  ASSERT_TRUE(Display::Present());
  struct Step {
    const char* what;
    std::function<void()> draw;
    bool shown;
    int pageDrawn;  // how many times the page's drawing is carried out
  };
  // The steps form a chain: each is compared with what the ones before it left, so their order
  // matters. The picture moves from x = 10 to 11 in the third step, and the later steps keep 11 so
  // that the position no longer counts as a change.
  const Step steps[] = {
      {"the same frame again", [&] { drawPage({1, 0, 0, 1}), drawWindow(10, true); }, false, 0},
      {"nothing drawn at all", [] {}, false, 0},
      {"the picture moves", [&] { drawPage({1, 0, 0, 1}), drawWindow(11, true); }, true, 0},
      {"the page it shows changes", [&] { drawPage({0, 0, 1, 1}), drawWindow(11, true); }, true, 1},
      {"the same frame once more", [&] { drawPage({0, 0, 1, 1}), drawWindow(11, true); }, false, 0},
      {"drawn over what was there", [&] { drawWindow(11, false); }, true, 0},
      {"the window lost its pixels", [&] { Display::InvalidateWindow(), drawWindow(11, true); }, true, 0},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    // A copy is taken, because the counters keep running for the life of the window and only the
    // difference belongs to this step.
    const auto before = Display::Stats();
    step.draw();
    EXPECT_EQ(Display::Present(), step.shown);
    EXPECT_EQ(Display::Stats().presented - before.presented, step.shown ? 1 : 0);
    // The window's own drawing counts as one whenever the frame is shown. When the page changes
    // too, the sum is 1 + 1 = 2; when just the picture moves, it is 0 + 1 = 1.
    EXPECT_EQ(Display::Stats().drawn - before.drawn, step.pageDrawn + (step.shown ? 1 : 0));
  }
  // A drawing left undone leaves the pixels it would have made: blue on the left of the page.
  const auto pixels = page.ReadPixels();
  ASSERT_EQ(pixels.size(), 128u);
  // The mask drops alpha and leaves 0xBBGGRR, so 0xFF0000 is blue. Pixel 15 is the right end of
  // the first row, beyond the 8-pixel fill, and shows the white clear.
  EXPECT_EQ(pixels[0] & 0xFFFFFFu, 0xFF0000u);
  EXPECT_EQ(pixels[15] & 0xFFFFFFu, 0xFFFFFFu);
  // The window reads back as the frame shows, skipped or not.
  drawPage({0, 0, 1, 1});
  drawWindow(11, true);
  const auto window = Display::ReadWindowPixels();
  ASSERT_EQ(window.size(), static_cast<std::size_t>(Display::WindowWidth() * Display::WindowHeight()));
  // The page lies at (11, 10), so window pixel (12, 12) is the page's pixel (1, 2), inside the
  // blue half. Pixel (5, 12) is left of the page and shows the black clear.
  EXPECT_EQ(window[static_cast<std::size_t>(12 * Display::WindowWidth() + 12)] & 0xFFFFFFu, 0xFF0000u);
  EXPECT_EQ(window[static_cast<std::size_t>(12 * Display::WindowWidth() + 5)] & 0xFFFFFFu, 0u);
}

// Full screen at a resolution below the display's: the game draws fewer pixels, the frame
// still fills the screen, and the screenshot is the screen as it shows.
TEST(FullScreenResolution, ALowerResolutionIsStretchedOverTheWholeScreen) {
  ASSERT_TRUE(Display::Open({.width = 320, .height = 200, .windowed = true}));
  SDL_Rect screen;
  ASSERT_EQ(SDL_GetDisplayBounds(0, &screen), 0);
  Display::SetResolution(screen.w / 2, screen.h / 2, true);
  // Lets SDL handle the events of the window change before the new sizes are read.
  SDL_PumpEvents();
  ASSERT_EQ(Display::WindowWidth(), screen.w / 2);
  ASSERT_EQ(Display::WindowHeight(), screen.h / 2);
  // The game draws at half the screen's size, so a point given in window pixels has to be halved
  // to meet what was drawn there: (100, 60) becomes (50, 30).
  EXPECT_EQ(Display::WindowToDrawing({100, 60}), (Vector2{50, 30}));
  // Red over the left half of what the game draws.
  Display::Clear({0, 0, 1, 1});
  // The drawing is screen.w / 2 wide, so a quarter of the screen's width is half of the drawing.
  Display::FillRect({0, 0, static_cast<float>(screen.w / 4), static_cast<float>(screen.h / 2)}, {1, 0, 0, 1});
  const qh::testing::TempDir dir;
  const std::string path = (dir / "screen.png").string();
  // The picture is saved while the frame is still waiting to be shown. Saving must not use the
  // frame up: Present still returns true afterwards.
  ASSERT_TRUE(Display::SaveWindowPNG(path));
  EXPECT_TRUE(Display::Present());
  const auto image = ReadPNGFile(path);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width, screen.w);
  EXPECT_EQ(image->height, screen.h);
  EXPECT_EQ(image->At(screen.w / 4, screen.h / 2) & 0xFFFFFFu, 0x0000FFu);
  // The sample on the bottom row, in the right half, is where a frame left unstretched in the
  // top-left corner would not reach.
  EXPECT_EQ(image->At(screen.w * 3 / 4, screen.h - 1) & 0xFFFFFFu, 0xFF0000u);
  // Back at the display's own resolution the game draws every pixel.
  Display::SetResolution(screen.w, screen.h, true);
  EXPECT_EQ(Display::WindowWidth(), screen.w);
  Display::Close();
}

// Upright pictures are drawn from copies made at the size they show: the copies must look like
// the picture itself, mirrored, tinted and clipped as asked, the first time as every time.
TEST_F(DisplayTest, UprightPicturesDrawnLargerMirroredTintedAndClipped) {
  // Red, green / blue, white.
  const std::uint32_t rgba[4] = {0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u, 0xFFFFFFFFu};
  Texture target = Texture::CreateTarget(16, 8, TextureFormat::ARGB32, "t");
  struct Case {
    const char* what;
    bool mirrored, clipped;
    Color tint;
    std::uint32_t topLeft, topRight, bottomLeft;  // 0xBBGGRR at (1,1), (6,1), (1,6) of the picture
  };
  // Expected colours follow from the 2 by 2 picture. Mirroring puts green at the top left, red at
  // the top right and white at the bottom left. The tint removes the red channel, so red turns
  // black while green and blue stay. The clip ends at x = 4, which leaves the black clear at (6,
  // 1) but covers the full height, so (1, 6) is still blue.
  const Case cases[] = {
      {"plain", false, false, {1, 1, 1, 1}, 0x0000FFu, 0x00FF00u, 0xFF0000u},
      {"mirrored", true, false, {1, 1, 1, 1}, 0x00FF00u, 0x0000FFu, 0xFFFFFFu},
      {"tinted", false, false, {0, 1, 1, 1}, 0x000000u, 0x00FF00u, 0xFF0000u},
      {"clipped", false, true, {1, 1, 1, 1}, 0x0000FFu, 0x000000u, 0xFF0000u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new texture for each case means that the first pass starts without copies from an earlier
    // case; the second pass must give the same pixels once they may exist.
    const Texture picture = Texture::FromPixels(2, 2, rgba, "four");
    for (int time = 0; time < 2; ++time) {
      Display::SetTarget(target);
      Display::Clear({0, 0, 0, 1});
      if (c.clipped) Display::SetClipRect(Rect{0, 0, 4, 8});
      // Mirroring is asked for by exchanging the left and right x of the corners while their order
      // in the list stays the same, so the picture's left edge lands on the right.
      const float l = c.mirrored ? 8 : 0, r = c.mirrored ? 0 : 8;
      // The picture, four times its size, at the left of the target; again at the right, smaller.
      Display::DrawQuad(picture, {}, {Vector2{l, 0}, {r, 0}, {r, 8}, {l, 8}}, c.tint);
      // The clip is lifted before the small picture at x = 12, which lies outside it. The small
      // one is also untinted, so its corners show whether clip or tint leaked into the next draw.
      Display::SetClipRect(std::nullopt);
      Display::DrawQuad(picture, {}, {Vector2{12, 4}, {16, 4}, {16, 8}, {12, 8}}, {1, 1, 1, 1});
      Display::SetTarget({});
      const auto px = target.ReadPixels();
      auto at = [&](int x, int y) { return px[static_cast<std::size_t>(y * 16 + x)] & 0xFFFFFFu; };
      EXPECT_EQ(at(1, 1), c.topLeft);
      EXPECT_EQ(at(6, 1), c.topRight);
      EXPECT_EQ(at(1, 6), c.bottomLeft);
      EXPECT_EQ(at(15, 7), 0xFFFFFFu);  // the small one's white corner
      EXPECT_EQ(at(12, 4), 0x0000FFu);
    }
  }
}

// A drawing that changes in places is drawn again only there: the pixels must be those of the
// whole drawing, whatever changed (moved, added between others, gone, retinted, reordered,
// clipped, turned, or a page shown on it drawn anew in a corner).
TEST_F(DisplayTest, ADrawingChangedInPlacesGetsThePixelsOfAWholeRedraw) {
  std::vector<std::uint32_t> rgba(16);
  // Indices 0, 5, 10 and 15, the diagonal of the 4 by 4 picture, are see-through and the rest
  // opaque. Blended pixels depend on what lies beneath, so a partial redraw that failed to restore
  // the ground would show there. The multiplication gives each pixel a different colour.
  for (std::size_t i = 0; i < rgba.size(); ++i) rgba[i] = (i % 5 == 0 ? 0x60000000u : 0xFF000000u) | static_cast<std::uint32_t>(i * 0x0F2D4Bu & 0xFFFFFFu);
  const Texture picture = Texture::FromPixels(4, 4, rgba, "patch");
  Texture page = Texture::CreateTarget(12, 10, TextureFormat::ARGB32, "page");
  // The defaults describe the base scene. Each case changes a single field, so a wrong pixel
  // points to one kind of change.
  struct Scene {
    Vector2 at{4, 3};         // the first picture's top-left corner
    bool between = false;     // one more picture between the first and the last
    bool first = true;        // the first picture is drawn at all
    Color tint{1, 1, 1, 1};   // the last picture's
    bool swapped = false;     // the two overlapping squares change order
    float clipRight = 30;     // the clip round the picture in the middle
    float turn = 0.3f;        // the turned picture's angle
    Color corner{0, 0, 1, 1}; // the page's top-left corner
  };
  auto drawPage = [&](const Scene& sc) {
    Display::SetTarget(page);
    Display::Clear({0.9f, 0.85f, 0.7f, 1});
    Display::FillRect({0, 0, 4, 3}, sc.corner);
    Display::FillRect({6, 5, 5, 4}, {0.2f, 0.5f, 0.1f, 0.6f});
    Display::SetTarget({});
  };
  // Issues the full list of commands each time, whatever has changed. Working out which places
  // need new pixels is left to Display.
  auto draw = [&](const Texture& target, const Scene& sc) {
    Display::SetTarget(target);
    Display::Clear({1, 1, 1, 1});
    auto square = [&](float x, float y, float size, Color tint) {
      Display::DrawQuad(picture, {}, {Vector2{x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}}, tint);
    };
    if (sc.first) square(sc.at.x, sc.at.y, 8, {1, 1, 1, 1});
    if (sc.between) square(9, 5, 4, {1, 1, 1, 1});
    // The squares cover x from 26 to 32 and from 30 to 36, so they overlap by two columns, and
    // both are see-through. Swapping exchanges their x positions while red is still drawn first.
    Display::FillRect({sc.swapped ? 30.0f : 26.0f, 2, 6, 6}, {0.8f, 0.1f, 0.1f, 0.7f});
    Display::FillRect({sc.swapped ? 26.0f : 30.0f, 4, 6, 6}, {0.1f, 0.1f, 0.8f, 0.7f});
    // The clip begins at x = 20 and is 10 wide in the base scene, or 4 when clipRight is 24. The
    // square under it starts at x = 18 and ends at y = 24, so it is cut on the left and at the
    // bottom as well.
    Display::SetClipRect(Rect{20, 12, sc.clipRight - 20, 10});
    square(18, 12, 12, {1, 1, 1, 1});
    Display::SetClipRect(std::nullopt);
    // A picture turned about its middle, and a see-through fan of colours (not upright copies).
    const float c = std::cos(sc.turn) * 5, s = std::sin(sc.turn) * 5;
    // These are the corners of a square with sides of 10 around (40, 20), turned by the angle: an
    // offset of (-5, -5) becomes (-c + s, -s - c).
    const Vertex turned[4] = {{{40 - c + s, 20 - s - c}, {1, 1, 1, 1}, {0, 0}},
                              {{40 + c + s, 20 + s - c}, {1, 1, 1, 1}, {1, 0}},
                              {{40 + c - s, 20 + s + c}, {1, 1, 1, 1}, {1, 1}},
                              {{40 - c - s, 20 - s + c}, {1, 1, 1, 1}, {0, 1}}};
    static constexpr int kQuad[6] = {0, 1, 2, 0, 2, 3};
    Display::DrawGeometry(&picture, turned, kQuad);
    const Vertex fan[3] = {{{2, 30}, {1, 0, 0, 0.8f}, {}}, {{14, 22}, {0, 1, 0, 0.2f}, {}}, {{12, 31}, {0, 0, 1, 1}, {}}};
    static constexpr int kFan[3] = {0, 1, 2};
    Display::DrawGeometry(nullptr, fan, kFan);
    // The page is shown at its own size of 12 by 10, so a new colour in its corner must reach this
    // drawing although the command that shows it stays the same.
    Display::DrawTexture(page, {34, 1, 12, 10});
    // This last square takes its x from the first picture's position. The case in which a picture
    // moves therefore changes two separate places: here x goes from 6 to 7.
    square(sc.at.x + 2, 20, 6, sc.tint);
    Display::SetTarget({});
    return target.ReadPixels();
  };
  struct Case {
    const char* what;
    std::function<void(Scene&)> change;
    bool partly;  // drawn again only in part
  };
  // The unchanged scene expects no partial redraw, because there is nothing to draw again.
  const Case cases[] = {
      {"the same once more", [](Scene&) {}, false},
      {"a picture moves", [](Scene& sc) { sc.at = {5, 4}; }, true},
      {"one more between two others", [](Scene& sc) { sc.between = true; }, true},
      {"the first one goes", [](Scene& sc) { sc.first = false; }, true},
      {"a tint changes", [](Scene& sc) { sc.tint = {1, 0.3f, 0.3f, 0.5f}; }, true},
      {"two overlapping swap places", [](Scene& sc) { sc.swapped = true; }, true},
      {"the clip narrows", [](Scene& sc) { sc.clipRight = 24; }, true},
      {"the turned one turns", [](Scene& sc) { sc.turn = 0.9f; }, true},
      {"the page changes in a corner", [](Scene& sc) { sc.corner = {1, 0, 0, 1}; }, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // A new target for each case makes the base scene its first drawing, and the second draw below
    // is then measured against exactly that.
    Texture target = Texture::CreateTarget(48, 32, TextureFormat::ARGB32, "drawing");
    Scene scene;
    drawPage(scene);
    draw(target, scene);
    k.change(scene);
    drawPage(scene);
    const int partlyBefore = Display::Stats().partly;
    const auto again = draw(target, scene);
    // The page counts too when it changed in part.
    EXPECT_EQ(Display::Stats().partly - partlyBefore > 0, k.partly);
    // The fresh target has no earlier drawing to build on, so it is drawn whole and serves as the
    // reference.
    const auto whole = draw(Texture::CreateTarget(48, 32, TextureFormat::ARGB32, "fresh"), scene);
    ASSERT_EQ(again.size(), whole.size());
    // Mismatches are added up and checked once, which gives one failure with a count in place of
    // one for each pixel.
    int wrong = 0;
    for (std::size_t i = 0; i < whole.size(); ++i) wrong += again[i] != whole[i];
    EXPECT_EQ(wrong, 0);
  }
}

TEST_F(DisplayTest, ClipboardHoldsText) {
  Clipboard::Set("Marriage,Empty|Romeo,0,1 罗密欧");
  EXPECT_EQ(Clipboard::Get(), "Marriage,Empty|Romeo,0,1 罗密欧");
}

TEST(InputScript, ParsesEveryCommandAndSkipsBadLines) {
  LogCapture log;
  const InputScript script = InputScript::Parse(
      "# comment\n"
      "3 move 100 200\r\n"
      "4 down\n"
      "5 up\n"
      "x down\n"
      "6 rdown\n"
      "7 rup\n"
      "8 key Escape\n"
      "9 key Nope\n"
      "10 jump\n");
  // Six of the ten lines are commands. The comment is skipped silently; the bad frame number, the
  // unknown key and the unknown command give the three warnings. The move command ends in a
  // carriage return and must still parse.
  ASSERT_EQ(script.Commands().size(), 6u);
  EXPECT_EQ(log.Count(LogLevel::Warning), 3);
  // Rejected lines do not count towards the end: frames 9 and 10 hold nothing valid, so 8 is the
  // last.
  EXPECT_EQ(script.LastFrame(), 8);

  InputState input;
  // BeginFrame has to come before Apply: it clears the down and up marks of the previous frame,
  // and the script then sets those of this one. Held buttons survive it.
  auto frame = [&](int f) {
    input.BeginFrame();
    script.Apply(f, input);
    return input.Snapshot();
  };
  EXPECT_EQ(frame(3).pointer, (util::Vector2{100, 200}));
  auto s = frame(4);
  EXPECT_TRUE(s.Down(MouseButton::Primary));
  EXPECT_TRUE(s.Held(MouseButton::Primary));
  s = frame(5);
  EXPECT_FALSE(s.Down(MouseButton::Primary));
  EXPECT_TRUE(s.Up(MouseButton::Primary));
  EXPECT_FALSE(s.Held(MouseButton::Primary));
  EXPECT_TRUE(frame(6).Down(MouseButton::Secondary));
  EXPECT_FALSE(frame(7).Held(MouseButton::Secondary));
  s = frame(8);
  EXPECT_TRUE(s.Down(Key::Escape));
  // The script has no command that releases the key, yet it is no longer held one frame later: a
  // key command is a single tap, unlike the separate down and up of a button.
  s = frame(9);
  EXPECT_FALSE(s.Down(Key::Escape));
  EXPECT_FALSE(s.Held(Key::Escape));
}

TEST(InputScript, ScreenshotsAreAskedForAtTheirFrameOnly) {
  LogCapture log;
  // The file name is the rest of the line, so the space in the first path is kept.
  const InputScript script = InputScript::Parse(
      "5 shot /tmp/a page.png\n"
      "5 shot b.png\n"
      "6 shot\n"
      "7 shot b.png\n");
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);  // a shot without a file
  // Two shots on one frame are both returned, in the order of the script.
  EXPECT_EQ(script.ScreenshotsAt(5), (std::vector<std::string>{"/tmp/a page.png", "b.png"}));
  EXPECT_TRUE(script.ScreenshotsAt(6).empty());
  EXPECT_EQ(script.ScreenshotsAt(7), (std::vector<std::string>{"b.png"}));
  // A shot is no input: the frame it is on feeds nothing.
  InputState input;
  input.BeginFrame();
  script.Apply(5, input);
  EXPECT_FALSE(input.Snapshot().Down(MouseButton::Primary));
  EXPECT_EQ(input.Snapshot().pointer, (util::Vector2{}));
}

TEST(InputState, HoldingAButtonReportsDownOnce) {
  InputState input;
  input.Press(MouseButton::Primary);
  EXPECT_TRUE(input.Snapshot().Down(MouseButton::Primary));
  // Starting a frame clears the down mark but not the held state, and that held state is what
  // makes the second press a repeat.
  input.BeginFrame();
  input.Press(MouseButton::Primary);  // a repeated press event is not a new click
  EXPECT_FALSE(input.Snapshot().Down(MouseButton::Primary));
  EXPECT_TRUE(input.Snapshot().Held(MouseButton::Primary));
}

TEST(Time, FixedStepAdvancesExactly) {
  Time::SetFixedStep(true);
  Time::Reset();
  // The half second passed in is ignored while the step is fixed. The first frame after Reset is
  // number 0 and adds no time, so 60 calls end at frame 59 and 59/60 of a second.
  for (int i = 0; i < 60; ++i) Time::BeginFrame(0.5f);
  EXPECT_EQ(Time::FrameCount(), 59);
  EXPECT_FLOAT_EQ(Time::DeltaTime(), 1.0f / 60);
  EXPECT_NEAR(Time::SinceStart(), 59.0 / 60, 1e-5);
  // The fixed step is a global setting and is switched off again here, which also lets the next
  // call use the elapsed time it is given.
  Time::SetFixedStep(false);
  Time::BeginFrame(3.0f);
  EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.25f);  // a stall is clamped
  Time::Reset();
}

// A routine that covers the three ways of waiting: for a frame, for a time and for another
// routine. Its references are not copied into the coroutine, so the trace, the runner and the
// handle must outlive it. The child gets the trace as a parameter and not by capture, because the
// lambda object is gone once Start has returned while the coroutine lives on.
Routine Steps(std::vector<std::string>& trace, RoutineRunner& runner, RoutineHandle* child) {
  trace.push_back("start");
  co_await NextFrame{};
  trace.push_back("frame");
  co_await WaitSeconds{0.05f};
  trace.push_back("waited");
  *child = runner.Start([](std::vector<std::string>& t) -> Routine {
    co_await NextFrame{};
    co_await NextFrame{};
    t.push_back("child done");
  }(trace));
  co_await WaitFor{*child};
  trace.push_back("end");
}

TEST(Routines, ResumeOnLaterFramesInOrder) {
  RoutineRunner runner;
  std::vector<std::string> trace;
  RoutineHandle child;
  const RoutineHandle h = runner.Start(Steps(trace, runner, &child));
  // Start runs the routine at once up to its first wait, so "start" is there before any Update.
  EXPECT_EQ(trace, (std::vector<std::string>{"start"}));
  std::vector<std::size_t> sizes;
  for (int f = 0; f < 8; ++f) {
    runner.Update(1.0f / 60);
    // The size after each update records on which frame an entry was added, which the final trace
    // alone would not show.
    sizes.push_back(trace.size());
  }
  EXPECT_EQ(trace, (std::vector<std::string>{"start", "frame", "waited", "child done", "end"}));
  // frame 0: "frame"; 0.05 s = three frames later "waited"; the child needs two more frames,
  // and its parent resumes on the frame after it ended.
  EXPECT_EQ(sizes, (std::vector<std::size_t>{2, 2, 2, 3, 3, 4, 5, 5}));
  EXPECT_FALSE(runner.IsRunning(h));
  EXPECT_EQ(runner.Count(), 0);
}

TEST(Routines, StoppedRoutineNeverResumesAndAThrowIsLogged) {
  RoutineRunner runner;
  int resumed = 0;
  auto forever = [](int& n) -> Routine {
    for (;;) {
      co_await NextFrame{};
      ++n;
    }
  };
  const RoutineHandle h = runner.Start(forever(resumed));
  // One update resumes the routine once. After Stop the next update must leave the count at 1,
  // although the routine itself loops without end.
  runner.Update(0.1f);
  runner.Stop(h);
  runner.Update(0.1f);
  EXPECT_EQ(resumed, 1);

  LogCapture log;
  // The routine waits a frame before it throws, so the exception arises inside Update. The runner
  // has to catch it there, log it and drop the routine, and Update returns normally.
  runner.Start([]() -> Routine {
    co_await NextFrame{};
    throw std::runtime_error("boom");
  }());
  runner.Update(0.1f);
  EXPECT_EQ(runner.Count(), 0);
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST(Audio, WithoutADeviceTheGameRunsSilentWithOneWarning) {
  // The tests run with the dummy driver, which opens; a driver that does not exist shows the
  // silent path.
  Audio::Close();
  const char* previous = std::getenv("SDL_AUDIODRIVER");
  // The value is copied because setenv may invalidate the pointer that getenv returned.
  const std::string saved = previous ? previous : "";
  setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
  LogCapture log;
  EXPECT_FALSE(Audio::Open());
  // A second failed attempt must not warn again; the count below covers both calls.
  EXPECT_FALSE(Audio::Open());
  EXPECT_TRUE(Audio::IsSilent());
  Audio::PlayEffect(AudioClip{}, 1);
  Audio::FadeMusicTo(0.2f, 1);
  // Two seconds exceed the one-second fade, so the volume has to arrive at 0.2 even though no
  // device is open. Callers need not ask whether there is sound.
  Audio::Update(2);
  EXPECT_FLOAT_EQ(Audio::MusicVolume(), 0.2f);
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
  Audio::Close();
  setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
}

TEST(Audio, MusicFadeMovesTheVolumeOverGameTime) {
  // Closes whatever an earlier test left open, so the fade starts from a known state.
  Audio::Close();
  ASSERT_TRUE(Audio::Open());
  Audio::SetMusicVolume(1);
  Audio::FadeMusicTo(0, 1);
  Audio::Update(0.25f);
  // A quarter of a one-second fade from 1 to 0 leaves 0.75.
  EXPECT_NEAR(Audio::MusicVolume(), 0.75f, 1e-5);
  EXPECT_TRUE(Audio::IsFading());
  // This takes the total to 1.25 seconds, past the end of the fade. The volume must stop at 0 and
  // not run on below it.
  Audio::Update(1);
  EXPECT_FLOAT_EQ(Audio::MusicVolume(), 0);
  EXPECT_FALSE(Audio::IsFading());
  Audio::Close();
}

TEST(Resources, LoadByPathWithTheKindsExtension) {
  const qh::testing::TempDir dir;
  const std::string root = (dir / "res").string();
  std::filesystem::create_directories(root + "/a");
  // The length is given so that the two bytes are written as data. The temporary stream closes at
  // the end of the statement, so the file is complete before it is loaded.
  std::ofstream(root + "/a/data.bytes", std::ios::binary) << std::string("\x01\x02", 2);
  std::ofstream(root + "/a/note.txt") << "hello";
  Resources::SetRoot(root);
  EXPECT_EQ(Resources::LoadBytes("a/data"), (std::vector<std::uint8_t>{1, 2}));
  EXPECT_EQ(Resources::LoadText("a/note"), "hello");
  // The path exists with the text extension alone. A loader looks for its own kind of file, so
  // asking for bytes finds nothing.
  EXPECT_FALSE(Resources::LoadBytes("a/note"));
  EXPECT_FALSE(Resources::LoadTexture("a/missing"));
}

TEST(Resources, TheAssetsAreFoundFromWhereTheProgramLies) {
  namespace fs = std::filesystem;
  const qh::testing::TempDir dir;
  const fs::path t = dir.path();
  for (const char* folder : {"build/rel/apps", "build/rel/assets", "root/usr/games", "root/usr/share/games/quillhaven",
                             "lone/bin", "deep/a/b/c/bin", "deep/assets", "far/x/y/bin", "far/x/assets"})
    fs::create_directories(t / folder);
  struct Case {
    const char* name;
    fs::path programDir;
    std::string want;
  };
  // From build/rel/apps the assets lie beside the program, from usr/games under
  // ../share/games/quillhaven, and from far/x/y/bin two levels up. In deep/a/b/c/bin they are four
  // levels up, which is beyond the search, and the relative "assets" is returned. A trailing slash
  // matters because the parent of "usr/games/" is "usr/games" itself, which would cost the search
  // one level.
  const Case cases[] = {
      {"a build tree", t / "build/rel/apps", (t / "build/rel/assets").string()},
      {"an unpacked package", t / "root/usr/games", (t / "root/usr/share/games/quillhaven").string()},
      // The system names the program's folder with a slash at the end.
      {"a folder ending in a slash", (t / "root/usr/games").string() + "/", (t / "root/usr/share/games/quillhaven").string()},
      {"two levels up from a folder ending in a slash", (t / "far/x/y/bin").string() + "/", (t / "far/x/assets").string()},
      {"nothing near", t / "lone/bin", "assets"},
      {"too far up", t / "deep/a/b/c/bin", "assets"},
      {"the root folder", "/", "assets"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Resources::AssetRootFor(c.programDir.string()), c.want);
  }
}

TEST(Resources, TheRunningProgramsFolderAndTheOverride) {
  namespace fs = std::filesystem;
  // Not the folder of whatever argv[0] says, which is only a name when found on PATH.
  EXPECT_TRUE(fs::equivalent(Resources::ProgramDirectory("scene_tests"), QH_BINARY_DIR));
  // Saved as a copy before the variable is changed; the null check also remembers whether it was
  // set at all.
  const char* previous = std::getenv("QH_ASSETS");
  const std::string kept = previous ? previous : "";
  ::setenv("QH_ASSETS", "/somewhere/else", 1);
  EXPECT_EQ(Resources::FindDefaultRoot("scene_tests"), "/somewhere/else");
  ::setenv("QH_ASSETS", "", 1);
  EXPECT_EQ(Resources::FindDefaultRoot("scene_tests"), std::string(QH_BINARY_DIR) + "/assets");
  // Restoring means setting the old value or removing the variable. An unset variable must not be
  // left behind as a set one, since the environment is shared by the whole process.
  if (previous) {
    ::setenv("QH_ASSETS", kept.c_str(), 1);
  } else {
    ::unsetenv("QH_ASSETS");
  }
}

TEST(Random, StaysInRangeAndReplaysFromASeed) {
  Random::InitState(7);
  std::vector<int> first;
  for (int i = 0; i < 200; ++i) {
    const int n = Random::Range(3, 6);
    ASSERT_GE(n, 3);
    // The upper bound of the integer form is excluded, so 3 to 6 gives 3, 4 or 5, while the float
    // form may return its upper bound.
    ASSERT_LT(n, 6);
    first.push_back(n);
    const float f = Random::Range(-1.0f, 1.0f);
    ASSERT_GE(f, -1.0f);
    ASSERT_LE(f, 1.0f);
  }
  // An empty integer range returns its lower bound.
  EXPECT_EQ(Random::Range(4, 4), 4);
  Random::InitState(7);
  for (int i = 0; i < 200; ++i) {
    ASSERT_EQ(Random::Range(3, 6), first[static_cast<std::size_t>(i)]);
    // The result is not needed, but the draw is: both forms advance the same generator, so the
    // replay must make the same calls in the same order to meet the same integers.
    Random::Range(-1.0f, 1.0f);
  }
}

}  // namespace
}  // namespace qh::platform
