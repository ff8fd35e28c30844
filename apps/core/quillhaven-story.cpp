// quillhaven-story: the story workbench. Lists the book's levels and settings, solves an
// arrangement and shows everything the rules made of it, answers arrangements in bulk for other
// tools, and runs the solution finder headless. Readable text by default, JSON with --json.
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "apps/core/json_writer.h"
#include "apps/core/progress_line.h"
#include "apps/core/story_report.h"
#include "engine/solver.h"
#include "levels/campaign.h"
#include "levels/solution_finder.h"
#include "levels/texts.h"
#include "story/records.h"
#include "story/vocabulary.h"
#include "util/enum.h"
#include "util/text.h"

namespace {

using namespace qh;
using namespace qh::story;
using levels::LevelSpec;
using namespace qh::apps;

// Writes by length, so the view needs no terminating null. The text may stay in stdio's buffer, so
// code that needs it on screen before something on standard error has to flush stdout itself.
void Out(std::string_view text) { std::fwrite(text.data(), 1, text.size(), stdout); }
void Err(std::string_view text) { std::fwrite(text.data(), 1, text.size(), stderr); }

// Hands `code` back as the exit status: callers pass 2 for a wrong command line and 0 when help
// was asked for. The text goes to standard error in both cases, so standard output carries only
// results.
int Usage(int code) {
  Err("usage:\n"
      "  quillhaven-story levels [--json]\n"
      "  quillhaven-story settings [--json]\n"
      "  quillhaven-story solve LEVEL ARRANGEMENT [--json]\n"
      "  quillhaven-story solve --batch [--json] [--log]   (lines \"LEVEL ARRANGEMENT\" on stdin)\n"
      "  quillhaven-story find LEVEL [--random] [--seconds N] [--compress] [--jobs N] [--seed N] [--json]\n"
      "    the ordered search runs until every main goal is found or the space is exhausted;\n"
      "    the random search stops after 10 seconds unless --seconds says otherwise\n");
  return code;
}

// Returns 1 so that a command can report and leave in one statement, `return Fail(...)`, with that
// value becoming the exit status.
int Fail(const std::string& message) {
  Err("quillhaven-story: " + message + "\n");
  return 1;
}

// ---- Arguments ---------------------------------------------------------------------------------

struct Args {
  // The views in these three lists point into argv, which lives as long as the program, so Args
  // can be copied and returned freely. Only `error` owns its text, because it is put together
  // while parsing.
  std::vector<std::string_view> positional;
  std::vector<std::string_view> flags;
  std::vector<std::pair<std::string_view, std::string_view>> values;
  std::string error;

