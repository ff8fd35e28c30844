// What the story workbench prints of a solved arrangement, shared by the program and by the
// tests that hold its output fixed: an arrangement read, adjusted to its level, solved and
// evaluated (SolveOne), and the text and JSON forms of the result, from the one-line answer of
// `solve --batch` to the whole story with every detail of every event.
#pragma once

#include <algorithm>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "apps/core/json_writer.h"
#include "engine/solver.h"
#include "levels/campaign.h"
#include "story/records.h"
#include "story/vocabulary.h"
#include "util/enum.h"

namespace qh::apps {

using namespace qh::story;
using levels::LevelSpec;

// Longer lines cannot be arrangements of any level; they are refused before anything reads them.
constexpr std::size_t kMaxLine = 4096;

// Enum values double as indexes into the table of names, so the IsDefined check has to come first:
// a value outside the enum would read past the table. Such a value comes out as "?", which lets
// the writers below print a damaged story instead of failing on it.
template <class E>
std::string_view Name(E e) {
  if (util::IsDefined(e)) return EnumNamesOf(e)[static_cast<std::size_t>(e)];
  return "?";
}

// Null means the name cannot be used. Text that does not parse falls back to LevelID::Invalid, so
// it takes the same path as the word for Invalid itself. The pointer is the campaign's own spec,
// not a copy.
inline const LevelSpec* FindLevel(std::string_view name) {
  const LevelID id = util::ParseEnum(name, LevelID::Invalid);
  if (id == LevelID::Invalid) return nullptr;
  return levels::Campaign::Find(id);
}

// Shortens long input for an error message: 60 characters are shown whole, 61 become the first 60
// and "...", so the result never exceeds 65 with its quotes. Nothing inside the text is escaped,
// so this is for messages, not for JSON.
inline std::string Quote(std::string_view text) {
  constexpr std::size_t kShown = 60;
  std::string q = "\"";
  q += text.size() > kShown ? std::string(text.substr(0, kShown)) + "..." : std::string(text);
  return q + "\"";
}

// SolveOne uses this to split the goals a story reached, because Evaluate returns ordinary goals
// and secrets in one list.
inline bool IsSecret(const LevelSpec& spec, const std::string& id) {
  return std::any_of(spec.secrets.begin(), spec.secrets.end(),
                     [&](const levels::LevelGoalSpec& g) { return g.id == id; });
}

// What Sanitize changed, for the warning a person reads.
inline std::vector<std::string> DescribeSanitize(const StoryConfig& before, const StoryConfig& after) {
  std::vector<std::string> changes;
  // A different frame count is reported once here; the loop below then compares only the frames
  // both sides have. With 3 given and 2 in the level, frames 0 and 1 are compared and frame 2 is
  // covered by this message alone.
  if (before.settings.size() != after.settings.size())
    changes.push_back(std::to_string(before.settings.size()) + " frame(s) given, the level has " +
                      std::to_string(after.settings.size()));
  for (std::size_t i = 0; i < std::min(before.settings.size(), after.settings.size()); ++i)
    if (before.settings[i] != after.settings[i])
      changes.push_back("frame " + std::to_string(i) + ": " + std::string(Name(before.settings[i])) +
                        " is not offered here, it shows " + std::string(Name(after.settings[i])));
  // Sanitize only removes actors and keeps the others in order.
  std::size_t j = 0;
  // Walks both lists at once, with j at the next survivor not yet matched. For A,B,C reduced to
  // A,C: A matches and j becomes 1, B differs from C and is reported, C matches and j becomes 2.
  // Once the survivors run out, whatever is left in the first list counts as removed. This holds
  // only while the order is kept; a reordering would show up as false removals.
  for (const Actor& a : before.placedChars) {
    if (j < after.placedChars.size() && after.placedChars[j] == a) {
      ++j;
      continue;
    }
    changes.push_back("removed " + std::string(Name(a.id)) + "," + std::to_string(a.frame) + "," +
                      std::to_string(a.anchor));
  }
  return changes;
}

// ---- Events --------------------------------------------------------------------------------------

// Calls f(name, value) for every detail field of the event that is not at its default.
template <class F>
inline void ForEachDetail(const Event& e, F&& f) {
  // A detail counts as set only when it differs from a default-built Event, so a field
  // deliberately given its default value is left out of the output too.
  static const Event kDefault{};
// The field's C++ name is turned into the text handed to f, so it becomes the JSON key and the
// label in the text form. Renaming a field in Event therefore changes the printed output.
#define QH_DETAIL(field) \
  if (!(e.field == kDefault.field)) f(#field, e.field);
  // The order of this list is the order of the details in both output forms. A new field of Event
  // stays invisible until it is added here, and its type needs both a JsonValue and a TextValue
  // overload. The frame, type, source and target are absent because the callers handle them.
  QH_DETAIL(lookingAt)
  QH_DETAIL(heartbreakReason)
  QH_DETAIL(hateReason)
  QH_DETAIL(murder_Reason)
  QH_DETAIL(murder_MaskMistake)
  QH_DETAIL(execution_MaskMistake)
  QH_DETAIL(murder_ThinkingAbout)
  QH_DETAIL(believesWasArrestedBy)
  QH_DETAIL(envyReason)
  QH_DETAIL(familyRelation)
  QH_DETAIL(believesRelative_relation)
  QH_DETAIL(suicidedFor)
  QH_DETAIL(liedAbout)
  QH_DETAIL(hurtfulLie)
  QH_DETAIL(believesCrimed)
  QH_DETAIL(reportsCrime)
  QH_DETAIL(deathCause)
  QH_DETAIL(shocked_Type)
  QH_DETAIL(shocked_ThinkingAbout)
  QH_DETAIL(drankPoisonBecauseOf)
  QH_DETAIL(kidnaps_KidnapperDisguisedAs)
  QH_DETAIL(showExpression)
  QH_DETAIL(showExpression_BalloonType)
  QH_DETAIL(showExpression_BalloonChar)
  QH_DETAIL(marriage_loveless)
  QH_DETAIL(rejection_SadRejection)
  QH_DETAIL(rejectedFor)
  QH_DETAIL(rejectionReason)
  QH_DETAIL(buriesAliveOnPurpose)
  QH_DETAIL(murders_byAccident)
  QH_DETAIL(reportingVampire)
  QH_DETAIL(givesStakeSad)
  QH_DETAIL(givesStakeTellToKill)
  QH_DETAIL(showGarlicSad)
  QH_DETAIL(forgivingOffenseType)
  QH_DETAIL(believesInfidelity_Lover)
  QH_DETAIL(believesInfidelity_Spouse)
  QH_DETAIL(confesses_infidelityWith)
  QH_DETAIL(tookCrownFrom_Marriage)
#undef QH_DETAIL
}

// Overloads chosen at compile time by the type of the detail field. An int would convert to bool
// and be written as true or false without a compile error, so a numeric field needs an overload of
// its own; the same goes for TextValue.
inline void JsonValue(JsonWriter& w, bool v) { w.Bool(v); }
template <util::NamedEnum E>
inline void JsonValue(JsonWriter& w, E v) { w.String(Name(v)); }
inline void JsonValue(JsonWriter& w, const OrderedSet<ActorId>& set) {
  w.BeginArray();
  for (ActorId id : set) w.String(Name(id));
  w.EndArray();
}
// All six members are written, even those at their defaults, whereas the text form leaves out the
// frame and mentions the accident only when there was one.
inline void JsonValue(JsonWriter& w, const BelievesCrimed& c) {
  w.BeginObject();
  w.Key("crime").String(Name(c.crime));
  w.Key("victim").String(Name(c.victim));
  w.Key("criminal").String(Name(c.criminal));
  w.Key("reportedBy").String(Name(c.reportedBy));
  w.Key("wasAnAccident").Bool(c.wasAnAccident);
  w.Key("frame").Int(c.frame);
  w.EndObject();
}

inline std::string TextValue(bool v) { return v ? "true" : "false"; }
template <util::NamedEnum E>
inline std::string TextValue(E v) { return std::string(Name(v)); }
inline std::string TextValue(const OrderedSet<ActorId>& set) {
  std::string t = "[";
  for (ActorId id : set) {
    // The opening bracket is already in t, so a length above 1 means an entry has been written and
    // a comma is due. An empty set gives "[]".
    if (t.size() > 1) t += ',';
    t += Name(id);
  }
  return t + "]";
}
inline std::string TextValue(const BelievesCrimed& c) {
  return "{" + std::string(Name(c.crime)) + " of " + std::string(Name(c.victim)) + " by " +
         std::string(Name(c.criminal)) + ", reported by " + std::string(Name(c.reportedBy)) +
         (c.wasAnAccident ? ", accident" : "") + "}";
}

// The event's frame is not written here: the caller shows it by the array it puts the object in,
// either a frame's "events" or "toolboxEvents".
inline void JsonEvent(JsonWriter& w, const Event& e) {
  w.BeginObject();
  w.Key("type").String(Name(e.type));
  w.Key("source").String(Name(e.source));
  w.Key("target").String(Name(e.target));
  // The lambda is generic because each detail has its own type; it is instantiated per type, which
  // is what picks the matching JsonValue overload.
  ForEachDetail(e, [&](const char* name, const auto& value) {
    w.Key(name);
    JsonValue(w, value);
  });
  w.EndObject();
}

// Gives "Type Source -> Target", then two spaces and name=value for each detail that is set. There
// is no line break and no frame; the caller adds both where it needs them.
inline std::string TextEvent(const Event& e) {
  std::string t = std::string(Name(e.type)) + " " + std::string(Name(e.source)) + " -> " +
                  std::string(Name(e.target));
  ForEachDetail(e, [&](const char* name, const auto& value) {
    t += "  ";
    t += name;
    t += '=';
    t += TextValue(value);
  });
  return t;
}

// ---- solve -----------------------------------------------------------------------------------------

// One arrangement read, sanitized, solved and evaluated.
struct Solved {
  // Stays null until SolveOne has found the level. The writers below dereference it unchecked, so
  // they may only be given a Solved for which SolveOne returned an empty string.
  const LevelSpec* spec = nullptr;
  StoryConfig config;  // sanitized
  // Written back from the sanitized config, so it can differ from the text that was passed in.
  std::string arrangement;
  // Filled only when SolveOne is asked to describe changes; an empty list otherwise does not mean
  // that nothing was changed.
  std::vector<std::string> changes;  // what Sanitize changed
  Story story;
  // Only the goals that are not secrets; a reached secret appears in the next list instead.
  std::vector<std::string> goals;
  std::vector<std::string> secrets;
  std::vector<Achievement> achievements;
};

// Empty on success; otherwise the reason the input cannot be answered.
inline std::string SolveOne(std::string_view levelName, std::string_view text, bool describeChanges, Solved& out) {
  // Exactly 4096 characters still pass. On this and every later failure, out keeps whatever was
  // filled in up to that point and should not be printed.
  if (text.size() > kMaxLine) return "arrangement is longer than " + std::to_string(kMaxLine) + " characters";
  out.spec = FindLevel(levelName);
  if (!out.spec) return "unknown level " + Quote(levelName);
  try {
    out.config = StoryConfig::FromText(text);
  } catch (const StoryTextError& e) {
    return std::string("malformed arrangement: ") + e.what();
  }
  if (describeChanges) {
    // Sanitize edits the config in place, so the comparison needs a copy taken beforehand. The
    // other branch spares that copy when nobody reads the changes.
    const StoryConfig given = out.config;
    out.config.Sanitize(out.spec);
    out.changes = DescribeSanitize(given, out.config);
  } else {
    out.config.Sanitize(out.spec);
  }
  out.arrangement = out.config.ToText();
  // A failure inside the solver becomes a message for this one arrangement, so a caller working
  // through many can go on. The evaluation below is outside the try, and an exception from it
  // would reach the caller.
  try {
    out.story = engine::Solver::Solve(out.config, *out.spec);
  } catch (const std::exception& e) {
    return std::string("the rules failed on this arrangement: ") + e.what();
  }
  // The conditional yields the chosen vector itself, not a copy, so push_back lands in out. These
  // lists are appended to and never cleared, which is why each call needs a fresh Solved; a reused
  // one would carry over earlier results.
  for (const std::string& id : out.spec->Evaluate(out.story).goals)
    (IsSecret(*out.spec, id) ? out.secrets : out.goals).push_back(id);
  for (const levels::SecretSpec* a : levels::Campaign::EvaluateGlobalAchievements(out.story))
    out.achievements.push_back(a->id);
  return {};
}

inline void JsonIds(JsonWriter& w, const std::vector<std::string>& ids) {
  w.BeginArray();
  for (const std::string& id : ids) w.String(id);
  w.EndArray();
}

inline void JsonAchievements(JsonWriter& w, const std::vector<Achievement>& list) {
  w.BeginArray();
  for (Achievement a : list) w.String(Name(a));
  w.EndArray();
}

// An empty list gives an empty string, so the text forms still print the label, as in "goals=",
// with nothing after it.
inline std::string JoinIds(const std::vector<std::string>& ids) {
  std::string t;
  for (const std::string& id : ids) {
    if (!t.empty()) t += ',';
    t += id;
  }
  return t;
}

inline std::string JoinAchievements(const std::vector<Achievement>& list) {
  std::string t;
  for (Achievement a : list) {
    if (!t.empty()) t += ',';
    t += Name(a);
  }
  return t;
}

// Appends to out and leaves its earlier content alone, so several answers can be collected in one
// string.
inline void WriteSolveJson(std::string& out, const Solved& s) {
  JsonWriter w(out);
  w.BeginObject();
  w.Key("level").String(Name(s.spec->id));
  w.Key("arrangement").String(s.arrangement);
  w.Key("frames").BeginArray();
  // Actors, events and expressions are flat lists for the whole story, so each frame scans them
  // again and picks its own entries. Within a frame they keep the story's order.
  for (int f = 0; f < s.story.FrameCount(); ++f) {
    w.BeginObject();
    w.Key("setting").String(Name(s.story.settings[static_cast<std::size_t>(f)]));
    w.Key("actors").BeginArray();
    for (const Actor& a : s.story.actors) {
      // Actors with a negative anchor are left out of the frame; WriteSolveText applies the same
      // test, and the two should stay in step.
      if (a.frame != f || a.anchor < 0) continue;
      w.BeginObject();
      w.Key("id").String(Name(a.id));
      w.Key("anchor").Int(a.anchor);
      w.Key("fixed").Bool(a.fixedToFrame);
      w.EndObject();
    }
    w.EndArray();
    w.Key("events").BeginArray();
    for (const Event& e : s.story.events)
      if (e.frame == f) JsonEvent(w, e);
    w.EndArray();
    w.Key("expressions").BeginArray();
    for (const ExpressionEntry& x : s.story.expressions) {
      if (x.frame != f) continue;
      w.BeginObject();
      w.Key("id").String(Name(x.id));
      w.Key("type").String(Name(x.expression.type));
      w.Key("lookingAt").String(Name(x.expression.lookingAt));
      w.Key("balloonType").String(Name(x.expression.balloonType));
      w.Key("balloonCharacter").String(Name(x.expression.balloonCharacter));
      w.EndObject();
    }
    w.EndArray();
    w.EndObject();
  }
  w.EndArray();
  w.Key("toolboxEvents").BeginArray();
  // Events with frame -1 belong to no frame, and the loop above starts at 0, so without this pass
  // they would be missing from the output.
  for (const Event& e : s.story.events)
    if (e.frame == -1) JsonEvent(w, e);
  w.EndArray();
  w.Key("goals");
  JsonIds(w, s.goals);
  w.Key("secrets");
  JsonIds(w, s.secrets);
  w.Key("achievements");
  JsonAchievements(w, s.achievements);
  w.EndObject();
  out += '\n';
}

// Mirrors WriteSolveJson section by section with the same filters. The toolbox heading and the
// three closing lines are printed even when there is nothing to list.
inline void WriteSolveText(std::string& out, const Solved& s) {
  out += "level " + std::string(Name(s.spec->id)) + "\n";
  out += "arrangement " + s.arrangement + "\n";
  for (int f = 0; f < s.story.FrameCount(); ++f) {
    out += "frame " + std::to_string(f) + ": " + std::string(Name(s.story.settings[static_cast<std::size_t>(f)])) + "\n";
    for (const Actor& a : s.story.actors)
      if (a.frame == f && a.anchor >= 0)
        out += "  actor " + std::string(Name(a.id)) + " at " + std::to_string(a.anchor) +
               (a.fixedToFrame ? " (fixed)" : "") + "\n";
    for (const Event& e : s.story.events)
      if (e.frame == f) out += "  event " + TextEvent(e) + "\n";
    for (const ExpressionEntry& x : s.story.expressions)
      if (x.frame == f)
        out += "  expression " + std::string(Name(x.id)) + " " + std::string(Name(x.expression.type)) +
               " looking at " + std::string(Name(x.expression.lookingAt)) + ", balloon " +
               std::string(Name(x.expression.balloonType)) + " " +
               std::string(Name(x.expression.balloonCharacter)) + "\n";
  }
  out += "toolbox facts:\n";
  for (const Event& e : s.story.events)
    if (e.frame == -1) out += "  event " + TextEvent(e) + "\n";
  out += "goals: " + JoinIds(s.goals) + "\n";
  out += "secrets: " + JoinIds(s.secrets) + "\n";
  out += "achievements: " + JoinAchievements(s.achievements) + "\n";
}

// The one-line answers of `solve --batch`: goals, secrets, achievements and the event count, and
// with `withLog` every event as [frame, type, source, target] (the JSON form adds the expressions).
inline void WriteBatchJson(std::string& out, const Solved& s, bool withLog) {
  JsonWriter w(out);
  w.BeginObject();
  w.Key("level").String(Name(s.spec->id));
  w.Key("arrangement").String(s.arrangement);
  w.Key("goals");
  JsonIds(w, s.goals);
  w.Key("secrets");
  JsonIds(w, s.secrets);
  w.Key("achievements");
  JsonAchievements(w, s.achievements);
  // Counts every event, including those with frame -1, so it can exceed the number listed under
  // the frames of the full story.
  w.Key("events").Int(static_cast<std::int64_t>(s.story.events.size()));
  if (withLog) {
    w.Key("log").BeginArray();
    for (const Event& e : s.story.events) {
      // Entries are told apart by position rather than by key, so reordering them breaks readers.
      // The details of ForEachDetail are not part of this log.
      w.BeginArray().Int(e.frame).String(Name(e.type)).String(Name(e.source)).String(Name(e.target));
      w.EndArray();
    }
    w.EndArray();
    w.Key("expressions").BeginArray();
    // Positions are frame, id, type, looking at, balloon type and balloon character.
    for (const ExpressionEntry& x : s.story.expressions) {
      w.BeginArray().Int(x.frame).String(Name(x.id)).String(Name(x.expression.type));
      w.String(Name(x.expression.lookingAt)).String(Name(x.expression.balloonType));
      w.String(Name(x.expression.balloonCharacter)).EndArray();
    }
    w.EndArray();
  }
  w.EndObject();
  out += '\n';
}

// One line of space-separated parts: level, arrangement, then name=value, for example "goals=a,b
// secrets= achievements= events=12". The log adds one bracketed group per event, with no separator
// between groups.
inline void WriteBatchText(std::string& out, const Solved& s, bool withLog) {
  out += std::string(Name(s.spec->id)) + " " + s.arrangement + " goals=" + JoinIds(s.goals) +
         " secrets=" + JoinIds(s.secrets) + " achievements=" + JoinAchievements(s.achievements) +
         " events=" + std::to_string(s.story.events.size());
  if (withLog) {
    out += " log=";
    for (const Event& e : s.story.events)
      out += "[" + std::to_string(e.frame) + "," + std::string(Name(e.type)) + "," +
             std::string(Name(e.source)) + "," + std::string(Name(e.target)) + "]";
  }
  out += "\n";
}

}  // namespace qh::apps
