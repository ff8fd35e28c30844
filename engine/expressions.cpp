/*
 * Works out the pose, speech balloon and gaze that each actor and prop shows in one frame, from
 * the events logged there and the state queries. ComputeExpressions sorts the frame's events by a
 * fixed rank and applies them in turn, each overwriting what a lower one set. It then gives a
 * default pose to whoever stands in the frame without one, and last blanks the entries of those
 * who are absent. The results live in story.expressions, one entry per actor and frame, which
 * GetExpression reads back. The frame's events must all be logged first, because several poses
 * depend on whether another event happened in the same frame.
 */
#include "engine/expressions.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "engine/traits.h"
#include "story/queries.h"
#include "util/enum.h"
#include "util/stable_sort.h"

namespace qh::engine::Solver {

namespace {

using E = Expression;
using B = BalloonType;

// A frame outside the story counts as an Empty setting. The range test has to come before the
// cast, since -1 as a size_t would index far past the end.
Setting SettingOf(const Story& story, int frame) {
  if (frame < 0 || frame >= story.FrameCount()) return Setting::Empty;
  return story.settings[static_cast<std::size_t>(frame)];
}

// Which event decides an actor's pose when several of a frame name it: the later in this list
// wins. It is a list of its own, not the order of ET, because event types are only ever
// appended and a new one must not silently outrank every feeling that came before it.
constexpr ET kExpressionPriority[] = {
    ET::None, ET::AfraidOfTheDark, ET::SmilingAt, ET::FeelingAngry, ET::FeelingLonely, ET::FeelingSick,
    ET::FeelingWorried, ET::FeelingSad, ET::FeelingHappy, ET::BeHatin, ET::LooksAtMirror,
    ET::DraculaPlacesCurseUponTheLand, ET::Fears, ET::Envies, ET::BelievesCommittedInfidelity,
    ET::Takes_Crown_From, ET::Loses_Crown, ET::Sobers, ET::PlacedIntoGrave, ET::FallsInLoveWith,
    ET::DeclaresLove, ET::Reveals_As_Relative, ET::Stops_Loving, ET::Vampire_Frights, ET::Rejects_Love,
    ET::Rejects_Marriage, ET::Getting_Sick_In_Jail, ET::Heartbroken_By, ET::Turns_Into_Ghost, ET::Forgives,
    ET::HasLoveAffairWith, ET::Marries, ET::ConfessesOffense, ET::Believes_Is_Alive, ET::Believes_Died,
    ET::Believes_Crimed, ET::Believes_Was_Freed, ET::Believes_Has_Treasure, ET::Believes_Lost_Treasure,
    ET::Believes_Committed_Incest_With, ET::BelievesArrested, ET::BelievesSomeoneStoleMyTreasure,
    ET::Believes_Returned_Treasure_To, ET::Remorseful_About, ET::Reports_Crime_To, ET::Divorces, ET::Hates,
    ET::FeelingHeartbroken, ET::Sees_Ghost_Of, ET::FrightenedBy, ET::Shocked_By, ET::GhostFrights,
    ET::DragonSuitFrights, ET::AngryAtRejection, ET::AngryAtInfidelity, ET::AngryAtForLosingTreasure,
    ET::Rescues, ET::Arrests, ET::Kidnaps, ET::Insults, ET::Frees, ET::Character_Ages,
    ET::Received_Miracle_Cure, ET::Ignoring_Miracle, ET::Asks_For_Forgiveness_Honest,
    ET::Asks_For_Forgiveness_Dishonest, ET::Refuses_To_Forgive, ET::Suffers_Amnesia, ET::Put_Mask_Of,
    ET::Remove_Mask_Of, ET::I_Dont_Know_Man, ET::Believes_Lied_By, ET::Returns_Treasure_To,
    ET::Got_Treasure_From, ET::Steals_Treasure_From, ET::Loses_Treasure_Claim, ET::Lies_About_Death,
    ET::Slanders, ET::Declare_Relatives, ET::Reveals_Mask, ET::Time_Passed, ET::Takes_Apple_From,
    ET::GodJudgesGood, ET::GodJudgesBad, ET::Rejects_Apple_From, ET::Offers_Apple, ET::BecomesIndigested,
    ET::Put_On_Disguise, ET::Takes_Off_Disguise, ET::Sit_On_Throne, ET::PlacedCorpse, ET::DrunkSleeping,
    ET::BuriesInTomb, ET::PoisonsWineFor, ET::DrinksWine, ET::DrinksPoisonFromShelfFor, ET::GotDrunk,
    ET::VampireSleeps, ET::InfectingVampirism, ET::ShowGarlicTo, ET::GivesStakeTo, ET::CuredFromVampirism,
    ET::ReportingVampireTo, ET::VampireAvoidingSun, ET::BelievesIsVampire, ET::LaughesAt, ET::CriesAt,
    ET::TakesBath, ET::Tempts, ET::RejectsTemptationFrom, ET::TemptedBy, ET::TreeDried, ET::Died, ET::Murders,
    ET::Executes, ET::GodIsSad, ET::SlainDragon, ET::BeboteandoPara, ET::TurnsIntoMonster, ET::TurnsIntoHuman,
    ET::TurnIntoKnight, ET::SmittenByGod, ET::ShowExpression,
};
// The array takes its length from the initialiser, so this catches a list that is too short or too
// long. A list of the right length can still name one type twice and miss another, which the check
// on the ranks below catches.
static_assert(std::size(kExpressionPriority) == static_cast<std::size_t>(util::EnumCount<ET>()),
              "every event type has its place in the expression priority");

// The place of each event type in kExpressionPriority; -1 marks a missing type, -2 one listed twice.
constexpr std::array<int, util::EnumCount<ET>()> RanksOf(const ET (&order)[util::EnumCount<ET>()]) {
  // The rank array is indexed by the enum's own value, so the values of ET have to run from 0 to
  // the count less one without gaps.
  std::array<int, util::EnumCount<ET>()> rank{};
  for (int& r : rank) r = -1;
  for (std::size_t i = 0; i < std::size(order); ++i) {
    const auto t = static_cast<std::size_t>(order[i]);
    // The first sighting stores the position, any further one stores -2. A type listed at 5 and
    // again at 9 goes from -1 to 5 to -2, and a third listing leaves it at -2.
    rank[t] = rank[t] == -1 ? static_cast<int>(i) : -2;
  }
  return rank;
}
// Built at compile time, so sorting costs one array read per lookup and the assertion below can
// inspect it. For example None gets 0, SmilingAt 2 and FeelingSad 7.
constexpr std::array<int, util::EnumCount<ET>()> kExpressionRank = RanksOf(kExpressionPriority);
// Both failure marks are negative, so one sign test finds a missing type as well as a repeated
// one.
constexpr bool EveryTypeRankedOnce() {
  for (int r : kExpressionRank)
    if (r < 0) return false;
  return true;
}
static_assert(EveryTypeRankedOnce(), "each event type appears exactly once in the expression priority");

int ExpressionRank(ET type) { return kExpressionRank[static_cast<std::size_t>(type)]; }

// The entry of `id` in `frame`, appended (type None) when there is none yet. An index, because
// appending may move the entries. Only this appends entries, one per actor and frame, so the
// search may start at the end, where the frame being played keeps its own.
std::size_t EntryIndex(Story& story, int frame, ActorId id) {
  // The index is decremented inside the condition, so the unsigned counter visits size - 1 down to
  // 0 and stops without wrapping. An empty list skips the loop and goes straight to the append.
  for (std::size_t i = story.expressions.size(); i-- > 0;)
    if (story.expressions[i].id == id && story.expressions[i].frame == frame) return i;
  ExpressionEntry entry;
  entry.id = id;
  entry.frame = frame;
  // None means "no pose yet": ApplyDefaults fills in only entries that still hold it, so a new
  // entry must not start with a real pose.
  entry.expression.type = E::None;
  story.expressions.push_back(entry);
  return story.expressions.size() - 1;
}

// What one event sets for the actors it names, applied in type order by phase 1.
class EventExpressions {
 public:
  EventExpressions(Story& story, int frame) : story_(story), frame_(frame) {}

