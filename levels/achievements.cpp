/*
 * Recognises three story patterns by scanning the events of a finished story, and registers each
 * with its text as a campaign achievement. The three tests are stateless and take only the story,
 * so DeclareAll can hand them over as plain functions, which Campaign::EvaluateGlobalAchievements
 * later calls.
 */
#include "levels/achievements.h"

#include <functional>

#include "engine/traits.h"
#include "story/event_log.h"
#include "story/queries.h"

namespace qh::levels::Achievements {

namespace Solver = engine::Solver;
using story::ActorId;
using story::ET;
using story::Event;

namespace {

bool IsPoisoning(const Event& e) { return e.type == ET::DrinksPoisonFromShelfFor; }

}  // namespace

std::string Description(Achievement id, const AchievementAuthors& authors) {
  switch (id) {
    case Achievement::ROMEO_AND_JULIET:
      return "\"Romeo & Juliet\"\n by " + authors.romeoAndJuliet;
    case Achievement::WERTHER:
      return "\"The Sorrows of Young Werther\"\n by " + authors.werther;
    case Achievement::DUST_TO_DUST:
      // Exactly as shown, the two left-to-right overrides around "art" included.
      return "\"for dust thou \u202Dart\u202D, and unto dust\nshalt thou return\" - Genesis 3:19";
    case Achievement::INVALID:
      break;
  }
  // INVALID and values outside the enumeration end here with an empty text.
  return {};
}

bool RomeoAndJuliet(const story::Story& story) {
  for (int f = 0; f <= Campaign::LastFrame(story); ++f) {
    for (const Event* e : Solver::EventsAt(story, f)) {
      // Love is tested both ways at f, the frame of the poisoning in hand, while the partner's
      // poisoning is sought among the events that EventsUntil returns for f.
      if (!IsPoisoning(*e) || !Solver::IsInLoveWith(story, f, e->source, e->target) ||
          !Solver::IsInLoveWith(story, f, e->target, e->source))
        continue;
      for (const Event* other : Solver::EventsUntil(story, f))
        if (IsPoisoning(*other) && other->source == e->target && other->target == e->source)
          return true;
    }
  }
  return false;
}

// One matching event is enough. The love must be unreturned in the frame of the poisoning itself,
// and only the drinker's gender is tested.
bool Werther(const story::Story& story) {
  for (int f = 0; f <= Campaign::LastFrame(story); ++f)
    for (const Event* e : Solver::EventsAt(story, f))
      if (IsPoisoning(*e) && Solver::IsInLoveWith(story, f, e->source, e->target) &&
          !Solver::IsInLoveWith(story, f, e->target, e->source) &&
          Solver::GetGender(e->source) == story::Gender::Male)
        return true;
  return false;
}

bool DustToDust(const story::Story& story) {
  if (story.FrameCount() == 0) return false;
  // The set gathers over the whole story, so the two corpses may be placed in different frames.
  story::ActorSet smitten;
  for (const Event& e : story.events)
    if (e.type == ET::PlacedCorpse &&
        Solver::GetDeathCause(story, e.frame, e.source) == story::DeathCause::SmittenByGod)
      smitten.Add(e.source);
  return smitten.Contains(ActorId::EveGen) && smitten.Contains(ActorId::AdamGen);
}

// Appends to the campaign's list, so a second call without a Reset between would declare each
// achievement twice.
void DeclareAll(const AchievementAuthors& authors) {
  Campaign::DeclareAchievement(Achievement::ROMEO_AND_JULIET,
                               Description(Achievement::ROMEO_AND_JULIET, authors), RomeoAndJuliet);
  Campaign::DeclareAchievement(Achievement::WERTHER, Description(Achievement::WERTHER, authors),
                               Werther);
  Campaign::DeclareAchievement(Achievement::DUST_TO_DUST,
                               Description(Achievement::DUST_TO_DUST, authors), DustToDust);
}

}  // namespace qh::levels::Achievements
