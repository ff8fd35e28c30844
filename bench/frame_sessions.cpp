// Plays scripted sessions of the game headless and says what each frame cost: the work per
// engine frame (median, 95th and 99th percentile, worst), the frames per second that work
// allows, how long the book took to appear, the peak resident memory, and the processor share
// of a book lying still in real time.
//
//   frame_sessions [--game PATH] [--size WxH] [--renderer software|auto] [--only NAME] [--keep DIR]
//                  [--paint-threads N] [--draw-whole]
//
// --paint-threads sets how many threads paint the 3D frame (QH_PAINT_THREADS; 1 is one thread;
// by default the game takes up to eight). --draw-whole has every changed page and frame drawn
// whole (QH_DRAW_WHOLE), as before they were drawn again only where they changed.
//
// Every session is a run of the game program itself (--fixed-step, the software renderer
// unless told otherwise) with its own input script and its own data folder; the game writes a
// line per frame (--frame-report) and the process's peak memory comes from the system.
#include <sys/resource.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Options {
  std::string game = QH_GAME_PROGRAM;
  int width = 1280, height = 720;
  std::string renderer = "software";
  std::string only;
  std::string keep;  // where the scripts, reports and last pictures stay; empty: a temporary folder
  std::string paintThreads;  // empty: as many as the game takes
  bool drawWhole = false;
};

// A scripted session. Script lines use the 1280x720 window's pixels; they are scaled to the
// window measured. Frames from `measureFrom` on are the ones the figures describe.
struct Session {
  std::string name;
  std::string script;
  int frames;
  int measureFrom;
  bool realTime = false;  // measured time instead of --fixed-step (the idle session)
  std::vector<std::string> extra;
  bool drops = false;  // also says what the frames of the drops cost
};

// The closed book is clicked at its middle once it has arrived; the open book turns its page
// at the right margin.
constexpr const char* kOpen =
    "130 move 860 340\n"
    "132 down\n"
    "133 up\n";

// The busiest page: six frames, every slot taken, then fifty drops of characters from the
// toolbox into the frames, each setting off the animations of a new story.
constexpr const char* kBusyLevel = "Envy";
constexpr const char* kBusyArrangement =
    "Envy:Marriage,Study,Poison,Marriage,Study,Poison|Edgar,0,0|Ligeia,0,1|Eleonora,1,0|Edgar,1,1|Ligeia,2,0|"
    "Edgar,2,1|Eleonora,3,0|Ligeia,3,1|Edgar,4,0|Eleonora,4,1|Ligeia,5,0|Eleonora,5,1";
constexpr int kDrops = 50, kFramesPerDrop = 12, kFirstDrop = 30;

using Layout = std::map<std::string, std::pair<double, double>>;

// Drags from a tool to an anchor, a few frames each, round the toolbox and the frames; `toReference`
// turns the layout's window pixels into the 1280x720 pixels scripts are written in.
std::string BusyScript(const Layout& layout, double toReferenceX, double toReferenceY) {
  const char* tools[] = {"tool.Edgar", "tool.Eleonora", "tool.Ligeia"};
  std::ostringstream out;
  for (int d = 0; d < kDrops; ++d) {
    const auto from = layout.find(tools[d % 3]);
    const auto to = layout.find("frame" + std::to_string(d % 6) + ".anchor" + std::to_string((d / 6) % 2));
    if (from == layout.end() || to == layout.end()) return {};
    const int f = kFirstDrop + d * kFramesPerDrop;
    for (int step = 0; step <= 4; ++step) {
      const double t = step / 4.0;
      out << f + (step == 0 ? 0 : 1 + step) << " move "
          << (from->second.first + (to->second.first - from->second.first) * t) * toReferenceX << ' '
          << (from->second.second + (to->second.second - from->second.second) * t) * toReferenceY << '\n';
      if (step == 0) out << f + 1 << " down\n";
    }
    out << f + 6 << " up\n";
  }
  return out.str();
}

std::vector<Session> Sessions(const std::string& levelArguments) {
  std::vector<Session> s = {
      {"book arriving", "", 130, 1, false, {}},
      {"closed book", "", 240, 130, false, {}},
      {"book opening", kOpen, 260, 132, false, {}},
      {"open book", kOpen, 420, 280, false, {}},
      {"page flip", std::string(kOpen) + "280 move 1030 484\n281 down\n282 up\n", 400, 281, false, {}},
      {"still book, real time", "", 360, 180, true, {}},
  };
  if (!levelArguments.empty()) {
    const int frames = kFirstDrop + kDrops * kFramesPerDrop + 30;
    s.push_back({"busy level page", levelArguments, frames, kFirstDrop, false,
                 {"--level", kBusyLevel, "--arrangement", kBusyArrangement}, true});
    // The same, with the developer's solution finder trying its 500 arrangements every frame.
    s.push_back({"busy page + finder", levelArguments, frames, kFirstDrop, false,
                 {"--level", kBusyLevel, "--arrangement", kBusyArrangement, "--find-solutions"}, true});
  }
  return s;
}