  // Prepares the event and the two gazes that the private helpers read, then picks the poses. A
  // type without a case, such as Fears, or a case whose condition fails, writes nothing, so the
  // pose of a lower-ranked event stays. An actor with SmilingAt (rank 2) and FallsInLoveWith in
  // one frame is first set to SmilingAt and ends as FallingInLove.
  void Apply(const Event& e) {
    e_ = &e;
    // An explicit lookingAt wins over the target. Both gazes are then turned into what really
    // stands in the frame, so mourning someone who lies in the grave looks at the Grave.
    const ActorId sourceLook = e.lookingAt != ActorId::None ? e.lookingAt : e.target;
    sourceGaze_ = CharacterOrGraveOrPictureOrCageOrMasked(story_, frame_, sourceLook);
    targetGaze_ = CharacterOrGraveOrPictureOrCageOrMasked(story_, frame_, e.source);
    const Story& s = story_;
    const int f = frame_;

    switch (e.type) {
      case ET::AfraidOfTheDark: Source(E::Afraid_Alone); break;
      case ET::SmilingAt: Source(E::SmilingAt); break;
      case ET::FeelingAngry: Source(E::AngryAtSelf); break;
      case ET::FeelingLonely: Source(E::Sad_At_Self, B::Lonely); break;
      case ET::FeelingSick: Source(E::I_Dont_Know); break;
      case ET::FeelingWorried: Source(E::Worried); break;
      // The gaze is None only when the event names neither a lookingAt nor a target; the feeling
      // is then turned inward. FeelingHappy follows the same rule.
      case ET::FeelingSad: Source(sourceGaze_ != ActorId::None ? E::Sad_At : E::Sad_At_Self); break;
      case ET::FeelingHappy: Source(sourceGaze_ != ActorId::None ? E::Happy_At : E::Happy_At_Myself); break;
      case ET::BeHatin: Source(E::AngryAt); break;
      case ET::LooksAtMirror:
        SourceLookingAt(E::Idle, ActorId::Mirror_Reflection);
        Target(E::Idle);
        break;
      case ET::Envies:
        // When the envied one is not the one looked at, a balloon has to show who is meant. With
        // no lookingAt the gaze falls back to the target, but the balloon still appears because
        // None differs from the target.
        if (e.target != e.lookingAt) Source(E::Envious_At, B::ThinkingAbout, e.target);
        else Source(E::Envious_At);
        break;
      // The flag is written through the reference that Set returns. When the source is None that
      // reference is the scratch entry, so the write touches no actor.
      case ET::PlacedIntoGrave: Source(E::Inside_Grave).soundsOnlyWhenPlaced = true; break;
      case ET::FallsInLoveWith: Source(E::FallingInLove); break;
      case ET::DeclaresLove: Source(E::Having_Love_Affair); break;
      case ET::Reveals_As_Relative:
        Source(E::Revealing_As_Relative);
        Target(E::LearningAboutRelative);
        break;
      case ET::Stops_Loving: Source(E::Breaking_Up); break;
      case ET::Vampire_Frights: Source(E::Vampire_Hissing); break;
      case ET::Rejects_Love:
      case ET::Rejects_Marriage: Rejection(); break;
      case ET::Getting_Sick_In_Jail: Source(E::Sick_In_Jail); break;
      case ET::Heartbroken_By:
      case ET::FeelingHeartbroken:
        // The test uses the resolved gaze, not the raw target: if the source cannot see a face
        // there, the heartbreak is shown as a balloon instead of a look.
        if (CanSeeFace(s, f, e.source, sourceGaze_)) Source(E::Heartbreaking);
        else Source(E::Sad_At_Self, B::Heartbreak);
        break;
      case ET::Forgives: Source(E::Forgiving); break;
      case ET::HasLoveAffairWith: Source(E::Having_Love_Affair); break;
      case ET::Marries: Source(e.marriage_loveless ? E::Marrying_Someone_I_Despise : E::Marrying); break;
      case ET::ConfessesOffense: Source(E::Confessing, B::TalkingAbout, e.confesses_infidelityWith); break;
      case ET::Believes_Died:
        if (IsAlive(s, f, e.source)) {
          // Hatred is tested before care, so someone who both hates and cares about the deceased
          // looks smug. With neither feeling, or with a dead believer, the earlier pose stays.
          if (Hates(s, f, e.source, e.target)) Source(E::Smug);
          else if (CaresAbout(s, f, e.source, e.target)) Source(E::Heartbreaking);
        }
        break;
      case ET::Remorseful_About: Source(E::Remorseful, B::Remorseful_About, e.target); break;
      case ET::Reports_Crime_To: Report(); break;
      case ET::Hates:
        // Hatred becomes a pose only when the hated one is the one being looked at. Otherwise the
        // event leaves the source's earlier pose alone.
        if (e.target == e.lookingAt)
          Source(E::HatingAt, e.hateReason == HateReason::You_Got_My_Crown ? B::Envy_Crown : B::None);
        break;
      case ET::Sees_Ghost_Of:
        // A ghost is not shocked by another ghost and keeps whatever pose it had.
        if (IsGhost(s, f, e.source)) break;
        if (CaresAbout(s, f, e.source, e.target))
          Source(HasEvent(s, f, ET::Heartbroken_By, e.source, e.target) ? E::Shocked_Heartbroken : E::Shocked_Sad);
        else Source(E::Shocked_Horrified);
        break;
      case ET::Shocked_By: Shocked(); break;
      case ET::GhostFrights: Source(E::Ghost_Frightening); break;
      case ET::DragonSuitFrights: Source(E::DragonSuitBeingScary); break;
      case ET::AngryAtRejection: Source(E::AngryAt); break;
      case ET::AngryAtInfidelity: Source(E::Shocked_Angry_Heartbroken); break;
      case ET::AngryAtForLosingTreasure: Source(E::AngryAtSelf, B::ThinkingAbout, e.target); break;
      case ET::Rescues: Source(E::Idle); break;
      case ET::Arrests:
        Source(E::Arresting);
        Target(E::Being_Arrested);
        break;
      case ET::Kidnaps:
        Source(E::Kidnapping);
        Target(IsHeartbrokenBy(s, f, e.target, e.source) ? E::Being_Kidnapped_Heartbroken : E::Being_Kidnapped);
        break;
      case ET::Insults: Source(E::Insulting, B::Insulting); break;
      case ET::Frees:
        // Asked of the frame before: by now the release has emptied the cage, and with it the
        // kidnapping that made the freer the captor.
        Source(IsKidnapperOf(s, f - 1, e.source, e.target) && IsRemorsefulAbout(s, f, e.source, e.target)
                   ? E::Freeing_Victim_Remorseful
                   : E::Freeing_Victim_Horrified);
        break;
      case ET::Received_Miracle_Cure: Source(E::Resurrecting).soundsOnlyWhenPlaced = true; break;
      case ET::Ignoring_Miracle: Source(E::IgnoringMiracle); break;
      case ET::Asks_For_Forgiveness_Honest:
      case ET::Asks_For_Forgiveness_Dishonest:
        // The answer is a separate event with the roles reversed: the one asked is the source of
        // Forgives. It is looked up in the whole frame, so it counts although Forgives has a lower
        // rank and was applied earlier.
        Source(HasEvent(s, f, ET::Forgives, e.target, e.source) ? E::Being_Forgiven : E::Being_Not_Forgiven);
        break;
      case ET::Refuses_To_Forgive: Source(E::Refuses_To_Forgive); break;
      case ET::Suffers_Amnesia: Source(E::Amnesiac).soundsOnlyWhenPlaced = true; break;
      case ET::Put_Mask_Of: Source(E::Wearing_Mask_Idle); break;
      case ET::I_Dont_Know_Man: Source(E::I_Dont_Know).soundsOnlyWhenPlaced = true; break;
      case ET::Returns_Treasure_To: SourceLookingAt(E::Returns_Treasure, ActorId::Treasure_Chest); break;
      case ET::Got_Treasure_From: SourceLookingAt(E::Got_Treasure, ActorId::Treasure_Chest); break;
      case ET::Steals_Treasure_From: SourceLookingAt(E::Stole_Treasure, ActorId::Treasure_Chest); break;
      case ET::Lies_About_Death: Source(E::Talking); break;
      case ET::Takes_Apple_From: Source(E::Taking_Apple_From_Tree); break;
      case ET::GodJudgesGood: Target(E::BeingPraisedByGod); break;
      case ET::GodJudgesBad: Target(E::Sad_At_Self); break;
      case ET::Rejects_Apple_From: Source(E::Rejecting); break;
      case ET::Offers_Apple: Source(OfferedApple()); break;
      case ET::BecomesIndigested:
        Source(HasEvent(s, f, ET::Takes_Apple_From, e.source) ? E::IndigestedWithApples : E::Indigested);
        break;
      case ET::Takes_Off_Disguise: Source(E::Taking_Off_Disguise); break;
      case ET::PlacedCorpse: Source(Corpse(GetDeathCause(s, f, e.source))); break;
      case ET::PoisonsWineFor:
        // The source looks at the shelf, not at the intended victim, who appears in the balloon
        // only. That is why this calls Set directly instead of Source.
        Set(e.source, E::Grabs_Poison_From_Shelf, B::ThinkingAboutDeadCharacter, e.target, ActorId::CellarShelf);
        break;
      case ET::DrinksWine:
        // The table is a prop that this event does not name, so its pose is set here as well.
        // Since the entry is then no longer None, the Table_PoisonIdle default cannot replace it.
        Prop(ActorId::CellarTable, WineState(s, f).poisonedFor != ActorId::None ? E::Table_PoisonBeingDrunk
                                                                                 : E::Table_WineBeingDrunk);
        Source(E::Drinking);
        break;
      case ET::DrinksPoisonFromShelfFor:
        // The gaze is the drinker's own id, so the pose is turned on the drinker and not on the
        // one the poison is drunk for.
        Set(e.source, E::Drinks_Poison_From_Shelf, B::Heartbreak, ActorId::None, e.source);
        break;
      case ET::VampireSleeps: Source(E::Vampire_Sleeping); break;
      case ET::InfectingVampirism:
        Source(E::Infecting_Vampirism);
        Target(E::Being_Infected_Vampirism);
        break;
      case ET::ShowGarlicTo:
        Source(e.showGarlicSad ? E::Showing_Garlic_Sad : E::Showing_Garlic);
        Target(E::Sick_From_Garlic);
        break;
      case ET::GivesStakeTo:
        Target(E::Receiving_Stake);
        if (e.givesStakeTellToKill != ActorId::None)
          Source(e.givesStakeSad ? E::Giving_Stake_Sad : E::Giving_Stake, B::ReportingVampire, e.givesStakeTellToKill);
        else Source(e.givesStakeSad ? E::Giving_Stake_Sad : E::Giving_Stake);
        break;
      case ET::CuredFromVampirism: Target(E::Recovering_From_Vampirism); break;
      case ET::ReportingVampireTo:
        Source(CaresAbout(s, f, e.source, e.reportingVampire) ? E::Reporting_Vampire_Sad : E::Reporting_Vampire_Scared,
               B::ReportingVampire, e.reportingVampire);
        break;
      case ET::VampireAvoidingSun:
        Source(HasEvent(s, f, ET::Heartbroken_By, e.source) ? E::Dracula_Avoiding_Sun_Heartbroken
                                                             : E::Dracula_Avoiding_Sun);
        break;
      case ET::LaughesAt: Source(E::Laughing_At); break;
      case ET::CriesAt:
        // Crying about someone whose face cannot be seen needs a balloon to show who it is about.
        // This test uses the event's target itself, not the resolved gaze.
        if (!CanSeeFace(s, f, e.source, e.target)) Source(E::Crying_At, B::ThinkingAbout, e.target);
        else Source(E::Crying_At);
        break;
      case ET::RejectsTemptationFrom: Source(E::Rejecting_Temptation); break;
      case ET::Died: Died(); break;
      case ET::Murders: Murder(); break;
      case ET::Executes: Source(E::Executes); break;
      case ET::TurnsIntoMonster: Source(E::TurningIntoMonster); break;
      case ET::TurnsIntoHuman: Source(E::TurningIntoHuman); break;
      case ET::TurnIntoKnight:
        Source(E::GrantingKnighthood);
        Target(E::Happy_At);
        break;
      case ET::SmittenByGod: Source(E::BeingSmittenByGod); break;
      // Ranked last of all types, so a pose asked for outright beats every other event of the
      // frame. Its type may also be None, which ApplyDefaults respects.
      case ET::ShowExpression: Source(e.showExpression, e.showExpression_BalloonType, e.showExpression_BalloonChar); break;
      default: break;
    }
  }

