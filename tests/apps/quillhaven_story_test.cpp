// Runs the quillhaven-story program as a tool would and compares what it prints with what the
// core answers in-process for the same arrangements, so the checks hold whatever the rules and
// the catalogue come to contain.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "apps/core/json_writer.h"
#include "engine/solver.h"
#include "levels/campaign.h"
#include "story/records.h"
#include "support/story_digests.h"
#include "support/temp_dir.h"
#include "util/enum.h"
#include "util/text.h"

namespace {

using namespace qh;
using namespace qh::story;
using levels::LevelSpec;
using nlohmann::json;

struct Result {
  std::string out;
  std::string err;
  // Stays -1 when the program could not be started or did not exit normally, so a check for 0
  // fails in those cases too.
  int code = -1;
  // Splits at newlines and drops them; empty lines are kept, and so is a last line without its
  // newline.
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
};

class StoryProgram : public ::testing::Test {
 protected:
  // The in-process half of the comparisons reads the campaign, which is static, so loading it once
  // before the first test serves the whole suite.
  static void SetUpTestSuite() { levels::Campaign::LoadSpecs(); }

  // Arguments are single-quoted for the shell; none of ours holds a quote.
  Result Run(const std::vector<std::string>& args, const std::string& input = "") {
    // popen gives a single one-way pipe, used here for standard output. Input and error output
    // therefore go through files, which the next Run overwrites; the Result keeps copies.
    const auto in = dir_ / "in.txt", err = dir_ / "err.txt";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the program opens it.
    std::ofstream(in, std::ios::binary) << input;
    std::string command = QH_STORY_PROGRAM;
    for (const std::string& a : args) command += " '" + a + "'";
    command += " <'" + in.string() + "' 2>'" + err.string() + "'";
    Result r;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    char buf[4096];
    // Reads up to the end of output before pclose waits for the program, which could otherwise
    // block on a full pipe. Appending by count keeps zero bytes as well.
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, pipe)) > 0;) r.out.append(buf, n);
    const int status = pclose(pipe);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream e(err, std::ios::binary);
    r.err.assign(std::istreambuf_iterator<char>(e), {});
    return r;
  }

  // A level of the catalogue with several frames, settings and characters to arrange.
  static const LevelSpec& BusyLevel() {
    // Picks the first level with the needed shape instead of a named one, so the tests go on
    // working when the catalogue changes. Finding none throws, which fails the test.
    for (const auto& level : levels::Campaign::Data().levels) {
      int settings = 0, chars = 0;
      for (const auto& t : level->toolbox) (t.IsActor() ? chars : settings) += 1;
      // Levels with fixed settings are passed over because the arrangements built from this one
      // fill in and replace settings freely.
      if (level->frames >= 3 && settings >= 2 && chars >= 2 && !level->fixedSettings) return *level;
    }
    throw std::runtime_error("no level to arrange");
  }

  // An arrangement of that level using its toolbox: settings in the first frames, each with the
  // level's characters in its slots.
  static StoryConfig ArrangementFor(const LevelSpec& spec) {
    StoryConfig config = StoryConfig::FromSpec(spec);
    std::vector<Setting> settings;
    std::vector<ActorId> chars;
    for (const auto& t : spec.toolbox)
      t.IsActor() ? chars.push_back(t.actorid) : settings.push_back(t.setting);
    // Runs on across frames instead of restarting, so the characters rotate. With two characters A
    // and B and three slots a frame, frame 0 gets A, B, A and frame 1 gets B, A, B; after the
    // repeats are dropped, A, B and B, A remain.
    std::size_t next = 0;
    for (std::size_t f = 0; f < config.settings.size() && f < settings.size(); ++f) {
      config.settings[f] = settings[f];
      // An anchor that cannot hold characters is skipped without using one up, and the others keep
      // their own index.
      for (int a = 0; a < story::Solver::GetAnchorQuantity(settings[f]); ++a)
        if (story::Solver::CanAnchorTypeHoldCharacters(settings[f], a))
          config.placedChars.push_back(Actor{chars[next++ % chars.size()], static_cast<int>(f), a, false});
    }
    // A character twice in one frame is not an arrangement the page makes; keep the first.
    std::vector<Actor> kept;
    // Looks for repeats among the actors already kept, so the first placement wins and the order
    // is preserved.
    for (const Actor& a : config.placedChars)
      if (std::none_of(kept.begin(), kept.end(), [&](const Actor& k) { return k.frame == a.frame && k.id == a.id; }))
        kept.push_back(a);
    config.placedChars = kept;
    return config;
  }

  qh::testing::TempDir dir_;
};

