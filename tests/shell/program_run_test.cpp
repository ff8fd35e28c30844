// The game program run headless, as a player's machine without a screen would run it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "platform/display.h"
#include "support/game_run.h"

namespace qh::shell {
namespace {

namespace fs = std::filesystem;

using qh::testing::GameRun;

class ProgramRun : public ::testing::Test {
 protected:
  GameRun RunGame(const std::string& arguments) const { return runner_.Run(arguments); }
  std::string Temp(const std::string& name) const { return runner_.Temp(name); }

 private:
  qh::testing::GameRunner runner_;
};

struct Rgb {
  int r, g, b;
};
Rgb PixelAt(const platform::Image& image, float fx, float fy) {
  const std::uint32_t p = image.At(static_cast<int>(fx * static_cast<float>(image.width)),
                                   static_cast<int>(fy * static_cast<float>(image.height)));
  return {static_cast<int>(p & 0xFF), static_cast<int>((p >> 8) & 0xFF), static_cast<int>((p >> 16) & 0xFF)};
}

constexpr const char* kHeadless = "--windowed --size 640x360 --fixed-step";

TEST_F(ProgramRun, HundredEightyFramesHeadlessShowTheClosedBook) {
  const std::string shot = Temp("closed.png");
  const GameRun run = RunGame(std::string(kHeadless) + " --frames 180 --screenshot " + shot);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("180 frames"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("quitting..."), std::string::npos);
  const auto image = platform::ReadPNGFile(shot);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width, 640);
  EXPECT_EQ(image->height, 360);
  // Not blank: the table, the book and its title make many colours.
  std::set<std::uint32_t> colours(image->rgba.begin(), image->rgba.end());
  EXPECT_GT(colours.size(), 100u);
  // The closed book lies right of the middle, its red-brown board facing up.
  const Rgb cover = PixelAt(*image, 0.62f, 0.62f);
  EXPECT_GT(cover.r, cover.g + 40);
  EXPECT_GT(cover.r, cover.b + 40);
  // Left of the spine there is only table.
  const Rgb table = PixelAt(*image, 0.3f, 0.45f);
  EXPECT_LT(table.g, 150);