 private:
  // Characters get all four fields; a prop only shows a pose. No one stands behind None.
  ExpressionInfo& Set(ActorId id, E type, B balloon, ActorId balloonChar, ActorId lookingAt) {
    // Events without a source or target reach this line often enough that callers need not test
    // for None. They get a freshly reset scratch entry, whose contents are never read back into
    // the story.
    if (id == ActorId::None) return scratch_ = ExpressionInfo{};
    // The reference points into a vector that may move on the next append, so callers use it at
    // once and do not keep it.
    ExpressionInfo& info = story_.expressions[EntryIndex(story_, frame_, id)].expression;
    info.type = type;
    if (IsCharacter(id)) {
      info.balloonType = balloon;
      info.balloonCharacter = balloonChar;
      info.lookingAt = lookingAt;
    }
    return info;
  }
  ExpressionInfo& Source(E type, B balloon = B::None, ActorId balloonChar = ActorId::None) {
    return Set(e_->source, type, balloon, balloonChar, sourceGaze_);
  }
  // For poses with a fixed gaze, such as the treasure chest or the mirror, which replaces the one
  // worked out in Apply.
  ExpressionInfo& SourceLookingAt(E type, ActorId lookingAt) {
    return Set(e_->source, type, B::None, ActorId::None, lookingAt);
  }
  // The target looks back at the source, or at whatever stands for the source in this frame.
  ExpressionInfo& Target(E type) { return Set(e_->target, type, B::None, ActorId::None, targetGaze_); }
  void Prop(ActorId id, E type) {
    story_.expressions[EntryIndex(story_, frame_, id)].expression.type = type;
  }

