// The game program's command line. Options beyond the scene's own data, for players and for
// automated runs:
//   --data-dir DIR       stored preferences and settings (default: see ResolveDataDir)
//   --windowed           a window instead of full screen
//   --size WxH           the window's size when windowed (default 1280x720)
//   --frames N           quit after N engine frames
//   --fixed-step         every engine frame lasts exactly 1/60 s: a run is reproducible
//   --screenshot PATH    write the last frame as the player sees it as PNG
//   --input-script FILE  synthetic input (see platform/input.h)
//   --skip-cutscenes     cutscenes and page flips end in the frame they start
//   --renderer KIND      software, or auto (the graphics card's when there is one)
//   --frame-report FILE  one line per engine frame: its work, whether it drew, processor time
//   --level ID           open the book on that level's page at once
//   --arrangement TEXT   start that page with this arrangement ("LEVEL:..." as copied, or
//                        the arrangement alone)
//   --layout-out FILE    write the level page's points in window pixels once laid out
//   --help
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "story/records.h"
#include "story/vocabulary.h"

namespace qh::shell {

struct ProgramOptions {
  std::optional<std::string> dataDir;
  bool windowed = false;
  int width = 1280;
  int height = 720;
  int frames = 0;  // 0: until the player quits
  bool fixedStep = false;
  bool skipCutscenes = false;
  std::string screenshot;
  std::string inputScript;
  // Empty: auto for players; software for a fixed-step run, whose pictures must replay exactly.
  std::string renderer;
  std::string frameReport;
  std::string level;        // a LevelID member name; empty: the book opens as usual
  std::string arrangement;  // as given; read by ReadStartPage
  std::string layoutOut;
  bool findSolutions = false;  // the developer's solution finder runs on the --level page
  bool help = false;
};

const char* ProgramUsage();

// Nullopt, with `error` naming the offending argument, when the command line is wrong.
std::optional<ProgramOptions> ParseProgramOptions(const std::vector<std::string>& args, std::string* error);

// The level and arrangement the book opens on: --level, and --arrangement with or without its
// "LEVEL:" prefix (which names the level when --level is not given). Nullopt, with `error`
// saying why, when the level is unknown, the two disagree, or the arrangement does not read.
struct StartPage {
  story::LevelID level = story::LevelID::Invalid;  // Invalid: no level asked for
  std::optional<story::StoryConfig> arrangement;
};
std::optional<StartPage> ReadStartPage(const ProgramOptions& options, std::string* error);

}  // namespace qh::shell