struct FrameLine {
  int frame;
  long long endNanos;
  long long workMicros;
  bool drew;
  long long cpuMicros;
};

struct Result {
  int exitCode = -1;
  std::vector<FrameLine> frames;
  long peakKB = 0;
  double firstFrameMs = 0;  // from the program's start to the end of its first frame
};

std::string Scaled(const std::string& script, double sx, double sy) {
  std::istringstream in(script);
  std::ostringstream out;
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::string frame, verb;
    double x = 0, y = 0;
    if (words >> frame >> verb && verb == "move" && words >> x >> y)
      out << frame << " move " << static_cast<int>(x * sx) << ' ' << static_cast<int>(y * sy) << '\n';
    else
      out << line << '\n';
  }
  return out.str();
}

Result Run(const Options& o, const Session& session, const fs::path& dir) {
  const fs::path scriptPath = dir / "script.txt", reportPath = dir / "frames.txt", log = dir / "output.txt";
  std::ofstream(scriptPath) << Scaled(session.script, o.width / 1280.0, o.height / 720.0);
  std::vector<std::string> args = {o.game,
                                   "--windowed",
                                   "--size",
                                   std::to_string(o.width) + "x" + std::to_string(o.height),
                                   "--renderer",
                                   o.renderer,
                                   "--frames",
                                   std::to_string(session.frames),
                                   "--data-dir",
                                   (dir / "data").string(),
                                   "--input-script",
                                   scriptPath.string(),
                                   "--frame-report",
                                   reportPath.string(),
                                   "--screenshot",
                                   (dir / "last.png").string()};
  if (!session.realTime) args.push_back("--fixed-step");
  args.insert(args.end(), session.extra.begin(), session.extra.end());
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&files, 1, 2);
  Result r;
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, o.game.c_str(), &files, nullptr, argv.data(), environ) != 0) {
    std::perror("frame_sessions: cannot start the game");
    return r;
  }
  posix_spawn_file_actions_destroy(&files);
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.peakKB = usage.ru_maxrss;
  std::ifstream in(reportPath);
  for (FrameLine f{}; in >> f.frame >> f.endNanos >> f.workMicros >> f.drew >> f.cpuMicros;) r.frames.push_back(f);
  if (!r.frames.empty()) {
    const long long startNanos =
        std::chrono::duration_cast<std::chrono::nanoseconds>(start.time_since_epoch()).count();
    r.firstFrameMs = static_cast<double>(r.frames.front().endNanos - startNanos) / 1e6;
  }
  if (r.exitCode != 0) {
    std::ifstream out(log);
    std::fprintf(stderr, "frame_sessions: %s exited with %d:\n%s\n", session.name.c_str(), r.exitCode,
                 std::string(std::istreambuf_iterator<char>(out), {}).c_str());
  }
  return r;
}

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const std::size_t i = std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5));
  return v[i];
}

std::optional<Options> Parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
    if (a.rfind("--benchmark", 0) == 0) continue;  // ./dev bench hands every program the same arguments
    if (a == "--game") {
      o.game = value();
    } else if (a == "--size") {
      const std::string v = value();
      if (std::sscanf(v.c_str(), "%dx%d", &o.width, &o.height) != 2) return std::nullopt;
    } else if (a == "--renderer") {
      o.renderer = value();
    } else if (a == "--only") {
      o.only = value();
    } else if (a == "--keep") {
      o.keep = value();
    } else if (a == "--draw-whole") {
      o.drawWhole = true;
    } else if (a == "--paint-threads") {
      o.paintThreads = value();
      if (o.paintThreads.empty()) return std::nullopt;
    } else {
      return std::nullopt;
    }
  }
  return o;
}

// The busy page's script, made from where the game says its tools and anchors lie in a window
// of this size; empty when the game cannot say (a game without level pages on its command line).
std::string BusyLevelScript(const Options& o, const fs::path& dir) {
  fs::create_directories(dir);
  const fs::path layoutPath = dir / "layout.txt";
  const std::string command = o.game + " --windowed --fixed-step --frames 3 --renderer software --size " +
                              std::to_string(o.width) + "x" + std::to_string(o.height) + " --data-dir " +
                              (dir / "data").string() + " --level " + kBusyLevel + " --arrangement '" + kBusyArrangement +
                              "' --layout-out " + layoutPath.string() + " >" + (dir / "layout-output.txt").string() + " 2>&1";
  if (std::system(command.c_str()) != 0) return {};
  Layout layout;
  std::ifstream in(layoutPath);
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::string name;
    double x = 0, y = 0;
    if (line.empty() || line[0] == '#' || !(words >> name >> x >> y)) continue;
    layout[name] = {x, y};
  }
  return BusyScript(layout, 1280.0 / o.width, 720.0 / o.height);
}

}  // namespace

