/*
 * Works out what one character feels about others at a given frame by replaying logged events into
 * a running list or flag. The queries that walk the log first ask whether the story may hold an
 * event that could start the feeling, and answer empty or false if not. Starting and ending events
 * are then applied in log order, so a later event can undo an earlier one. The list forms and
 * their boolean twins spell out the same rules separately, so a change to one has to be matched in
 * the other. Returned lists hold pointers into the story's log, not copies, and depend on that log
 * staying in place.
 */
#include "story/feeling_queries.h"

#include <algorithm>

#include "story/event_log.h"
#include "story/life_queries.h"
#include "story/love_queries.h"
#include "story/presence_queries.h"

namespace qh::story::Solver {
namespace {

// These run in the innermost loop of every solve, so they walk the log in place instead of
// collecting EventsUntil first, and a fold about one character walks only the events naming him.
// The boolean forms fold a flag for the one character asked about instead of building the list.

inline bool IsAnger(ET type) {
  // AngryEvents collects these three kinds. IsAngryAt and the early checks of both anger queries
  // name them again, so a new kind of anger has to be added in each place.
  return type == ET::AngryAtRejection || type == ET::AngryAtInfidelity ||
         type == ET::AngryAtForLosingTreasure;
}

// Drops every listed event aimed at `target`, whatever its type, so one forgiveness clears
// repeated grudges against the same person at once.
void RemoveAbout(EventList& events, ActorId target) {
  util::erase_if(events, [target](const Event* e) { return e->target == target; });
}

// A rejection by the one `id` is married to at the asked frame is forgiven by the marriage.
// Asked at most once per query, and only when such a hate turns up.
class SpouseAtFrame {
 public:
  SpouseAtFrame(const Story& story, int frame, ActorId id) : story_(story), frame_(frame), id_(id) {}
  // Judges by the marriage at the asked frame, not at the frame of the hate. If he is rejected at
  // frame 2 and the two are married from frame 4 on, the hate counts when frame 3 is asked and is
  // excused when frame 5 is. The fold drops nothing from the log, so a marriage that does not hold
  // at the asked frame excuses nothing.
  bool Excuses(const Event& hate) {
    if (hate.hateReason != HateReason::Rejected_Me) return false;
    // spouse_ starts as None, which can also be the answer for an unmarried character, so a
    // separate flag records that the lookup was made.
    if (!known_) {
      spouse_ = MarriedWith(story_, frame_, id_);
      known_ = true;
    }
    return hate.target == spouse_;
  }