TEST_F(StoryProgram, LevelsListsTheCatalogueInDefinitionOrder) {
  const Result r = Run({"levels", "--json"});
  ASSERT_EQ(r.code, 0) << r.err;
  const json levelsJson = json::parse(r.out);
  const auto& levels = levels::Campaign::Data().levels;
  // The sizes must agree before the loop, which pairs printed and catalogued levels by position
  // and thereby checks the order too.
  ASSERT_EQ(levelsJson.size(), levels.size());
  for (std::size_t i = 0; i < levels.size(); ++i) {
    const LevelSpec& spec = *levels[i];
    const json& j = levelsJson[i];
    SCOPED_TRACE(util::EnumName(spec.id));
    EXPECT_EQ(j["id"], util::EnumName(spec.id));
    EXPECT_EQ(j["frames"], spec.frames);
    EXPECT_EQ(j["tutorial"], util::EnumName(spec.tutorial));
    ASSERT_EQ(j["startingSettings"].size(), spec.startingSettings.size());
    // A level without fixed settings prints null, which differs from printing an empty list.
    EXPECT_EQ(j["fixedSettings"].is_null(), !spec.fixedSettings.has_value());
    ASSERT_EQ(j["toolbox"].size(), spec.toolbox.size());
    for (std::size_t t = 0; t < spec.toolbox.size(); ++t) {
      const auto& tool = spec.toolbox[t];
      // A tool appears under "actor" or under "setting", depending on its kind.
      if (tool.IsActor()) EXPECT_EQ(j["toolbox"][t]["actor"], util::EnumName(tool.actorid));
      else EXPECT_EQ(j["toolbox"][t]["setting"], util::EnumName(tool.setting));
    }
    ASSERT_EQ(j["goals"].size(), spec.goals.size());
    for (std::size_t g = 0; g < spec.goals.size(); ++g) {
      EXPECT_EQ(j["goals"][g]["id"], spec.goals[g].id);
      EXPECT_EQ(j["goals"][g]["description"], spec.goals[g].description);
    }
    EXPECT_EQ(j["secrets"].size(), spec.secrets.size());
  }
}

TEST_F(StoryProgram, SettingsListEveryAnchorInIndexOrder) {
  const Result r = Run({"settings", "--json"});
  ASSERT_EQ(r.code, 0) << r.err;
  const json list = json::parse(r.out);
  const auto all = util::EnumValues<Setting>();
  ASSERT_EQ(list.size(), all.size());
  for (std::size_t i = 0; i < all.size(); ++i) {
    SCOPED_TRACE(util::EnumName(all[i]));
    EXPECT_EQ(list[i]["setting"], util::EnumName(all[i]));
    // Empty is part of the enumeration and is listed too; it is the one setting with a null label.
    EXPECT_EQ(list[i]["label"].is_null(), all[i] == Setting::Empty);
    const auto anchors = story::Solver::SettingAnchors(all[i]);
    ASSERT_EQ(list[i]["anchors"].size(), anchors.size());
    for (std::size_t a = 0; a < anchors.size(); ++a) {
      EXPECT_EQ(list[i]["anchors"][a]["type"], util::EnumName(anchors[a]));
      // Anchors that hold no characters are listed as well, so that a position in the list equals
      // the anchor index used in arrangements.
      EXPECT_EQ(list[i]["anchors"][a]["holdsCharacters"],
                story::Solver::CanAnchorTypeHoldCharacters(all[i], static_cast<int>(a)));
    }
  }
}