  bool Has(std::string_view flag) const {
    return std::find(flags.begin(), flags.end(), flag) != flags.end();
  }
  // Gives the first match, so in `--seed 1 --seed 2` the value is 1. An option that was not given
  // yields nullopt, which lets the caller keep its default.
  std::optional<std::string_view> Value(std::string_view name) const {
    for (const auto& [k, v] : values)
      if (k == name) return v;
    return std::nullopt;
  }
};

// Sorts the words after the command into flags, options with a value and positionals; each command
// passes the options it accepts. For `find L --seconds 5 --json`, L is positional, "--seconds" is
// stored with "5", and "--json" is a flag. Parsing stops at the first problem and leaves it in
// `error`, which has to be checked before the rest is used.
Args ParseArgs(int argc, char** argv, std::initializer_list<std::string_view> flags,
               std::initializer_list<std::string_view> valued) {
  Args args;
  // Starts at 2 because argv[0] is the program and argv[1] the command.
  for (int i = 2; i < argc; ++i) {
    const std::string_view a = argv[i];
    // A bare "--" and words with a single dash fail this test and become positionals.
    if (a.size() > 2 && a.substr(0, 2) == "--") {
      if (std::find(flags.begin(), flags.end(), a) != flags.end()) {
        args.flags.push_back(a);
      } else if (std::find(valued.begin(), valued.end(), a) != valued.end()) {
        if (i + 1 >= argc) {
          args.error = std::string(a) + " needs a value";
          return args;
        }
        // Takes the next word whatever it looks like and moves `i` past it, so it is not read
        // again as an option. The check above guarantees that the word exists.
        args.values.emplace_back(a, argv[++i]);
      } else {
        args.error = "unknown option " + std::string(a);
        return args;
      }
    } else {
      args.positional.push_back(a);
    }
  }
  return args;
}

// ---- levels and settings ---------------------------------------------------------------------------

void JsonSettings(JsonWriter& w, const std::vector<Setting>& settings) {
  // Writes one complete array value, so in an object the caller must have written the key first.
  w.BeginArray();
  for (Setting s : settings) w.String(Name(s));
  w.EndArray();
}

// Puts commas without spaces between the names; an empty list gives an empty string.
std::string JoinNames(const std::vector<Setting>& settings) {
  std::string t;
  for (Setting s : settings) {
    if (!t.empty()) t += ',';
    t += Name(s);
  }
  return t;
}

// Builds the whole listing in `out` and writes it once at the end. Both forms read the same level
// data, so a field added to one usually belongs in the other too.
int Levels(const Args& args) {
  const auto& all = levels::Campaign::Data().levels;
  std::string out;
  if (args.Has("--json")) {
    JsonWriter w(out);
    w.BeginArray();
    for (const auto& level : all) {
      w.BeginObject();
      w.Key("id").String(Name(level->id));
      w.Key("frames").Int(level->frames);
      w.Key("tutorial").String(Name(level->tutorial));
      w.Key("startingSettings");
      JsonSettings(w, level->startingSettings);
      w.Key("fixedSettings");
      // A level without fixed settings gets null, which a reader can tell apart from an empty
      // array.
      if (level->fixedSettings) JsonSettings(w, *level->fixedSettings);
      else w.Null();
      w.Key("toolbox").BeginArray();
      for (const levels::ToolSpec& tool : level->toolbox) {
        w.BeginObject();
        if (tool.IsActor()) w.Key("actor").String(Name(tool.actorid));
        else w.Key("setting").String(Name(tool.setting));
        w.EndObject();
      }
      w.EndArray();
      // Goals and secrets have entries of the same shape, so one loop writes both, using the JSON
      // key to choose the list.
      for (const char* key : {"goals", "secrets"}) {
        w.Key(key).BeginArray();
        for (const auto& g : std::string_view(key) == "goals" ? level->goals : level->secrets) {
          w.BeginObject();
          w.Key("id").String(g.id);
          w.Key("description").String(g.description);
          w.EndObject();
        }
        w.EndArray();
      }
      w.EndObject();
    }
    w.EndArray();
    out += '\n';
  } else {
    for (const auto& level : all) {
      out += std::string(Name(level->id)) + ": " + std::to_string(level->frames) + " frames, tutorial " +
             std::string(Name(level->tutorial)) + "\n";
      out += "  starting settings: " + JoinNames(level->startingSettings) + "\n";
      if (level->fixedSettings) out += "  fixed settings: " + JoinNames(*level->fixedSettings) + "\n";
      out += "  toolbox:";
      for (const levels::ToolSpec& tool : level->toolbox) {
        out += ' ';
        out += tool.IsActor() ? Name(tool.actorid) : Name(tool.setting);
      }
      out += "\n";
      for (const auto& g : level->goals) out += "  goal " + g.id + ": " + g.description + "\n";
      for (const auto& g : level->secrets) out += "  secret " + g.id + ": " + g.description + "\n";
    }
  }
  Out(out);
  return 0;
}

int Settings(const Args& args) {
  std::string out;
  const bool json = args.Has("--json");
  // Constructing the writer adds nothing to `out`, so it can exist in text mode too, where none of
  // its methods are called.
  JsonWriter w(out);
  if (json) w.BeginArray();
  for (Setting s : util::EnumValues<Setting>()) {
    const auto anchors = story::Solver::SettingAnchors(s);
    const auto label = levels::Texts::SettingLabel(s);
    if (json) {
      w.BeginObject();
      w.Key("setting").String(Name(s));
      w.Key("label");
      if (label) w.String(*label);
      else w.Null();
      w.Key("anchors").BeginArray();
      // The position in `anchors` is also the index the solver expects when asked whether
      // characters fit there. JSON readers get it from the array order, while the text form prints
      // it, as in "0=".
      for (std::size_t i = 0; i < anchors.size(); ++i) {
        w.BeginObject();
        w.Key("type").String(Name(anchors[i]));
        w.Key("holdsCharacters").Bool(story::Solver::CanAnchorTypeHoldCharacters(s, static_cast<int>(i)));
        w.EndObject();
      }
      w.EndArray();
      w.EndObject();
    } else {
      out += std::string(Name(s)) + (label ? " (" + *label + ")" : "") + ":";
      for (std::size_t i = 0; i < anchors.size(); ++i) {
        out += ' ';
        out += std::to_string(i);
        out += '=';
        out += Name(anchors[i]);
        if (!story::Solver::CanAnchorTypeHoldCharacters(s, static_cast<int>(i))) out += "(props)";
      }
      out += "\n";
    }
  }
  if (json) {
    w.EndArray();
    out += '\n';
  }
  Out(out);
  return 0;
}

// ---- solve -----------------------------------------------------------------------------------------

void WarnChanges(const Solved& s, std::string_view context) {
  if (s.changes.empty()) return;
  std::string t = "quillhaven-story: warning: ";
  t += context;
  t += "the arrangement was adjusted to the level:";
  for (const std::string& c : s.changes) t += "\n  " + c;
  Err(t + "\n");
}

// Reads lines of any length without holding more than kMaxLine of one: the rest of an
// over-long line is skipped. Flushes stdout before it would wait for input, so a tool that
// writes one line and waits for the answer is never left waiting.
class LineReader {
 public:
  // False at the end of the input. `overlong` tells that the line was cut.
  bool Next(std::string& line, bool& overlong) {
    line.clear();
    overlong = false;
    // Tells a last line without a newline, which is still returned, from an input that has really
    // ended.
    bool any = false;
    for (;;) {
      // The buffer is refilled only once it is used up, since one read can bring several lines, or
      // just part of one. `line` keeps growing across refills until a newline turns up.
      if (pos_ == len_) {
        if (eof_) return any;
        std::fflush(stdout);
        ssize_t n;
        // A read interrupted by a signal is tried again; any other failure ends the input just as
        // end of file does.
        do n = ::read(0, buf_, sizeof buf_);
        while (n < 0 && errno == EINTR);
        if (n <= 0) {
          eof_ = true;
          return any;
        }
        pos_ = 0;
        len_ = static_cast<std::size_t>(n);
      }
      any = true;
      const char* start = buf_ + pos_;
      const auto* nl = static_cast<const char*>(std::memchr(start, '\n', len_ - pos_));
      const std::size_t take = nl ? static_cast<std::size_t>(nl - start) : len_ - pos_;
      // Up to kMaxLine + 1 bytes are kept, one more than allowed, so that a line exactly at the
      // limit differs from a longer one. With kMaxLine - 2 bytes held, `room` is 3: of 10 more
      // bytes, 3 are appended and the line is marked as cut.
      const std::size_t room = kMaxLine + 1 - std::min(line.size(), kMaxLine + 1);
      line.append(start, std::min(take, room));
      if (take > room) overlong = true;
      // Moves past the dropped bytes as well, so the rest of a long line is not taken for the next
      // one.
      pos_ += take;
      if (nl) {
        // The newline is not part of `take` and has to be skipped separately, or the next call
        // would return an empty line.
        ++pos_;
        break;
      }
    }
    // Removes the extra byte that served to detect the excess.
    if (line.size() > kMaxLine) {
      overlong = true;
      line.resize(kMaxLine);
    }
    // Drops the carriage return of a CRLF line ending, which would otherwise stick to the last
    // field.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
  }

