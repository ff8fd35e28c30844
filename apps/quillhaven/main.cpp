// The game: the book on the table in a window (or full screen), driven by the controller once
// per engine frame.
#include <chrono>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "levels/campaign.h"
#include "levels/solution_finder.h"
#include "platform/app.h"
#include "platform/audio.h"
#include "platform/display.h"
#include "platform/game_time.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/preferences.h"
#include "platform/random.h"
#include "platform/resources.h"
#include "shell/program_options.h"
#include "shell/quillhaven.h"

using namespace qh;
namespace Display = platform::Display;
namespace Application = platform::Application;

namespace {

// One line per engine frame, for the frame benchmark: the frame, the moment it ended (steady
// clock, so another process can compare it with its own), its work, whether it drew, and the
// processor time the process has used so far (every thread).
class FrameReport {
 public:
  explicit FrameReport(const std::string& path) : out_(path) {
    if (!out_) platform::LogError("cannot write the frame report " + path);
  }
  void Frame(int frame, double workSeconds, bool drew) {
    if (!out_) return;
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    const long long cpuMicros = static_cast<long long>(std::clock()) * 1000000LL / CLOCKS_PER_SEC;
    out_ << frame << ' ' << std::chrono::duration_cast<std::chrono::nanoseconds>(now).count() << ' '
         << static_cast<long long>(workSeconds * 1e6) << ' ' << (drew ? 1 : 0) << ' ' << cpuMicros << '\n';
  }

 private:
  std::ofstream out_;
};

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  const auto options = shell::ParseProgramOptions(std::vector<std::string>(argv + 1, argv + argc), &error);
  if (!options) {
    std::fprintf(stderr, "quillhaven: %s\n%s", error.c_str(), shell::ProgramUsage());
    return 2;
  }
  if (options->help) {
    std::fputs(shell::ProgramUsage(), stdout);
    return 0;
  }
  const auto start = shell::ReadStartPage(*options, &error);
  if (!start) {
    std::fprintf(stderr, "quillhaven: %s\n", error.c_str());
    return 2;
  }
  if (options->findSolutions && start->level == story::LevelID::Invalid) {
    std::fprintf(stderr, "quillhaven: --find-solutions needs --level\n");
    return 2;
  }
  std::optional<platform::InputScript> script;
  if (!options->inputScript.empty()) {
    script = platform::InputScript::Load(options->inputScript);
    if (!script) return 2;
  }
  std::unique_ptr<FrameReport> report;
  if (!options->frameReport.empty()) report = std::make_unique<FrameReport>(options->frameReport);
  platform::Resources::SetRoot(platform::Resources::FindDefaultRoot(argv[0]));
  if (!platform::Text::Available()) return 1;
  // A fixed-step run replays exactly, so its pictures come from the software renderer, which
  // draws the same pixels everywhere.
  const bool software = options->renderer == "software" || (options->renderer.empty() && options->fixedStep);
  if (!Display::Open({.width = options->width,
                      .height = options->height,
                      .windowed = options->windowed,
                      .renderer = software ? platform::RendererChoice::Software : platform::RendererChoice::Auto}))
    return 1;
  platform::LogMessage("drawing with the " + Display::RendererName() + " renderer");
  platform::Audio::Open();
  platform::Time::SetFixedStep(options->fixedStep);
  platform::Random::InitState(options->fixedStep ? 1u : static_cast<std::uint32_t>(Application::WallSeconds() * 1e6));

