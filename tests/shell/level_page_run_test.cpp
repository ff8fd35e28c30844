// A level played through the real program, as a player's mouse would: the pointer moves, the
// button goes down on a toolbox item or a frame's grip and up over a frame, at the window pixels
// the page itself reports (--layout-out). QH_E2E_SHOTS names a folder to keep the screenshots.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/display.h"
#include "support/game_run.h"
#include "support/page_script.h"

namespace qh::shell {
namespace {

namespace fs = std::filesystem;
using qh::testing::GameRun;
using qh::testing::PageLayout;
using qh::testing::PageScript;
using qh::testing::Pixel;

class LevelPageRun : public ::testing::Test {
 protected:
  static constexpr const char* kWindow = "--windowed --size 1280x720 --fixed-step";

  GameRun Run(const std::string& arguments, const std::string& dataDir = "", const std::string& environment = "") const {
    return runner_.Run(std::string(kWindow) + " " + arguments, dataDir, environment);
  }
  std::string Temp(const std::string& name) const { return runner_.Temp(name); }

  // The page's points as the last run wrote them.
  std::map<std::string, Pixel> ReadLayout(const std::string& file) const { return PageLayout::Read(file).points; }

  // A script of drags and clicks at the page's named points.
  class Script {
   public:
    explicit Script(std::map<std::string, Pixel> points) : layout_{"", std::move(points)} { script_.Wait(10); }
    Pixel At(const std::string& name) const { return layout_.At(name); }
    Script& Drag(const std::string& from, const std::string& to) {
      script_.Drag(At(from), At(to));
      return *this;
    }
    Script& RightClick(const std::string& on) {
      script_.RightClick(At(on));
      return *this;
    }
    Script& Paste(const std::string& clipboard) {
      script_.Paste(clipboard);
      return *this;
    }
    Script& Keys(std::initializer_list<const char*> keys) {
      script_.Keys(keys);
      return *this;
    }
    int Frames() const { return script_.Frame() + 10; }
    std::string Write(const std::string& file) const { return script_.Write(file); }

   private:
    PageLayout layout_;
    PageScript script_;
  };

