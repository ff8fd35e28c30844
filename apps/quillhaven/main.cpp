// The game: the book on the table in a window (or full screen), driven by the controller once
// per engine frame.
#include <cstdio>
#include <string>
#include <vector>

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
  std::optional<platform::InputScript> script;
  if (!options->inputScript.empty()) {
    script = platform::InputScript::Load(options->inputScript);
    if (!script) return 2;
  }
  platform::Resources::SetRoot(platform::Resources::FindDefaultRoot(argv[0]));
  if (!platform::Text::Available()) return 1;
  if (!Display::Open({.width = options->width, .height = options->height, .windowed = options->windowed})) return 1;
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
  {
    shell::Quillhaven game(gameOptions);
    game.Start();

    double previous = Application::WallSeconds();
    double busySeconds = 0;
    for (int frame = 0;; ++frame) {
      const double begin = Application::WallSeconds();
      platform::Time::BeginFrame(static_cast<float>(begin - previous));
      previous = begin;
      platform::InputState& input = platform::Input();
      input.BeginFrame();
      Application::PumpEvents(input);
      if (script) script->Apply(frame, input);

      shell::RunEngineFrame(game);

      const bool last = (options->frames > 0 && frame + 1 >= options->frames) || input.Snapshot().quitRequested ||
                        Application::IsQuitting();
      if (!game.pendingScreenshotPath.empty()) {
        Display::SaveWindowPNG(game.pendingScreenshotPath);
        game.pendingScreenshotPath.clear();
      }
      if (last && !options->screenshot.empty() && !Display::SaveWindowPNG(options->screenshot)) return 1;
      Display::Present();
      busySeconds += Application::WallSeconds() - begin;
      if (last) {
        char line[128];
        std::snprintf(line, sizeof line, "%d frames, %.2f ms of work per frame", frame + 1,
                      1000.0 * busySeconds / (frame + 1));
        platform::LogMessage(line);
        break;
      }
      // Measured time keeps to the target rate; a fixed-step run goes as fast as it can.
      if (!options->fixedStep) {
        const double spare = 1.0 / platform::Time::TargetFrameRate() - (Application::WallSeconds() - begin);
        Application::Sleep(spare);
      }
    }
    game.OnApplicationQuit();
  }
  platform::Audio::Close();
  Display::Close();
  return 0;
}