TEST_F(StoryProgram, SolveShowsTheWholeSolvedStory) {
  const LevelSpec& spec = BusyLevel();
  StoryConfig config = ArrangementFor(spec);
  // Taken before solving, so the program is given the same arrangement the in-process solver
  // starts from.
  const std::string text = config.ToText();
  const Story story = engine::Solver::Solve(config, spec);

  const Result r = Run({"solve", util::EnumName(spec.id), text, "--json"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.err, "");
  const json j = json::parse(r.out);
  EXPECT_EQ(j["level"], util::EnumName(spec.id));
  EXPECT_EQ(j["arrangement"], text);
  ASSERT_EQ(j["frames"].size(), story.settings.size());

  // Every event of the log, in log order, by frame; details exactly when not at their default.
  std::vector<std::vector<const Event*>> byFrame(story.settings.size() + 1);
  // Events of the toolbox carry frame -1, so the index is shifted by one: -1 goes to slot 0, frame
  // 0 to slot 1. An event beyond the last frame makes at() throw. The pointers stay valid because
  // the story is not changed afterwards.
  for (const Event& e : story.events) byFrame.at(static_cast<std::size_t>(e.frame + 1)).push_back(&e);
  for (std::size_t f = 0; f <= story.settings.size(); ++f) {
    SCOPED_TRACE("frame " + std::to_string(static_cast<int>(f) - 1));
    const json& events = f == 0 ? j["toolboxEvents"] : j["frames"][f - 1]["events"];
    ASSERT_EQ(events.size(), byFrame[f].size());
    for (std::size_t k = 0; k < events.size(); ++k) {
      const Event& e = *byFrame[f][k];
      EXPECT_EQ(events[k]["type"], util::EnumName(e.type));
      EXPECT_EQ(events[k]["source"], util::EnumName(e.source));
      EXPECT_EQ(events[k]["target"], util::EnumName(e.target));
      EXPECT_EQ(events[k].contains("lookingAt"), e.lookingAt != ActorId::None);
      EXPECT_EQ(events[k].contains("deathCause"), e.deathCause != DeathCause::None);
      EXPECT_EQ(events[k].contains("showExpression"), e.showExpression != Expression::None);
    }
  }
  for (std::size_t f = 0; f < story.settings.size(); ++f) {
    const json& frame = j["frames"][f];
    EXPECT_EQ(frame["setting"], util::EnumName(story.settings[f]));
    std::size_t actors = 0, expressions = 0;
    // Adds 1 for an actor that stands in this frame at a real anchor; one with a negative anchor
    // belongs to the story but is not printed.
    for (const Actor& a : story.actors) actors += a.frame == static_cast<int>(f) && a.anchor >= 0;
    for (const auto& x : story.expressions) expressions += x.frame == static_cast<int>(f);
    EXPECT_EQ(frame["actors"].size(), actors);
    EXPECT_EQ(frame["expressions"].size(), expressions);
  }

  json goals = json::array(), secrets = json::array();
  // Evaluate returns goals and secrets in one list. The program prints them apart, so the list is
  // split here by looking an id up among the level's secrets, with the order kept in both halves.
  for (const std::string& id : spec.Evaluate(story).goals) {
    const bool secret = std::any_of(spec.secrets.begin(), spec.secrets.end(), [&](const auto& s) { return s.id == id; });
    (secret ? secrets : goals).push_back(id);
  }
  EXPECT_EQ(j["goals"], goals);
  EXPECT_EQ(j["secrets"], secrets);
  EXPECT_EQ(j["achievements"].size(), levels::Campaign::EvaluateGlobalAchievements(story).size());

  const Result plain = Run({"solve", util::EnumName(spec.id), text});
  ASSERT_EQ(plain.code, 0) << plain.err;
  // The newline is part of the search, so nothing may follow the arrangement on its line.
  EXPECT_NE(plain.out.find("arrangement " + text + "\n"), std::string::npos) << plain.out;
  EXPECT_NE(plain.out.find("frame 0: " + util::EnumName(story.settings[0])), std::string::npos);
}

TEST_F(StoryProgram, SolveSanitizesAndSaysWhatItChanged) {
  const LevelSpec& spec = BusyLevel();
  // A character and a setting the level does not offer, and one frame too many.
  ActorId stranger = ActorId::None;
  for (ActorId id : util::EnumValues<ActorId>())
    if (IsCharacter(id) && std::none_of(spec.toolbox.begin(), spec.toolbox.end(), [&](const auto& t) { return t.actorid == id; })) {
      stranger = id;
      break;
    }
  Setting foreign = Setting::Empty;
  for (Setting s : util::EnumValues<Setting>())
    if (s != Setting::Empty && !story::Solver::ToolboxHasSetting(spec, s) && story::Solver::GetAnchorQuantity(s) > 0) {
      foreign = s;
      break;
    }
  // Should the level come to offer every character or every usable setting, the test stops here
  // instead of passing without having tried anything.
  ASSERT_NE(stranger, ActorId::None);
  ASSERT_NE(foreign, Setting::Empty);
  StoryConfig config = ArrangementFor(spec);
  // From here the arrangement breaks the level's rules in three ways: a foreign setting in frame
  // 1, a frame too many at the end, and an unknown character at frame 0, anchor 0. Each of them
  // must be named in the warnings.
  config.settings.at(1) = foreign;
  config.settings.push_back(Setting::Empty);
  config.placedChars.push_back(Actor{stranger, 0, 0, false});
  StoryConfig sanitized = config;
  // Works on a copy, because the program must be given the text as it was before sanitizing.
  sanitized.Sanitize(&spec);
  const std::string given = config.ToText();

  const Result plain = Run({"solve", util::EnumName(spec.id), given});
  ASSERT_EQ(plain.code, 0) << plain.err;
  EXPECT_NE(plain.out.find("arrangement " + sanitized.ToText() + "\n"), std::string::npos);
  EXPECT_NE(plain.err.find("warning"), std::string::npos) << plain.err;
  EXPECT_NE(plain.err.find("removed " + util::EnumName(stranger) + ",0,0"), std::string::npos) << plain.err;
  EXPECT_NE(plain.err.find("frame 1: " + util::EnumName(foreign)), std::string::npos) << plain.err;
  EXPECT_NE(plain.err.find(std::to_string(spec.frames + 1) + " frame(s) given"), std::string::npos) << plain.err;

  const Result quiet = Run({"solve", util::EnumName(spec.id), given, "--json"});
  ASSERT_EQ(quiet.code, 0) << quiet.err;
  // With --json the warnings are left out. A caller notices the change by comparing the returned
  // arrangement with the one it gave.
  EXPECT_EQ(quiet.err, "");
  EXPECT_EQ(json::parse(quiet.out)["arrangement"], sanitized.ToText());

  // Arrangements that match the level bring no warning.
  const Result clean = Run({"solve", util::EnumName(spec.id), sanitized.ToText()});
  EXPECT_EQ(clean.err, "");
}

TEST_F(StoryProgram, RefusesWhatItCannotReadWithAClearMessage) {
  const std::string level = util::EnumName(BusyLevel().id);
  struct Case {
    std::vector<std::string> args;
    // A fragment to look for in the error output, not the whole message.
    std::string message;
  };
  const std::vector<Case> cases = {
      {{"solve", "NoSuchLevel", "Castle"}, "unknown level \"NoSuchLevel\""},
      {{"solve", "Invalid", "Castle"}, "unknown level"},
      {{"solve", level, "Castle|Romeo,one,1"}, "malformed arrangement"},
      {{"solve", level, "Castle|Romeo,0"}, "malformed arrangement"},
      {{"solve", level, std::string(5000, 'x')}, "longer than"},
      {{"solve", level}, "usage"},
      {{"find", "NoSuchLevel"}, "unknown level"},
      {{"find", level, "--jobs", "2"}, "--jobs needs --random"},
      {{"find", level, "--seconds", "soon"}, "--seconds"},
      {{"levels", "--verbose"}, "unknown option --verbose"},
      {{"frobnicate"}, "unknown command"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.at(0) + " " + (c.args.size() > 1 ? c.args[1].substr(0, 20) : ""));
    const Result r = Run(c.args);
    EXPECT_NE(r.code, 0);
    // A refusal goes to the error output alone, so whoever reads standard output cannot mistake it
    // for an answer.
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
}

TEST_F(StoryProgram, BatchAnswersEveryLineInOrderAndGoesOnAfterBadOnes) {
  const LevelSpec& spec = BusyLevel();
  const std::string level = util::EnumName(spec.id);
  StoryConfig config = ArrangementFor(spec);
  const std::string good = config.ToText();
  const Story story = engine::Solver::Solve(config, spec);
  StoryConfig start = StoryConfig::FromSpec(spec);
  const std::string empty = start.ToText();

  const std::vector<std::string> lines = {
      level + " " + good,
      "",
      "NoSuchLevel " + good,
      level + " Castle|Romeo,x,0",
      level + " " + std::string(20000, 'a'),
      level + " " + good + "\r",
      level,
      level + " " + good + " extra",
      "  " + level + "\t" + empty,
      "Bad\x01\xff\"name\\ " + good,  // echoed in the error object, still valid JSON
  };
  std::string input;
  for (const std::string& l : lines) input += l + "\n";
  input.pop_back();  // the last line without its newline still counts

  const Result r = Run({"solve", "--batch", "--json", "--log"}, input);
  // Bad lines do not make the batch fail: the exit code is 0 and the errors stand among the
  // answers.
  ASSERT_EQ(r.code, 0) << r.err;
  const auto out = r.Lines();
  // One output line for each input line, the empty one included, so a caller can match them by
  // position.
  ASSERT_EQ(out.size(), lines.size()) << r.out;
  // Entry i tells whether lines[i] is solved. A trailing carriage return (5) and leading blanks
  // with a tab as separator (8) are accepted; an empty line (1), a missing arrangement (6) and an
  // extra word (7) are errors.
  const std::vector<bool> answered = {true, false, false, false, false, true, false, false, true, false};
  for (std::size_t i = 0; i < out.size(); ++i) {
    SCOPED_TRACE("line " + std::to_string(i + 1));
    const json j = json::parse(out[i]);
    EXPECT_EQ(j.contains("error"), !answered[i]) << out[i];
    if (!answered[i]) {
      EXPECT_TRUE(j.contains("input"));
      EXPECT_LT(out[i].size(), 400u);  // an over-long line is not echoed whole
      continue;
    }
    EXPECT_EQ(j["level"], level);
    // This line carries the level's starting arrangement, so the events of the other story do not
    // apply to it.
    if (i == 8) {
      EXPECT_EQ(j["arrangement"], empty);
      continue;
    }
    EXPECT_EQ(j["arrangement"], good);
    // "events" is just the number of events; "log", which --log adds, holds the events themselves.
    EXPECT_EQ(j["events"], story.events.size());
    ASSERT_EQ(j["log"].size(), story.events.size());
    std::size_t k = 0;
    for (const Event& e : story.events) {
      EXPECT_EQ(j["log"][k], json::array({e.frame, util::EnumName(e.type), util::EnumName(e.source), util::EnumName(e.target)}));
      ++k;
    }
    EXPECT_EQ(j["expressions"].size(), story.expressions.size());
  }
  EXPECT_EQ(json::parse(out[2])["error"], "unknown level \"NoSuchLevel\"");
  // The level name is what stands before the first blank. The byte 0xFF cannot occur in UTF-8 and
  // comes back as U+FFFD, while the control character, the quote and the backslash survive through
  // escaping.
  EXPECT_EQ(json::parse(out[9])["level"], "Bad\x01\xEF\xBF\xBD\"name\\");
  EXPECT_NE(json::parse(out[4])["error"].get<std::string>().find("longer than"), std::string::npos);

  // Without --log the answer is the short form; without --json a line of text, with the
  // sanitizing warnings on stderr.
  const Result brief = Run({"solve", "--batch", "--json"}, level + " " + good + "\n");
  const json b = json::parse(brief.out);
  EXPECT_FALSE(b.contains("log"));
  EXPECT_EQ(b["events"], story.events.size());

  // The last line gives a single frame for a level of three or more, so it is solved after being
  // adjusted.
  const Result text = Run({"solve", "--batch"}, level + " " + good + "\nNoSuchLevel x\n" + level + " Empty\n");
  ASSERT_EQ(text.code, 0);
  const auto textLines = text.Lines();
  ASSERT_EQ(textLines.size(), 3u) << text.out;
  // rfind from position 0 tests for a prefix: the answer repeats level and arrangement, and the
  // results follow.
  EXPECT_EQ(textLines[0].rfind(level + " " + good + " ", 0), 0u) << textLines[0];
  EXPECT_EQ(textLines[1].rfind("error line 2: unknown level", 0), 0u) << textLines[1];
  EXPECT_NE(text.err.find("line 3: the arrangement was adjusted"), std::string::npos) << text.err;
  EXPECT_NE(text.err.find("1 frame(s) given"), std::string::npos) << text.err;
}

// The story digests are taken in-process; the program itself must print the very lines they
// fold, so that the digests hold its output byte for byte.
TEST_F(StoryProgram, BatchLogPrintsTheLinesTheStoryDigestsHold) {
  const auto rows = qh::testing::WinningRowsByLevel(std::string(QH_SOURCE_DIR) + "/tests/data/winning_arrangements.tsv");
  const auto expected = qh::testing::ReadStoryDigests(std::string(QH_SOURCE_DIR) + "/tests/data/story_digests.tsv");
  std::string input;
  // Remembers the level of each input line. Output comes in input order, so the same index later
  // tells which digest a line belongs to.
  std::vector<std::string> levelOfLine;
  for (const auto& [level, arrangements] : rows)
    for (const std::string& a : arrangements) {
      input += level + " " + a + "\n";
      levelOfLine.push_back(level);
    }
  // Without this check an empty table of arrangements would let the test pass with nothing
  // compared.
  ASSERT_FALSE(levelOfLine.empty());
  const Result r = Run({"solve", "--batch", "--log"}, input);
  ASSERT_EQ(r.code, 0) << r.err;
  const auto out = r.Lines();
  ASSERT_EQ(out.size(), levelOfLine.size());
  std::map<std::string, std::uint64_t> digests;
  for (std::size_t i = 0; i < out.size(); ++i) {
    // Starts a level at the FNV start value when its first line arrives and otherwise finds the
    // running digest.
    auto [it, fresh] = digests.try_emplace(levelOfLine[i], qh::testing::kFnvStart);
    // Lines() has dropped the newline, so it is put back to digest the bytes as printed. The hash
    // depends on order, so swapped lines within a level show up as well.
    it->second = qh::testing::Fnv1a(it->second, out[i] + "\n");
  }
  for (const auto& [level, digest] : digests) {
    SCOPED_TRACE(level);
    const auto want = expected.find(level);
    ASSERT_NE(want, expected.end());
    EXPECT_EQ(qh::testing::Hex(digest), want->second.rowsBatch);
  }
}

TEST_F(StoryProgram, FindSearchesHeadlessAndReportsTheExploredStates) {
  const std::string level = util::EnumName(BusyLevel().id);
  const Result ordered = Run({"find", level, "--seconds", "1"});
  ASSERT_EQ(ordered.code, 0) << ordered.err;
  const auto lines = ordered.Lines();
  ASSERT_FALSE(lines.empty());
  std::size_t explored = 0;
  // The prefix is 17 characters long; the number follows it directly. Without such a line the
  // count stays 0 and the check below fails.
  for (const std::string& line : lines)
    if (line.rfind("explored states: ", 0) == 0) explored = std::stoul(line.substr(17));
  EXPECT_GT(explored, 0u) << ordered.out;

  const Result random = Run({"find", level, "--random", "--seconds", "1", "--jobs", "2", "--compress", "--json"});
  ASSERT_EQ(random.code, 0) << random.err;
  const json j = json::parse(random.out);
  EXPECT_EQ(j["level"], level);
  EXPECT_EQ(j["search"], "random");
  EXPECT_GT(j["exploredStates"].get<long>(), 0);
  // The list may be empty, since a search of one second need not find anything.
  for (const json& f : j["found"]) {
    // Every reported arrangement is one the level accepts as it is.
    StoryConfig config = StoryConfig::FromText(f["arrangement"].get<std::string>());
    StoryConfig sanitized = config;
    sanitized.Sanitize(&BusyLevel());
    EXPECT_EQ(sanitized, config) << f.dump();
  }
}

// A long search keeps one line up to date on a terminal; a log or a pipe gets nothing of it.
TEST_F(StoryProgram, FindShowsItsProgressOnlyOnATerminal) {
  const std::vector<std::string> args = {"find", "Editor_Level", "--random", "--seconds", "2"};
  const Result piped = Run(args);
  ASSERT_EQ(piped.code, 0) << piped.err;
  // A carriage return or an escape character would be a sign of a line being redrawn; here the
  // error output goes to a file.
  EXPECT_EQ(piped.err.find('\r'), std::string::npos) << piped.err;
  EXPECT_EQ(piped.err.find('\033'), std::string::npos) << piped.err;

  // Standard error on a terminal of its own, standard output still a pipe.
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  // The terminal's other end cannot be opened before it has been granted and unlocked, in this
  // order.
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  // ptsname may return a static buffer, so the name is copied at once.
  const std::string terminal = ptsname(master);
  std::string command = QH_STORY_PROGRAM;
  for (const std::string& a : args) command += " '" + a + "'";
  command += " 2>'" + terminal + "' </dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string out, shown;
  char buf[4096];
  // Ends when the program closes its output. What it wrote to the terminal waits there and is read
  // afterwards.
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, pipe)) > 0;) out.append(buf, n);
  EXPECT_EQ(pclose(pipe), 0);
  const int flags = fcntl(master, F_GETFL);
  // The program is gone, so a blocking read could wait for good once the buffer is empty. Now read
  // returns 0 or an error instead, and either ends the loop.
  fcntl(master, F_SETFL, flags | O_NONBLOCK);
  for (ssize_t n; (n = read(master, buf, sizeof buf)) > 0;) shown.append(buf, static_cast<std::size_t>(n));
  close(master);
  EXPECT_NE(shown.find(" solves, "), std::string::npos) << shown;
  // Ties the test to Editor_Level having one goal that is still open when the line is written.
  EXPECT_NE(shown.find("/s, 0 of 1 goals, "), std::string::npos) << shown;
  EXPECT_NE(shown.find(" s left"), std::string::npos) << shown;
  // The answer on standard output is the same as without a terminal, but for the count.
  EXPECT_EQ(out.substr(0, out.find("explored states: ")), piped.out.substr(0, piped.out.find("explored states: ")));
  EXPECT_NE(out.find("explored states: "), std::string::npos) << out;
}