  std::string SaveGame(const std::string& dataDir) const {
    std::ifstream in(fs::path(dataDir) / "prefs" / "SaveGame");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  void KeepShot(const std::string& shot) const {
    if (const char* keep = std::getenv("QH_E2E_SHOTS")) {
      std::error_code ec;
      fs::create_directories(keep, ec);
      fs::copy_file(shot, fs::path(keep) / fs::path(shot).filename(), fs::copy_options::overwrite_existing, ec);
    }
  }
  // Opens the level for a few frames: its layout, and a picture of the page before play.
  std::map<std::string, Pixel> Open(const std::string& level, const std::string& data, const std::string& extra = "") {
    const std::string shot = Temp(level + "_before.png");
    const GameRun run = Run("--level " + level + " " + extra + " --frames 5 --layout-out " + Temp("layout.txt") +
                                " --screenshot " + shot,
                            data);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    KeepShot(shot);
    return ReadLayout(Temp("layout.txt"));
  }

  qh::testing::GameRunner runner_;
};

TEST_F(LevelPageRun, TheFirstLoveIsSolvedWithTheMouseAndUndoneWithARightClick) {
  const std::string data = Temp("data");
  Script solve(Open("Demo_FirstLove", data));
  solve.Drag("tool.Romeo", "frame0.anchor0").Drag("tool.Romeo", "frame1.anchor0").Drag("tool.Juliet", "frame1.anchor1");
  const std::string solved = Temp("Demo_FirstLove_solved.png");
  GameRun run = Run("--level Demo_FirstLove --frames " + std::to_string(solve.Frames()) + " --input-script " +
                        solve.Write(Temp("solve.txt")) + " --layout-out " + Temp("layout.txt") + " --screenshot " + solved,
                    data);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  KeepShot(solved);
  EXPECT_NE(run.output.find("Demo_FirstLove: goals reached: main"), std::string::npos) << run.output;
  const std::string solution = "Solitude,Marriage|Romeo,0,0|Romeo,1,0|Juliet,1,1";
  EXPECT_NE(SaveGame(data).find("Demo_FirstLove:main:" + solution), std::string::npos) << SaveGame(data);
  EXPECT_NE(SaveGame(data).find("Demo_FirstLove:current:" + solution), std::string::npos);

  // Next time the page opens on the story as it was left; a right click takes Juliet out.
  Script erase(ReadLayout(Temp("layout.txt")));
  erase.RightClick("actor1.Juliet");
  const std::string erased = Temp("Demo_FirstLove_erased.png");
  run = Run("--level Demo_FirstLove --frames " + std::to_string(erase.Frames()) + " --input-script " +
                erase.Write(Temp("erase.txt")) + " --screenshot " + erased,
            data);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  KeepShot(erased);
  const auto reached = run.output.find("Demo_FirstLove: goals reached: main");
  ASSERT_NE(reached, std::string::npos) << run.output;
  EXPECT_NE(run.output.find("Demo_FirstLove: goals reached: none", reached), std::string::npos) << run.output;
  EXPECT_NE(SaveGame(data).find("Demo_FirstLove:current:Solitude,Marriage|Romeo,0,0|Romeo,1,0\n"), std::string::npos)
      << SaveGame(data);
  // The solution found stays found.
  EXPECT_NE(SaveGame(data).find("Demo_FirstLove:main:" + solution), std::string::npos);
  // The pictures differ where Juliet stood.
  const auto a = platform::ReadPNGFile(solved), b = platform::ReadPNGFile(erased);
  ASSERT_TRUE(a && b);
  EXPECT_NE(a->rgba, b->rgba);
}

TEST_F(LevelPageRun, CtrlZTakesChangesBackEvenRsClearAndCtrlYMakesThemAgain) {
  const std::string data = Temp("data");
  Script script(Open("Demo_FirstLove", data));
  script.Drag("tool.Romeo", "frame0.anchor0").Drag("tool.Romeo", "frame1.anchor0").Drag("tool.Juliet", "frame1.anchor1");
  script.Keys({"R"}).Keys({"LeftControl", "Z"}).Keys({"RightControl", "Z"}).Keys({"LeftControl", "LeftShift", "Z"});
  script.Keys({"LeftControl", "Z"}).Keys({"LeftControl", "Y"});
  const GameRun run = Run("--level Demo_FirstLove --frames " + std::to_string(script.Frames()) + " --input-script " +
                              script.Write(Temp("undo.txt")),
                          data);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  // Solved; cleared; the solved story back; Juliet's drop undone, redone, undone, redone.
  std::vector<std::string> reached;
  for (std::size_t at = run.output.find("Demo_FirstLove: goals reached: "); at != std::string::npos;
       at = run.output.find("Demo_FirstLove: goals reached: ", at + 1))
    reached.push_back(run.output.substr(at + 31, run.output.find('\n', at) - at - 31));
  const std::vector<std::string> expected = {"none", "main", "none", "main", "none", "main", "none", "main"};
  EXPECT_EQ(reached, expected) << run.output;
  // R erased the progress (kept aside); the story taken back is stored again, and the goal it
  // reaches with it, but nothing else of what R erased.
  const std::string saved = SaveGame(data);
  const std::string solution = "Solitude,Marriage|Romeo,0,0|Romeo,1,0|Juliet,1,1";
  EXPECT_NE(saved.find("Demo_FirstLove:current:" + solution + "\n"), std::string::npos) << saved;
  EXPECT_NE(saved.find("Demo_FirstLove:main:" + solution), std::string::npos) << saved;
  EXPECT_NE(run.output.find("SaveGame kept as "), std::string::npos) << run.output;
}

TEST_F(LevelPageRun, APastedTextThatIsNoArrangementChangesNothing) {
  const std::string data = Temp("data");
  Script script(Open("Demo_FirstLove", data, "--arrangement 'Solitude,Marriage|Romeo,0,0'"));
  const std::string before = SaveGame(data);
  ASSERT_NE(before.find("Demo_FirstLove:current:Solitude,Marriage|Romeo,0,0"), std::string::npos) << before;
  script.Paste("Demo_FirstLove:Solitude,Marriage|Juliet,one,1").Paste("Nowhere:Solitude,Marriage").Paste("hello");
  const std::string shot = Temp("Demo_FirstLove_pasted.png");
  const GameRun run = Run("--level Demo_FirstLove --frames " + std::to_string(script.Frames()) + " --input-script " +
                              script.Write(Temp("paste.txt")) + " --screenshot " + shot,
                          data);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  KeepShot(shot);
  EXPECT_NE(run.output.find("paste refused (This is not an arrangement): Demo_FirstLove:Solitude,Marriage|Juliet,one,1"),
            std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find("paste refused (No level is called Nowhere)"), std::string::npos);
  EXPECT_NE(run.output.find("paste refused (This is not an arrangement): hello"), std::string::npos);
  EXPECT_EQ(SaveGame(data), before);
}

TEST_F(LevelPageRun, OnASixFrameLevelAFrameDraggedByItsGripChangesPlaces) {
  const std::string data = Temp("data");
  const std::string start = "Envy:Marriage,Study,Empty,Empty,Empty,Empty|Edgar,0,0|Ligeia,0,1|Eleonora,1,0";
  Script script(Open("Envy", data, "--arrangement '" + start + "'"));
  script.Drag("frame0.grip", "frame4.grip");
  const std::string shot = Temp("Envy_swapped.png");
  const GameRun run = Run("--level Envy --frames " + std::to_string(script.Frames()) + " --input-script " +
                              script.Write(Temp("swap.txt")) + " --screenshot " + shot,
                          data);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  KeepShot(shot);
  EXPECT_NE(SaveGame(data).find("Envy:current:Empty,Study,Empty,Empty,Marriage,Empty|Eleonora,1,0|Edgar,4,0|Ligeia,4,1"),
            std::string::npos)
      << SaveGame(data);
}

TEST_F(LevelPageRun, ProgressThatCannotBeWrittenIsToldAndPlayGoesOn) {
  // A data folder below a plain file can never be made, even for root.
  std::ofstream(Temp("file")) << "not a folder";
  const std::string data = Temp("file") + "/data";
  const std::string shot = Temp("not_saved.png");
  const GameRun run = Run("--level Demo_FirstLove --frames 20 --screenshot " + shot, data);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  KeepShot(shot);
  EXPECT_NE(run.output.find("progress cannot be saved in " + data + "/prefs"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("SaveGame: progress could not be written"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("20 frames"), std::string::npos);
}

TEST_F(LevelPageRun, StartOptionsAreCheckedBeforeTheBookOpens) {
  struct Case {
    const char* arguments;
    const char* message;
  };
  const Case cases[] = {
      {"--level Nowhere", "--level: no level is called Nowhere"},
      {"--arrangement 'Envy:Marriage' --level Demo_FirstLove", "--arrangement is for Envy, not for --level Demo_FirstLove"},
      {"--arrangement 'Solitude,Marriage'", "--arrangement needs --level or a 'LEVEL:' prefix"},
      {"--level Demo_FirstLove --arrangement 'Solitude,Marriage|Romeo,x,0'", "--arrangement: "},
      {"--find-solutions", "--find-solutions needs --level"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    const GameRun run = Run(std::string(c.arguments) + " --frames 2");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
  }
  const GameRun help = Run("--help");
  for (const char* option : {"--level ID", "--arrangement TEXT", "--layout-out FILE"})
    EXPECT_NE(help.output.find(option), std::string::npos) << option;
}

// ---- What the page teaches, and what it sounds like ----

// How many pixels around `at` (a square of `radius`) are within `tolerance` of the colour.
int PixelsLike(const platform::Image& image, Pixel at, int radius, std::uint32_t rgb, int tolerance = 40) {
  int count = 0;
  const int r = static_cast<int>((rgb >> 16) & 0xFF), g = static_cast<int>((rgb >> 8) & 0xFF), b = static_cast<int>(rgb & 0xFF);
  for (int y = static_cast<int>(at.y) - radius; y <= static_cast<int>(at.y) + radius; ++y)
    for (int x = static_cast<int>(at.x) - radius; x <= static_cast<int>(at.x) + radius; ++x) {
      if (x < 0 || y < 0 || x >= image.width || y >= image.height) continue;
      const std::uint32_t p = image.At(x, y);
      const int pr = static_cast<int>(p & 0xFF), pg = static_cast<int>((p >> 8) & 0xFF), pb = static_cast<int>((p >> 16) & 0xFF);
      if (std::abs(pr - r) <= tolerance && std::abs(pg - g) <= tolerance && std::abs(pb - b) <= tolerance) ++count;
    }
  return count;
}

// The mean difference of two pictures' colours in a square around `at`.
double DifferenceAround(const platform::Image& a, const platform::Image& b, Pixel at, int radius) {
  double sum = 0;
  int n = 0;
  for (int y = static_cast<int>(at.y) - radius; y <= static_cast<int>(at.y) + radius; ++y)
    for (int x = static_cast<int>(at.x) - radius; x <= static_cast<int>(at.x) + radius; ++x) {
      if (x < 0 || y < 0 || x >= a.width || y >= a.height) continue;
      const std::uint32_t p = a.At(x, y), q = b.At(x, y);
      for (int shift : {0, 8, 16}) sum += std::abs(static_cast<int>((p >> shift) & 0xFF) - static_cast<int>((q >> shift) & 0xFF));
      n += 3;
    }
  return n ? sum / n : 0;
}

// The developer's solution finder searches the open page's level in the page's frames and
// tells each goal it reaches with an arrangement that reaches it.
TEST_F(LevelPageRun, TheSolutionFinderSearchesTheOpenLevelAndTellsWhatItFinds) {
  const GameRun run = Run("--level Demo_FirstLove --find-solutions --frames 4", Temp("data"));
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const std::size_t found = run.output.find("solution finder: main at attempt ");
  ASSERT_NE(found, std::string::npos) << run.output;
  // The arrangement told reaches the goal when the page is opened with it.
  const std::size_t colon = run.output.find(": ", found + 20), end = run.output.find('\n', found);
  const std::string arrangement = run.output.substr(colon + 2, end - colon - 2);
  const GameRun check = Run("--level Demo_FirstLove --frames 3 --arrangement '" + arrangement + "'", Temp("data2"));
  EXPECT_NE(check.output.find("Demo_FirstLove: goals reached: main"), std::string::npos) << check.output;
}

TEST_F(LevelPageRun, TheFirstPagePointsAtTheSlotsUntilTheyAreFilled) {
  constexpr std::uint32_t kSleeve = 0x4F74A8;  // the pointing hand's blue sleeve, next to the hint's point
  const std::string data = Temp("data");
  const auto start = Open("Demo_FirstLove", data);
  ASSERT_TRUE(start.count("frame0.hint") && start.count("frame1.hint"));
  const auto before = platform::ReadPNGFile(Temp("Demo_FirstLove_before.png"));
  ASSERT_TRUE(before);
  EXPECT_GT(PixelsLike(*before, start.at("frame0.hint"), 8, kSleeve), 30);
  EXPECT_GT(PixelsLike(*before, start.at("frame1.hint"), 8, kSleeve), 30);

  // Romeo alone: the first picture has its character, the wedding still waits for one.
  auto play = [&](const std::map<std::string, Pixel>& layout, const std::string& tool, const std::string& slot,
                  const std::string& name) {
    Script script(layout);
    script.Drag(tool, slot);
    const std::string shot = Temp(name + ".png");
    const GameRun run = Run("--level Demo_FirstLove --frames " + std::to_string(script.Frames()) + " --input-script " +
                                script.Write(Temp(name + ".txt")) + " --layout-out " + Temp(name + "_layout.txt") +
                                " --screenshot " + shot,
                            data);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    KeepShot(shot);
    return ReadLayout(Temp(name + "_layout.txt"));
  };
  const auto alone = play(start, "tool.Romeo", "frame0.anchor0", "hint_romeo_alone");
  EXPECT_FALSE(alone.count("frame0.hint"));
  ASSERT_TRUE(alone.count("frame1.hint"));
  // The hand moves on to where a partner would stand once Romeo is at the wedding's left.
  const auto wedding = play(alone, "tool.Juliet", "frame1.anchor0", "hint_juliet_left");
  ASSERT_TRUE(wedding.count("frame1.hint"));
  EXPECT_GT(wedding.at("frame1.hint").x, alone.at("frame1.hint").x + 20);
  // Romeo at the wedding: nothing is left to point at.
  const auto solved = play(wedding, "tool.Romeo", "frame1.anchor1", "hint_solved");
  EXPECT_FALSE(solved.count("frame0.hint") || solved.count("frame1.hint"));
  const auto shot = platform::ReadPNGFile(Temp("hint_solved.png"));
  ASSERT_TRUE(shot);
  EXPECT_EQ(PixelsLike(*shot, start.at("frame1.hint"), 8, kSleeve, 25), 0);
}

TEST_F(LevelPageRun, ACharacterDroppedOnAPictureWithoutASceneIsToldWhyForTwoSeconds) {
  const std::string data = Temp("data");
  const auto layout = Open("Demo_Heartbreaks_TwoDeaths", data);
  const auto before = platform::ReadPNGFile(Temp("Demo_Heartbreaks_TwoDeaths_before.png"));
  ASSERT_TRUE(before);
  struct Case {
    const char* name;
    int framesAfterDrop;
    bool told;
  };
  Pixel message;  // where the first run showed it
  for (const Case c : {Case{"told", 30, true}, Case{"gone again", 150, false}}) {
    SCOPED_TRACE(c.name);
    Script script(layout);
    script.Drag("tool.Romeo", "frame0");
    const std::string shot = Temp(std::string("refused_") + (c.told ? "told" : "gone") + ".png");
    // The drop is at frame 18 of the script (its release).
    const GameRun run = Run("--level Demo_Heartbreaks_TwoDeaths --frames " + std::to_string(18 + c.framesAfterDrop) +
                                " --input-script " + script.Write(Temp("refused.txt")) + " --layout-out " +
                                Temp("refused_layout.txt") + " --screenshot " + shot,
                            data);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    KeepShot(shot);
    const auto after = ReadLayout(Temp("refused_layout.txt"));
    EXPECT_EQ(after.count("message"), c.told ? 1u : 0u);
    EXPECT_NE(SaveGame(data).find("Demo_Heartbreaks_TwoDeaths:current:Empty,Empty"), std::string::npos);
    // Where the message stood the picture differs from the untouched page only while it shows.
    const auto image = platform::ReadPNGFile(shot);
    ASSERT_TRUE(image);
    if (c.told) message = after.at("message");
    const double difference = DifferenceAround(*before, *image, message, 12);
    if (c.told) {
      EXPECT_GT(difference, 8);
    } else {
      EXPECT_LT(difference, 2);
    }
  }
}

TEST_F(LevelPageRun, ADropIsHeardThroughTheAudioDevice) {
  // Music off, so only effects sound. The recording's writer is a thread of its own that sleeps a
  // buffer's length after each write, so on a loaded machine it falls far behind the frames and
  // catches up in bursts: where a sound lands in it, and how far apart two sounds land, says
  // little. How much sound there was does not depend on it, since every sound is mixed whole. So
  // the same pick is played twice, once let go in the middle of the first picture and once held
  // to the end, and the drop must add clearly more sound than the pick's own.
  const std::string data = Temp("data");
  fs::create_directories(data);
  std::ofstream(fs::path(data) / "settings.json") << R"({"musicVolume": 0})";
  const auto layout = Open("Demo_FirstLove", data);
  const Pixel tool = layout.at("tool.Romeo"), slot{layout.at("frame0.anchor0").x, layout.at("frame0").y};

  struct Heard {
    double energy = 0;                   // sum of the squared samples
    std::size_t firstLoud = 0, slices = 0;  // in 10 ms slices
  };
  const auto play = [&](const std::string& name, bool letGo) {
    // Picked at frame 30 and let go at 330, with 300 frames after it for the drop's sound to be
    // written whole even by a slow recording.
    std::ofstream(Temp(name + ".txt")) << "20 move " << tool.x << " " << tool.y << "\n30 down\n40 move " << slot.x
                                       << " " << slot.y << "\n" << (letGo ? "330 up\n" : "");
    fs::remove_all(fs::path(data) / "prefs");
    const std::string audio = Temp(name + ".raw");
    const GameRun run = Run("--level Demo_FirstLove --frames 630 --input-script " + Temp(name + ".txt"), data,
                            "SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=" + audio);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(SaveGame(data).find("Demo_FirstLove:current:Solitude,Marriage|Romeo,0,0") != std::string::npos, letGo)
        << SaveGame(data);

    // The recording: 44.1 kHz, 16-bit stereo.
    std::ifstream in(audio, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    std::vector<std::int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    constexpr std::size_t kSlice = 2 * 44100 / 100;
    Heard heard;
    heard.slices = samples.size() / kSlice;
    heard.firstLoud = heard.slices;
    for (std::size_t slice = 0; slice < heard.slices; ++slice) {
      double sum = 0;
      for (std::size_t k = slice * kSlice; k < (slice + 1) * kSlice; ++k) sum += static_cast<double>(samples[k]) * samples[k];
      heard.energy += sum;
      if (heard.firstLoud == heard.slices && std::sqrt(sum / kSlice) > 300) heard.firstLoud = slice;
    }
    return heard;
  };

  const Heard dropped = play("dropped", true), held = play("held", false);
  for (const Heard& heard : {dropped, held}) {
    ASSERT_LT(heard.firstLoud, heard.slices) << "the pick was not heard";
    EXPECT_GT(heard.firstLoud, 10u) << "something sounded before the pick";
  }
  // Measured here: the drop brings six times the pick's sound.
  EXPECT_GT(dropped.energy, 2 * held.energy) << "the drop was not heard";
}

}  // namespace
}  // namespace qh::shell