int main(int argc, char** argv) {
  const auto options = Parse(argc, argv);
  if (!options) {
    std::fprintf(stderr,
                 "usage: frame_sessions [--game PATH] [--size WxH] [--renderer software|auto] [--only NAME] "
                 "[--keep DIR] [--paint-threads N] [--draw-whole]\n");
    return 2;
  }
  setenv("SDL_VIDEODRIVER", std::getenv("SDL_VIDEODRIVER") ? std::getenv("SDL_VIDEODRIVER") : "offscreen", 1);
  setenv("SDL_AUDIODRIVER", std::getenv("SDL_AUDIODRIVER") ? std::getenv("SDL_AUDIODRIVER") : "dummy", 1);
  // The offscreen driver would otherwise load the graphics library for a software-drawn window.
  if (!std::getenv("SDL_FRAMEBUFFER_ACCELERATION")) setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
  if (!options->paintThreads.empty()) setenv("QH_PAINT_THREADS", options->paintThreads.c_str(), 1);
  if (options->drawWhole) setenv("QH_DRAW_WHOLE", "1", 1);

  const fs::path root = options->keep.empty() ? fs::temp_directory_path() / ("frame_sessions." + std::to_string(getpid()))
                                              : fs::path(options->keep);
  std::printf("frame sessions: %dx%d, %s renderer, %s threads painting,%s %s\n", options->width, options->height,
              options->renderer.c_str(), options->paintThreads.empty() ? "default" : options->paintThreads.c_str(),
              options->drawWhole ? " changes drawn whole," : "", options->game.c_str());
  std::printf("%-24s %7s %7s %7s %7s %7s %8s %7s %9s\n", "session", "frames", "p50 ms", "p95 ms", "p99 ms", "max ms",
              "fps", "drawn", "peak MB");
  int failures = 0;
  std::vector<double> starts;
  const std::string busy = BusyLevelScript(*options, root / "layout");
  for (const Session& session : Sessions(busy)) {
    if (!options->only.empty() && session.name.find(options->only) == std::string::npos) continue;
    const fs::path dir = root / session.name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    const Result r = Run(*options, session, dir);
    if (r.exitCode != 0 || static_cast<int>(r.frames.size()) < session.frames) {
      ++failures;
      continue;
    }
    starts.push_back(r.firstFrameMs);
    std::vector<double> work;
    int drawn = 0;
    for (const FrameLine& f : r.frames) {
      // The last frame also writes the picture of the session, which no player frame does.
      if (f.frame < session.measureFrom || f.frame + 1 == session.frames) continue;
      work.push_back(static_cast<double>(f.workMicros) / 1000.0);
      drawn += f.drew;
    }
    double total = 0;
    for (double w : work) total += w;
    std::printf("%-24s %7zu %7.2f %7.2f %7.2f %7.2f %8.0f %7d %9.1f\n", session.name.c_str(), work.size(),
                Percentile(work, 0.5), Percentile(work, 0.95), Percentile(work, 0.99),
                work.empty() ? 0 : *std::max_element(work.begin(), work.end()),
                total > 0 ? 1000.0 * static_cast<double>(work.size()) / total : 0, drawn,
                static_cast<double>(r.peakKB) / 1024.0);
    if (session.drops) {
      // The frame a character is let go in: the story is told anew and the frames rebuilt.
      std::vector<double> drops;
      for (const FrameLine& f : r.frames)
        if (f.frame >= kFirstDrop && f.frame < kFirstDrop + kDrops * kFramesPerDrop && (f.frame - kFirstDrop) % kFramesPerDrop == 6)
          drops.push_back(static_cast<double>(f.workMicros) / 1000.0);
      std::printf("%-24s %7zu %7.2f %7.2f %7.2f %7.2f\n", "  frames of the drops", drops.size(), Percentile(drops, 0.5),
                  Percentile(drops, 0.95), Percentile(drops, 0.99), drops.empty() ? 0 : *std::max_element(drops.begin(), drops.end()));
    }
    if (session.realTime) {
      const FrameLine& a = r.frames[static_cast<std::size_t>(session.measureFrom)];
      const FrameLine& b = r.frames.back();
      const double wall = static_cast<double>(b.endNanos - a.endNanos) / 1e9;
      const double cpu = static_cast<double>(b.cpuMicros - a.cpuMicros) / 1e6;
      std::printf("%-24s %.1f%% of one core over %.1f s (%.0f frames per second)\n", "  processor, still book",
                  100.0 * cpu / wall, wall, static_cast<double>(b.frame - a.frame) / wall);
    }
  }
  if (!starts.empty()) {
    std::sort(starts.begin(), starts.end());
    std::printf("start-up to the first frame shown: median %.0f ms, worst %.0f ms\n", starts[starts.size() / 2],
                starts.back());
  }
  if (busy.empty()) std::printf("busy level page: not measured (the game told no layout of its level page)\n");
  if (options->keep.empty()) fs::remove_all(root);
  return failures == 0 ? 0 : 1;
}