  shell::QuillhavenOptions gameOptions;
  gameOptions.dataDir = platform::ResolveDataDir(options->dataDir);
  gameOptions.windowed = options->windowed;
  gameOptions.windowWidth = options->width;
  gameOptions.windowHeight = options->height;
  gameOptions.skipCutscenes = options->skipCutscenes;
  gameOptions.storeLink = QH_STORE_LINK;
  if (start->level != story::LevelID::Invalid) gameOptions.startLevel = start->level;
  gameOptions.startArrangement = start->arrangement;
  gameOptions.layoutOut = options->layoutOut;
  {
    shell::Quillhaven game(gameOptions);
    game.Start();
    // The developer's search runs in the page's frames, so what it costs a frame is measured
    // with the rest of the frame's work.
    levels::SolutionFinder finder;
    finder.log = [](std::string_view line) { platform::LogMessage("solution finder: " + std::string(line)); };
    if (options->findSolutions)
      if (const levels::LevelSpec* spec = levels::Campaign::Find(start->level)) finder.Start(*spec, true);

    double previous = Application::WallSeconds();
    double next = previous;
    double busySeconds = 0;
    int framesShown = 0;
    std::vector<double> frameWork;  // milliseconds of work of each frame
    for (int frame = 0;; ++frame) {
      const double begin = Application::WallSeconds();
      platform::Time::BeginFrame(static_cast<float>(begin - previous));
      previous = begin;
      platform::InputState& input = platform::Input();
      input.BeginFrame();
      Application::PumpEvents(input);
      if (script) script->Apply(frame, input);

      shell::RunEngineFrame(game);
      if (finder.running && game.pages.IsCurrentPageALevel()) {
        const std::size_t known = finder.Found().size();
        finder.Step();
        for (std::size_t i = known; i < finder.Found().size(); ++i) {
          const levels::FoundGoal& f = finder.Found()[i];
          story::StoryConfig config = f.config;
          platform::LogMessage("solution finder: " + f.goalId + " at attempt " + std::to_string(f.attempt + 1) + ": " +
                               config.ToText());
        }
      }

      const bool last = (options->frames > 0 && frame + 1 >= options->frames) || input.Snapshot().quitRequested ||
                        Application::IsQuitting();
      if (script)
        for (const std::string& shot : script->ScreenshotsAt(frame))
          if (!Display::SaveWindowPNG(shot)) platform::LogError("cannot write the screenshot " + shot);
      if (!game.pendingScreenshotPath.empty()) {
        Display::SaveWindowPNG(game.pendingScreenshotPath);
        game.pendingScreenshotPath.clear();
      }
      if (last && !options->screenshot.empty() && !Display::SaveWindowPNG(options->screenshot)) return 1;
      Display::FinishFrame();
      // Waiting for the display's refresh is not work.
      double work = Application::WallSeconds() - begin;
      const bool paced = Display::PresentWaitsForRefresh();
      const double presentBegin = Application::WallSeconds();
      const bool shown = Display::Present();
      if (!paced) work += Application::WallSeconds() - presentBegin;
      framesShown += shown ? 1 : 0;
      busySeconds += work;
      if (report) report->Frame(frame, work, shown);
      frameWork.push_back(1000.0 * work);
      if (last) {
        // The mean hides the frames that stutter; the percentiles show them.
        std::sort(frameWork.begin(), frameWork.end());
        auto percentile = [&](double p) {
          return frameWork[std::min(frameWork.size() - 1, static_cast<std::size_t>(p * static_cast<double>(frameWork.size())))];
        };
        char line[256];
        std::snprintf(line, sizeof line,
                      "%d frames (%d drawn), %.2f ms of work per frame (p50 %.2f, p99 %.2f, max %.2f ms), "
                      "peak memory %.1f MB",
                      frame + 1, framesShown, 1000.0 * busySeconds / (frame + 1), percentile(0.5), percentile(0.99),
                      frameWork.back(), static_cast<double>(Application::PeakResidentKB()) / 1024.0);
        platform::LogMessage(line);
        break;
      }
      // Measured time keeps to the target rate, sleeping through the rest of each frame; a
      // fixed-step run goes as fast as it can.
      if (!options->fixedStep) {
        const double period = 1.0 / platform::Time::TargetFrameRate();
        const double now = Application::WallSeconds();
        next += period;
        // Even where presenting waits for the display's refresh, a frame that showed nothing
        // new, or a driver that does not really wait, must not spin: sleep out the frame.
        if (next > now)
          Application::Sleep(next - now);
        else if (now - next > period)
          next = now;  // fell behind: go on from here rather than rush to catch up
      }
    }
    game.OnApplicationQuit();
  }
  platform::Audio::Close();
  Display::Close();
  return 0;
}