 private:
  // Bytes from pos_ up to len_ have been read but not yet handed out. They survive between calls,
  // so one reader must serve the whole input.
  char buf_[1 << 16];
  std::size_t pos_ = 0, len_ = 0;
  bool eof_ = false;
};

// Splits at runs of spaces and tabs without producing empty fields: "a  b " gives "a" and "b". The
// views point into `line` and are valid only until it changes.
std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    const std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    if (i > start) fields.push_back(line.substr(start, i - start));
  }
  return fields;
}

// Handles one line at a time, and a bad line does not end the run: it gets an error entry and the
// next line follows. Such errors leave the exit status at 0. Blank lines are not skipped; they
// have no fields and so count as errors, which keeps lineNo equal to the line's place in the
// input.
int SolveBatch(const Args& args) {
  const bool json = args.Has("--json"), withLog = args.Has("--log");
  // Static storage keeps the reader's 64 KiB buffer off the stack.
  static LineReader reader;
  std::string line, out;
  bool overlong = false;
  long lineNo = 0;
  while (reader.Next(line, overlong)) {
    ++lineNo;
    const auto fields = Fields(line);
    // A blank line has no first field, yet the JSON error entry still needs a level, so it gets an
    // empty one.
    const std::string_view level = fields.empty() ? std::string_view() : fields[0];
    std::string error;
    Solved s;
    if (overlong) error = "line is longer than " + std::to_string(kMaxLine) + " characters";
    else if (fields.size() != 2) error = "expected LEVEL ARRANGEMENT";
    else error = SolveOne(fields[0], fields[1], !json, s);

    if (!error.empty()) {
      if (json) {
        JsonWriter w(out);
        w.BeginObject();
        // An over-long line is shown only by its start.
        w.Key("level").String(overlong && level.size() > 80 ? std::string(level.substr(0, 80)) + "..." : std::string(level));
        // The cut counts bytes and can split a UTF-8 character; JsonWriter turns the broken piece
        // into U+FFFD, so the entry still parses.
        w.Key("input").String(overlong ? line.substr(0, 80) + "..." : line);
        w.Key("error").String(error);
        w.EndObject();
        out += '\n';
      } else {
        out += "error line " + std::to_string(lineNo) + ": " + error + "\n";
      }
    } else if (json) {
      WriteBatchJson(out, s, withLog);
    } else {
      if (!s.changes.empty()) {
        // The warning must come out after the answers of the lines before it.
        Out(out);
        // Without this the answers just written would come out a second time with the next block.
        // The flush after it matters because Out may only have filled stdio's buffer.
        out.clear();
        std::fflush(stdout);
        WarnChanges(s, "line " + std::to_string(lineNo) + ": ");
      }
      WriteBatchText(out, s, withLog);
    }
    if (out.size() > (1 << 16)) {
      Out(out);
      out.clear();
    }
  }
  Out(out);
  return std::fflush(stdout) == 0 ? 0 : 1;
}

