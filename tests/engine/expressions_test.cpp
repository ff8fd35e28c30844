/*
 * Checks which pose, gaze and thought balloon a character or prop ends up with, given the events
 * in a story's log. Many tests script a story with the builder, run the compute pass over its
 * frames, then read the stored result back and compare either four fields through a shared helper
 * or the pose alone. Forced expressions go in between building and computing. The props test lets
 * the solver lay out the scenery and then swaps in its own log, and the last test runs the solver
 * end to end. Event frames carry meaning: a row in the frame under test is an action under way, an
 * earlier row is a state that may still hold, and frame -1 lies before the story.
 */
#include "engine/expressions.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/story_builder.h"

namespace qh::engine {
namespace {

using testing::EventRow;
using testing::LevelBuilder;
using testing::StoryBuilder;
using A = ActorId;
using E = Expression;
using B = BalloonType;

// Computes the expressions of every frame in order, as the driver does after each frame.
Story Computed(StoryBuilder builder) {
  // The builder arrives by value, so a caller can pass a temporary chain or a named builder and
  // keep its own copy unchanged.
  Story story = builder.Build();
  for (int f = 0; f < story.FrameCount(); ++f) Solver::ComputeExpressions(story, f);
  return story;
}

// The expected result for one actor. The defaults are expectations too: a row that leaves out the
// gaze or the balloon asserts that there is none, so {E::Idle} fails if the actor looks at
// anybody.
struct Shown {
  E type;
  ActorId lookingAt = A::None;
  B balloon = B::None;
  ActorId balloonChar = A::None;
};

// Compares the four fields with non-fatal checks, so one run reports each field that differs. The
// trace adds the actor's name, because the failure line inside this helper is the same for all
// callers.
void ExpectShown(const Story& story, int frame, ActorId id, const Shown& want) {
  SCOPED_TRACE(util::EnumName(id));
  const ExpressionInfo got = Solver::GetExpression(story, frame, id);
  EXPECT_EQ(got.type, want.type) << util::EnumName(got.type);
  EXPECT_EQ(got.lookingAt, want.lookingAt) << util::EnumName(got.lookingAt);
  EXPECT_EQ(got.balloonType, want.balloon) << util::EnumName(got.balloonType);
  EXPECT_EQ(got.balloonCharacter, want.balloonChar) << util::EnumName(got.balloonCharacter);
}

// Romeo is the source of two events in one frame, and the marriage must win although it is logged
// first. An implementation that simply kept the last row written would show him falling in love.
TEST(Expressions, HighestEventTypeWins) {
  // FallsInLoveWith sorts before Marries whatever order they were written in.
  const Story story = Computed(StoryBuilder({Setting::Marriage})
                                   .Place(A::Romeo, 0, 0)
                                   .Place(A::Juliet, 0, 1)
                                   .Log({{0, ET::Marries, A::Romeo, A::Juliet},
                                         {0, ET::FallsInLoveWith, A::Romeo, A::Juliet},
                                         {0, ET::FallsInLoveWith, A::Juliet, A::Romeo}}));
  ExpectShown(story, 0, A::Romeo, {E::Marrying, A::Juliet});
  // Juliet is merely the target of the marriage, so her own event decides her pose: being married
  // by someone does not make her show Marrying.
  ExpectShown(story, 0, A::Juliet, {E::FallingInLove, A::Romeo});
}

// Romeo has an event of his own in frame 1, which would normally give him a falling-in-love pose.
// The forced entry must survive the compute pass and replace it.
TEST(Expressions, ShowExpressionForcesPoseAndBalloon) {
  Story story = StoryBuilder({Setting::Throne, Setting::Murder})
                    .Place(A::King, 0, 0)
                    .Place(A::Tim, 1, 0)
                    .Place(A::Romeo, 1, 1)
                    .Log({{1, ET::FallsInLoveWith, A::Romeo, A::Tim}})
                    .Build();
  // This call names no pose and no gaze. The expected result shows that it supplies the thinking
  // throne pose itself and makes the King look at himself.
  Solver::AddExpressionThroneBalloon(story, 0, A::King, B::ThinkingAbout, A::Queen);
  Solver::AddExpression(story, 1, A::Romeo, A::Tim, E::BeingStabbed);
  // Passing Tim as his own target makes him look at himself, which differs from looking at nobody:
  // the check below expects A::Tim, not A::None.
  Solver::AddExpression(story, 1, A::Tim, A::Tim, E::MurdererBored);
  for (int f = 0; f < 2; ++f) Solver::ComputeExpressions(story, f);
  ExpectShown(story, 0, A::King, {E::Sitting_On_Throne_Thinking, A::King, B::ThinkingAbout, A::Queen});
  ExpectShown(story, 1, A::Romeo, {E::BeingStabbed, A::Tim});
  ExpectShown(story, 1, A::Tim, {E::MurdererBored, A::Tim});
}

// Juliet rejects Romeo in frame 1 while the stored reason varies. The reason picks the pose, and
// the balloon appears where there is something to name: Faithful with Tim gives Reject_For Tim,
// but Faithful with nobody named gives no balloon and, despite the sad flag, the plain Rejecting
// pose.
TEST(Expressions, RejectionsShowTheirReason) {
  auto rejection = [](Compatibility reason, ActorId rejectedFor = A::None, bool sad = false) {
    // The returned setter runs after this lambda has ended, so it must capture the reason, the
    // rival and the flag by copy; references to the parameters would dangle.
    return [=](Event& e) {
      e.rejectionReason = reason;
      e.rejectedFor = rejectedFor;
      e.rejection_SadRejection = sad;
    };
  };
  struct Case {
    const char* name;
    std::function<void(Event&)> detail;
    // Rows logged ahead of the rejection to give it a past. With HateYou as the reason in both
    // rows, an earlier hatred marked Kidnapped_Me is what turns a silent angry rejection into one
    // with the kidnapper balloon.
    std::vector<EventRow> extra;
    Shown shown;
  } cases[] = {
      {"fear", rejection(Compatibility::FearYou), {}, {E::Shocked_Horrified, A::Romeo}},
      {"kin", rejection(Compatibility::Incestuous), {}, {E::Rejecting_Horrified, A::Romeo}},
      {"married", rejection(Compatibility::AlreadyMarried, A::Tim), {},
       {E::Rejecting, A::Romeo, B::Reject_For, A::Tim}},
      {"wants the crown", rejection(Compatibility::WantsCrown), {},
       {E::Rejecting, A::Romeo, B::Reject_I_Want_King}},
      {"faithful and sad", rejection(Compatibility::Faithful, A::Tim, true), {},
       {E::Rejecting_Sad, A::Romeo, B::Reject_For, A::Tim}},
      {"faithful", rejection(Compatibility::Faithful, A::Tim), {}, {E::Rejecting, A::Romeo, B::Reject_For, A::Tim}},
      {"faithful to nobody named", rejection(Compatibility::Faithful, A::None, true), {}, {E::Rejecting, A::Romeo}},
      // Everyone is bisexual or asexual, so a mispairing names no preference.
      {"mispaired", rejection(Compatibility::Mispaired), {}, {E::Rejecting, A::Romeo}},
      {"hatred", rejection(Compatibility::HateYou), {}, {E::Rejecting_Angry, A::Romeo}},
      {"hatred of a kidnapper", rejection(Compatibility::HateYou),
       {{0, ET::Hates, A::Juliet, A::Tim, [](Event& e) { e.hateReason = HateReason::Kidnapped_Me; }}},
       {E::Rejecting_Angry, A::Romeo, B::Reject_I_Hate_You_Kidnapper}},
      {"unimpressed", rejection(Compatibility::Unimpressed), {}, {E::Rejecting, A::Romeo}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StoryBuilder b({Setting::Castle, Setting::Castle});
    b.Place(A::Juliet, 1, 0).Place(A::Romeo, 1, 1);
    for (const EventRow& row : c.extra) b.Log({row});
    b.Log({{1, ET::Rejects_Love, A::Juliet, A::Romeo, c.detail}});
    // The builder is copied into the helper, and the story it returns is a temporary that lives
    // until this check has finished.
    ExpectShown(Computed(b), 1, A::Juliet, c.shown);
  }
}

// The Thief is the reporter in all cases, so the criminal field alone decides whom the balloon
// names. No criminal, or the reporter himself, gives the victim; a third person such as Tim gives
// the offender.
TEST(Expressions, CrimeReportsNameTheOffenderOrTheVictim) {
  auto report = [](Crime crime, ActorId victim, ActorId criminal) {
    return [=](Event& e) { e.reportsCrime = BelievesCrimed{crime, victim, criminal, A::None}; };
  };
  struct Case {
    const char* name;
    std::function<void(Event&)> detail;
    B balloon;
    // The actor drawn in the balloon, which need not be the victim in the report: for a theft from
    // the Merchant it is the Treasure_Chest, while for a murder it is the dead Romeo.
    ActorId shows;
  } cases[] = {
      {"no known criminal", report(Crime::Murder, A::Romeo, A::None), B::Reporting_Victim, A::Romeo},
      {"the thief owns up", report(Crime::Theft, A::Merchant, A::Thief), B::Reporting_Victim, A::Treasure_Chest},
      {"a murderer owns up", report(Crime::Murder, A::Romeo, A::Thief), B::Reporting_Victim, A::Romeo},
      {"someone else did it", report(Crime::Murder, A::Romeo, A::Tim), B::Reporting_Offender, A::Tim},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Story story = Computed(StoryBuilder({Setting::Report})
                                     .Place(A::Thief, 0, 0)
                                     .Place(A::King, 0, 1)
                                     .Log({{0, ET::Reports_Crime_To, A::Thief, A::King, c.detail}}));
    ExpectShown(story, 0, A::Thief, {E::Reporting_Crime, A::King, c.balloon, c.shows});
  }
}

// Tim kills Romeo in frame 1, and the reason, the mask mistake and Tim's own past select his pose
// and balloon. The mask mistake replaces the murder pose altogether, and a killer who is already a
// ghost frightens his victim instead of striking.
TEST(Expressions, MurderAndDeathPoses) {
  auto murder = [](MurderReason reason, ActorId thinking = A::None, bool mistake = false) {
    return [=](Event& e) {
      e.murder_Reason = reason;
      e.murder_ThinkingAbout = thinking;
      e.murder_MaskMistake = mistake;
    };
  };
  struct Case {
    const char* name;
    std::function<void(Event&)> detail;
    // Earlier rows that change what the killer is by the time he acts. Taking the crown in frame 0
    // removes the Kill_Because_King balloon from the same EnviesCrown murder, since Tim already
    // has what he would be killing for.
    std::vector<EventRow> before;
    Shown killer;
    // The victim's pose, which stays Idle except for a staking, where the victim has a matching
    // pose of its own.
    E victim;
  } cases[] = {
      {"for the treasure", murder(MurderReason::EnviesTreasure), {},
       {E::Murdering, A::Romeo, B::Kill_Because_Treasure}, E::Idle},
      {"for the crown", murder(MurderReason::EnviesCrown), {}, {E::Murdering, A::Romeo, B::Kill_Because_King},
       E::Idle},
      {"a crowned killer wants no crown", murder(MurderReason::EnviesCrown),
       {{0, ET::Takes_Crown_From, A::Tim, A::None}}, {E::Murdering, A::Romeo}, E::Idle},
      {"jealousy", murder(MurderReason::Infidelity, A::Juliet), {},
       {E::Murdering, A::Romeo, B::Kill_Because_Jealousy, A::Juliet}, E::Idle},
      {"the wrong face behind a mask", murder(MurderReason::Hate, A::None, true), {}, {E::Shocked_Horrified, A::Romeo},
       E::Idle},
      {"a stake", murder(MurderReason::StakedVampire), {}, {E::Murdering_Stake, A::Romeo}, E::Vampire_Being_Staked},
      {"a ghost frightens to death", murder(MurderReason::Hate),
       {{0, ET::Turns_Into_Ghost, A::Tim, A::Tim}}, {E::Murdering_By_Ghost_Fright, A::Romeo}, E::Idle},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StoryBuilder b({Setting::Castle, Setting::Murder});
    b.Place(A::Tim, 1, 0).Place(A::Romeo, 1, 1);
    for (const EventRow& row : c.before) b.Log({row});
    b.Log({{1, ET::Murders, A::Tim, A::Romeo, c.detail}});
    const Story story = Computed(b);
    ExpectShown(story, 1, A::Tim, c.killer);
    // The victim's gaze and balloon are left unchecked, so a change there will not show up in this
    // test.
    EXPECT_EQ(Solver::GetExpression(story, 1, A::Romeo).type, c.victim);
  }

  auto cause = [](DeathCause d) { return [=](Event& e) { e.deathCause = d; }; };
  // Both deaths carry the same cause and differ in the setting of their frame, which isolates the
  // setting as the reason for the different poses.
  const Story study = Computed(StoryBuilder({Setting::Study, Setting::Castle})
                                   .Place(A::Romeo, 0, 0)
                                   .Place(A::Juliet, 1, 0)
                                   .Log({{0, ET::Died, A::Romeo, A::Romeo, cause(DeathCause::Poisoning)},
                                         {1, ET::Died, A::Juliet, A::Juliet, cause(DeathCause::Poisoning)}}));
  EXPECT_EQ(Solver::GetExpression(study, 0, A::Romeo).type, E::Died_Of_Poisoning_Sitting);
  // Poisoned anywhere but the study chair, the death shows no pose of its own.
  EXPECT_EQ(Solver::GetExpression(study, 1, A::Juliet).type, E::Idle);
}

// The remorseful pose needs two things at once: the freer must be the captor and must feel remorse
// about the captive. Tim with remorse meets both; Tim without it and the Knight with it each miss
// one, and both fall back to the horrified pose.
TEST(Expressions, AReleaseShowsWhetherTheFreerWasTheCaptor) {
  // Frame 0: Tim kidnaps Mary into the cage. Frame 1: whatever remorse the case writes.
  // Frame 2: someone outside the cage lets her out; the release itself empties the cage.
  struct Case {
    const char* name;
    ActorId freer;
    std::vector<EventRow> remorse;
    E shown;
  } cases[] = {
      {"the remorseful captor", A::Tim, {{1, ET::Remorseful_About, A::Tim, A::Mary}}, E::Freeing_Victim_Remorseful},
      {"the captor without remorse", A::Tim, {}, E::Freeing_Victim_Horrified},
      {"a remorseful stranger", A::Knight, {{1, ET::Remorseful_About, A::Knight, A::Mary}},
       E::Freeing_Victim_Horrified},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StoryBuilder b({Setting::Dungeon, Setting::Remorse, Setting::Dungeon});
    // Mary sits in slot 2 of the dungeon as the captive, while the freer stands in slot 0. Nobody
    // is placed in the middle frame, because the remorse row alone carries the state forward.
    b.Place(A::Tim, 0, 0).Place(A::Mary, 0, 2).Place(c.freer, 2, 0).Place(A::Mary, 2, 2);
    b.Log({{0, ET::Kidnaps, A::Tim, A::Mary}});
    // This list may be empty, in which case the frame between the kidnapping and the release
    // contributes no event.
    b.Log(c.remorse);
    b.Log({{2, ET::Frees, c.freer, A::Mary}});
    ExpectShown(Computed(b), 2, c.freer, {c.shown, A::Mary});
  }
}

TEST(Expressions, GazeFollowsMasksAndSkipsAbsentActors) {
  // Romeo wears the Prince's mask; Juliet falls for the Prince, who is not there himself.
  const Story story = Computed(StoryBuilder({Setting::PrinceMask, Setting::Castle})
                                   .Place(A::Romeo, 0, 0)
                                   .Place(A::Romeo, 1, 0)
                                   .Place(A::Juliet, 1, 1)
                                   .Log({{0, ET::Put_Mask_Of, A::Romeo, A::Prince},
                                         {1, ET::FallsInLoveWith, A::Juliet, A::Prince},
                                         {1, ET::Arrests, A::Juliet, A::Mary}}));
  EXPECT_EQ(Solver::CharacterOrGraveOrPictureOrCageOrMasked(story, 1, A::Prince), A::Romeo);
  EXPECT_EQ(Solver::CharacterOrGraveOrPictureOrCageOrMasked(story, 1, A::Tim), A::Tim);
  // Juliet has two events in this frame and the arrest outranks the love, so she looks at Mary.
  // That gaze stays on Mary even though she is not placed here.
  ExpectShown(story, 1, A::Juliet, {E::Arresting, A::Mary});
  // Mary's entry was written by the arrest but she is not in the frame: she shows nothing.
  EXPECT_EQ(Solver::GetExpression(story, 1, A::Mary).type, E::None);
  // Without an entry at all, an actor is idle.
  EXPECT_EQ(Solver::GetExpression(story, 0, A::Mary).type, E::Idle);
}

// With no event of their own in the frame, actors take a pose from older events and from who
// stands beside them. The log is confined to frame 0, so the poses expected in frames 1 to 4 show
// that hatred, vampirism and heartbreak persist.
TEST(Expressions, DefaultsFromWhatIsSeenAndFelt) {
  const Story story = Computed(
      StoryBuilder({Setting::Castle, Setting::Castle, Setting::Castle, Setting::LoveNight, Setting::Castle})
          // Frame 0: Romeo alone, nothing happened: idle.
          .Place(A::Romeo, 0, 0)
          // Frame 1: Tim sees Romeo, whom he hates, then Juliet, about whom he feels nothing.
          .Place(A::Tim, 1, 0)
          .Place(A::Romeo, 1, 1)
          .Place(A::Juliet, 1, 1)
          // Frame 2: Mina alone after her bite.
          .Place(A::Mina, 2, 0)
          // Frame 3: Dracula and Mina, both vampires: they hiss at each other.
          .Place(A::Dracula, 3, 0)
          .Place(A::Mina, 3, 1)
          // Frame 4: Juliet heartbroken and alone.
          .Place(A::Juliet, 4, 0)
          .Log({{0, ET::Hates, A::Tim, A::Romeo},
                {0, ET::InfectingVampirism, A::Dracula, A::Mina},
                {0, ET::Heartbroken_By, A::Juliet, A::Romeo}}));
  ExpectShown(story, 0, A::Romeo, {E::Idle});
  // Pose and gaze come from different people here: the hatred is for Romeo, yet the gaze lands on
  // Juliet, who was placed after him. Having no feelings about Juliet does not cancel the hating
  // pose.
  ExpectShown(story, 1, A::Tim, {E::HatingAt, A::Juliet});
  ExpectShown(story, 1, A::Romeo, {E::Idle, A::Juliet});
  ExpectShown(story, 2, A::Mina, {E::Idle_Vampire});
  ExpectShown(story, 3, A::Dracula, {E::Vampire_Hissing, A::Mina});
  // The heartbreak was caused by Romeo, who is not in this frame, so the pose turns inward and no
  // gaze is expected.
  ExpectShown(story, 4, A::Juliet, {E::Heartbroken_At_Self});
}

// Tim's anger at Juliet is logged in frame 0. Alone in frame 1 he shows it, but at the burial in
// frame 2 the indifferent pose takes precedence over that same anger.
TEST(Expressions, AngerAloneAndIndifferenceAtABurial) {
  const Story story = Computed(StoryBuilder({Setting::Castle, Setting::Castle, Setting::Graveyard})
                                   .Place(A::Tim, 1, 0)
                                   .Place(A::Tim, 2, 0)
                                   .Place(A::Romeo, 2, 1)
                                   .Log({{0, ET::AngryAtRejection, A::Tim, A::Juliet},
                                         {2, ET::PlacedIntoGrave, A::Romeo, A::Romeo}}));
  ExpectShown(story, 1, A::Tim, {E::AngryAtSelf});
  // The gaze is expected to be empty as well: Tim does not look at Romeo, unlike the mourner
  // below, who does.
  ExpectShown(story, 2, A::Tim, {E::I_Dont_Know});
  // Read directly instead of through the helper, because Shown has no field for the sound flag.
  const ExpressionInfo buried = Solver::GetExpression(story, 2, A::Romeo);
  EXPECT_EQ(buried.type, E::Inside_Grave);
  EXPECT_TRUE(buried.soundsOnlyWhenPlaced);

  // Someone who cares about the buried one is not indifferent.
  const Story mourning = Computed(StoryBuilder({Setting::Graveyard})
                                      .Place(A::Juliet, 0, 0)
                                      .Place(A::Romeo, 0, 1)
                                      .Log({{-1, ET::FallsInLoveWith, A::Juliet, A::Romeo},
                                            {0, ET::PlacedIntoGrave, A::Romeo, A::Romeo}}));
  ExpectShown(mourning, 0, A::Juliet, {E::Idle, A::Romeo});
}

// Tim puts on the suit in frame 0 and acts in frame 1, where his event would otherwise choose an
// ordinary pose. While he is disguised, the event merely selects among suit poses, with the idle
// one for an event such as Insults that has none.
TEST(Expressions, TheDragonSuitOverridesEverything) {
  struct Case {
    const char* name;
    ET event;
    E suit;
  } cases[] = {
      {"kidnapping pulls the lever", ET::Kidnaps, E::DragonSuitLeverDown},
      {"freeing pushes it up", ET::Frees, E::DragonSuitLeverUp},
      {"sick in jail", ET::Getting_Sick_In_Jail, E::DragonSuitSickInJail},
      {"otherwise idle", ET::Insults, E::DragonSuitIdle},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Story story = Computed(StoryBuilder({Setting::Disguise, Setting::Dungeon})
                                     .Place(A::Tim, 0, 0)
                                     .Place(A::Tim, 1, 0)
                                     .Place(A::Mary, 1, 2)
                                     .Log({{0, ET::Put_On_Disguise, A::Tim, A::Tim}, {1, c.event, A::Tim, A::Mary}}));
    EXPECT_EQ(Solver::GetExpression(story, 1, A::Tim).type, c.suit);
  }
  // The frame in which the suit goes on is a separate case: the wearer shows the dressing pose,
  // not a suit pose, and the dresser prop plays its half of the action.
  const Story dressing = Computed(StoryBuilder({Setting::Disguise})
                                      .Place(A::Tim, 0, 0)
                                      .Place(A::Disguise_Dresser, 0, 1, true)
                                      .Log({{0, ET::Put_On_Disguise, A::Tim, A::Tim}}));
  EXPECT_EQ(Solver::GetExpression(dressing, 0, A::Tim).type, E::Putting_On_Dragon_Disguise);
  EXPECT_EQ(Solver::GetExpression(dressing, 0, A::Disguise_Dresser).type, E::Dresser_Putting_On_Suit);
}

TEST(Expressions, PropsShowTheStateOfTheStory) {
  struct Case {
    const char* name;
    Setting setting;
    // Frame 1 is the one examined, so a row's frame decides between movement and rest. An arrest
    // in frame 1 shows the cage closing; the same arrest in frame 0 leaves the lever closed, and a
    // release in frame 1 then shows it opening.
    std::vector<EventRow> log;
    ActorId prop;
    E shown;
  } cases[] = {
      {"an idle guillotine", Setting::Gallows, {}, A::Guillotine, E::Idle},
      {"an execution", Setting::Gallows, {{1, ET::Executes, A::King, A::Romeo}}, A::Guillotine, E::Guillotine_Killing},
      {"an open cage", Setting::Dungeon, {}, A::Cage, E::CageOpen},
      {"a cage closing on its prisoner", Setting::Dungeon, {{1, ET::Arrests, A::King, A::Romeo}}, A::Cage,
       E::CageClosing},
      {"a closed cage's lever", Setting::Dungeon, {{0, ET::Arrests, A::King, A::Romeo}}, A::Cage_Lever,
       E::Cage_Lever_Closed},
      {"a lever opening", Setting::Dungeon,
       {{0, ET::Arrests, A::King, A::Romeo}, {1, ET::Frees, A::Juliet, A::Romeo}}, A::Cage_Lever,
       E::Cage_Lever_Opening},
      {"an unclaimed crown", Setting::Throne, {}, A::Crown_Stand, E::Stand_With_Crown},
      {"a crown worn", Setting::Throne, {{-1, ET::Takes_Crown_From, A::King, A::None}}, A::Crown_Stand,
       E::Stand_Without_Crown},
      {"a neutral God", Setting::Judgment, {}, A::God, E::God_Neutral},
      {"God smites", Setting::Judgment,
       {{1, ET::GodJudgesGood, A::God, A::AdamGen}, {1, ET::SmittenByGod, A::AdamGen, A::AdamGen}}, A::God,
       E::God_Angry},
      {"a poisoned glass waits", Setting::Study, {{0, ET::PoisonsWineFor, A::Tim, A::Romeo}}, A::CellarTable,
       E::Table_PoisonIdle},
      {"an innocent table", Setting::Study, {}, A::CellarTable, E::Idle},
      {"a dresser with its suit", Setting::Disguise, {}, A::Disguise_Dresser, E::Dresser_With_Suit},
      {"an empty dresser", Setting::Disguise, {{0, ET::Put_On_Disguise, A::Tim, A::Tim}}, A::Disguise_Dresser,
       E::Dresser_Empty},
  };
  const levels::LevelSpec level = LevelBuilder(LevelID::Editor_Level, 2).spec;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The driver fixes the setting's props; the hand-written log supplies the story.
    Story story = Solver::Solve(StoryConfig{{Setting::Castle, c.setting}, {}}, level);
    // The solver has already written a log and expressions for this arrangement. Both must go, or
    // its events would mix with the scripted ones and old entries could answer for the new pass;
    // the placed actors are kept.
    story.events.clear();
    story.expressions.clear();
    for (const EventRow& row : c.log) StoryBuilder::AppendTo(story, row);
    for (int f = 0; f < 2; ++f) Solver::ComputeExpressions(story, f);
    // When God both judges someone good and smites him in one frame, the angry pose is the one
    // expected, so that row also checks precedence between two events.
    EXPECT_EQ(Solver::GetExpression(story, 1, c.prop).type, c.shown) << util::EnumName(
        Solver::GetExpression(story, 1, c.prop).type);
  }
}

// No event is scripted here, so the results depend on the solver's own rules, initial state and
// props. Mina is in the level's cast but is not placed by the arrangement.
TEST(Expressions, SolveWritesEveryFramesExpressions) {
  const levels::LevelSpec level =
      LevelBuilder(LevelID::Editor_Level, 2).Actors({A::King, A::Queen, A::Dracula, A::Mina}).spec;
  const Story story = Solver::Solve(
      StoryConfig{{Setting::Castle, Setting::Throne},
                  {{A::King, 0, 0, false}, {A::Queen, 0, 1, false}, {A::Dracula, 1, 0, false}}},
      level);
  // The royal couple, married before the story, look at each other.
  ExpectShown(story, 0, A::King, {E::Idle, A::Queen});
  ExpectShown(story, 0, A::Queen, {E::Idle, A::King});
  // Dracula on the throne, alone: the crown is worn by the royals, so the throne rule has him
  // think of the king instead of sitting down; the forced pose wins over a vampire's idle one.
  ExpectShown(story, 1, A::Dracula, {E::Sitting_On_Throne_Thinking, A::Dracula, B::ThinkingAbout, A::King});
  // The arrangement does not mention the stand; the solver adds it for the throne setting. It is
  // bare because the crown is already worn when the story begins.
  EXPECT_EQ(Solver::GetExpression(story, 1, A::Crown_Stand).type, E::Stand_Without_Crown);
  // Comparing the two truth values for inequality demands that exactly one holds: an active
  // actor's entry must have a pose, and an entry for an actor not active in its frame must be
  // None.
  for (const ExpressionEntry& entry : story.expressions)
    EXPECT_NE(entry.expression.type == E::None, Solver::IsActive(story, entry.frame, entry.id))
        << util::EnumName(entry.id) << " in frame " << entry.frame;
}

}  // namespace
}  // namespace qh::engine