 private:
  const Story& story_;
  int frame_;
  ActorId id_;
  ActorId spouse_ = ActorId::None;
  bool known_ = false;
};

// A vampire is not frightened by a fellow vampire; the victim's state counts at the asked
// frame, the frightener's at the frame of the fright (the same one, as only frights of the
// asked frame count).
bool FrightCounts(const Story& story, int frame, ActorId frightened, const Event& fright) {
  return !(IsVampire(story, frame, frightened) &&
           IsVampire(story, fright.frame, fright.target));
}

}  // namespace

EventList HatesEvents(const Story& story, int frame, ActorId id) {
  // Only the type that starts a hate is asked for. Without one, forgiveness and amnesia have
  // nothing to remove and the result is empty anyway.
  if (!MayHaveAbout(story, id, {ET::Hates})) return {};
  EventList out;
  SpouseAtFrame spouse(story, frame, id);
  ForEachAboutUntil(story, frame, id, [&](const Event& e) {
    // Events that merely name him as target, such as somebody else's hate of him, come through
    // this walk too and must not count as his own.
    if (e.source != id) return;
    switch (e.type) {
      case ET::Hates:
        if (!spouse.Excuses(e)) out.push_back(&e);
        break;
      case ET::Forgives: RemoveAbout(out, e.target); break;
      case ET::Suffers_Amnesia: out.clear(); break;
      default: break;
    }
  });
  return out;
}

bool Hates(const Story& story, int frame, ActorId id, ActorId other, HateReason filter) {
  if (!MayHaveAbout(story, id, {ET::Hates})) return false;
  bool hates = false;
  SpouseAtFrame spouse(story, frame, id);
  ForEachAboutUntil(story, frame, id, [&](const Event& e) {
    if (e.source != id) return;
    switch (e.type) {
      case ET::Hates:
        // The cheap comparisons come first, so the marriage is looked up only for a hate that
        // would otherwise count. A hate for another reason does not switch the flag off: after
        // hates for two different reasons, either one as filter gives true.
        if (e.target == other && (filter == HateReason::None || e.hateReason == filter) &&
            !spouse.Excuses(e))
          hates = true;
        break;
      case ET::Forgives:
        if (e.target == other) hates = false;
        break;
      case ET::Suffers_Amnesia: hates = false; break;
      default: break;
    }
  });
  return hates;
}

HateReason GetHateReason(const Story& story, int frame, ActorId id, ActorId other) {
  if (!MayHaveAbout(story, id, {ET::Hates})) return HateReason::None;
  HateReason reason = HateReason::None;
  SpouseAtFrame spouse(story, frame, id);
  ForEachAboutUntil(story, frame, id, [&](const Event& e) {
    if (e.source != id) return;
    switch (e.type) {
      case ET::Hates:
        // The latest hate wins, but an excused one is passed over and leaves the earlier reason
        // standing.
        if (e.target == other && !spouse.Excuses(e)) reason = e.hateReason;
        break;
      case ET::Forgives:
        if (e.target == other) reason = HateReason::None;
        break;
      case ET::Suffers_Amnesia: reason = HateReason::None; break;
      default: break;
    }
  });
  return reason;
}

EventList FearEvents(const Story& story, int frame, ActorId id) {
  if (!MayHaveAbout(story, id, {ET::Fears, ET::FrightenedBy})) return {};
  EventList out;
  ForEachAboutUntil(story, frame, id, [&](const Event& e) {
    if (e.source != id) return;
    switch (e.type) {
      case ET::Fears: out.push_back(&e); break;
      case ET::FrightenedBy:
        // A fright at frame 3 is listed when frame 3 is asked and no longer at frame 4, while a
        // Fears event stays until forgiven or forgotten. This list does not consult IsFearless;
        // Fears does.
        if (e.frame == frame && FrightCounts(story, frame, id, e)) out.push_back(&e);
        break;
      case ET::Forgives: RemoveAbout(out, e.target); break;
      case ET::Suffers_Amnesia: out.clear(); break;
      default: break;
    }
  });
  return out;
}

bool IsFearless(const Story& story, int frame, ActorId id) {
  return id == ActorId::Dracula || IsGhost(story, frame, id);
}

bool Fears(const Story& story, int frame, ActorId id, ActorId other) {
  if (!MayHaveAbout(story, id, {ET::Fears, ET::FrightenedBy})) return false;
  bool fears = false;
  ForEachAboutUntil(story, frame, id, [&](const Event& e) {
    if (e.source != id) return;
    switch (e.type) {
      case ET::Fears:
        if (e.target == other) fears = true;
        break;
      case ET::FrightenedBy:
        if (e.target == other && e.frame == frame && FrightCounts(story, frame, id, e)) fears = true;
        break;
      case ET::Forgives:
        if (e.target == other) fears = false;
        break;
      case ET::Suffers_Amnesia: fears = false; break;
      default: break;
    }
  });
  // Most characters fear nobody; only then is it worth asking whether he could fear at all.
  return fears && !IsFearless(story, frame, id);
}

// Unlike FearEvents, this keeps frights of earlier frames and frights between vampires, and
// forgiveness removes none of them.
EventList FrightEvents(const Story& story, int frame, ActorId frightened) {
  if (!MayHaveAbout(story, frightened, {ET::FrightenedBy})) return {};
  EventList out;
  ForEachAboutUntil(story, frame, frightened, [&](const Event& e) {
    if (e.source != frightened) return;
    if (e.type == ET::FrightenedBy) out.push_back(&e);
    else if (e.type == ET::Suffers_Amnesia) out.clear();
  });
  return out;
}

EventList AngryEvents(const Story& story, int frame, ActorId id) {
  if (!MayHaveAbout(story, id, {ET::AngryAtRejection, ET::AngryAtInfidelity, ET::AngryAtForLosingTreasure})) return {};
  EventList out;
  ForEachAboutUntil(story, frame, id, [&](const Event& e) {
    if (e.source != id) return;
    if (IsAnger(e.type)) {
      out.push_back(&e);
      return;
    }
    switch (e.type) {
      case ET::Forgives:
      case ET::Remorseful_About: RemoveAbout(out, e.target); break;
      case ET::Marries:
        // Only a Marries event with `id` as source gets here. The removal happens once, at the
        // wedding, so an anger at rejection logged after it counts, whereas SpouseAtFrame excuses
        // a hate of that kind for as long as the marriage holds.
        util::erase_if(out, [&](const Event* a) {
          return a->type == ET::AngryAtRejection && a->target == e.target;
        });
        break;
      case ET::Suffers_Amnesia: out.clear(); break;
      default: break;
    }
  });
  return out;
}

bool IsAngryAt(const Story& story, int frame, ActorId id, ActorId target) {
  if (!MayHaveAbout(story, id, {ET::AngryAtRejection, ET::AngryAtInfidelity, ET::AngryAtForLosingTreasure})) return false;
  // Marriage ends only the anger at a rejection, so that kind is tracked on its own.
  bool atRejection = false;
  // If one person rejects him at frame 1, is unfaithful at frame 2 and marries him at frame 3, the
  // wedding clears atRejection but leaves this flag set, so he is still angry.
  bool otherwise = false;
  ForEachAboutUntil(story, frame, id, [&](const Event& e) {
    if (e.source != id) return;
    switch (e.type) {
      case ET::AngryAtRejection:
        if (e.target == target) atRejection = true;
        break;
      case ET::AngryAtInfidelity:
      case ET::AngryAtForLosingTreasure:
        if (e.target == target) otherwise = true;
        break;
      case ET::Forgives:
      case ET::Remorseful_About:
        if (e.target == target) atRejection = otherwise = false;
        break;
      case ET::Marries:
        if (e.target == target) atRejection = false;
        break;
      case ET::Suffers_Amnesia: atRejection = otherwise = false; break;
      default: break;
    }
  });
  return atRejection || otherwise;
}

bool EnviesRival(const Story& story, int frame, ActorId id, ActorId rival) {
  // Ligeia poisons for envy and the King can send a rival to the block; the resentful Tim and
  // Queen already hate the rival outright. Kept apart from hatred, the grudge changes nothing
  // else: no glare, no refused love.
  if ((id != ActorId::Ligeia && id != ActorId::King) || rival == ActorId::None) return false;
  if (!MayHaveAbout(story, id, {ET::Rejects_Love, ET::Rejects_Marriage})) return false;
  bool envies = false;
  ForEachAboutUntil(story, frame, id, [&](const Event& e) {
    // The one who refuses is the source and `id` the target, so this walk cannot begin by skipping
    // events of other sources as the hate and anger folds do.
    const bool refused = (e.type == ET::Rejects_Love || e.type == ET::Rejects_Marriage) && e.target == id &&
                         e.rejectedFor == rival &&
                         (e.rejectionReason == Compatibility::AlreadyMarried ||
                          e.rejectionReason == Compatibility::Faithful);
    // The refusal counts only if `id` declared love in the same frame; None leaves open to whom.
    // Without that declaration the event changes nothing, and an earlier grudge stands.
    if (refused && HasEvent(story, e.frame, ET::DeclaresLove, id, ActorId::None))
      envies = true;
    else if (e.source == id && (e.type == ET::Suffers_Amnesia || (e.type == ET::Forgives && e.target == rival)))
      envies = false;
  });
  return envies;
}

bool EnviesTreasure(const Story& story, int frame, ActorId id, ActorId target) {
  if (!MayHaveAbout(story, id, {ET::Envies})) return false;
  bool envies = false;
  ForEachAboutUntil(story, frame, id, [&](const Event& e) {
    if (e.source != id) return;
    switch (e.type) {
      case ET::Envies:
        if (e.target == target && e.envyReason == EnvyReason::Has_Treasure) envies = true;
        break;
      // Any treasure he gets ends the envy, whoever it came from. Forgiving the target does not.
      case ET::Got_Treasure_From:
      case ET::Suffers_Amnesia: envies = false; break;
      default: break;
    }
  });
  return envies;
}

EventList RemorsefulAbout(const Story& story, int frame, ActorId believer) {
  if (!MayHaveAbout(story, believer, {ET::Remorseful_About})) return {};
  EventList out;
  ForEachAboutUntil(story, frame, believer, [&](const Event& e) {
    // The forgiver is the source and the believer the target, the reverse of the grudge folds.
    // Since the face is looked up at the asked frame and not at the frame of the forgiving, the
    // same Forgives event can clear remorse about different people depending on which frame is
    // asked.
    if (e.type == ET::Forgives && e.target == believer) {
      RemoveAbout(out, ActorFace(story, frame, e.source));
    } else if (e.source == believer) {
      if (e.type == ET::Remorseful_About) out.push_back(&e);
      else if (e.type == ET::Suffers_Amnesia) out.clear();
    }
  });
  return out;
}

bool IsRemorsefulAbout(const Story& story, int frame, ActorId remorser, ActorId remorsed) {
  if (!MayHaveAbout(story, remorser, {ET::Remorseful_About})) return false;
  bool remorseful = false;
  ForEachAboutUntil(story, frame, remorser, [&](const Event& e) {
    if (e.type == ET::Forgives && e.target == remorser) {
      // Testing the flag first spares the face lookup when there is no remorse to clear.
      if (remorseful && ActorFace(story, frame, e.source) == remorsed) remorseful = false;
    } else if (e.source == remorser) {
      if (e.type == ET::Remorseful_About && e.target == remorsed) remorseful = true;
      else if (e.type == ET::Suffers_Amnesia) remorseful = false;
    }
  });
  return remorseful;
}

ActorSet IsShockedBy(const Story& story, int frame, ActorId source) {
  ActorSet out;
  if (!MayHave(story, ET::Shocked_By)) return out;
  ForEachAt(story, frame, [&](const Event& e) {
    if (e.type == ET::Shocked_By && e.source == source) out.Add(e.target);
  });
  return out;
}

bool HasSeenGhostOf(const Story& story, int frame, ActorId seer, ActorId ghost) {
  if (!MayHaveAbout(story, seer, {ET::Sees_Ghost_Of})) return false;
  bool seen = false;
  ForEachAboutUntil(story, frame, seer, [&](const Event& e) {
    // Returning true ends the walk at the first sighting. The result depends on that, because the
    // next event would otherwise overwrite `seen`.
    return seen = e.type == ET::Sees_Ghost_Of && e.source == seer && e.target == ghost;
  });
  return seen;
}

}  // namespace qh::story::Solver