  // Picks the pose from the reason recorded on the event, not from a fresh compatibility test, so
  // it shows why the rejection was made when it was logged.
  void Rejection() {
    const Event& e = *e_;
    switch (e.rejectionReason) {
      case Compatibility::FearYou: Source(E::Shocked_Horrified); break;
      case Compatibility::Incestuous: Source(E::Rejecting_Horrified); break;
      case Compatibility::AlreadyMarried: Source(E::Rejecting, B::Reject_For, e.rejectedFor); break;
      case Compatibility::WantsCrown: Source(E::Rejecting, B::Reject_I_Want_King); break;
      case Compatibility::Faithful:
        if (e.rejectedFor != ActorId::None)
          Source(e.rejection_SadRejection ? E::Rejecting_Sad : E::Rejecting, B::Reject_For, e.rejectedFor);
        else Source(E::Rejecting);
        break;
      case Compatibility::Mispaired: {
        const SexualOrientation o = GetSexualOrientation(story_, frame_, e.source);
        const Gender g = GetGender(e.source);
        const bool hetero = o == SexualOrientation::Heterosexual, homo = o == SexualOrientation::Homosexual;
        B balloon = B::None;
        // The balloon names the gender the rejecter likes. A heterosexual man and a homosexual
        // woman both get Reject_I_Like_Women, the other two pairings get Reject_I_Like_Men, and
        // any other combination rejects without a balloon.
        if ((hetero && g == Gender::Male) || (homo && g == Gender::Female)) balloon = B::Reject_I_Like_Women;
        else if ((hetero && g == Gender::Female) || (homo && g == Gender::Male)) balloon = B::Reject_I_Like_Men;
        Source(E::Rejecting, balloon);
        break;
      }
      case Compatibility::HateYou: {
        const EventList hatreds = HatesEvents(story_, frame_, e.source);
        const bool kidnapped = std::any_of(hatreds.begin(), hatreds.end(), [](const Event* h) {
          return h->hateReason == HateReason::Kidnapped_Me;
        });
        Source(E::Rejecting_Angry, kidnapped ? B::Reject_I_Hate_You_Kidnapper : B::None);
        break;
      }
      default: Source(E::Rejecting); break;
    }
  }

