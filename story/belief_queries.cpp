/*
 * Answers what a character believes at a frame by replaying the log into a local flag, id or list;
 * nothing is kept between calls. Before walking, a query usually asks MayHave or MayHaveAbout
 * whether an event that could raise the belief exists, and if not returns its empty answer.
 * Otherwise each event visited may raise, withdraw or wipe the running value, so what stands after
 * the last one is the answer and log order settles conflicts. Where a belief has both a list form
 * and a yes/no form, the two must react to the same event types or they will disagree.
 */
#include "story/belief_queries.h"

#include <algorithm>

#include "story/event_log.h"
#include "story/presence_queries.h"

namespace qh::story::Solver {
namespace {

// These run in the innermost loop of every solve, so they walk the log in place instead of
// collecting EventsUntil first, and a fold about one character walks only the events naming him.
// The boolean forms fold a flag for the one character asked about instead of building the list.

inline bool IsAmnesiaOf(const Event& e, ActorId id) {
  // The sufferer is the source of the amnesia event. The test on `id` matters in folds whose
  // events come from somebody else, where the source has not been filtered beforehand.
  return e.type == ET::Suffers_Amnesia && e.source == id;
}

// Drops pointers from the caller's list by target, whatever the event type; the events themselves
// stay in the log. One call removes all duplicates about the same target.
void RemoveAbout(EventList& events, ActorId target) {
  util::erase_if(events, [target](const Event* e) { return e->target == target; });
}

// Every event of `type` by `source` so far, emptied by his amnesia.
EventList ListBy(const Story& story, int frame, ET type, ActorId source) {
  EventList out;
  // Only the raising type is asked for. Amnesia need not be listed, because clearing an empty list
  // changes nothing.
  if (!MayHaveAbout(story, source, {type})) return out;
  ForEachAboutUntil(story, frame, source, [&](const Event& e) {
    // The walk also brings events where `source` is the target, so without this test somebody
    // else's event of that type, or somebody else's amnesia naming him, would count as his own.
    if (e.source != source) return;
    if (e.type == type) out.push_back(&e);
    else if (e.type == ET::Suffers_Amnesia) out.clear();
  });
  return out;
}

// A flag that an event of `type` by `source` about `target` raises and the amnesia of
// `source` lowers.
bool FlagBy(const Story& story, int frame, ET type, ActorId source, ActorId target) {
  // For example, with a matching event in frame 1, his amnesia in frame 2 and another matching
  // event in frame 3, the answer is true at frame 1, false at frame 2 and true again at frame 3.
  bool flag = false;
  if (!MayHaveAbout(story, source, {type})) return flag;
  ForEachAboutUntil(story, frame, source, [&](const Event& e) {
    if (e.source != source) return;
    if (e.type == type && e.target == target) flag = true;
    else if (e.type == ET::Suffers_Amnesia) flag = false;
  });
  return flag;
}

// What BelievesIsArrestedEvent answers when nobody is under arrest. A constant, not state.
const Event kNoArrest{};

}  // namespace

// --- Deaths -----------------------------------------------------------------------------------

EventList BelievesIsDeadEvents(const Story& story, int frame, ActorId believer) {
  // Only Believes_Died can add to the list, so without one there is nothing for the other cases to
  // withdraw.
  if (!MayHaveAbout(story, believer, {ET::Believes_Died})) return {};
  EventList out;
  ForEachAboutUntil(story, frame, believer, [&](const Event& e) {
    if (e.source != believer) return;
    switch (e.type) {
      case ET::Believes_Died: out.push_back(&e); break;
      // Withdraws the deaths logged so far for this one target. A Believes_Died about him logged
      // later is added again.
      case ET::Believes_Is_Alive: RemoveAbout(out, e.target); break;
      case ET::Suffers_Amnesia: out.clear(); break;
      default: break;
    }
  });
  return out;
}

// The flag form of BelievesIsDeadEvents: true exactly when that list would hold an event about
// `dead`. One flag is enough even for repeated deaths, since a single Believes_Is_Alive removes
// them all from the list too. After deaths of A and B and then A alive, it is false for A and true
// for B.
bool BelievesIsDead(const Story& story, int frame, ActorId believer, ActorId dead) {
  if (!MayHaveAbout(story, believer, {ET::Believes_Died})) return false;
  bool believes = false;
  ForEachAboutUntil(story, frame, believer, [&](const Event& e) {
    if (e.source != believer) return;
    switch (e.type) {
      case ET::Believes_Died:
        if (e.target == dead) believes = true;
        break;
      case ET::Believes_Is_Alive:
        if (e.target == dead) believes = false;
        break;
      case ET::Suffers_Amnesia: believes = false; break;
      default: break;
    }
  });
  return believes;
}

// Being alive is the default: a believer who has heard nothing about `dead`, or has forgotten it,
// takes him to be alive.
bool BelievesIsAlive(const Story& story, int frame, ActorId believer, ActorId dead) {
  return !BelievesIsDead(story, frame, believer, dead);
}

// Here the character asked about is the target and the liar is the source, so ListBy does not fit:
// it would collect his own lies. The two branches look at opposite ends of the event, the lie at
// its target and the amnesia at its source.
EventList Lies_About_Death_To(const Story& story, int frame, ActorId liedTo) {
  if (!MayHaveAbout(story, liedTo, {ET::Lies_About_Death})) return {};
  EventList out;
  ForEachAboutUntil(story, frame, liedTo, [&](const Event& e) {
    if (e.type == ET::Lies_About_Death && e.target == liedTo) out.push_back(&e);
    else if (IsAmnesiaOf(e, liedTo)) out.clear();
  });
  return out;
}

// The liar is the source, so it is his amnesia that empties the list; the amnesia of the one he
// lied to leaves it alone.
EventList Lies_About_Death_From(const Story& story, int frame, ActorId liar) {
  return ListBy(story, frame, ET::Lies_About_Death, liar);
}

// --- Crimes -----------------------------------------------------------------------------------

EventList BelievesAreCriminals(const Story& story, int frame, ActorId believer) {
  if (!MayHaveAbout(story, believer, {ET::Believes_Crimed})) return {};
  EventList out;
  ForEachAboutUntil(story, frame, believer, [&](const Event& e) {
    if (e.source != believer) return;
    switch (e.type) {
      case ET::Believes_Crimed: out.push_back(&e); break;
      // Forgiving is per person, not per crime: whatever the believer held against this target up
      // to here goes at once, while a crime logged afterwards counts again.
      case ET::Forgives: RemoveAbout(out, e.target); break;
      case ET::Suffers_Amnesia: out.clear(); break;
      default: break;
    }
  });
  return out;
}

// The flag form of BelievesAreCriminals for one suspect. The kind of crime is not looked at, so a
// theft and a murder raise the flag alike and one Forgives lowers it for both.
bool BelievesIsCriminal(const Story& story, int frame, ActorId believer, ActorId suspect) {
  if (!MayHaveAbout(story, believer, {ET::Believes_Crimed})) return false;
  bool believes = false;
  ForEachAboutUntil(story, frame, believer, [&](const Event& e) {
    if (e.source != believer) return;
    switch (e.type) {
      case ET::Believes_Crimed:
        if (e.target == suspect) believes = true;
        break;
      case ET::Forgives:
        if (e.target == suspect) believes = false;
        break;
      case ET::Suffers_Amnesia: believes = false; break;
      default: break;
    }
  });
  return believes;
}

// Keeps believed crimes of kind Murder, whoever the victim and the criminal are. The early test
// cannot see the kind of crime, so it may let through a log that holds only thefts, and the answer
// is then an empty list.
EventList BelievesMurderHappened(const Story& story, int frame, ActorId believer) {
  if (!MayHaveAbout(story, believer, {ET::Believes_Crimed})) return {};
  EventList out;
  ForEachAboutUntil(story, frame, believer, [&](const Event& e) {
    if (e.source != believer) return;
    if (e.type == ET::Believes_Crimed && e.believesCrimed.crime == Crime::Murder) out.push_back(&e);
    else if (e.type == ET::Suffers_Amnesia) out.clear();
  });
  return out;
}

bool BelievesKilled(const Story& story, int frame, ActorId believer, ActorId victim, ActorId killer) {
  bool believes = false;
  // The dragon is excepted because the slaying may be an event that does not name the believer,
  // which MayHaveAbout would not report. For other victims the three listed types are the ones
  // that can raise the flag.
  if (victim != ActorId::Dragon && !MayHaveAbout(story, believer, {ET::Believes_Crimed, ET::Murders, ET::Executes}))
    return believes;
  auto step = [&](const Event& e) {
    switch (e.type) {
      case ET::Believes_Crimed:
        // Victim and criminal must match within the same event; two separate beliefs, one naming
        // the victim and one naming the killer, do not add up to this one.
        if (e.source == believer && e.believesCrimed.crime == Crime::Murder &&
            e.believesCrimed.victim == victim && e.believesCrimed.criminal == killer)
          believes = true;
        break;
      case ET::Murders:
      case ET::Executes:
        // A killer knows what he did.
        if (believer == killer && e.source == killer && e.target == victim) believes = true;
        break;
      // The victim test is needed in the narrower walk as well, since that can bring a SlainDragon
      // event naming the believer while the question is about somebody else. The `killer` argument
      // plays no part here.
      case ET::SlainDragon:
        if (victim == ActorId::Dragon) believes = true;
        break;
      case ET::Suffers_Amnesia:
        if (e.source == believer) believes = false;
        break;
      default: break;
    }
  };
  // Anybody's slaying of the dragon counts; otherwise only the believer's own events do.
  if (victim == ActorId::Dragon) ForEachUntil(story, frame, step);
  else ForEachAboutUntil(story, frame, believer, step);
  return believes;
}

// A record of deeds, not of beliefs, so neither amnesia nor forgiveness shortens it. The source
// test leaves out crimes where `perp` is the victim, which the walk also brings. Executions are
// not included.
EventList CommittedCrimes(const Story& story, int frame, ActorId perp) {
  if (!MayHaveAbout(story, perp, {ET::Kidnaps, ET::Murders})) return {};
  EventList out;
  ForEachAboutUntil(story, frame, perp, [&](const Event& e) {
    if (e.source == perp && (e.type == ET::Kidnaps || e.type == ET::Murders)) out.push_back(&e);
  });
  return out;
}

bool BelievesWitnessedMeMurderSomebody(const Story& story, int frame, ActorId believer,
                                       ActorId potentialWitness) {
  if (!MayHaveAbout(story, believer, {ET::Murders})) return false;
  // Needed because the fold does not otherwise tell the murderer from the witness, so his own face
  // could count as a witness.
  if (believer == potentialWitness) return false;
  bool witnessed = false;
  ForEachAboutUntil(story, frame, believer, [&](const Event& e) {
    if (e.source != believer) return;
    if (e.type == ET::Murders) {
      // Sight is checked in the frame of the murder, not in the asked frame: a murder in frame 1
      // asked about at frame 4 depends on who could be seen in frame 1. Once a witness is
      // established, CanSeeFace is not called again until an amnesia resets the flag.
      if (!witnessed && CanSeeFace(story, e.frame, believer, potentialWitness)) witnessed = true;
    } else if (e.type == ET::Suffers_Amnesia) {
      witnessed = false;
    }
  });
  return witnessed;
}

EventList BelievesOffendedEvents(const Story& story, int frame, ActorId believer, ActorId victim) {
  if (!MayHaveAbout(story, believer, {ET::BelievesCommittedInfidelity, ET::Believes_Crimed, ET::Insults})) return {};
  EventList out;
  ForEachAboutUntil(story, frame, believer, [&](const Event& e) {
    // Must come before the source filter: the forgiver is the source and the believer the target,
    // so the filter below would throw these events away. Forgiveness the believer grants to others
    // ends here without effect.
    if (e.type == ET::Forgives) {
      if (e.target == believer) RemoveAbout(out, e.source);
      return;
    }
    if (e.source != believer) return;
    switch (e.type) {
      case ET::BelievesCommittedInfidelity:
        if (e.believesInfidelity_Spouse == victim) out.push_back(&e);
        break;
      case ET::Believes_Crimed:
        // The believer has to be the target of his own Believes_Crimed event, meaning that he
        // blames himself; crimes he blames on others are no offence of his.
        if (e.target == believer && e.believesCrimed.victim == victim) out.push_back(&e);
        break;
      case ET::Insults:
        if (e.target == victim) out.push_back(&e);
        break;
      case ET::Suffers_Amnesia: out.clear(); break;
      default: break;
    }
  });
  return out;
}

// Built on the list itself, so forgiveness and amnesia count here exactly as they do there.
bool BelievesOffended(const Story& story, int frame, ActorId believer, ActorId victim) {
  return !BelievesOffendedEvents(story, frame, believer, victim).empty();
}

bool BelievesCommittedInfidelityAgainstMe(const Story& story, int frame, ActorId believer,
                                          ActorId cheater) {
  if (!MayHaveAbout(story, believer, {ET::BelievesCommittedInfidelity})) return false;
  bool believes = false;
  ForEachAboutUntil(story, frame, believer, [&](const Event& e) {
    // The assignment is also the return value, so the walk ends at the first match. That is right
    // only because nothing withdraws this belief; if an event type ever did, the walk would have
    // to run to the end. Before a match each visit assigns false, which leaves the right answer
    // when none comes.
    return believes = e.type == ET::BelievesCommittedInfidelity && e.source == believer && e.target == cheater &&
                      e.believesInfidelity_Spouse == believer;
  });
  return believes;
}

// Collects the targets of the believer's own events; an event of this type that merely names him
// as target is somebody else's belief and is skipped.
ActorSet BelievesCommittedIncest(const Story& story, int frame, ActorId believer) {
  if (!MayHaveAbout(story, believer, {ET::Believes_Committed_Incest_With})) return {};
  ActorSet out;
  ForEachAboutUntil(story, frame, believer, [&](const Event& e) {
    if (e.source != believer) return;
    if (e.type == ET::Believes_Committed_Incest_With) out.Add(e.target);
    else if (e.type == ET::Suffers_Amnesia) out.Clear();
  });
  return out;
}

// --- Lies -------------------------------------------------------------------------------------

EventList BelievesLiedByEvents(const Story& story, int frame, ActorId believer) {
  return ListBy(story, frame, ET::Believes_Lied_By, believer);
}

// Agrees with BelievesLiedByEvents: true exactly when that list would hold an event whose target
// is `liar`.
bool BelievesLiedToMe(const Story& story, int frame, ActorId believer, ActorId liar) {
  return FlagBy(story, frame, ET::Believes_Lied_By, believer, liar);
}

// --- Imprisonment and rescue ------------------------------------------------------------------

BelievesCrimed BelievesKidnap(const Story& story, int frame, ActorId believer) {
  if (!MayHaveAbout(story, believer, {ET::Believes_Crimed})) return {};
  ActorId victim = ActorId::None;
  ActorId kidnapper = ActorId::None;
  ActorId reporter = ActorId::None;
  ForEachAboutUntil(story, frame, believer, [&](const Event& e) {
    if (e.source != believer) return;
    switch (e.type) {
      case ET::Believes_Crimed:
        if (e.believesCrimed.crime == Crime::Kidnap) {
          victim = e.believesCrimed.victim;
          kidnapper = e.target;
          reporter = e.believesCrimed.reportedBy;
        }
        break;
      // Learning that the victim died ends the kidnapping just as learning that he was freed does.
      // News about anybody else leaves it in force.
      case ET::Believes_Died:
      case ET::Believes_Was_Freed:
        if (e.target == victim) victim = ActorId::None;
        break;
      case ET::Suffers_Amnesia: victim = ActorId::None; break;
      default: break;
    }
  });
  BelievesCrimed out;
  // A None victim is the one sign that no kidnapping is in force. The endings above reset just the
  // victim, so `kidnapper` and `reporter` may still hold values of an ended case and must not be
  // read before this test.
  if (victim == ActorId::None) return out;
  out.crime = Crime::Kidnap;
  out.victim = victim;
  out.criminal = kidnapper;
  out.reportedBy = reporter;
  out.frame = frame;
  return out;
}

// Holds one arrest, the latest. After A and then B are arrested, freeing A changes nothing, and
// freeing B leaves nobody under arrest. The result refers to an event inside the story's log, or
// to kNoArrest, so a caller must not keep it beyond the life of that log.
const Event& BelievesIsArrestedEvent(const Story& story, int frame, ActorId /*believer*/) {
  const Event* arrest = nullptr;
  // Asks about the whole log rather than about the believer, because an arrest counts even when it
  // does not name him.
  if (!MayHave(story, ET::Arrests)) return kNoArrest;
  ForEachUntil(story, frame, [&](const Event& e) {
    if (e.type == ET::Arrests) arrest = &e;
    else if (e.type == ET::Frees && arrest && e.target == arrest->target) arrest = nullptr;
  });
  return arrest ? *arrest : kNoArrest;
}

bool BelievesIsArrested(const Story& story, int frame, ActorId believer, ActorId arrestee) {
  return BelievesIsArrestedEvent(story, frame, believer).target == arrestee;
}

// Two separate sources: the arrest is common knowledge, whereas the kidnapping depends on what
// this believer has learned, so two believers can get different answers about the same prisoner.
bool BelievesIsCaged(const Story& story, int frame, ActorId believer, ActorId prisoner) {
  return BelievesIsArrested(story, frame, believer, prisoner) ||
         BelievesKidnap(story, frame, believer).victim == prisoner;
}

// Each matching event overwrites the one before, so the last in log order wins. Unlike
// BelievesIsArrestedEvent this reads the believer's own events, and a Frees event does not reset
// it.
ActorId BelievesArrested(const Story& story, int frame, ActorId believer) {
  ActorId arrested = ActorId::None;
  if (!MayHaveAbout(story, believer, {ET::BelievesArrested})) return arrested;
  ForEachAboutUntil(story, frame, believer, [&](const Event& e) {
    if (e.type == ET::BelievesArrested && e.source == believer) arrested = e.target;
  });
  return arrested;
}

// `id` is the target of the rescue and the rescuer its source. Amnesia is tested without looking
// at its source, so a rescue stays in the set only if no amnesia at all follows it.
ActorSet BelievesRescuedMe(const Story& story, int frame, ActorId id) {
  ActorSet out;
  if (!MayHave(story, ET::Rescues)) return out;
  // Anybody's amnesia forgets every rescue, so this walks every event.
  ForEachUntil(story, frame, [&](const Event& e) {
    if (e.type == ET::Rescues && e.target == id) out.Add(e.source);
    else if (e.type == ET::Suffers_Amnesia) out.Clear();
  });
  return out;
}

// --- Vampires, treasure and wine --------------------------------------------------------------

std::vector<ActorId> BelievesAreVampires(const Story& story, int frame, ActorId believer) {
  std::vector<ActorId> out;
  if (!MayHave(story, ET::BelievesIsVampire)) return out;
  // Anybody's cure takes him off the list, so this walks every event.
  ForEachUntil(story, frame, [&](const Event& e) {
    if (e.type == ET::CuredFromVampirism) {
      // Takes out the first entry only. With A, B, A listed, one cure of A leaves B, A. A cure
      // logged before the belief finds nothing and does not prevent a later entry.
      const auto cured = std::find(out.begin(), out.end(), e.source);
      if (cured != out.end()) out.erase(cured);
    } else if (e.source == believer) {
      if (e.type == ET::BelievesIsVampire) out.push_back(e.target);
      else if (e.type == ET::Suffers_Amnesia) out.clear();
    }
  });
  return out;
}

ActorId BelievesHasTreasure(const Story& story, int frame, ActorId believer) {
  ActorId holder = ActorId::None;
  // Two types can name a holder, so the early answer needs both to be absent. The test is a loose
  // one: a believed crime other than theft passes it, and the fold then still ends with None.
  if (!MayHave(story, ET::Believes_Has_Treasure) && !MayHave(story, ET::Believes_Crimed)) return holder;
  ForEachUntil(story, frame, [&](const Event& e) {
    // Has to stand before the source filter, which would drop the amnesia of other characters.
    if (e.type == ET::Suffers_Amnesia) {
      holder = ActorId::None;  // anybody's: the treasure's whereabouts are forgotten by all
      return;
    }
    if (e.source != believer) return;
    switch (e.type) {
      case ET::Believes_Crimed:
        // A believed theft moves the treasure to the thief in the believer's mind. It competes
        // with the other two cases by log order: a theft by A followed by Believes_Has_Treasure
        // about B gives B.
        if (e.believesCrimed.crime == Crime::Theft) holder = e.believesCrimed.criminal;
        break;
      case ET::Believes_Has_Treasure: holder = e.target; break;
      case ET::Believes_Lost_Treasure: holder = ActorId::None; break;
      default: break;
    }
  });
  return holder;
}

// Kept separately for each recipient. Just the amnesia of `me` lowers it; a later theft or change
// of holder does not.
bool BelievesReturnedTreasureTo(const Story& story, int frame, ActorId me, ActorId other) {
  return FlagBy(story, frame, ET::Believes_Returned_Treasure_To, me, other);
}

// The thief is not asked for, so the event's target is ignored. Getting the treasure back does not
// lower the flag; his own amnesia does.
bool BelievesMyTreasureWasStolen(const Story& story, int frame, ActorId me) {
  if (!MayHaveAbout(story, me, {ET::BelievesSomeoneStoleMyTreasure})) return false;
  bool stolen = false;
  ForEachAboutUntil(story, frame, me, [&](const Event& e) {
    if (e.source != me) return;
    if (e.type == ET::BelievesSomeoneStoleMyTreasure) stolen = true;
    else if (e.type == ET::Suffers_Amnesia) stolen = false;
  });
  return stolen;
}

// Follows the latest of the character's own events: poisoning, drinking and poisoning again gives
// true. Somebody else drinking does not lower the flag, because that event has another source.
bool BelievesWineIsPoisoned(const Story& story, int frame, ActorId id) {
  if (!MayHaveAbout(story, id, {ET::PoisonsWineFor})) return false;
  bool poisoned = false;
  ForEachAboutUntil(story, frame, id, [&](const Event& e) {
    if (e.source != id) return;
    switch (e.type) {
      case ET::PoisonsWineFor: poisoned = true; break;
      case ET::DrinksWine:
      case ET::Suffers_Amnesia: poisoned = false; break;
      default: break;
    }
  });
  return poisoned;
}

}  // namespace qh::story::Solver
