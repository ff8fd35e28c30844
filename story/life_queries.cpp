/*
 * Answers whether a character is dead, ill, drunk, changed or busy at a given frame by replaying
 * the log up to it. Simple conditions go through two helpers: FlagAbout for those that can end
 * again, AnyAboutUntil for those that last once they have happened. Drunkenness and sickness have
 * their own step functions, which take the old state and an event and give the new state.
 * IsDistractedBeyondGrudge combines several conditions in a single pass and repeats those steps by
 * hand, so its switch, the step functions and the Plain form have to change together. Death is
 * decided in GetDeathCause, on which IsDead, IsAlive and IsCorpse rest.
 */
#include "story/life_queries.h"

#include "story/event_log.h"
#include "story/plain_queries.h"

namespace qh::story::Solver {
namespace {

// A condition of `id` switched on by some of his events and off by others; the last such event
// wins. Only events naming him can switch it.
template <class On, class Off>
bool FlagAbout(const Story& story, int frame, ActorId id, bool start, On&& on, Off&& off) {
  // The callers here pass false as the start and return early when no event that could switch the
  // flag on may exist. An event matching both tests switches it on, because `on` is tried first.
  bool state = start;
  ForEachAboutUntil(story, frame, id, [&](const Event& e) {
    if (on(e)) {
      state = true;
    } else if (off(e)) {
      state = false;
    }
  });
  return state;
}

template <class P>
bool AnyAboutUntil(const Story& story, int frame, ActorId id, P&& p) {
  bool found = false;
  // A true result ends the walk, so `found` keeps the first match and is not overwritten by later
  // events.
  ForEachAboutUntil(story, frame, id, [&](const Event& e) { return found = p(e); });
  return found;
}

Setting SettingAt(const Story& story, int frame) {
  // Toolbox facts sit at frame -1, which has no setting, and the log may be asked about frames
  // past the end. Both read as Empty, which keeps the index in range and makes the crypt tests
  // false.
  if (frame < 0 || frame >= story.FrameCount()) return Setting::Empty;
  return story.settings[static_cast<std::size_t>(frame)];
}

bool By(const Event& e, ET type, ActorId id) { return e.type == type && e.source == id; }
bool About(const Event& e, ET type, ActorId id) { return e.type == type && e.target == id; }

// How one event changes a condition of `id`; shared by the single queries and IsDistracted.
bool DrunkAfter(bool drunk, const Event& e, ActorId id) {
  if (e.source != id) return drunk;
  switch (e.type) {
    case ET::GotDrunk:
      return true;
    case ET::Sobers:
    // Remorse sobers him as surely as Sobers does. The fast switch in IsDistractedBeyondGrudge
    // lists the same endings.
    case ET::Remorseful_About:
    case ET::Suffers_Amnesia:
    case ET::Died:
    case ET::Received_Miracle_Cure:
      return false;
    default:
      return drunk;
  }
}

// Amnesia and sobering up do not cure sickness, unlike drunkenness; only his own death or miracle
// cure does.
bool SickAfter(bool sick, const Event& e, ActorId id) {
  if (e.source != id) return sick;
  switch (e.type) {
    case ET::BecomesIndigested:
      return true;
    case ET::Died:
    case ET::Received_Miracle_Cure:
      return false;
    default:
      return sick;
  }
}

// Something `id` is doing or undergoing in the event's own frame that keeps him busy.
bool BusyInFrame(const Event& e, ActorId id) {
  // Being bitten is the one case where he is the target rather than the source. The caller must
  // check that the event belongs to the asked frame, as nothing here does.
  if (About(e, ET::InfectingVampirism, id)) return true;
  if (e.source != id) return false;
  switch (e.type) {
    case ET::BeHatin:
    case ET::Getting_Sick_In_Jail:
    case ET::Reports_Crime_To:
    case ET::DragonSuitFrights:
    case ET::InfectingVampirism:
    case ET::CuredFromVampirism:
    case ET::Died:
    case ET::TurnsIntoMonster:
    case ET::TurnsIntoHuman:
      return true;
    default:
      return false;
  }
}

}  // namespace

EventList Died(const Story& story, int frame) {
  EventList out;
  if (!MayHave(story, ET::Died)) return out;
  ForEachUntil(story, frame, [&](const Event& e) {
    if (e.type == ET::Died) {
      out.push_back(&e);
    } else if (e.type == ET::Received_Miracle_Cure) {
      // Only deaths already listed are removed, so a death logged after the cure is listed again.
      // Two deaths with no cure between them both stay.
      ListOfEventExtensions::RemoveEventsWithSource(out, e.source);
    }
  });
  return out;
}

DeathCause GetDeathCause(const Story& story, int frame, ActorId id) {
  // The first of his deaths still in force, without building the whole list.
  if (!MayHaveAbout(story, id, {ET::Died})) return DeathCause::None;
  const Event* first = nullptr;
  ForEachAboutUntil(story, frame, id, [&](const Event& e) {
    if (e.source != id) return;
    // Later deaths do not replace the first. Deaths at frames 1 and 2 give the cause from frame 1;
    // with a cure at frame 3 and another death at frame 5, asking frame 5 gives the cause from
    // frame 5.
    if (e.type == ET::Died && first == nullptr) {
      first = &e;
    } else if (e.type == ET::Received_Miracle_Cure) {
      first = nullptr;
    }
  });
  return first ? first->deathCause : DeathCause::None;
}

bool IsDead(const Story& story, int frame, ActorId id) {
  // Death is read from the cause alone, so a Died event has to carry a cause other than None to
  // count here.
  return GetDeathCause(story, frame, id) != DeathCause::None;
}

bool IsAlive(const Story& story, int frame, ActorId id) {
  return id != ActorId::None && !IsDead(story, frame, id);
}

bool DiedHorribly(const Story& story, int frame, ActorId id) {
  // Looks at the first death in force only: somebody who died another way and is burnt to ash
  // afterwards does not qualify.
  const DeathCause cause = GetDeathCause(story, frame, id);
  return cause == DeathCause::TurnedToAsh || cause == DeathCause::SmittenByGod;
}

bool IsGhost(const Story& story, int frame, ActorId id) {
  if (!MayHaveAbout(story, id, {ET::Turns_Into_Ghost})) return false;
  return FlagAbout(
      story, frame, id, false, [&](const Event& e) { return By(e, ET::Turns_Into_Ghost, id); },
      [&](const Event& e) { return By(e, ET::Received_Miracle_Cure, id); });
}

bool IsCorpse(const Story& story, int frame, ActorId id) {
  // The grave test concerns the asked frame alone, so a dead character can be a corpse in one
  // frame and not in another.
  return IsDead(story, frame, id) &&
         GetAnchorForActor(story, frame, id) != AnchorType::Inside_Grave &&
         !IsGhost(story, frame, id);
}

// Holds for every living character; no particular event is needed.
bool IsSuicidal(const Story& story, int frame, ActorId id) { return IsAlive(story, frame, id); }

EventList ReceivedMiracleCure(const Story& story, int frame) {
  EventList out;
  if (!MayHave(story, ET::Received_Miracle_Cure)) return out;
  ForEachUntil(story, frame, [&](const Event& e) {
    if (e.type == ET::Received_Miracle_Cure) out.push_back(&e);
  });
  return out;
}

bool IsDraculaAlive(const Story& story, int frame) {
  // These are the only two events that can make the answer true. The cure check covers anybody's
  // cure, but the walk below accepts only Dracula's own.
  if (!MayHave(story, ET::DraculaPlacesCurseUponTheLand) && !MayHave(story, ET::Received_Miracle_Cure))
    return false;
  // The curse counts whoever is named in it, so this walks every event.
  bool alive = false;
  ForEachUntil(story, frame, [&](const Event& e) {
    // The state starts false, so before the curse this is false even where IsAlive says true for
    // Dracula. A curse logged after his death makes him count as alive again.
    if (e.type == ET::DraculaPlacesCurseUponTheLand || By(e, ET::Received_Miracle_Cure, ActorId::Dracula)) {
      alive = true;
    } else if (By(e, ET::Died, ActorId::Dracula)) {
      alive = false;
    }
  });
  return alive;
}

bool IsAvailable(const Story& story, int frame, ActorId id) {
  // Says nothing about life. Somebody who died at frame 3 is distracted at frame 3 but not by that
  // death at frame 4, which is why IsAvailableAndAlive asks separately.
  return IsCharacter(id) && IsActive(story, frame, id) && !IsDistracted(story, frame, id);
}

bool IsAvailableAndAlive(const Story& story, int frame, ActorId id) {
  return IsAvailable(story, frame, id) && IsAlive(story, frame, id);
}

bool IsDistractedBeyondGrudge(const Story& story, int frame, ActorId id, ActorId face) {
  // One pass for sleep, sickness, drink and the frame's own business, one switch per event: the
  // rules ask this of every character before nearly every step. Plain::IsDistractedBeyondGrudge
  // below is the same condition as it is defined, term by term.
  if (AnswersThePlainWay(story)) return Plain::IsDistractedBeyondGrudge(story, frame, id, face);
  // Most characters have none of the events that could keep them.
  static constexpr EventTypes kDistracting = {
      ET::BeHatin,     ET::Getting_Sick_In_Jail, ET::Reports_Crime_To, ET::DragonSuitFrights, ET::InfectingVampirism,
      ET::CuredFromVampirism, ET::Died,          ET::TurnsIntoMonster, ET::TurnsIntoHuman,    ET::VampireSleeps,
      ET::BecomesIndigested,  ET::GotDrunk};
  if (!MayHaveAbout(story, id, kDistracting)) return false;
  const bool inCrypt = SettingAt(story, frame) == Setting::Crypt;
  bool slept = false, sick = false, drunk = false, busy = false;
  ForEachAboutUntil(story, frame, id, [&](const Event& e) {
    const bool now = e.frame == frame;
    // Among other people's events only a bite received in the asked frame matters. Returning false
    // just moves on to the next event, and `busy` cannot lose a true value here because true ends
    // the walk.
    if (e.source != id) return busy = now && e.type == ET::InfectingVampirism && e.target == id;  // bitten
    switch (e.type) {
      case ET::BeHatin:
        // A grudge against `face` breaks out of the switch and the walk goes on, so sickness,
        // drink or another event can still distract him.
        if (now && e.target != face) return busy = true;
        break;
      case ET::Getting_Sick_In_Jail:
      case ET::Reports_Crime_To:
      case ET::DragonSuitFrights:
      case ET::InfectingVampirism:
      case ET::CuredFromVampirism:
      case ET::TurnsIntoMonster:
      case ET::TurnsIntoHuman:
        if (now) return busy = true;
        break;
      case ET::Died:
        // Stopping early leaves the other flags unfinished, which does no harm because `busy`
        // alone settles the result. A death in an earlier frame does not keep him busy but ends
        // sickness and drunkenness.
        if (now) return busy = true;
        sick = drunk = false;
        break;
      case ET::Received_Miracle_Cure: sick = drunk = false; break;
      // Nothing clears this flag. A sleep at frame 1 counts again in any later crypt frame, and
      // `inCrypt` keeps it from counting elsewhere.
      case ET::VampireSleeps: slept = true; break;
      case ET::BecomesIndigested: sick = true; break;
      case ET::GotDrunk: drunk = true; break;
      case ET::Sobers:
      case ET::Remorseful_About:
      case ET::Suffers_Amnesia: drunk = false; break;
      default: break;
    }
    return false;
  });
  return busy || (inCrypt && slept) || sick || drunk;
}

bool Plain::IsDistractedBeyondGrudge(const Story& story, int frame, ActorId id, ActorId face) {
  const bool inCrypt = SettingAt(story, frame) == Setting::Crypt;
  bool slept = false, sick = false, drunk = false, busy = false;
  // Walks the whole log without the early checks or early exit of the fast form, and must give the
  // same answer for every input.
  ForEachUntil(story, frame, [&](const Event& e) {
    const bool grudge = e.type == ET::BeHatin && e.source == id && e.target == face;
    if (e.frame == frame && !grudge && BusyInFrame(e, id)) busy = true;
    slept = slept || By(e, ET::VampireSleeps, id);
    sick = SickAfter(sick, e, id);
    drunk = DrunkAfter(drunk, e, id);
  });
  return busy || (inCrypt && slept) || sick || drunk;
}

bool IsDistracted(const Story& story, int frame, ActorId id) {
  // Nobody glares at None, so every grudge counts.
  return IsDistractedBeyondGrudge(story, frame, id, ActorId::None);
}

bool IsAsleep(const Story& story, int frame, ActorId id) {
  return SettingAt(story, frame) == Setting::Crypt && MayHaveAbout(story, id, {ET::VampireSleeps}) &&
         AnyAboutUntil(story, frame, id, [&](const Event& e) { return By(e, ET::VampireSleeps, id); });
}

bool IsDrunk(const Story& story, int frame, ActorId id) {
  bool drunk = false;
  if (!MayHaveAbout(story, id, {ET::GotDrunk})) return false;
  // The walk runs to the end because a later event can sober him or make him drunk again.
  ForEachAboutUntil(story, frame, id, [&](const Event& e) { drunk = DrunkAfter(drunk, e, id); });
  return drunk;
}

bool IsSick(const Story& story, int frame, ActorId id) {
  bool sick = false;
  if (!MayHaveAbout(story, id, {ET::BecomesIndigested})) return false;
  ForEachAboutUntil(story, frame, id, [&](const Event& e) { sick = SickAfter(sick, e, id); });
  return sick;
}

bool IsSickFromJail(const Story& story, int frame, ActorId id) {
  if (!MayHaveAbout(story, id, {ET::Getting_Sick_In_Jail})) return false;
  return FlagAbout(
      story, frame, id, false, [&](const Event& e) { return By(e, ET::Getting_Sick_In_Jail, id); },
      [&](const Event& e) { return About(e, ET::Frees, id); });
}

bool IsVampire(const Story& story, int frame, ActorId id) {
  // Nobody but Dracula turns without a bite.
  if (id != ActorId::Dracula && !MayHaveAbout(story, id, {ET::InfectingVampirism})) return false;
  // Anybody's miracle cure ends every vampire's curse, so this walks every event.
  bool vampire = id == ActorId::Dracula;
  // Bitten at frame 2, with somebody else miraculously cured at frame 4, he is a vampire at frames
  // 2 and 3 and not at 4. A bite after that turns him again. CuredFromVampirism, by contrast,
  // works only for its own source.
  ForEachUntil(story, frame, [&](const Event& e) {
    if (About(e, ET::InfectingVampirism, id)) {
      vampire = true;
    } else if (e.type == ET::Received_Miracle_Cure || By(e, ET::CuredFromVampirism, id)) {
      vampire = false;
    }
  });
  return vampire;
}

bool HasStake(const Story& story, int frame, ActorId id) {
  // Once given, the stake counts for the rest of the story; no event takes it away.
  return MayHaveAbout(story, id, {ET::GivesStakeTo}) &&
         AnyAboutUntil(story, frame, id, [&](const Event& e) { return About(e, ET::GivesStakeTo, id); });
}

bool IsWerewolf(const Story& story, int frame, ActorId id) {
  if (!MayHaveAbout(story, id, {ET::TurnsIntoMonster})) return false;
  return FlagAbout(
      story, frame, id, false, [&](const Event& e) { return By(e, ET::TurnsIntoMonster, id); },
      [&](const Event& e) { return By(e, ET::TurnsIntoHuman, id); });
}

bool IsKnight(const Story& story, int frame, ActorId id) {
  return id == ActorId::Knight ||
         (MayHaveAbout(story, id, {ET::TurnIntoKnight}) &&
          AnyAboutUntil(story, frame, id, [&](const Event& e) { return About(e, ET::TurnIntoKnight, id); }));
}

bool IsFeelingLonely(const Story& story, int frame, ActorId me) {
  return HasEvent(story, frame, ET::FeelingLonely, me);
}

bool IsDepressed(const Story& story, int frame, ActorId id) {
  if (!MayHaveAbout(story, id, {ET::FeelingLonely})) return false;
  // Only his own falling in love ends it; being loved by somebody else does not, nor does amnesia.
  return FlagAbout(
      story, frame, id, false, [&](const Event& e) { return By(e, ET::FeelingLonely, id); },
      [&](const Event& e) { return By(e, ET::FallsInLoveWith, id); });
}

bool IsResentful(const Story&, int, ActorId id) {
  return id == ActorId::Queen || id == ActorId::Tim;
}

bool IsSnakeInTree(const Story& story, int frame) {
  // Strictly earlier frames: the snake still hangs in the tree while the apple is taken.
  return !MayHaveAbout(story, ActorId::Snake, {ET::Takes_Apple_From}) ||
         !AnyAboutUntil(story, frame - 1, ActorId::Snake,
                        [](const Event& e) { return About(e, ET::Takes_Apple_From, ActorId::Snake); });
}

int GetApplesEaten(const Story& story, int frame, ActorId id) {
  int count = 0;
  if (!MayHaveAbout(story, id, {ET::Takes_Apple_From})) return 0;
  // Counts the apples he takes as source; amnesia does not reset the number.
  // HasEatenForbiddenApple asks the same events but stops at the first.
  ForEachAboutUntil(story, frame, id, [&](const Event& e) {
    if (By(e, ET::Takes_Apple_From, id)) ++count;
  });
  return count;
}

bool HasEatenForbiddenApple(const Story& story, int frame, ActorId id) {
  return MayHaveAbout(story, id, {ET::Takes_Apple_From}) &&
         AnyAboutUntil(story, frame, id, [&](const Event& e) { return By(e, ET::Takes_Apple_From, id); });
}

bool HasBeenSmitten(const Story& story, int frame, ActorId id) {
  return MayHaveAbout(story, id, {ET::SmittenByGod}) &&
         AnyAboutUntil(story, frame, id, [&](const Event& e) { return About(e, ET::SmittenByGod, id); });
}

bool HasBeenTempted(const Story& story, int frame, ActorId id) {
  return id == ActorId::EveGen ||
         (MayHaveAbout(story, id, {ET::TemptedBy}) &&
          AnyAboutUntil(story, frame, id, [&](const Event& e) { return By(e, ET::TemptedBy, id); }));
}

bool HasEverGotIndigestedWithApples(const Story& story, int frame, ActorId id) {
  if (!MayHaveAbout(story, id, {ET::BecomesIndigested})) return false;
  // Unlike IsSick, this survives death and a miracle cure, and it ends with amnesia, which leaves
  // the sickness itself in place.
  return FlagAbout(
      story, frame, id, false, [&](const Event& e) { return By(e, ET::BecomesIndigested, id); },
      [&](const Event& e) { return By(e, ET::Suffers_Amnesia, id); });
}

}  // namespace qh::story::Solver