  void Report() {
    const Event& e = *e_;
    const BelievesCrimed& crime = e.reportsCrime;
    // An unknown criminal leaves only the victim to show. This has to be tested first; the
    // remaining branches may then assume that a criminal was named.
    if (crime.criminal == ActorId::None) {
      Source(E::Reporting_Crime, B::Reporting_Victim, crime.victim);
    } else if (crime.criminal == e.source) {
      // Owning up to a theft points at the chest, not at whoever lost it.
      Source(E::Reporting_Crime, B::Reporting_Victim,
             crime.crime == Crime::Theft ? ActorId::Treasure_Chest : crime.victim);
    } else {
      Source(E::Reporting_Crime, B::Reporting_Offender, crime.criminal);
    }
  }

  void Shocked() {
    const Event& e = *e_;
    // Horror is the starting value, so any kind of shock without a case of its own shows it.
    E type = E::Shocked_Horrified;
    switch (e.shocked_Type) {
      case Shock::Angry: type = E::Shocked_Angry; break;
      case Shock::Happy: type = E::Shocked_Happy; break;
      case Shock::HappyAndInLove: type = E::Shocked_Happy_And_In_Love; break;
      case Shock::Frightened: type = E::Shocked_Frightened; break;
      case Shock::Heartbreak: type = E::Shocked_Heartbroken; break;
      default: break;
    }
    if (e.shocked_ThinkingAbout != ActorId::None) Source(type, B::ThinkingAbout, e.shocked_ThinkingAbout);
    else Source(type);
  }