  // A fixed-step run is the same run every time.
  const std::string again = Temp("closed_again.png");
  ASSERT_EQ(RunGame(std::string(kHeadless) + " --frames 180 --screenshot " + again).exitCode, 0);
  EXPECT_EQ(platform::ReadPNGFile(again)->rgba, image->rgba);
}

TEST_F(ProgramRun, AScriptedClickOnTheClosedBookOpensIt) {
  const std::string script = Temp("click.txt");
  std::ofstream(script) << "# the closed book's middle in a 640x360 window, once it has arrived\n"
                           "10 move 430 170\n"
                           "100 down\n"
                           "101 up\n";
  const std::string shot = Temp("open.png");
  const GameRun run = RunGame(std::string(kHeadless) + " --frames 220 --input-script " + script + " --screenshot " + shot);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const auto image = platform::ReadPNGFile(shot);
  ASSERT_TRUE(image);
  // The left page now lies where there was table: paper.
  const Rgb paper = PixelAt(*image, 0.3f, 0.45f);
  EXPECT_GT(paper.r, 200);
  EXPECT_GT(paper.g, 190);
  EXPECT_GT(paper.b, 170);
}

// A new reader's way through the book with the mouse alone, in a 640x360 window: the book is
// opened, two leaves turned to the first chapter's contents, its first level opened and left
// again with Escape, three more leaves turned to the outro, and the book closed with the
// bookmark's tail on the table. Each stop is its own run of the same script, cut at that frame.
TEST_F(ProgramRun, AReaderTravelsTheBookAndClosesItWithTheBookmark) {
  const std::string script = Temp("journey.txt");
  std::ofstream(script) << "10 move 430 170\n100 down\n101 up\n"   // the closed book
                           "200 move 515 242\n201 down\n202 up\n"  // the right arrow: settings
                           "260 down\n261 up\n"                     // again: the first chapter
                           "320 move 356 128\n330 down\n331 up\n"  // its first level's title
                           "460 key Escape\n"                       // back to the chapter
                           "560 move 515 242\n561 down\n562 up\n620 down\n621 up\n680 down\n681 up\n"
                           "740 move 331 300\n741 down\n742 up\n";  // the bookmark's tail
  const auto stop = [&](const std::string& name, int frames, const std::string& extra = "") {
    const std::string shot = Temp(name + ".png");
    const GameRun run = RunGame(std::string(kHeadless) + " --frames " + std::to_string(frames) + " --input-script " +
                                script + " --screenshot " + shot + " " + extra);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    auto image = platform::ReadPNGFile(shot);
    EXPECT_TRUE(image) << name;
    return image.value_or(platform::Image{});
  };
  const auto ink = [](const platform::Image& image, float x0, float y0, float x1, float y1) {
    int n = 0;
    for (int y = static_cast<int>(y0 * static_cast<float>(image.height)); y < static_cast<int>(y1 * static_cast<float>(image.height)); ++y)
      for (int x = static_cast<int>(x0 * static_cast<float>(image.width)); x < static_cast<int>(x1 * static_cast<float>(image.width)); ++x) {
        const std::uint32_t p = image.At(x, y);
        if ((p & 0xFF) < 120 && ((p >> 8) & 0xFF) < 100) ++n;
      }
    return n;
  };
  const auto red = [](const platform::Image& image, float fx, float fy, int margin = 60) {
    const Rgb c = PixelAt(image, fx, fy);
    return c.r > c.g + margin && c.r > c.b + margin;
  };

  // The first chapter's contents: its titles are ink on the right page, the left page is bare.
  const platform::Image index = stop("index", 320);
  EXPECT_GT(ink(index, 0.55f, 0.3f, 0.75f, 0.55f), 60);
  // In the level, zoomed in: the bookmark lies on the page by the spine.
  const platform::Image level = stop("level", 440);
  EXPECT_TRUE(red(level, 0.517f, 0.66f));
  EXPECT_FALSE(red(level, 0.517f, 0.85f));
  // Back at the contents, the bookmark's tail hangs onto the table again.
  const platform::Image back = stop("back", 540);
  EXPECT_TRUE(red(back, 0.517f, 0.83f));
  EXPECT_GT(ink(back, 0.55f, 0.3f, 0.75f, 0.55f), 60);
  // The outro: the tally on the right page, the way on to the ending still shut.
  const platform::Image outro = stop("outro", 730);
  EXPECT_GT(ink(outro, 0.58f, 0.3f, 0.72f, 0.42f), 20);
  // Closed again: the cover where the right page was.
  const platform::Image closed = stop("closed", 830);
  EXPECT_TRUE(red(closed, 0.62f, 0.62f, 40));
  EXPECT_FALSE(red(closed, 0.3f, 0.45f, 40));
  // With every cutscene and flip skipped the same script ends in the same picture.
  const platform::Image skipped = stop("closed_skipped", 830, "--skip-cutscenes");
  EXPECT_EQ(skipped.rgba, closed.rgba);
}

// One frame report line: frame, end time, work, whether the frame was drawn, processor time.
std::vector<bool> FramesDrawn(const std::string& reportPath) {
  std::ifstream in(reportPath);
  std::vector<bool> drawn;
  long long frame = 0, end = 0, work = 0, cpu = 0;
  int drew = 0;
  while (in >> frame >> end >> work >> drew >> cpu) drawn.push_back(drew != 0);
  return drawn;
}

TEST_F(ProgramRun, AStillBookIsNotDrawnAgainButEveryMoveIs) {
  const std::string script = Temp("moves.txt");
  // The book arrives for the first two seconds.
  std::ofstream(script) << "160 move 100 100\n"
                           "161 move 104 100\n"
                           "162 move 104 100\n"
                           "190 move 430 170\n"
                           "192 down\n"
                           "193 up\n";
  const std::string report = Temp("frames.txt");
  const GameRun run = RunGame(std::string(kHeadless) + " --frames 220 --input-script " + script + " --frame-report " +
                              report);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const std::vector<bool> drawn = FramesDrawn(report);
  ASSERT_EQ(drawn.size(), 220u);
  EXPECT_TRUE(drawn[0]);
  struct Span {
    int from, to;  // frames, inclusive
    bool drawn;
    const char* why;
  };
  const Span spans[] = {{1, 100, true, "the book arrives"},
                        {130, 159, false, "the closed book lies still"},
                        {160, 161, true, "the pointer moves"},
                        {162, 189, false, "the pointer stopped"},
                        {190, 190, true, "the pointer moves onto the book"},
                        {193, 210, true, "the book opens"}};
  for (const Span& s : spans) {
    SCOPED_TRACE(s.why);
    for (int f = s.from; f <= s.to; ++f) EXPECT_EQ(drawn[static_cast<std::size_t>(f)], s.drawn) << "frame " << f;
  }
}

TEST_F(ProgramRun, HelpAndBadOptions) {
  GameRun run = RunGame("--help");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_NE(run.output.find("--input-script FILE"), std::string::npos);
  EXPECT_NE(run.output.find("--skip-cutscenes"), std::string::npos);
  EXPECT_NE(run.output.find("F2 the developer's list"), std::string::npos);
  run = RunGame("--frames many");
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.output.find("--frames needs a positive number"), std::string::npos);
  run = RunGame("--windowed --frames 2 --input-script " + Temp("no_such_script.txt"));
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.output.find("cannot read input script"), std::string::npos);
}

}  // namespace
}  // namespace qh::shell
