/*
 * Turns the player's arrangement into one line of text and back, and fits it to a level. FromText
 * checks only the form of the text, so frames past the end and slots the setting lacks get through
 * it. Sanitize removes those afterwards, settling the settings first and then testing each actor
 * against them. FromSpec gives the starting point: the level's own settings with no actors placed.
 */
#include <algorithm>

#include "levels/level_spec.h"
#include "story/event_log.h"
#include "story/records.h"
#include "util/stable_sort.h"
#include "util/text.h"

namespace qh::story {

std::string StoryConfig::ToText() {
  std::string text;
  for (std::size_t i = 0; i < settings.size(); ++i) {
    if (i > 0) text += ',';
    text += util::EnumName(settings[i]);
  }
  // Sorting makes the text independent of the order of placement: Juliet,0,2 placed before
  // Romeo,0,1 is still written after it. The sort is stable, so actors sharing a frame and anchor
  // keep their order.
  util::StableSort(placedChars.begin(), placedChars.end(), [](const Actor& a, const Actor& b) {
    return a.frame != b.frame ? a.frame < b.frame : a.anchor < b.anchor;
  });
  for (const Actor& a : placedChars) {
    // The text has no field for fixedToFrame and FromText reads every actor back as movable, so
    // actors placed by the rules must be left out.
    if (a.fixedToFrame) continue;
    text += '|';
    text += util::EnumName(a.id);
    text += ',';
    text += std::to_string(a.frame);
    text += ',';
    text += std::to_string(a.anchor);
  }
  return text;
}

namespace {
// Keep error messages readable when the bad text is long (a paste of a whole document).
std::string Quote(std::string_view piece) {
  // A piece of 100 characters is cut to its first 60 followed by three dots; one of exactly 60 is
  // shown whole.
  constexpr std::size_t kMax = 60;
  std::string q = "\"";
  q += piece.size() > kMax ? std::string(piece.substr(0, kMax)) + "..." : std::string(piece);
  q += "\"";
  return q;
}
}  // namespace

StoryConfig StoryConfig::FromText(std::string_view text) {
  // Read piece by piece, without lists: the solution search reads arrangements by the thousand.
  StoryConfig config;
  bool first = true;
  util::ForEachPiece(text, '|', [&](std::string_view piece) {
    if (first) {
      first = false;
      util::ForEachPiece(piece, ',', [&](std::string_view name) {
        config.settings.push_back(util::ParseEnum(name, Setting::Empty));
      });
      return;
    }
    std::string_view fields[3];
    std::size_t count = 0;
    util::ForEachPiece(piece, ',', [&](std::string_view field) {
      // Fields past the third are counted but not stored, which keeps the array in bounds:
      // "Romeo,0,1,9" reads as Romeo in frame 0, anchor 1.
      if (count < 3) fields[count] = field;
      ++count;
    });
    if (count < 3) throw StoryTextError("actor piece " + Quote(piece) + " needs id, frame and anchor");
    const ActorId id = util::ParseEnum(fields[0], ActorId::None);
    const auto frame = util::ParseInt(fields[1]);
    if (!frame) throw StoryTextError("frame " + Quote(fields[1]) + " of piece " + Quote(piece) + " is not an integer");
    const auto anchor = util::ParseInt(fields[2]);
    if (!anchor) throw StoryTextError("anchor " + Quote(fields[2]) + " of piece " + Quote(piece) + " is not an integer");
    // This comes after both numbers are parsed, so an unknown name with a malformed frame still
    // throws instead of being skipped. The return leaves only this piece; reading goes on with the
    // next.
    if (id == ActorId::None || *frame < 0 || *anchor < 0) return;
    config.placedChars.push_back(Actor{id, *frame, *anchor, false});
  });
  if (first) throw StoryTextError("arrangement text is empty");
  return config;
}

StoryConfig StoryConfig::FromSpec(const levels::LevelSpec& spec) {
  StoryConfig config;
  config.settings = spec.startingSettings;
  // The settings end up exactly as long as the frame count: surplus ones are cut and gaps filled
  // with Empty. A negative count is taken as 0, as the cast would otherwise make it a huge size.
  config.settings.resize(static_cast<std::size_t>(std::max(spec.frames, 0)), Setting::Empty);
  return config;
}

void StoryConfig::Sanitize(const levels::LevelSpec* spec) {
  if (!spec || settings.empty() || spec->startingSettings.empty()) return;
  const std::size_t frames = static_cast<std::size_t>(std::max(spec->frames, 0));
  const auto starting = [&](std::size_t i) {
    return i < spec->startingSettings.size() ? spec->startingSettings[i] : Setting::Empty;
  };

  // Too many frames lose their tail, too few are filled from the level's starting settings. Actors
  // left in a removed frame are dropped by the last step.
  if (settings.size() > frames) settings.resize(frames);
  while (settings.size() < frames) settings.push_back(starting(settings.size()));

  // When a setting is replaced its actors must go too, since their anchor now names another slot:
  // index 1 is OnRight in Castle but Inside_Grave in Graveyard.
  auto dropFrame = [&](std::size_t frame) {
    std::erase_if(placedChars, [&](const Actor& a) { return a.frame == static_cast<int>(frame); });
  };
  for (std::size_t i = 0; i < frames; ++i) {
    // Fixed settings overrule both the toolbox and the starting settings, and frames past the end
    // of the fixed list become Empty. A setting that already matches keeps its actors.
    if (spec->fixedSettings) {
      const auto& fixed = *spec->fixedSettings;
      const Setting want = i < fixed.size() ? fixed[i] : Setting::Empty;
      if (settings[i] != want) {
        settings[i] = want;
        dropFrame(i);
      }
    } else if (!Solver::ToolboxHasSetting(*spec, settings[i]) && settings[i] != starting(i)) {
      // Reached only when the setting is neither in the toolbox nor the one this frame starts
      // with; a starting setting may stay even if the toolbox does not offer it.
      settings[i] = starting(i);
      dropFrame(i);
    }
  }

  auto inToolbox = [&](ActorId id) {
    return std::any_of(spec->toolbox.begin(), spec->toolbox.end(),
                       [&](const levels::ToolSpec& t) { return t.IsActor() && t.actorid == id; });
  };
  // A character stands once in a frame. The page never makes a second placement, but a pasted
  // or stale text can; the rules only look at the first record, so a second one could linger on
  // a slot that holds props only. The first placement wins.
  std::vector<ActorSet> seen(frames);
  // The order of the tests matters. The frame range comes first because it guards the indexing
  // below, and the duplicate test comes last so that a rejected placement does not use up the
  // character's place: with Romeo,0,9 and then Romeo,0,1 in a Castle, the second is kept.
  std::erase_if(placedChars, [&](const Actor& a) {
    if (a.frame < 0 || a.frame >= static_cast<int>(frames)) return true;
    if (Solver::GetAnchorType(settings[static_cast<std::size_t>(a.frame)], a.anchor) == AnchorType::Invalid)
      return true;
    if (!inToolbox(a.id)) return true;
    return !seen[static_cast<std::size_t>(a.frame)].Add(a.id);
  });
}

}  // namespace qh::story