  E OfferedApple() const {
    const Event& e = *e_;
    if (e.target == ActorId::AdamGen) {
      // The frame before is asked first because the second question also covers earlier frames.
      // Indigestion in frame 2 gives Offers_Apple_Indigestion for an offer in frame 2 and
      // Offers_Apple_Ashamed for one in frame 3.
      if (HasEverGotIndigestedWithApples(story_, frame_ - 1, ActorId::AdamGen)) return E::Offers_Apple_Ashamed;
      if (HasEverGotIndigestedWithApples(story_, frame_, ActorId::AdamGen)) return E::Offers_Apple_Indigestion;
    }
    if (HasEvent(story_, frame_, ET::Takes_Apple_From)) return E::Offers_Apple_Successfully;
    return E::Offers_Apple_Refused;
  }

  // The pose of a body placed in the frame, chosen by how the actor died. Died below picks the
  // pose for the moment of death, so one cause can give two poses: Staked is Receiving_Stake there
  // and Turned_To_Ash here.
  static E Corpse(DeathCause cause) {
    switch (cause) {
      case DeathCause::TurnedToAsh:
      case DeathCause::Staked: return E::Turned_To_Ash;
      case DeathCause::Beheading: return E::Severed_Head;
      case DeathCause::SmittenByGod: return E::CorpseSmittenByGod;
      default: return E::Skeleton;
    }
  }

  // Causes without a case set nothing, so the victim keeps the pose of an earlier event. Murders
  // ranks above Died, so a staked vampire first gets Receiving_Stake here and then
  // Vampire_Being_Staked from Murder.
  void Died() {
    const Event& e = *e_;
    switch (e.deathCause) {
      case DeathCause::TurnedToAsh: Source(E::Turning_To_Ash); break;
      case DeathCause::Staked: Source(E::Receiving_Stake); break;
      case DeathCause::Fright: Source(E::Died_Of_Fright); break;
      case DeathCause::Poisoning:
        // Only the one who drank at the study table slumps in the chair.
        if (GetAnchorForActor(story_, frame_, e.source) == AnchorType::StudyChair) Source(E::Died_Of_Poisoning_Sitting);
        break;
      case DeathCause::SmittenByGod: Source(E::CorpseSmittenByGod); break;
      case DeathCause::Slaying: Source(E::Dragon_Dead); break;
      case DeathCause::Calcinated: Source(E::Dying_Of_Dragon_Breath); break;
      case DeathCause::Sickness: Source(E::Dying_Of_Sickness); break;
      case DeathCause::MauledByMonster: Source(E::Dying_Of_Monster_Mauling); break;
      default: break;
    }
  }

  void Murder() {
    const Event& e = *e_;
    // The special cases return before the reasons are looked at, and their order matters. Staking
    // comes first, being the one that also poses the victim; a mask mistake then beats a ghost's
    // fright, and both hide the motive balloon.
    if (e.murder_Reason == MurderReason::StakedVampire) {
      Source(E::Murdering_Stake);
      Target(E::Vampire_Being_Staked);
      return;
    }
    if (e.murder_MaskMistake) {
      Source(E::Shocked_Horrified);
      return;
    }
    if (IsGhost(story_, frame_, e.source)) {
      Source(E::Murdering_By_Ghost_Fright);
      return;
    }
    switch (e.murder_Reason) {
      case MurderReason::EnviesTreasure: Source(E::Murdering, B::Kill_Because_Treasure); break;
      case MurderReason::EnviesCrown:
        // A crowned killer has no crown left to want.
        Source(E::Murdering, IsCrowned(story_, frame_, e.source) ? B::None : B::Kill_Because_King);
        break;
      case MurderReason::RejectedMe: Source(E::Murdering, B::Kill_Because_Heartbreak); break;
      case MurderReason::Infidelity: Source(E::Murdering, B::Kill_Because_Jealousy, e.murder_ThinkingAbout); break;
      default: Source(E::Murdering); break;
    }
  }