TEST(JsonWriter, PlacesCommasAndEscapesWhatJsonRequires) {
  std::string out;
  apps::JsonWriter w(out);
  w.BeginObject();
  // Commas belong between siblings only: none after a key, none inside the empty array and object,
  // one between those two.
  w.Key("a").BeginArray().Int(1).Bool(false).Null().BeginArray().EndArray().BeginObject().EndObject().EndArray();
  // Valid UTF-8 passes unchanged, and a broken sequence gives one U+FFFD for each bad byte. The
  // lone C3 before "(" gives one and keeps the bracket, the encoded surrogate ED A0 80 gives
  // three, and the cut-off E5 9C at the end gives two.
  w.Key("s").String("q\"b\\n\n\t\x1f \xe5\x9c\xb0 \xc3\x28 \xed\xa0\x80 \xe5\x9c");
  w.EndObject();
  EXPECT_EQ(out, "{\"a\":[1,false,null,[],{}],\"s\":\"q\\\"b\\\\n\\n\\t\\u001f \xe5\x9c\xb0 "
                 "\xEF\xBF\xBD( \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD \xEF\xBF\xBD\xEF\xBF\xBD\"}");
  // The parser rejects invalid UTF-8, so this fails if a bad byte gets through the writer.
  EXPECT_NO_THROW(json::parse(out));
}

}  // namespace