int Solve(const Args& args) {
  // Batch mode is settled first, because the checks below assume a single arrangement on the
  // command line.
  if (args.Has("--batch")) {
    if (!args.positional.empty()) return Fail("solve --batch reads its arrangements from standard input");
    return SolveBatch(args);
  }
  if (args.Has("--log")) return Fail("--log belongs to solve --batch");
  if (args.positional.size() != 2) return Usage(2);
  Solved s;
  const bool json = args.Has("--json");
  const std::string error = SolveOne(args.positional[0], args.positional[1], !json, s);
  if (!error.empty()) return Fail(error);
  // Comes only after the error check, so changes are reported just for an arrangement that was
  // solved.
  WarnChanges(s, "");
  std::string out;
  if (json) WriteSolveJson(out, s);
  else WriteSolveText(out, s);
  Out(out);
  return 0;
}

// ---- find ------------------------------------------------------------------------------------------

struct FindOptions {
  bool random = false;
  bool compress = false;
  bool json = false;
  double seconds = -1;  // no limit
  int jobs = 1;
  std::uint64_t seed = 1;
};

// Appends one found goal to `out`, as a JSON object without a separator or as a full text line. It
// works on a copy of the arrangement, so the entry in the caller's list stays as it was found.
void Report(std::string& out, const LevelSpec& spec, const levels::FoundGoal& f, const FindOptions& o) {
  StoryConfig config = f.config;
  if (o.compress) {
    // Names this goal alone as the one to compress for, even if the arrangement also reaches
    // others.
    levels::EvaluatorResult scores;
    scores.SetGoal(f.goalId);
    config = levels::SolutionFinder::CompressStory(spec, config, scores);
  }
  const std::string text = config.ToText();
  if (o.json) {
    JsonWriter w(out);
    w.BeginObject();
    w.Key("id").String(f.goalId);
    w.Key("kind").String(IsSecret(spec, f.goalId) ? "secret" : "goal");
    w.Key("arrangement").String(text);
    w.EndObject();
  } else {
    out += std::string(IsSecret(spec, f.goalId) ? "secret " : "goal ") + f.goalId + ": " + text + "\n";
  }
}