  Story& story_;
  const int frame_;
  // Points at the event being applied and is set by Apply, so the helpers below it may be called
  // only from there. Appending expressions does not move the events, so the pointer stays good
  // throughout.
  const Event* e_ = nullptr;
  ActorId sourceGaze_ = ActorId::None;
  ActorId targetGaze_ = ActorId::None;
  // Takes the writes meant for ActorId::None, so Set can always return a reference.
  ExpressionInfo scratch_;
};

// Phase 2, step 3: what a prop (or God) shows without an event of its own. None: no rule.
E PropDefault(const Story& story, int frame, ActorId a) {
  auto happened = [&](ET type) { return HasEvent(story, frame, type); };
  // Turns the cage state into one of four poses. The lever and the cage both go through it, so the
  // two cannot disagree about the state.
  auto cage = [&](E open, E opening, E closed, E closing) {
    switch (GetCageState(story, frame)) {
      case CageState::Open: return open;
      case CageState::Opening: return opening;
      case CageState::Closed: return closed;
      case CageState::Closing: return closing;
    }
    // Reached only if the state is none of the four named values; the function must return
    // something on that path too.
    return open;
  };
  switch (a) {
    case ActorId::Guillotine: return happened(ET::Executes) ? E::Guillotine_Killing : E::Idle;
    case ActorId::Disguise_Dresser:
      // Taking the suit off is tested before putting it on, so a frame with both shows the dresser
      // taking it back.
      if (happened(ET::Takes_Off_Disguise)) return E::Dresser_Taking_Off_Suit;
      if (happened(ET::Put_On_Disguise)) return E::Dresser_Putting_On_Suit;
      return CurrentDisguised(story, frame) == ActorId::None ? E::Dresser_With_Suit : E::Dresser_Empty;
    case ActorId::CellarTable:
      return WineState(story, frame).poisonedFor != ActorId::None ? E::Table_PoisonIdle : E::None;
    case ActorId::Cage_Lever:
      return cage(E::Cage_Lever_Open, E::Cage_Lever_Opening, E::Cage_Lever_Closed, E::Cage_Lever_Closing);
    case ActorId::Cage: return cage(E::CageOpen, E::CageOpening, E::CageClosed, E::CageClosing);
    case ActorId::Crown_Stand: return IsCrownAvailable(story, frame) ? E::Stand_With_Crown : E::Stand_Without_Crown;
    case ActorId::God:
      // The first match wins, from the gravest down: a frame in which God judges one actor good
      // and another bad shows God_Disappointed.
      if (happened(ET::SmittenByGod)) return E::God_Angry;
      if (happened(ET::GodJudgesBad)) return E::God_Disappointed;
      if (happened(ET::GodJudgesGood)) return E::God_Happy;
      if (happened(ET::GodIsSad)) return E::God_Sad;
      return E::God_Neutral;
    default: return E::None;
  }
}

// Phase 2, step 5: the pose one sight gives, or None when it gives none.
E SightOf(const Story& story, int frame, ActorId a, ActorId s, ActorId sf) {
  // A caged actor is judged by the cage first: the captor gloats and anyone who believes in the
  // arrest frowns. If neither applies, the ordinary feelings below decide.
  if (IsCaged(story, frame, s)) {
    if (sf == BelievesKidnap(story, frame, a).victim) return E::CaptorGloating;
    if (BelievesIsArrested(story, frame, a, sf)) return E::FrowningAt;
  }
  // Vampirism is asked of the actor actually seen, while the grudges below are asked of the face
  // shown. A hated character behind another's mask therefore does not draw HatingAt on their own
  // account.
  const bool aVampire = IsVampire(story, frame, a), sVampire = IsVampire(story, frame, s);
  if (aVampire && sVampire && IsAlive(story, frame, s)) return E::Vampire_Hissing;
  if (sVampire && !aVampire && CaresAbout(story, frame, a, s)) return E::Sad_At;
  if (IsGhost(story, frame, a)) return E::None;  // the dead no longer hold grudges
  if (Hates(story, frame, a, sf)) return E::HatingAt;
  if (IsAngryAt(story, frame, a, sf)) return E::AngryAt;
  if (IsRemorsefulAbout(story, frame, a, sf) || IsHeartbrokenBy(story, frame, a, sf)) return E::Sad_At;
  if (Fears(story, frame, a, sf)) return E::Fearing;
  return E::None;
}

void ApplyDefaults(Story& story, int frame, ActorId a) {
  // Creates the entry if no event named this actor, so everyone active in the frame has one. The
  // index is kept and the entry fetched anew at each use, which holds even if the list moves.
  const std::size_t index = EntryIndex(story, frame, a);
  auto info = [&]() -> ExpressionInfo& { return story.expressions[index].expression; };

  // A living wearer of the suit gets a suit pose even when an event has already set another, so
  // this stands before the early return. Only the type changes; the balloon and gaze from the
  // events remain.
  if (a != ActorId::None && CurrentDisguised(story, frame) == a && IsAlive(story, frame, a)) {
    auto did = [&](ET type) { return HasEvent(story, frame, type, a); };
    E suit = E::DragonSuitIdle;
    // The first match wins: falling sick in jail hides a lever pull, and any of these hides
    // putting the suit on.
    if (did(ET::Getting_Sick_In_Jail)) suit = E::DragonSuitSickInJail;
    else if (did(ET::Kidnaps) || did(ET::Arrests)) suit = E::DragonSuitLeverDown;
    else if (did(ET::Frees)) suit = E::DragonSuitLeverUp;
    else if (did(ET::Put_On_Disguise)) suit = E::Putting_On_Dragon_Disguise;
    info().type = suit;
  }
  // The second test covers a ShowExpression that asks for None. Without it, that deliberate blank
  // would be taken for a missing pose and turned into Idle.
  if (info().type != E::None || HasEvent(story, frame, ET::ShowExpression, a)) return;

  if (const E prop = PropDefault(story, frame, a); prop != E::None) info().type = prop;

  if (SettingOf(story, frame) == Setting::Graveyard && IsAvailableAndAlive(story, frame, a)) {
    const ActorId buried = CharacterInGrave(story, frame);
    // At the grave of someone they do not care about, the living only shrug. The pose is then no
    // longer None, so the sights below are skipped.
    if (buried != ActorId::None && !CaresAbout(story, frame, a, buried)) info().type = E::I_Dont_Know;
  }

  const ActorSet seen = CharsICanSee(story, frame, a);
  if (info().type == E::None) {
    for (ActorId s : seen) {
      // The gaze is set even when the sight gives no pose, so a character who ends up Idle still
      // looks at someone.
      info().lookingAt = s;
      if (const E sight = SightOf(story, frame, a, s, ActorFace(story, frame, s)); sight != E::None)
        info().type = sight;
    }
  }
  // With nobody in view, feelings turn on the self, and anger goes before heartbreak. This does
  // not test for None, so it also replaces the shrug from the graveyard.
  if (seen.Empty() && IsAvailableAndAlive(story, frame, a)) {
    if (!AngryEvents(story, frame, a).empty()) info().type = E::AngryAtSelf;
    else if (!HeartbrokenBy(story, frame, a).Empty()) info().type = E::Heartbroken_At_Self;
  }
  // The last resort: past this point the entry of an active actor has a pose, so None is left to
  // mean a deliberate blank or an absent actor.
  if (info().type == E::None) info().type = IsVampire(story, frame, a) ? E::Idle_Vampire : E::Idle;
}

}  // namespace

// Finds what to look at when `id` is meant: the actor if present, else whatever represents them in
// the frame. The first match wins, in the order suit, grave, picture, lie balloon, mask. If
// nothing represents them, `id` comes back unchanged, so a result other than None does not prove
// that anyone is there.
ActorId CharacterOrGraveOrPictureOrCageOrMasked(const Story& story, int frame, ActorId id) {
  if (id == ActorId::None || IsActive(story, frame, id)) return id;
  if (id == ActorId::Dragon) {
    const ActorId suited = CurrentDisguised(story, frame);
    if (suited != ActorId::None && IsActive(story, frame, suited)) return suited;
  }
  // The early return has ruled out None, so an empty grave, picture or balloon cannot match here.
  if (CharacterInGrave(story, frame) == id) return ActorId::Grave;
  if (CharacterInPicture(story, frame) == id) return ActorId::Picture;
  if (CharacterInLieBalloon(story, frame) == id) {
    const Setting setting = SettingOf(story, frame);
    if (setting == Setting::Lie_Death) return ActorId::Lie_Death_Balloon;
    if (setting == Setting::Lie_Slander) return ActorId::Lie_Slander_Balloon;
  }
  // Someone absent whose mask is being worn is looked at through the wearer.
  if (CurrentMaskWearer(story, frame) != ActorId::None && CurrentMaskId(story, frame) == id)
    return CurrentMaskWearer(story, frame);
  return id;
}

// The phases must run in this order: defaults fill only what the events left open, and blanking
// comes last because events may have created entries for actors who are not in the frame. The
// blanking also goes over earlier frames but leaves later ones alone.
void ComputeExpressions(Story& story, int frame) {
  // Phase 1: the frame's events, lowest priority first, so the highest one wins for each actor.
  EventList events = EventsAt(story, frame);
  // The sort has to be stable: events of one type have equal rank and keep their order, so of two
  // ShowExpression events for one actor the later in the list wins.
  util::StableSort(events.begin(), events.end(),
                   [](const Event* a, const Event* b) { return ExpressionRank(a->type) < ExpressionRank(b->type); });
  EventExpressions apply(story, frame);
  for (const Event* e : events) apply.Apply(*e);

  // Phase 2: defaults for everyone standing in the frame, props included.
  for (ActorId a : ActiveChars(story, frame)) ApplyDefaults(story, frame, a);

  // Phase 3: nobody shows anything in a frame they are not in.
  for (ExpressionEntry& entry : story.expressions)
    if (entry.frame <= frame && !IsActive(story, entry.frame, entry.id)) entry.expression.type = E::None;
}

void ComputeExpressions(FrameContext& ctx) { ComputeExpressions(ctx.story, ctx.frame); }

// Returns a copy, so it stays valid when the list grows. An actor without an entry for the frame
// reads as Idle, whereas one blanked by ComputeExpressions reads as None.
ExpressionInfo GetExpression(const Story& story, int frame, ActorId id) {
  for (const ExpressionEntry& entry : story.expressions)
    if (entry.id == id && entry.frame == frame) return entry.expression;
  ExpressionInfo idle;
  idle.type = E::Idle;
  return idle;
}

}  // namespace qh::engine::Solver
