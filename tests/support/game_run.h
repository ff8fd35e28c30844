// Runs the built game program headless, each test in a folder of its own (ctest runs them side
// by side, and other checkouts may run theirs at the same time). Scene tests only.
#pragma once

#include <cstdlib>
#include <fstream>
#include <string>

#include "support/temp_dir.h"

namespace qh::testing {

struct GameRun {
  int exitCode = -1;
  std::string output;
};

class GameRunner {
 public:
  // Runs the program with `arguments` after "--data-dir" (the folder's own "data" unless
  // `dataDir` says otherwise), stdout and stderr together. `environment` ("NAME=value ...")
  // comes after the drivers set below, so it may choose others.
  GameRun Run(const std::string& arguments, const std::string& dataDir = "", const std::string& environment = "") const {
    return RunGame(std::string(QH_BINARY_DIR) + "/apps/quillhaven", arguments, dataDir, environment);
  }
  // The game program at `path` (another build's, say), as Run does.
  GameRun RunGame(const std::string& path, const std::string& arguments, const std::string& dataDir = "",
                  const std::string& environment = "") const {
    return RunFile(path, "--data-dir " + (dataDir.empty() ? Temp("data") : dataDir) + " " + arguments, environment);
  }
  // Any program of the build's apps/ folder, headless.
  GameRun RunProgram(const std::string& program, const std::string& arguments, const std::string& environment = "") const {
    return RunFile(std::string(QH_BINARY_DIR) + "/apps/" + program, arguments, environment);
  }
  std::string Temp(const std::string& name) const { return (scratch_ / name).string(); }

 private:
  GameRun RunFile(const std::string& path, const std::string& arguments, const std::string& environment) const {
    const std::string log = Temp("output.txt");
    // The drivers are set here too, so the test holds however it is started.
    const std::string command = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy SDL_FRAMEBUFFER_ACCELERATION=0 " +
                                environment + " " + path + " " + arguments + " >" + log + " 2>&1";
    GameRun run;
    const int status = std::system(command.c_str());
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(log);
    run.output.assign(std::istreambuf_iterator<char>(in), {});
    return run;
  }
  TempDir scratch_;
};

}  // namespace qh::testing
