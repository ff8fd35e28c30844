/*
 * Plays the game one engine frame at a time in a small hidden window and compares the controller's
 * state, pixels, log and saved files with what a reader should get. StartGame builds the
 * controller on a scratch data directory, the Frame helpers feed input and run the engine, and the
 * tests then read the controller's fields directly. Display, clock, resources and input are
 * reached through static calls, so the fixture sets them up before a game exists. The tests at the
 * end need no window: they call the performance monitor, the quality estimate and the option
 * parser on tables of cases.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include "platform/app.h"
#include "platform/display.h"
#include "platform/game_time.h"
#include "platform/input.h"
#include "platform/quality.h"
#include "platform/resources.h"
#include "presentation/scene_utils.h"
#include "shell/program_options.h"
#include "shell/quillhaven.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

namespace qh::shell {
namespace {

using platform::Key;
using platform::LogLevel;
using platform::MouseButton;
using testing::LogCapture;
namespace fs = std::filesystem;

// StartGame must come before the frame, click and screen point helpers, because they use `game`
// without checking it. The window is shared by the whole suite, while the data directory and the
// game belong to one test.
class ControllerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Small, so that hundreds of frames draw quickly.
    ASSERT_TRUE(platform::Display::Open({.width = 320, .height = 180, .windowed = true, .hidden = true}));
  }
  static void TearDownTestSuite() { platform::Display::Close(); }

  // Clock and input outlive a single test, so both are put back to a known state here; otherwise a
  // key still held or a pointer left over the book would leak into the next test. The data
  // directory is only named, not created: a test that plants files in it creates it first.
  void SetUp() override {
    dataDir = scratch.path() / "data";
    platform::Resources::SetRoot(QH_BINARY_DIR "/assets");
    platform::Time::SetFixedStep(true);
    platform::Time::Reset();
    platform::Input() = platform::InputState{};
  }
  void TearDown() override { platform::Time::SetFixedStep(false); }

  // Passing a start level opens the game on that level, as --level does. The new game is built
  // before the assignment destroys an older one, so a test that restarts resets `game` first to
  // keep two from being alive at once.
  Quillhaven& StartGame(std::optional<story::LevelID> startLevel = std::nullopt) {
    QuillhavenOptions o;
    o.dataDir = dataDir;
    o.windowed = true;
    o.windowWidth = 320;
    o.windowHeight = 180;
    o.startLevel = startLevel;
    game = std::make_unique<Quillhaven>(o);
    game->Start();
    return *game;
  }
  // One engine frame; `feed` puts this frame's input in.
  template <class Feed>
  void Frame(Feed feed) {
    // The clock and the input frame advance before `feed` runs, so a press put in by `feed`
    // belongs to the frame that RunEngineFrame then plays.
    platform::Time::BeginFrame(0);
    platform::Input().BeginFrame();
    feed(platform::Input());
    RunEngineFrame(*game);
  }
  void Frame() {
    Frame([](platform::InputState&) {});
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  // The answer holds for the camera and window size of this moment; ask again after a resize or
  // when the target has moved.
  util::Vector2 ScreenPointOf(Vector3 world) const {
    const Vector3 s = game->camera3d.WorldToScreenPoint(world);
    return {s.x, s.y};
  }
  // Takes two frames: the pointer moves and presses in the first and releases in the second. Tests
  // that count frames have to include both.
  void ClickAt(util::Vector2 p) {
    Frame([&](platform::InputState& in) {
      in.MoveTo(p);
      in.Press(MouseButton::Primary);
    });
    Frame([](platform::InputState& in) { in.Release(MouseButton::Primary); });
  }
  // Frames until the book rests open on a page, at most `limit`.
  void UntilOpenOnPage(int limit = 300) {
    // Waits for three things together: the open state, no leaf in the air and the cutscenes done.
    // Reaching the limit is not reported as a failure, so the checks after the call must notice a
    // book that never came to rest.
    for (int i = 0; i < limit && !(game->state == GameState::OpenOnPage && !game->IsRunningPageFlippingAnimations() &&
                                   game->cutscenes->IsDone());
         ++i)
      Frame();
  }
  // The middle of the closed book's top.
  util::Vector2 ClosedBookOnScreen() const {
    // Worked out from the collider's current transform, so the point follows the book while it is
    // still arriving and after the window has changed shape.
    return ScreenPointOf(game->bookSet.bookCollider->TransformPoint({BookSet::kPageWidth / 2, BookSet::kBlockHeight, 0}));
  }

  // Members are destroyed in reverse order, so the game goes before the scratch directory that it
  // saves into. Keep `game` declared after `scratch`.
  qh::testing::TempDir scratch;
  fs::path dataDir;
  std::unique_ptr<Quillhaven> game;
};

TEST_F(ControllerTest, StartsClosedAndAClickOnTheBookOpensItOntoAPage) {
  Quillhaven& g = StartGame();
  EXPECT_EQ(Quillhaven::game, &g);
  EXPECT_EQ(g.state, GameState::Initialize);
  // The pages' texture: as many texels as a level page shows pixels in a 320x180 window.
  EXPECT_EQ(g.screenMetrics.renderTextureSize.y, 137);
  // The height follows from the window: 0.76 of 180 rows is 136.8, rounded to 137.
  EXPECT_EQ(g.camera2DRenderTexture.Width(), 232);
  EXPECT_EQ(g.camera2DRenderTexture.Height(), 137);
  Frames(3);
  EXPECT_EQ(g.state, GameState::ClosedBook);
  Frames(90);  // the book arrives on the table first

  // A click on the table beside the book does nothing.
  ClickAt({15, 165});
  EXPECT_EQ(g.state, GameState::ClosedBook);

  // Hovering the book shows the finger; a click opens it.
  Frame([&](platform::InputState& in) { in.MoveTo(ClosedBookOnScreen()); });
  EXPECT_EQ(g.cursorType, CursorType::finger);
  ClickAt(ClosedBookOnScreen());
  EXPECT_EQ(g.state, GameState::OpeningBook);
  // The page is chosen at the click, while the covers are still closed. With no saved progress
  // that is the default starting page.
  EXPECT_EQ(g.pages.currentPageIndex, g.pages.defaultStartingPageIndex);
  int frames = 0;
  // The cap keeps a book that never opens from hanging the test; the assertion after the loop then
  // fails. The count also serves to show that the opening isn't instant.
  while (g.state != GameState::OpenOnPage && frames < 90) {
    Frame();
    ++frames;
  }
  ASSERT_EQ(g.state, GameState::OpenOnPage);
  EXPECT_GT(frames, 30);  // the covers took their time to swing open
  EXPECT_TRUE(g.pageMesh->activeSelf);
  EXPECT_FALSE(g.bookSet.bookCollider->activeSelf);
  // While the plain page shows, the covers flap slowly between the default angle and flat.
  float lowest = g.bookOpenAngle;
  // The small tolerance allows for float rounding at the top of the swing. The minimum over 200
  // frames shows that the covers really come down to nearly flat, not merely that they stay below
  // the limit.
  for (int i = 0; i < 200; ++i) {
    Frame();
    lowest = std::min(lowest, g.bookOpenAngle);
    ASSERT_LE(g.bookOpenAngle, g.bookOpenDefaultAngle + 1e-4f);
  }
  EXPECT_LT(lowest, 0.5f);
}

TEST_F(ControllerTest, TheBookIsReadInTheSettingsLanguageAndASwitchReachesTheNextPage) {
  fs::create_directories(dataDir);
  // Written before StartGame, because the game takes its language from this file while starting.
  std::ofstream(SettingsPath(dataDir)) << R"({"version": 4, "fullScreen": false, "language": "en"})";
  Quillhaven& g = StartGame();
  EXPECT_EQ(g.settings.language, levels::Language::en);
  EXPECT_EQ(g.services.language, levels::Language::en);
  // Goes to the title page anew before reading it, so the text is the one made for the language in
  // force now. A missing object gives "(none)", which fails the comparison with a readable message
  // instead of following a null pointer.
  const auto subtitle = [&] {
    g.pages.GoToPageImmediate(g.pages.defaultStartingPageIndex, true);
    platform::SceneObject* o = g.scene2d.Find("subtitle");
    return o && o->text ? o->text->text : std::string("(none)");
  };
  EXPECT_EQ(subtitle(), "A Book of Stories");
  g.SetLanguage(levels::Language::zh);
  EXPECT_EQ(g.settings.language, levels::Language::zh);
  EXPECT_EQ(subtitle(), "故事之书");
}

// Whatever shape the window takes while playing, the table fills it and the whole book shows.
TEST_F(ControllerTest, TheTableAndTheWholeBookFillAWindowOfAnyShape) {
  Quillhaven& g = StartGame();
  Frames(130);  // the book has arrived
  struct Size {
    int width, height;
    const char* shape;
    int pageHeight;  // the pages' texture: 0.76 of the 16:9 view of the book the window holds
  };
  // The expected heights take the largest 16:9 view that fits, then 0.76 of its height. For
  // 480x360 the width decides: 480 * 9 / 16 = 270, and 0.76 of that is 205.2, so 205. For 720x300
  // the height decides: 0.76 * 300 = 228.
  const Size sizes[] = {{640, 360, "16:9", 274}, {576, 360, "16:10", 246}, {480, 360, "4:3", 205},
                        {400, 400, "square", 171}, {720, 300, "wide", 228}};
  // The bounds of the pixels `is` picks, as fractions of the window.
  struct Box {
    // Starts inside out, so the first matching pixel sets all four sides. If nothing matches, the
    // width stays at -1 - 2 = -3 and the check for a width above 0.2 fails.
    float x0 = 2, y0 = 2, x1 = -1, y1 = -1;
  };
  // Resizes the window, pumps the events so that the game learns of it, and draws two frames
  // before reading the pixels back. One near-black pixel anywhere fails the check for bars, and
  // the box of the picked colour must keep 2% away from every edge, which shows that the book
  // isn't cut off.
  const auto look = [&](const Size& size, const char* what, auto is) {
    platform::Display::SetResolution(size.width, size.height, false);
    platform::Application::PumpEvents(platform::Input());
    Frames(2);
    EXPECT_EQ(platform::Display::WindowWidth(), size.width);
    EXPECT_EQ(g.camera2DRenderTexture.Height(), size.pageHeight) << "the pages follow the window";
    const auto px = platform::Display::ReadWindowPixels();
    EXPECT_EQ(px.size(), static_cast<std::size_t>(size.width * size.height));
    Box box;
    int black = 0;
    for (int y = 0; y < size.height; ++y)
      for (int x = 0; x < size.width; ++x) {
        const std::uint32_t p = px[static_cast<std::size_t>(y * size.width + x)];
        // Red is in the lowest byte, then green, then blue.
        const int r = p & 0xFF, gr = (p >> 8) & 0xFF, b = (p >> 16) & 0xFF;
        if (r < 10 && gr < 10 && b < 10) ++black;
        if (!is(r, gr, b)) continue;
        const float fx = static_cast<float>(x) / static_cast<float>(size.width), fy = static_cast<float>(y) / static_cast<float>(size.height);
        box = {std::min(box.x0, fx), std::min(box.y0, fy), std::max(box.x1, fx), std::max(box.y1, fy)};
      }
    SCOPED_TRACE(std::string(size.shape) + ", " + what);
    EXPECT_EQ(black, 0) << "no black bars";
    EXPECT_GT(box.x1 - box.x0, 0.2f);
    EXPECT_GT(box.x0, 0.02f);
    EXPECT_LT(box.x1, 0.98f);
    EXPECT_GT(box.y0, 0.02f);
    EXPECT_LT(box.y1, 0.98f);
  };
  // The floor of 60 keeps dark pixels out: (5, 1, 1) passes both ratios but is no cover.
  const auto cover = [](int r, int gr, int b) { return r > 2 * gr && r > 2 * b && r > 60; };
  const auto paper = [](int r, int gr, int b) { return r > 200 && gr > 190 && b > 160; };
  for (const Size& size : sizes) look(size, "closed", cover);
  platform::Display::SetResolution(640, 360, false);
  platform::Application::PumpEvents(platform::Input());
  Frames(1);
  ClickAt(ClosedBookOnScreen());
  Frames(200);
  ASSERT_EQ(g.state, GameState::OpenOnPage);
  for (const Size& size : sizes) look(size, "open", paper);
  // The window is shared by the suite, and other tests count on 320x180 for their click points and
  // texture sizes.
  platform::Display::SetResolution(320, 180, false);
  platform::Application::PumpEvents(platform::Input());
}

TEST_F(ControllerTest, ThePointerOnAnOpenPageGivesItsPageCoordinates) {
  Quillhaven& g = StartGame();
  Frames(92);
  ClickAt(ClosedBookOnScreen());
  Frames(90);
  ASSERT_EQ(g.state, GameState::OpenOnPage);
  // With the covers flapping, the angle used to work out the world point could differ from the one
  // the pointer is tested against. The frame that follows lets the new intensity take effect.
  g.flappingIntensity = 0;  // hold the pages still
  Frame();
  struct Case {
    const char* name;
    float pageX, pageY;  // a point of the page scene
  };
  const Case cases[] = {{"right page", 0.8f, 0.3f}, {"left page low", -1.2f, -0.7f}, {"near the spine", -0.1f, 0.9f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The page point in the world: on its collider's top, tilted with its cover.
    const SceneObject* collider = c.pageX < 0 ? g.bookSet.pageColliderLeft : g.bookSet.pageColliderRight;
    // The page is tilted by the cover's angle, so a horizontal distance is longer when measured
    // along the page. At 10 degrees, 0.8 becomes 0.8 / 0.985, about 0.812.
    const float along = std::fabs(c.pageX) / std::cos(g.bookOpenAngle * platform::kDegToRad);
    const Vector3 world = collider->TransformPoint({c.pageX < 0 ? -along : along, 0.02f, c.pageY});
    platform::Input().MoveTo(ScreenPointOf(world));
    // Input is collected directly, without running a frame, so the book can't move between
    // computing the point and testing it.
    const QuillhavenInput input = g.CollectInput();
    ASSERT_TRUE(input.isMouseOverPage);
    EXPECT_NEAR(input.mouse2d.x, c.pageX, 0.02f);
    EXPECT_NEAR(input.mouse2d.y, c.pageY, 0.02f);
    EXPECT_FALSE(input.hitStuff.empty());
  }
  platform::Input().MoveTo({5, 5});
  EXPECT_FALSE(g.CollectInput().isMouseOverPage);
}

TEST_F(ControllerTest, TheLevelLastOpenedIsWhereTheBookOpensNextTime) {
  // A level of the second chapter: the first chapter's contents may well be where a new book
  // opens anyway.
  story::LevelID level = story::LevelID::Invalid;
  int indexPages = 0;
  {
    Quillhaven& g = StartGame();
    // The counter goes up only on contents pages, because the kind is tested first; the second one
    // found gives the first level of its chapter. The id is copied out, so it stays usable after
    // this game is gone.
    for (const PageSpec& p : g.pages.pages)
      if (p.kind == PageKind::Index && ++indexPages == 2) level = p.chapter->levels.front().id;
    game.reset();
  }
  ASSERT_NE(level, story::LevelID::Invalid);
  struct Case {
    const char* how;
    bool byOption;  // --level, else a click on its title in the contents
  };
  for (const Case c : {Case{"opened at start-up", true}, Case{"opened from its contents", false}}) {
    SCOPED_TRACE(c.how);
    // Both ways start without saved progress; otherwise the level saved by the first round could
    // make the second one pass.
    fs::remove_all(dataDir);
    {
      Quillhaven& g = StartGame(c.byOption ? std::optional(level) : std::nullopt);
      if (!c.byOption) {
        Frames(93);
        ClickAt(ClosedBookOnScreen());
        UntilOpenOnPage();
        // The click route goes to the chapter's contents first and lets the leaves settle before
        // asking for the level, as a reader would.
        g.GoToPage(g.pages.FindIndexPageForLevel(level), false);
        UntilOpenOnPage();
        g.GoToPageForLevel(level);  // what a click on the level's title does
        UntilOpenOnPage();
      }
      Frames(3);
      ASSERT_TRUE(g.pages.IsCurrentPageALevel());
      EXPECT_EQ(g.savegame.lastLevelId, level);
      game.reset();  // waits for the progress to be written
    }
    std::ifstream saved(dataDir / "prefs" / "SaveGame");
    const std::string document(std::istreambuf_iterator<char>(saved), {});
    // The newline is part of the searched text, so a longer level name that merely begins with
    // this one doesn't match.
    EXPECT_NE(document.find("last_level:" + util::EnumName(level) + "\n"), std::string::npos) << document;
    // The next opening of the book shows that level's contents.
    Quillhaven& again = StartGame();
    Frames(93);
    ClickAt(ClosedBookOnScreen());
    const int contents = again.pages.FindIndexPageForLevel(level);
    // Guards the next check: if the level's contents were also the default page, opening there
    // would prove nothing about the saved level.
    EXPECT_NE(contents, again.pages.defaultStartingPageIndex);
    EXPECT_EQ(again.pages.currentPageIndex, contents);
    // This game must be gone before the next round deletes the data directory.
    game.reset();
  }
}

TEST_F(ControllerTest, AJumpOfSevenPagesTurnsFiveSingleLeavesAndALastOneOfTwo) {
  Quillhaven& g = StartGame();
  Frames(93);
  ClickAt(ClosedBookOnScreen());
  UntilOpenOnPage();
  const int from = g.pages.currentPageIndex;
  std::vector<std::pair<int, bool>> shown;  // each page the flip made, and whether it is the player's
  const auto refresh = g.flipper->onPageChanged;
  // Wraps the existing callback rather than replacing it: the page is recorded first, then the
  // original refresh runs as usual.
  g.flipper->onPageChanged = [&] {
    shown.emplace_back(g.pages.currentPageIndex, g.pages.currentPageIsWherePlayerIsAt);
    refresh();
  };
  LogCapture log;
  g.GoToPage(from + 7, false);
  int mostLeaves = 0;
  // The loop also goes on while nothing has been shown, so it can't end before the first leaf has
  // started. The cap of 200 frames ends a flip that never finishes.
  for (int i = 0; i < 200 && (g.IsRunningPageFlippingAnimations() || shown.empty()); ++i) {
    Frame();
    mostLeaves = std::max(mostLeaves, g.flipper->flippingPagesCount);
    // Leaves of one direction: a turn back waits for them.
    if (g.IsRunningPageFlippingAnimations()) {
      EXPECT_FALSE(g.CanFlipLeft());
    }
  }
  // Five leaves of one page and a last one of two make 5 + 2 = 7, so from + 6 is never shown. Only
  // the page where the flip ends counts as the player's place; the ones riffled past do not.
  const std::vector<std::pair<int, bool>> want = {{from + 1, false}, {from + 2, false}, {from + 3, false},
                                                  {from + 4, false}, {from + 5, false}, {from + 7, true}};
  EXPECT_EQ(shown, want);
  EXPECT_GT(mostLeaves, 1);  // the riffled leaves are in the air together
  EXPECT_EQ(g.flipper->flippingPagesCount, 0);
  EXPECT_TRUE(g.CanFlipLeft());
  EXPECT_EQ(g.pages.currentPageIndex, from + 7);
  const auto told = log.Texts(LogLevel::Message);
  // Counted from just before the jump: passing six pages announces the game's interface once, not
  // once per page.
  EXPECT_EQ(std::count(told.begin(), told.end(), "advertising: OpenGameUI"), 1);
}

TEST_F(ControllerTest, CopyAndPasteNeedControl) {
  StartGame();
  Frame();
  platform::Input().BeginFrame();
  platform::Input().PressKey(Key::C);
  EXPECT_FALSE(game->CollectInput().pressedCopy);
  platform::Input().BeginFrame();
  // C is let go first so that pressing it again with Control down counts as a new press. V is then
  // pressed in the same input frame with Control still held.
  platform::Input().ReleaseKey(Key::C);
  platform::Input().PressKey(Key::LeftControl);
  platform::Input().PressKey(Key::C);
  EXPECT_TRUE(game->CollectInput().pressedCopy);
  platform::Input().PressKey(Key::V);
  EXPECT_TRUE(game->CollectInput().pressedPaste);
}

TEST_F(ControllerTest, KeyREraseTheProgressButKeepsTheErasedDocument) {
  const std::string document = "9\nlast_level:Demo_FirstLove\nsecret_levels_unlocked:True\n";
  fs::create_directories(dataDir / "prefs");
  std::ofstream(dataDir / "prefs" / "SaveGame") << document;
  Quillhaven& g = StartGame();
  Frame();
  EXPECT_TRUE(g.savegame.secretsUnlocked);
  Frame([](platform::InputState& in) { in.PressKey(Key::R); });
  EXPECT_FALSE(g.savegame.secretsUnlocked);
  EXPECT_FALSE(fs::exists(dataDir / "prefs" / "SaveGame"));
  std::vector<fs::path> backups;
  // Only the start of the backup's name is compared, since the rest of it isn't fixed by this
  // test.
  for (const auto& e : fs::directory_iterator(dataDir / "prefs"))
    if (e.path().filename().string().starts_with("SaveGame.erased-")) backups.push_back(e.path());
  ASSERT_EQ(backups.size(), 1u);
  std::ifstream backup(backups[0]);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(backup), {}), document);

  // Erasing an empty progress keeps nothing more.
  Frame([](platform::InputState& in) { in.ReleaseKey(Key::R); });
  Frame([](platform::InputState& in) { in.PressKey(Key::R); });
  int count = 0;
  // Adds one for a new SaveGame as well as for each backup. A total of 1 therefore means that the
  // second erase left just the first backup behind.
  for (const auto& e : fs::directory_iterator(dataDir / "prefs")) count += e.path().filename().string().starts_with("SaveGame");
  EXPECT_EQ(count, 1);
}

TEST_F(ControllerTest, SlowFramesLowerTheQualityOneStepAndAtTheLastStepGiveUp) {
  Quillhaven& g = StartGame();
  // Set after StartGame, so the steps below begin at 2 whatever level the game started with.
  platform::Quality::SetLevel(2);
  LogCapture log;
  // This key stands in for slow frames, so the test needn't really run slowly. It acts on a fresh
  // press, which is why the key is released in a frame of its own between steps.
  Frame([](platform::InputState& in) { in.PressKey(Key::Semicolon); });
  EXPECT_EQ(platform::Quality::Level(), 1);
  EXPECT_TRUE(log.Contains("Lowering quality from Medium to Low"));
  EXPECT_FALSE(g.perfAdaptivenessGaveUp);
  Frame([](platform::InputState& in) { in.ReleaseKey(Key::Semicolon); });
  Frame([](platform::InputState& in) { in.PressKey(Key::Semicolon); });
  EXPECT_EQ(platform::Quality::Level(), 0);
  // Giving up is flagged on the step that reaches level 0, and one more press leaves the level
  // there.
  EXPECT_TRUE(g.perfAdaptivenessGaveUp);
  Frame([](platform::InputState& in) { in.ReleaseKey(Key::Semicolon); });
  Frame([](platform::InputState& in) { in.PressKey(Key::Semicolon); });
  EXPECT_EQ(platform::Quality::Level(), 0);
}

TEST(PerformanceMonitor, StrugglesOnlyAfterThreeSecondsUnderNinetyPercent) {
  struct Case {
    const char* name;
    float frameSeconds;
    float runSeconds;
    bool struggling;
  };
  // With a target of 60, ninety percent is 54 frames per second: 55 stays above it and 40 falls
  // below. At 40 the run must also outlast three seconds, so 2 s is still fine and 5 s, about 200
  // updates, is not.
  const Case cases[] = {
      {"60 fps", 1.0f / 60, 10, false},
      {"55 fps is fine", 1.0f / 55, 10, false},
      {"40 fps for 2 s", 1.0f / 40, 2, false},
      {"40 fps for 5 s", 1.0f / 40, 5, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PerformanceMonitor m;
    m.Start();
    for (float t = 0; t < c.runSeconds; t += c.frameSeconds) m.Update(c.frameSeconds, 60, false);
    EXPECT_EQ(m.isStrugglingToKeepUp, c.struggling) << m.fps;
  }
  PerformanceMonitor m;
  m.Start();
  // With the last argument true, a single update at a good frame rate is enough to report a
  // struggle, without the three seconds. ResetStruggle clears it again.
  m.Update(0.016f, 60, true);
  EXPECT_TRUE(m.isStrugglingToKeepUp);
  m.ResetStruggle();
  EXPECT_FALSE(m.isStrugglingToKeepUp);
}

TEST(QualityEstimate, WeighsShaderProcessorsAndMemoryAgainstTheScreen) {
  struct Case {
    const char* name;
    platform::Quality::Capabilities machine;
    int width, height;
    int level;
  };
  const Case cases[] = {
      {"budget 4000 at 1920x1080", {25, 256, 4}, 1920, 1080, 2},
      {"software renderer at 1280x720", {0, 0, 8}, 1280, 720, 1},
      {"strong machine", {50, 4096, 16}, 1920, 1080, 5},
      {"weak machine", {0, 64, 1}, 1920, 1080, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    // The last argument is the number of defined levels. With 6 of them the answers run from 0 to
    // 5, so the strong machine gets the top one.
    EXPECT_EQ(presentation::Utils::ComputeBestQualityLevel(c.machine, c.width, c.height, 6), c.level);
    ASSERT_EQ(log.lines.size(), 1u);
  }
  LogCapture log;
  presentation::Utils::ComputeBestQualityLevel({25, 256, 4}, 1920, 1080, 6);
  // Pins the whole log line, including how the numbers are written and the level's name; a change
  // of wording or rounding shows up here.
  EXPECT_EQ(log.lines[0].second, "1920x1080 need 43.872 has 4000 = Medium level");
  // Fewer defined levels cap the answer.
  EXPECT_EQ(presentation::Utils::ComputeBestQualityLevel({50, 4096, 16}, 1920, 1080, 3), 2);
}

TEST(ProgramOptions, EveryOptionAndTheErrors) {
  std::string error;
  const auto o = ParseProgramOptions({"--data-dir", "/tmp/x", "--windowed", "--size", "800x600", "--frames", "180",
                                      "--fixed-step", "--screenshot", "a.png", "--input-script", "s.txt",
                                      "--renderer", "auto", "--frame-report", "frames.txt"},
                                     &error);
  // Stops the test here if parsing failed, because the checks below read through the optional. The
  // parser's message is printed with the failure.
  ASSERT_TRUE(o) << error;
  EXPECT_EQ(o->dataDir, "/tmp/x");
  EXPECT_TRUE(o->windowed);
  EXPECT_EQ(o->width, 800);
  EXPECT_EQ(o->height, 600);
  EXPECT_EQ(o->frames, 180);
  EXPECT_TRUE(o->fixedStep);
  EXPECT_EQ(o->screenshot, "a.png");
  EXPECT_EQ(o->inputScript, "s.txt");
  EXPECT_EQ(o->renderer, "auto");
  EXPECT_EQ(o->frameReport, "frames.txt");
  EXPECT_EQ(ParseProgramOptions({"--renderer", "software"}, &error)->renderer, "software");
  EXPECT_TRUE(ParseProgramOptions({"--help"}, &error)->help);
  struct Bad {
    std::vector<std::string> args;
    const char* says;
  };
  // A value that is missing and one that is empty get the same message. 10x10 has the right form
  // and is still refused, so the size is checked as well as its syntax.
  const Bad bad[] = {{{"--frames", "0"}, "--frames"},     {{"--frames"}, "needs a value"},
                     {{"--size", "800"}, "--size"},       {{"--size", "10x10"}, "--size"},
                     {{"--data-dir", ""}, "needs a value"}, {{"--fly"}, "unknown option --fly"},
                     {{"--renderer", "gpu"}, "--renderer needs software or auto"}};
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.says);
    EXPECT_FALSE(ParseProgramOptions(b.args, &error));
    EXPECT_NE(error.find(b.says), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace qh::shell