// Runs one finder per job, each on its own thread, with a watcher thread for the time limit and
// the progress line. `mutex` guards `found`; the counters and flags are atomic. Setting `stop`
// ends all the loops, whoever sets it. The exit status is 0 even when no goal was found.
int Find(const Args& args) {
  if (args.positional.size() != 1) return Usage(2);
  const LevelSpec* spec = FindLevel(args.positional[0]);
  if (!spec) return Fail("unknown level " + Quote(args.positional[0]));
  FindOptions o;
  o.random = args.Has("--random");
  o.compress = args.Has("--compress");
  o.json = args.Has("--json");
  // Set before --seconds is read, so an explicit value replaces it. The ordered search keeps -1
  // and has no time limit.
  if (o.random) o.seconds = 10;
  if (auto v = args.Value("--seconds")) {
    const auto n = util::ParseInt(*v);
    if (!n || *n <= 0) return Fail("--seconds needs a positive whole number");
    o.seconds = *n;
  }
  if (auto v = args.Value("--jobs")) {
    const auto n = util::ParseInt(*v);
    if (!n || *n <= 0 || *n > 256) return Fail("--jobs needs a whole number from 1 to 256");
    // `--jobs 1` is accepted without --random, since it asks for nothing the ordered search lacks.
    if (!o.random && *n > 1) return Fail("--jobs needs --random: the ordered search runs on one thread");
    o.jobs = *n;
  }
  if (auto v = args.Value("--seed")) {
    const auto n = util::ParseInt(*v);
    // Zero is a valid seed; a negative number is refused because the cast to unsigned would turn
    // it into a huge one.
    if (!n || *n < 0) return Fail("--seed needs a whole number");
    o.seed = static_cast<std::uint64_t>(*n);
  }

  const std::size_t mainGoals = spec->goals.size();
  ProgressLine progress;  // on a terminal only
  std::mutex mutex;
  std::vector<levels::FoundGoal> found;  // in the order found, each id once
  std::atomic<bool> stop{false};
  std::atomic<std::int64_t> attempts{0};
  std::atomic<bool> exhausted{false};

  // Counts only main goals, since secrets must not end the search. It reads `found`, so the caller
  // has to hold the mutex while threads are running.
  auto mainFound = [&] {
    std::size_t n = 0;
    for (const auto& f : found) n += IsSecret(*spec, f.goalId) ? 0 : 1;
    return n;
  };
  // Called with the mutex held.
  auto merge = [&](const levels::FoundGoal& f) {
    // Several jobs can reach the same goal; the first arrangement to arrive is kept and later ones
    // are dropped.
    for (const auto& g : found)
      if (g.goalId == f.goalId) return;
    found.push_back(f);
    // Text output prints a goal at once, and doing so under the mutex keeps the printed order
    // equal to that of `found`. JSON waits until the end, as the goals sit inside one object.
    if (!o.json) {
      std::string line;
      Report(line, *spec, f, o);
      progress.Clear();  // the terminal shows both streams: the found goal goes on a line of its own
      Out(line);
      std::fflush(stdout);
    }
    // A level without main goals would satisfy 0 >= 0 at its first secret, hence the test for more
    // than zero.
    if (mainGoals > 0 && mainFound() >= mainGoals) stop = true;
  };

  auto run = [&](std::uint64_t seed) {
    levels::SolutionFinder finder;
    // The callback takes the mutex, which is not recursive, so a finder call that may log must not
    // be made while holding it. ProgressLine's own lock is taken inside this one, never the other
    // way round.
    finder.log = [&](std::string_view line) {
      // The program prints the explored states of all jobs together.
      if (line.rfind("explored states", 0) == 0) return;
      std::lock_guard lock(mutex);
      progress.Print("quillhaven-story: " + std::string(line) + "\n");
    };
    finder.Start(*spec, o.random, seed);
    std::size_t seen = 0;
    std::int64_t counted = 0;
    while (!stop && finder.Step()) {
      // Attempts() is a running total, so only the growth is added to the shared count. Totals of
      // 100 and then 250 add 100 and then 150.
      attempts += finder.Attempts() - counted;
      counted = finder.Attempts();
      // The finder belongs to this thread, so looking for news needs no lock; it is taken only
      // when there is something to merge.
      if (finder.Found().size() > seen) {
        std::lock_guard lock(mutex);
        for (; seen < finder.Found().size(); ++seen) merge(finder.Found()[seen]);
      }
    }
    // The Step that returns false skips the loop body, so whatever it still counted or found is
    // collected here. `counted` and `seen` keep anything from being taken twice.
    attempts += finder.Attempts() - counted;
    if (finder.Found().size() > seen) {
      std::lock_guard lock(mutex);
      for (; seen < finder.Found().size(); ++seen) merge(finder.Found()[seen]);
    }
    if (finder.Exhausted()) exhausted = true;
    finder.Stop();
  };

  std::vector<std::thread> threads;
  // Each job gets its own seed: with --seed 10 and four jobs they are 10, 11, 12 and 13.
  for (int j = 0; j < o.jobs; ++j) threads.emplace_back(run, o.seed + static_cast<std::uint64_t>(j));
  std::thread watcher([&] {
    while (!stop) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      // This is where the time limit is enforced. It is checked about every 20 ms, and a job
      // notices it only between two steps, so a search can run slightly over.
      if (o.seconds > 0 && progress.Elapsed() >= o.seconds) stop = true;
      std::size_t n;
      {
        // Held just for the count, so that drawing the line does not keep the jobs waiting.
        std::lock_guard lock(mutex);
        n = mainFound();
      }
      const double elapsed = progress.Elapsed();
      progress.Show(ProgressLine::Text(attempts, elapsed, static_cast<int>(n), static_cast<int>(mainGoals),
                                       o.seconds > 0 ? std::max(0.0, o.seconds - elapsed) : -1));
    }
  });
  for (auto& t : threads) t.join();
  // When the jobs end by themselves, as after an exhausted search, nothing else has set `stop`,
  // and the join below would wait forever.
  stop = true;
  watcher.join();
  // Must follow the watcher's join, since the watcher could otherwise draw the line again.
  progress.Clear();

  std::string out;
  if (o.json) {
    JsonWriter w(out);
    w.BeginObject();
    w.Key("level").String(Name(spec->id));
    w.Key("search").String(o.random ? "random" : "ordered");
    w.Key("found").BeginArray();
    for (std::size_t i = 0; i < found.size(); ++i) {
      // Report uses a writer of its own, so `w` does not know about these elements and cannot
      // place the commas between them. The comma before the next key still comes from `w`.
      if (i > 0) out += ',';
      Report(out, *spec, found[i], o);
    }
    w.EndArray();
    w.Key("exploredStates").Int(attempts.load());
    w.Key("exhausted").Bool(exhausted.load());
    w.EndObject();
    out += '\n';
  } else {
    out += "explored states: " + std::to_string(attempts.load()) + "\n";
    if (exhausted) out += "every arrangement of the ordered search was tried\n";
  }
  Out(out);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage(2);
  const std::string_view command = argv[1];
  if (command == "--help" || command == "-h" || command == "help") return Usage(0);

  Args args;
  if (command == "levels" || command == "settings") args = ParseArgs(argc, argv, {"--json"}, {});
  else if (command == "solve") args = ParseArgs(argc, argv, {"--json", "--batch", "--log"}, {});
  else if (command == "find")
    args = ParseArgs(argc, argv, {"--json", "--random", "--compress"}, {"--seconds", "--jobs", "--seed"});
  else return Fail("unknown command " + Quote(command) + " (try --help)");
  // Bad options are reported before any level data is loaded.
  if (!args.error.empty()) return Fail(args.error);

  try {
    // Has to come before the commands, which look up their levels in the campaign.
    levels::Campaign::LoadSpecs();
    if (command == "levels") return args.positional.empty() ? Levels(args) : Usage(2);
    if (command == "settings") return args.positional.empty() ? Settings(args) : Usage(2);
    if (command == "solve") return Solve(args);
    // Only "find" is left here, as unknown commands were turned away above.
    return Find(args);
  } catch (const std::exception& e) {
    return Fail(std::string("internal error: ") + e.what());
  }
}
