/*
 * Checks how the story engine turns characters placed in scenes into love, marriage, kinship and
 * heartbreak events. The tests reach the engine by two routes: either an arrangement text is
 * solved from frame 0, or a prepared event log is laid down and one chosen frame is played on top
 * of it, which gives states that are awkward to stage. Small row builders pair an event with a
 * test of its reason fields, and the tables list events that must be in the log beside events that
 * must not. The fixture near the end solves arrangements against loaded campaign levels and also
 * asks whether the level's named goals are reached, so its specs have to be loaded before a level
 * is looked up.
 */
#include "engine/rules_love.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/compatibility.h"
#include "engine/solver.h"
#include "levels/campaign.h"
#include "story/queries.h"
#include "support/event_rows.h"
#include "support/event_table.h"
#include "support/frame_player.h"
#include "support/story_builder.h"
#include "support/story_cases.h"

namespace qh::engine {
namespace {

using testing::CastLevel;
using testing::CheckPlayed;
using testing::CheckStories;
using testing::EventRow;
using testing::ExpectedEvent;
using testing::FramePlayer;
using testing::HateFor;
using testing::LevelBuilder;
using testing::LogHasNo;
using testing::LogMismatch;
using testing::PlayedCase;
using testing::Self;
using testing::ShockedBy;
using testing::ShowsExpression;
using testing::SolveArrangement;
using testing::StoryBuilder;

using A = ActorId;

// Counts by frame and type without looking at who acts or who is acted on. A zero therefore rules
// the event out for the whole frame, which is stronger than checking that one particular pair is
// missing.
int Count(const Story& story, int frame, ET type) {
  int n = 0;
  // The comparison binds tighter than the assignment, so the sum grows by one when both conditions
  // hold and by zero otherwise.
  for (const Event& e : story.events) n += e.frame == frame && e.type == type;
  return n;
}

// Builds the row for a refusal of either kind, with type choosing between love and marriage. The
// reason and the person it is for become two separate named checks, so a mismatch can be told
// apart by name. Passing None for rejectedFor is a real demand: the event must name nobody.
ExpectedEvent Rejection(int frame, ET type, ActorId by, ActorId of, Compatibility reason,
                        ActorId rejectedFor) {
  ExpectedEvent row{frame, type, by, of};
  // The lambda copies reason because the row, and the check stored in it, outlive this call; a
  // reference to the parameter would dangle by the time the log is examined.
  row.checks.push_back({"rejectionReason == " + util::EnumName(reason),
                        [reason](const Event& e) { return e.rejectionReason == reason; }});
  row.checks.push_back({"rejectedFor == " + util::EnumName(rejectedFor),
                        [rejectedFor](const Event& e) { return e.rejectedFor == rejectedFor; }});
  return row;
}

// The first actor is the one who suffers and the second the one who caused it, so Heartbreak(0,
// Queen, King, Infidelity) reads as the Queen broken by the King. The reason check matters because
// the same pair can be heartbroken for different causes in different frames.
ExpectedEvent Heartbreak(int frame, ActorId who, ActorId by, HeartbreakReason reason) {
  ExpectedEvent row{frame, ET::Heartbroken_By, who, by};
  row.checks.push_back({"heartbreakReason == " + util::EnumName(reason),
                        [reason](const Event& e) { return e.heartbreakReason == reason; }});
  return row;
}

// The relation states what a is to b. A declaration therefore gives two rows with the actors
// swapped and the relation reversed: Romeo to Juliet as Parent, Juliet to Romeo as Child.
ExpectedEvent Relatives(int frame, ET type, ActorId a, ActorId b, Relation relation) {
  ExpectedEvent row{frame, type, a, b};
  row.checks.push_back({"familyRelation == " + util::EnumName(relation),
                        [relation](const Event& e) { return e.familyRelation == relation; }});
  return row;
}

// Covers one side of a wedding. A full wedding logs a Marries event for each partner, so tests
// that care about both sides call this twice with the actors exchanged.
ExpectedEvent Marries(int frame, ActorId a, ActorId b, bool loveless) {
  ExpectedEvent row{frame, ET::Marries, a, b};
  row.checks.push_back({loveless ? "loveless" : "for love",
                        [loveless](const Event& e) { return e.marriage_loveless == loveless; }});
  return row;
}

// Shorthand for placing a character in a played frame. The anchor is the position in the scene,
// and its meaning depends on the setting: in an Affair 0 is the bush and 1 and 2 are the lovers,
// while a LoveDay puts the lovers at 0 and 1.
Actor At(ActorId id, int frame, int anchor) { return Actor{id, frame, anchor, false}; }

// Passed as the last element of a seeded Died row, where it fills in the cause after the four
// basic fields are set. Seeded deaths bypass the rules that would otherwise record a cause.
void Natural(Event& e) { e.deathCause = DeathCause::Natural; }

// ---- Marriage ------------------------------------------------------------------------------

TEST(MarriageRule, ConsentRefusalKinAndCrown) {
  // In the arrangement text the first part lists one setting per frame and every later part is
  // actor, frame, position. After it come the rows that must appear and then those that must not.
  // The fourth story traces as follows: Romeo marries Juliet in frame 0, Edgar marries Eleonora in
  // frame 1, and in frame 2 the two husbands meet at the altar, so each refusal names the
  // speaker's own wife. In the kin story the horror replaces the usual course, which is why even a
  // refusal is listed as absent.
  CheckStories({
      {"two who love each other marry: both fall, both declare, left marries first",
       {A::Romeo, A::Juliet},
       "Marriage|Romeo,0,0|Juliet,0,1",
       {{0, ET::FallsInLoveWith, A::Romeo, A::Juliet},
        {0, ET::FallsInLoveWith, A::Juliet, A::Romeo},
        {0, ET::DeclaresLove, A::Romeo, A::Juliet},
        {0, ET::DeclaresLove, A::Juliet, A::Romeo},
        Marries(0, A::Romeo, A::Juliet, false),
        Marries(0, A::Juliet, A::Romeo, false)},
       {{0, ET::Rejects_Marriage, A::Romeo, A::Juliet},
        {0, ET::Rejects_Marriage, A::Juliet, A::Romeo},
        {0, ET::Takes_Crown_From, A::Romeo, A::Juliet},
        {0, ET::Takes_Crown_From, A::Juliet, A::Romeo}}},
      {"the uncrowned bride takes the king's crown by marriage",
       {A::King, A::Juliet},
       "Marriage|Juliet,0,0|King,0,1",
       {Marries(0, A::Juliet, A::King, false),
        {0, ET::Takes_Crown_From, A::Juliet, A::King,
         {QH_EVENT_FIELD(tookCrownFrom_Marriage, true)}},
        Marries(0, A::King, A::Juliet, false)},
       {{0, ET::Takes_Crown_From, A::King, A::Juliet}}},
      {"a married groom refuses, naming his wife; the bride who loves him is heartbroken",
       {A::Romeo, A::Juliet, A::Eleonora},
       "Marriage,Marriage|Romeo,0,0|Juliet,0,1|Romeo,1,0|Eleonora,1,1",
       {{1, ET::FallsInLoveWith, A::Eleonora, A::Romeo},
        {1, ET::DeclaresLove, A::Eleonora, A::Romeo},
        Rejection(1, ET::Rejects_Marriage, A::Romeo, A::Eleonora, Compatibility::AlreadyMarried, A::Juliet),
        Heartbreak(1, A::Eleonora, A::Romeo, HeartbreakReason::Rejection),
        {1, ET::FeelingHeartbroken, A::Eleonora, A::Romeo}},
       {{1, ET::FallsInLoveWith, A::Romeo, A::Eleonora},
        {1, ET::DeclaresLove, A::Romeo, A::Eleonora},
        {1, ET::Marries, A::Romeo, A::Eleonora},
        {1, ET::Marries, A::Eleonora, A::Romeo}}},
      {"when neither consents the right one refuses first",
       {A::Romeo, A::Juliet, A::Edgar, A::Eleonora},
       "Marriage,Marriage,Marriage|Romeo,0,0|Juliet,0,1|Edgar,1,0|Eleonora,1,1|Romeo,2,0|Edgar,2,1",
       {Rejection(2, ET::Rejects_Marriage, A::Edgar, A::Romeo, Compatibility::AlreadyMarried, A::Eleonora),
        Rejection(2, ET::Rejects_Marriage, A::Romeo, A::Edgar, Compatibility::AlreadyMarried, A::Juliet)},
       {{2, ET::DeclaresLove, A::Romeo, A::Edgar}, {2, ET::DeclaresLove, A::Edgar, A::Romeo}}},
      {"kin recoil in horror and nothing else happens",
       {A::Romeo, A::Juliet},
       "Family,Marriage|Romeo,0,0|Juliet,0,1|Romeo,1,0|Juliet,1,1",
       {ShowsExpression(1, A::Romeo, A::Juliet, Expression::Shocked_Horrified),
        ShowsExpression(1, A::Juliet, A::Romeo, Expression::Shocked_Horrified)},
       {{1, ET::FallsInLoveWith, A::Romeo, A::Juliet},
        {1, ET::DeclaresLove, A::Romeo, A::Juliet},
        {1, ET::Rejects_Marriage, A::Romeo, A::Juliet},
        {1, ET::Rejects_Marriage, A::Juliet, A::Romeo},
        {1, ET::Marries, A::Romeo, A::Juliet}}},
  });
}

// The court hears of a suitor at the altar: the crowned spouse believes the worst.
TEST(MarriageRule, ACrownedSpouseHearsOfASuitorAtTheAltar) {
  // Kept outside the table because the belief has to be tied to both its lover and its betrayed
  // spouse. The four basic fields alone would accept a belief about some other woman.
  ExpectedEvent believes{0, ET::BelievesCommittedInfidelity, A::Queen, A::King};
  believes.checks.push_back({"lover Maid", [](const Event& e) { return e.believesInfidelity_Lover == A::Maid; }});
  believes.checks.push_back({"spouse Queen", [](const Event& e) { return e.believesInfidelity_Spouse == A::Queen; }});
  // The first text has no wedding of King and Queen, yet the refusal in frame 0 names her, so
  // these two begin the story married. Her divorce in that frame is what lets the same altar scene
  // succeed in frame 1. The last two stories mark the limits: Juliet has no crown, and Mary,
  // married to Romeo in frame 0, refuses as well, so there is no willing suitor for the Queen to
  // hear about.
  CheckStories({
      {"the King refuses the Maid, and the Queen he is married to leaves him",
       {A::King, A::Queen, A::Maid},
       "Marriage|King,0,0|Maid,0,1",
       {{0, ET::DeclaresLove, A::Maid, A::King},
        Rejection(0, ET::Rejects_Marriage, A::King, A::Maid, Compatibility::AlreadyMarried, A::Queen),
        believes,
        Heartbreak(0, A::Queen, A::King, HeartbreakReason::Infidelity),
        {0, ET::Divorces, A::Queen, A::King},
        {0, ET::Divorces, A::King, A::Queen}}},
      {"free again, the King marries the Maid",
       {A::King, A::Queen, A::Maid},
       "Marriage,Marriage|King,0,0|Maid,0,1|King,1,0|Maid,1,1",
       {Marries(1, A::King, A::Maid, false), Marries(1, A::Maid, A::King, false)}},
      {"an uncrowned wife hears nothing",
       {A::Romeo, A::Juliet, A::Eleonora},
       "Marriage,Marriage|Romeo,0,0|Juliet,0,1|Romeo,1,0|Eleonora,1,1",
       {Rejection(1, ET::Rejects_Marriage, A::Romeo, A::Eleonora, Compatibility::AlreadyMarried, A::Juliet)},
       {{1, ET::BelievesCommittedInfidelity, A::Juliet, A::Romeo}, {1, ET::Divorces, A::Romeo, A::Juliet}}},
      {"nor does the Queen when the one at the altar with the King says no too",
       {A::King, A::Queen, A::Romeo, A::Mary},
       "Marriage,Marriage|Romeo,0,0|Mary,0,1|King,1,0|Mary,1,1",
       {Rejection(1, ET::Rejects_Marriage, A::Mary, A::King, Compatibility::AlreadyMarried, A::Romeo),
        Rejection(1, ET::Rejects_Marriage, A::King, A::Mary, Compatibility::AlreadyMarried, A::Queen)},
       {{1, ET::BelievesCommittedInfidelity, A::Queen, A::King}, {1, ET::Divorces, A::Queen, A::King}}},
  });
}

TEST(MarriageRule, NobodyAtTheAltarOrOneAloneDoesNothing) {
  // The three texts cover an empty altar, only the left place filled and only the right place
  // filled, so a rule that tests just one of the two positions is caught.
  for (const char* text : {"Marriage", "Marriage|Romeo,0,0", "Marriage|Juliet,0,1"}) {
    // Adds the arrangement to failure output, since the assertions below are identical for the
    // three texts.
    SCOPED_TRACE(text);
    const Story story = SolveArrangement({A::Romeo, A::Juliet}, text);
    // Refusals are counted too: a missing partner must not be treated as someone who said no.
    for (ET type : {ET::FallsInLoveWith, ET::DeclaresLove, ET::Marries, ET::Rejects_Marriage})
      EXPECT_EQ(Count(story, 0, type), 0) << util::EnumName(type);
  }
}

TEST(MarriageRule, GhostsOnlyDeclareAndTheDeadDoNotMarry) {
  // Love has to be seeded before the deaths, because the ghosts' declaration rests on feelings
  // they already had. Dying and rising are separate rows; a character with only the Died row is
  // dead but no ghost, and the heartbreak rules treat those two states differently.
  const std::vector<EventRow> deadLovers = {
      {0, ET::FallsInLoveWith, A::Romeo, A::Juliet},
      {0, ET::FallsInLoveWith, A::Juliet, A::Romeo},
      {0, ET::Died, A::Romeo, A::Romeo, Natural},
      {0, ET::Died, A::Juliet, A::Juliet, Natural},
      {0, ET::Turns_Into_Ghost, A::Romeo, A::Romeo},
      {0, ET::Turns_Into_Ghost, A::Juliet, A::Juliet},
  };
  // Each case gives the cast, one setting per frame, the placed characters, the log to start from
  // and the frame to play. The Castle fills frame 0, where the seeded events lie, so that index 1
  // is the wedding. In the second case Romeo still loves Juliet, which shows that his silence
  // comes from her being a ghost and not from lack of feeling; nobody refuses either.
  CheckPlayed({
      {"two ghosts in love declare to each other",
       {A::Romeo, A::Juliet},
       {Setting::Castle, Setting::Marriage},
       {At(A::Romeo, 1, 0), At(A::Juliet, 1, 1)},
       deadLovers,
       1,
       {{1, ET::DeclaresLove, A::Romeo, A::Juliet}, {1, ET::DeclaresLove, A::Juliet, A::Romeo}},
       {{1, ET::Marries, A::Romeo, A::Juliet}, {1, ET::Rejects_Marriage, A::Juliet, A::Romeo}}},
      {"a living groom and a ghost bride: nothing",
       {A::Romeo, A::Juliet},
       {Setting::Castle, Setting::Marriage},
       {At(A::Romeo, 1, 0), At(A::Juliet, 1, 1)},
       {{0, ET::FallsInLoveWith, A::Romeo, A::Juliet},
        {0, ET::Died, A::Juliet, A::Juliet, Natural},
        {0, ET::Turns_Into_Ghost, A::Juliet, A::Juliet}},
       1,
       {},
       {{1, ET::DeclaresLove, A::Romeo, A::Juliet},
        {1, ET::Marries, A::Romeo, A::Juliet},
        {1, ET::Rejects_Marriage, A::Juliet, A::Romeo},
        {1, ET::Rejects_Marriage, A::Romeo, A::Juliet}}},
  });
}

// ---- Family --------------------------------------------------------------------------------

TEST(FamilyRule, DeclarationRevelationAndIncest) {
  // Position 0 is the one who declares, so Romeo becomes the parent. In the third story frame 1
  // has already logged the kinship and the belief in incest, and frame 2 repeats just the
  // revelation and the shock. A rule that logged the declaration or the belief again on each visit
  // would fail there. For strangers no shock is expected, because there is no love or marriage to
  // make the news horrible.
  CheckStories({
      {"strangers: the declarer becomes the parent",
       {A::Romeo, A::Juliet},
       "Family|Romeo,0,0|Juliet,0,1",
       {Relatives(0, ET::Declare_Relatives, A::Romeo, A::Juliet, Relation::Parent),
        Relatives(0, ET::Declare_Relatives, A::Juliet, A::Romeo, Relation::Child),
        Relatives(0, ET::Reveals_As_Relative, A::Romeo, A::Juliet, Relation::Parent)},
       {{0, ET::Shocked_By, A::Romeo, A::Juliet},
        {0, ET::Believes_Committed_Incest_With, A::Romeo, A::Juliet}}},
      {"a married couple learn they are parent and child",
       {A::Romeo, A::Juliet},
       "Marriage,Family|Romeo,0,0|Juliet,0,1|Romeo,1,0|Juliet,1,1",
       {Relatives(1, ET::Declare_Relatives, A::Romeo, A::Juliet, Relation::Parent),
        Relatives(1, ET::Declare_Relatives, A::Juliet, A::Romeo, Relation::Child),
        Relatives(1, ET::Reveals_As_Relative, A::Romeo, A::Juliet, Relation::Parent),
        ShockedBy(1, A::Romeo, A::Juliet, Shock::Horrified, A::Juliet),
        {1, ET::Believes_Committed_Incest_With, A::Romeo, A::Juliet},
        ShockedBy(1, A::Juliet, A::Romeo, Shock::Horrified, A::Romeo),
        {1, ET::Believes_Committed_Incest_With, A::Juliet, A::Romeo}}},
      {"a second revelation declares nothing new and believes the incest only once",
       {A::Romeo, A::Juliet},
       "Marriage,Family,Family|Romeo,0,0|Juliet,0,1|Romeo,1,0|Juliet,1,1|Romeo,2,0|Juliet,2,1",
       {Relatives(2, ET::Reveals_As_Relative, A::Romeo, A::Juliet, Relation::Parent),
        ShockedBy(2, A::Romeo, A::Juliet, Shock::Horrified, A::Juliet)},
       {{2, ET::Declare_Relatives, A::Romeo, A::Juliet},
        {2, ET::Believes_Committed_Incest_With, A::Romeo, A::Juliet}}},
  });
}

TEST(FamilyRule, NeedsBothCharacters) {
  // One text fills just the declaring side and the other just the listening side, so both halves
  // of the precondition are tested.
  for (const char* text : {"Family|Romeo,0,0", "Family|Juliet,0,1"}) {
    SCOPED_TRACE(text);
    const Story story = SolveArrangement({A::Romeo, A::Juliet}, text);
    EXPECT_EQ(Count(story, 0, ET::Reveals_As_Relative), 0);
    EXPECT_EQ(Count(story, 0, ET::Declare_Relatives), 0);
  }
}

// ---- The love scene ------------------------------------------------------------------------

TEST(LoveSceneRule, DayAndAffair) {
  // The second story puts Tim at position 0 of an Affair, the bush, and Eleonora and Romeo at 1
  // and 2. Both refusals give Faithful as the reason but differ in whom they name: the husband
  // names nobody, while Juliet, bound by an affair alone, names Romeo. Smiles are expected on the
  // day of love and listed as absent in the Affair.
  CheckStories({
      {"a day of love: smiles, love, declarations, then the affair",
       {A::Romeo, A::Juliet},
       "LoveDay|Romeo,0,0|Juliet,0,1",
       {{0, ET::SmilingAt, A::Romeo, A::Juliet},
        {0, ET::SmilingAt, A::Juliet, A::Romeo},
        {0, ET::FallsInLoveWith, A::Romeo, A::Juliet},
        {0, ET::FallsInLoveWith, A::Juliet, A::Romeo},
        {0, ET::DeclaresLove, A::Romeo, A::Juliet},
        {0, ET::DeclaresLove, A::Juliet, A::Romeo},
        {0, ET::HasLoveAffairWith, A::Romeo, A::Juliet},
        {0, ET::HasLoveAffairWith, A::Juliet, A::Romeo}},
       {{0, ET::Rejects_Love, A::Romeo, A::Juliet}, {0, ET::Rejects_Love, A::Juliet, A::Romeo}}},
      {"a faithful husband refuses; the one refused is heartbroken; the bush takes no part",
       {A::Romeo, A::Juliet, A::Eleonora, A::Tim},
       "Marriage,Affair|Romeo,0,0|Juliet,0,1|Tim,1,0|Eleonora,1,1|Romeo,1,2",
       {{1, ET::FallsInLoveWith, A::Eleonora, A::Romeo},
        {1, ET::DeclaresLove, A::Eleonora, A::Romeo},
        Rejection(1, ET::Rejects_Love, A::Romeo, A::Eleonora, Compatibility::Faithful, A::None),
        Heartbreak(1, A::Eleonora, A::Romeo, HeartbreakReason::Rejection)},
       {{1, ET::HasLoveAffairWith, A::Eleonora, A::Romeo},
        {1, ET::SmilingAt, A::Eleonora, A::Romeo},
        {1, ET::FallsInLoveWith, A::Tim, A::Eleonora},
        {1, ET::FallsInLoveWith, A::Tim, A::Romeo}}},
      {"a lover refused for the affair she keeps names her lover",
       {A::Romeo, A::Juliet, A::Eleonora},
       "LoveDay,Affair|Romeo,0,0|Juliet,0,1|Eleonora,1,1|Juliet,1,2",
       {Rejection(1, ET::Rejects_Love, A::Juliet, A::Eleonora, Compatibility::Faithful, A::Romeo)}},
  });
}

TEST(LoveSceneRule, LoveNightOnlyWhileRecordingTheTrailer) {
  // The same text is solved twice, so the recording option is the one thing that can account for
  // the different results.
  const char* text = "LoveNight|Romeo,0,0|Juliet,0,1";
  const Story normal = SolveArrangement({A::Romeo, A::Juliet}, text);
  EXPECT_EQ(Count(normal, 0, ET::FallsInLoveWith), 0);
  EXPECT_EQ(Count(normal, 0, ET::HasLoveAffairWith), 0);

  // Default options serve as the ordinary game here; the first solve passes none and must log
  // neither love nor an affair.
  Solver::SolveOptions recording;
  recording.tunedForVideoRecording = true;
  const Story trailer = SolveArrangement({A::Romeo, A::Juliet}, text, recording);
  // LogMismatch yields an empty string when the rows are satisfied. Comparing with the empty
  // string makes a failing test print the description of what differs.
  EXPECT_EQ(LogMismatch(trailer, {{0, ET::FallsInLoveWith, A::Romeo, A::Juliet},
                                  {0, ET::FallsInLoveWith, A::Juliet, A::Romeo},
                                  {0, ET::DeclaresLove, A::Romeo, A::Juliet},
                                  {0, ET::DeclaresLove, A::Juliet, A::Romeo},
                                  {0, ET::HasLoveAffairWith, A::Romeo, A::Juliet},
                                  {0, ET::HasLoveAffairWith, A::Juliet, A::Romeo}}),
            "");
  EXPECT_EQ(Count(trailer, 0, ET::SmilingAt), 0);  // smiles belong to the day
}

TEST(LoveSceneRule, GhostsForgivenessAndThoseWhoCannotTakePart) {
  // Ghosts need love on both sides: the second case seeds both feelings and gets declarations, the
  // third seeds Romeo's alone and gets none. What two ghosts show is an expression, not a
  // HasLoveAffairWith event, so code that looks for affairs in the log will not find one. In the
  // anger case just Tim had a grudge, so just Tim forgives, and that comes with the affair. Mina's
  // infection by Dracula is enough to keep her out, and she does not even refuse.
  CheckPlayed({
      {"a ghost and a living one: no smiles, no love",
       {A::Romeo, A::Juliet},
       {Setting::Castle, Setting::LoveDay},
       {At(A::Romeo, 1, 0), At(A::Juliet, 1, 1)},
       {{0, ET::Died, A::Juliet, A::Juliet, Natural}, {0, ET::Turns_Into_Ghost, A::Juliet, A::Juliet}},
       1,
       {},
       {{1, ET::SmilingAt, A::Romeo, A::Juliet},
        {1, ET::FallsInLoveWith, A::Romeo, A::Juliet},
        {1, ET::DeclaresLove, A::Romeo, A::Juliet},
        {1, ET::Rejects_Love, A::Romeo, A::Juliet}}},
      {"two ghosts in love declare and show their affair without having one",
       {A::Romeo, A::Juliet},
       {Setting::Castle, Setting::LoveDay},
       {At(A::Romeo, 1, 0), At(A::Juliet, 1, 1)},
       {{0, ET::FallsInLoveWith, A::Romeo, A::Juliet},
        {0, ET::FallsInLoveWith, A::Juliet, A::Romeo},
        {0, ET::Died, A::Romeo, A::Romeo, Natural},
        {0, ET::Died, A::Juliet, A::Juliet, Natural},
        {0, ET::Turns_Into_Ghost, A::Romeo, A::Romeo},
        {0, ET::Turns_Into_Ghost, A::Juliet, A::Juliet}},
       1,
       {{1, ET::DeclaresLove, A::Romeo, A::Juliet},
        {1, ET::DeclaresLove, A::Juliet, A::Romeo},
        ShowsExpression(1, A::Romeo, A::Juliet, Expression::Having_Love_Affair),
        ShowsExpression(1, A::Juliet, A::Romeo, Expression::Having_Love_Affair)},
       {{1, ET::HasLoveAffairWith, A::Romeo, A::Juliet}, {1, ET::SmilingAt, A::Romeo, A::Juliet}}},
      {"a ghost whose love is not returned does not declare",
       {A::Romeo, A::Juliet},
       {Setting::Castle, Setting::LoveDay},
       {At(A::Romeo, 1, 0), At(A::Juliet, 1, 1)},
       {{0, ET::FallsInLoveWith, A::Romeo, A::Juliet},
        {0, ET::Died, A::Romeo, A::Romeo, Natural},
        {0, ET::Died, A::Juliet, A::Juliet, Natural},
        {0, ET::Turns_Into_Ghost, A::Romeo, A::Romeo},
        {0, ET::Turns_Into_Ghost, A::Juliet, A::Juliet}},
       1,
       {},
       {{1, ET::DeclaresLove, A::Romeo, A::Juliet}}},
      {"lovers forgive the anger they held against each other",
       {A::Tim, A::Juliet},
       {Setting::Castle, Setting::LoveDay},
       {At(A::Tim, 1, 0), At(A::Juliet, 1, 1)},
       {{0, ET::AngryAtRejection, A::Tim, A::Juliet}},
       1,
       {{1, ET::HasLoveAffairWith, A::Tim, A::Juliet},
        {1, ET::Forgives, A::Tim, A::Juliet},
        {1, ET::HasLoveAffairWith, A::Juliet, A::Tim}},
       {{1, ET::Forgives, A::Juliet, A::Tim}}},
      {"a vampire takes no part",
       {A::Romeo, A::Mina},
       {Setting::Castle, Setting::Affair},
       {At(A::Romeo, 1, 1), At(A::Mina, 1, 2)},
       {{0, ET::InfectingVampirism, A::Dracula, A::Mina}},
       1,
       {},
       {{1, ET::FallsInLoveWith, A::Romeo, A::Mina}, {1, ET::Rejects_Love, A::Mina, A::Romeo}}},
  });
}

// Four roles are involved and they may overlap. When Romeo takes Eleonora while married to Juliet,
// his own knowledge is (Romeo, Romeo, Eleonora, Juliet), and what Juliet sees from the bush is
// (Juliet, Romeo, Eleonora, Juliet).
ExpectedEvent Infidelity(int frame, ActorId believer, ActorId unfaithful, ActorId lover, ActorId betrayed) {
  ExpectedEvent row{frame, ET::BelievesCommittedInfidelity, believer, unfaithful};
  row.checks.push_back({"with " + util::EnumName(lover) + " against " + util::EnumName(betrayed),
                        [=](const Event& e) {
                          // Lover and betrayed spouse are tested together, so one event has to
                          // carry the right pair.
                          return e.believesInfidelity_Lover == lover && e.believesInfidelity_Spouse == betrayed;
                        }});
  return row;
}

TEST(LoveSceneRule, InfidelityIsKnownToTheUnfaithfulAndSeenFromTheBush) {
  const std::vector<ActorId> cast = {A::Romeo, A::Juliet, A::Eleonora, A::Tim};
  // Romeo married Juliet, who broke his heart: he is free to take a lover, yet still married.
  const std::vector<EventRow> married = {{-1, ET::FallsInLoveWith, A::Romeo, A::Juliet},
                                         {-1, ET::FallsInLoveWith, A::Juliet, A::Romeo},
                                         {-1, ET::Marries, A::Romeo, A::Juliet},
                                         {-1, ET::Marries, A::Juliet, A::Romeo},
                                         {0, ET::Heartbroken_By, A::Romeo, A::Juliet}};
  const std::vector<Setting> affair = {Setting::Castle, Setting::Affair};
  const std::vector<Setting> day = {Setting::Castle, Setting::LoveDay};
  // Places the lovers at the two courting positions of an Affair and optionally somebody in the
  // bush at 0. None means an empty bush, so it must not be placed as if it were a character.
  auto lovers = [](ActorId inBush) {
    std::vector<Actor> placed = {At(A::Romeo, 1, 1), At(A::Eleonora, 1, 2)};
    if (inBush != A::None) placed.push_back(At(inBush, 1, 0));
    return placed;
  };
  // The four cases keep the same marriage and the same lovers and vary who can see. Romeo's
  // knowledge of his own betrayal is expected in all of them; a belief by his wife depends on her
  // sitting in the bush. Tim sees the same scene but is bound to neither lover. The last case
  // places its lovers by hand because a LoveDay uses positions 0 and 1, which the helper does not
  // produce.
  CheckPlayed({
      {"his wife in the bush sees him take a lover: her heart breaks and she is angry", cast, affair,
       lovers(A::Juliet), married, 1,
       {{1, ET::HasLoveAffairWith, A::Romeo, A::Eleonora},
        Infidelity(1, A::Romeo, A::Romeo, A::Eleonora, A::Juliet),
        Infidelity(1, A::Juliet, A::Romeo, A::Eleonora, A::Juliet),
        {1, ET::HasLoveAffairWith, A::Eleonora, A::Romeo},
        Heartbreak(1, A::Juliet, A::Romeo, HeartbreakReason::Infidelity),
        {1, ET::AngryAtInfidelity, A::Juliet, A::Romeo}},
       {Infidelity(1, A::Eleonora, A::Romeo, A::None, A::None)}},
      {"with nobody in the bush only he knows", cast, affair, lovers(A::None), married, 1,
       {Infidelity(1, A::Romeo, A::Romeo, A::Eleonora, A::Juliet)},
       {{1, ET::BelievesCommittedInfidelity, A::Juliet, A::None},
        {1, ET::Heartbroken_By, A::Juliet, A::Romeo}}},
      {"a stranger in the bush has nobody to lose", cast, affair, lovers(A::Tim), married, 1,
       {Infidelity(1, A::Romeo, A::Romeo, A::Eleonora, A::Juliet)},
       {{1, ET::BelievesCommittedInfidelity, A::Tim, A::None}}},
      {"a day of love has no hiding place", cast, day, {At(A::Romeo, 1, 0), At(A::Eleonora, 1, 1)},
       married, 1,
       {Infidelity(1, A::Romeo, A::Romeo, A::Eleonora, A::Juliet)},
       {{1, ET::BelievesCommittedInfidelity, A::Juliet, A::None}}},
  });
  // The first story's extra list gives frame and type without actors, to rule the belief out
  // whoever might hold it. In the second, Tim and Eleonora are lovers in frame 0, he lies in the
  // grave position in frame 1, and in frame 2 he rises in the bush while she courts Romeo. Tim
  // counts as the betrayed one although the two were not married, so an affair is bond enough for
  // this rule.
  CheckStories({
      {"lovers bound to nobody else betray nobody, watched or not", cast,
       "Affair,Affair|Romeo,0,1|Eleonora,0,2|Juliet,1,0|Romeo,1,1|Eleonora,1,2",
       {{1, ET::HasLoveAffairWith, A::Romeo, A::Eleonora}},
       {},
       {{0, ET::BelievesCommittedInfidelity}, {1, ET::BelievesCommittedInfidelity}}},
      {"a ghost in the bush sees the widow who buried him take a lover", cast,
       "Affair,Graveyard,Affair|Tim,0,1|Eleonora,0,2|Eleonora,1,0|Tim,1,1|Tim,2,0|Eleonora,2,1|Romeo,2,2",
       {Self(2, ET::Turns_Into_Ghost, A::Tim),
        {2, ET::HasLoveAffairWith, A::Eleonora, A::Romeo},
        Infidelity(2, A::Tim, A::Eleonora, A::Romeo, A::Tim),
        Heartbreak(2, A::Tim, A::Eleonora, HeartbreakReason::Infidelity)},
       // She believes him dead, so she betrays nobody; a ghost is not angry.
       {{2, ET::BelievesCommittedInfidelity, A::Eleonora, A::Eleonora},
        {2, ET::AngryAtInfidelity, A::Tim, A::Eleonora}}},
  });
}

TEST(LoveSceneRule, ALoverSpyingFromTheBushIsBrokenByARivalsCourtship) {
  const std::vector<ActorId> cast = {A::Romeo, A::Juliet, A::Eleonora, A::Tim};
  // Frame 0 binds Romeo and Juliet through an affair, and frame 1 sets him in the bush while
  // Eleonora courts her. Juliet's refusal does not spare him: the heartbreak names Juliet as its
  // cause and love declared to someone else as its reason. It ends the bond on his side alone. He
  // may take Eleonora in frame 2 without betrayal, while in the second story Juliet still refuses
  // Tim in frame 2 on Romeo's account.
  CheckStories({
      {"she refuses the rival before his eyes, yet his heart breaks and he is free to love again", cast,
       "Affair,Affair,Affair|Romeo,0,1|Juliet,0,2|Romeo,1,0|Juliet,1,1|Eleonora,1,2|Romeo,2,1|Eleonora,2,2",
       {Rejection(1, ET::Rejects_Love, A::Juliet, A::Eleonora, Compatibility::Faithful, A::Romeo),
        Heartbreak(1, A::Romeo, A::Juliet, HeartbreakReason::LoveDeclaredSomeoneElse),
        {1, ET::FeelingHeartbroken, A::Romeo, A::Juliet},
        {2, ET::HasLoveAffairWith, A::Romeo, A::Eleonora}},
       // Nobody was unfaithful: she refused, and he was no longer bound when he took a lover.
       {{1, ET::BelievesCommittedInfidelity, A::None, A::None}, {2, ET::BelievesCommittedInfidelity, A::None, A::None}}},
      {"she stays true to him: the rival is refused again a frame later", cast,
       "Affair,Affair,Affair|Romeo,0,1|Juliet,0,2|Romeo,1,0|Juliet,1,1|Eleonora,1,2|Juliet,2,1|Tim,2,2",
       {Rejection(2, ET::Rejects_Love, A::Juliet, A::Tim, Compatibility::Faithful, A::Romeo)}},
  });
  // Each story removes one condition of the heartbreak above: the bond is a marriage instead of an
  // affair, the watcher is no lover of hers, or the bush is empty. The refusal is still expected
  // each time, which proves that the courtship really took place.
  CheckStories({
      {"a spouse in the bush is not the jealous kind", cast,
       "Marriage,Affair|Romeo,0,0|Juliet,0,1|Romeo,1,0|Juliet,1,1|Eleonora,1,2",
       {Rejection(1, ET::Rejects_Love, A::Juliet, A::Eleonora, Compatibility::Faithful, A::None)},
       {{1, ET::Heartbroken_By, A::Romeo, A::None}}},
      {"a stranger in the bush loses nothing", cast,
       "Affair,Affair|Romeo,0,1|Juliet,0,2|Tim,1,0|Juliet,1,1|Eleonora,1,2",
       {Rejection(1, ET::Rejects_Love, A::Juliet, A::Eleonora, Compatibility::Faithful, A::Romeo)},
       {{1, ET::Heartbroken_By, A::Tim, A::None}}},
      {"a lover who is away sees nothing", cast,
       "Affair,Affair|Romeo,0,1|Juliet,0,2|Juliet,1,1|Eleonora,1,2",
       {Rejection(1, ET::Rejects_Love, A::Juliet, A::Eleonora, Compatibility::Faithful, A::Romeo)},
       {{1, ET::Heartbroken_By, A::Romeo, A::None}}},
  });
}

TEST(LoveSceneRule, CourtedTwiceInTheBushesWhileHerLoverIsAwaySheGivesIn) {
  const std::vector<ActorId> cast = {A::Romeo, A::Juliet, A::Eleonora, A::Tim};
  // Frame 0 makes Romeo and Juliet lovers, then Eleonora courts Juliet in two successive Affair
  // frames with position 0 left empty. The stories in the second table below are small variations
  // of this text.
  const std::string twice = "Affair,Affair,Affair|Romeo,0,1|Juliet,0,2|Eleonora,1,1|Juliet,1,2|Eleonora,2,1|Juliet,2,2";
  // The first refusal is part of the condition, not just a prelude: the rule has to find it in
  // frame 1 to let her give in during frame 2. Giving in does not dissolve her bond first, so she
  // knows herself unfaithful, with Romeo as the betrayed one.
  CheckStories({
      {"refused once, the same suitor wins her the second time, and she knows she betrays Romeo", cast, twice,
       {Rejection(1, ET::Rejects_Love, A::Juliet, A::Eleonora, Compatibility::Faithful, A::Romeo),
        {2, ET::FallsInLoveWith, A::Juliet, A::Eleonora},
        {2, ET::HasLoveAffairWith, A::Juliet, A::Eleonora},
        Infidelity(2, A::Juliet, A::Juliet, A::Eleonora, A::Romeo)},
       {{2, ET::Rejects_Love, A::Juliet, A::None}}},
  });
  // One condition changes per story: Romeo sits in the bush in frame 2, the second suitor is Tim
  // instead of Eleonora, the bond is a marriage, or the courting happens on a LoveDay. Each must
  // end in a second refusal. The wife's refusal names None where the lover's names Romeo, the same
  // distinction as in the other love scenes.
  CheckStories({
      {"her lover watching from the bush keeps her true", cast,
       "Affair,Affair,Affair|Romeo,0,1|Juliet,0,2|Eleonora,1,1|Juliet,1,2|Romeo,2,0|Eleonora,2,1|Juliet,2,2",
       {Rejection(2, ET::Rejects_Love, A::Juliet, A::Eleonora, Compatibility::Faithful, A::Romeo)},
       {{2, ET::HasLoveAffairWith, A::Juliet, A::None}}},
      {"a second suitor is only courting her for the first time", cast,
       "Affair,Affair,Affair|Romeo,0,1|Juliet,0,2|Eleonora,1,1|Juliet,1,2|Tim,2,1|Juliet,2,2",
       {Rejection(2, ET::Rejects_Love, A::Juliet, A::Tim, Compatibility::Faithful, A::Romeo)},
       {{2, ET::HasLoveAffairWith, A::Juliet, A::None}}},
      {"a wife is never won over", cast,
       "Marriage,Affair,Affair|Romeo,0,0|Juliet,0,1|Eleonora,1,1|Juliet,1,2|Eleonora,2,1|Juliet,2,2",
       {Rejection(2, ET::Rejects_Love, A::Juliet, A::Eleonora, Compatibility::Faithful, A::None)},
       {{2, ET::HasLoveAffairWith, A::Juliet, A::None}}},
      {"a day of love is no place for it", cast,
       "Affair,LoveDay,LoveDay|Romeo,0,1|Juliet,0,2|Eleonora,1,0|Juliet,1,1|Eleonora,2,0|Juliet,2,1",
       {Rejection(2, ET::Rejects_Love, A::Juliet, A::Eleonora, Compatibility::Faithful, A::Romeo)},
       {{2, ET::HasLoveAffairWith, A::Juliet, A::None}}},
  });
}

// ---- Love for a rescuer ----------------------------------------------------------------------

TEST(RescuerRule, TheFreedFallForTheirRescuer) {
  // Mary's side of the marriage is seeded without Romeo's, and that is enough to make her
  // faithful. The freeing lies in frame 0, the very frame that is played, because the rule answers
  // a rescue within its own frame.
  const std::vector<EventRow> freed = {{-1, ET::Marries, A::Mary, A::Romeo},
                                       {0, ET::Frees, A::Knight, A::Mary}};
  // Puts the extra rows in front so that the log stays in frame order. One added Hates row gives
  // Hates at -1, Marries at -1, Frees at 0; appending it would place an older event after the
  // rescue. The shared rows are copied first, so the cases do not affect each other.
  auto with = [&](std::vector<EventRow> extra) {
    std::vector<EventRow> log = freed;
    log.insert(log.begin(), extra.begin(), extra.end());
    return log;
  };
  const std::vector<ActorId> cast = {A::Mary, A::Knight, A::Romeo};
  const std::vector<Setting> castle = {Setting::Castle};
  const std::vector<Actor> placed = {At(A::Knight, 0, 0), At(A::Mary, 0, 1)};
  // Hatred, a believed crime and sickness each block the feeling, while her marriage does not. In
  // the mask case the love is directed at the Prince, whose face the Knight wears, and the Knight
  // himself must not appear as its object.
  CheckPlayed({
      {"even a faithful wife", cast, castle, placed, freed, 0,
       {{0, ET::FallsInLoveWith, A::Mary, A::Knight}}},
      {"not when she hates him", cast, castle, placed, with({{-1, ET::Hates, A::Mary, A::Knight}}), 0,
       {},
       {{0, ET::FallsInLoveWith, A::Mary, A::Knight}}},
      {"not when she believes him a criminal", cast, castle, placed,
       with({{-1, ET::Believes_Crimed, A::Mary, A::Knight,
              [](Event& e) { e.believesCrimed = {Crime::Kidnap, A::Mary, A::Knight, A::None}; }}}),
       0,
       {},
       {{0, ET::FallsInLoveWith, A::Mary, A::Knight}}},
      {"not while she is sick", cast, castle, placed, with({{-1, ET::BecomesIndigested, A::Mary, A::Mary}}), 0,
       {},
       {{0, ET::FallsInLoveWith, A::Mary, A::Knight}}},
      {"a masked rescuer wins her for the face he shows", cast, castle, placed,
       with({{-1, ET::Put_Mask_Of, A::Knight, A::Prince}}), 0,
       {{0, ET::FallsInLoveWith, A::Mary, A::Prince}},
       {{0, ET::FallsInLoveWith, A::Mary, A::Knight}}},
  });
  // The rule makes no compatibility test: she is faithful to her husband when it runs.
  StoryBuilder builder(castle);
  builder.Log(freed);
  // Asks the solver about the same log that the first case plays. The answer Faithful would be a
  // refusal in a love scene, yet that case expects her to fall in love, so routing this rule
  // through the compatibility test would break it.
  EXPECT_EQ(Solver::GetLoveCompatibility(builder.Build(), 0, A::Mary, A::Knight), Compatibility::Faithful);
}

// ---- Heartbreaks -----------------------------------------------------------------------------

TEST(HeartbreakRule, EachCauseAndItsExceptions) {
  const std::vector<ActorId> cast = {A::Romeo, A::Juliet, A::Tim, A::Mary, A::Knight};
  const std::vector<Setting> castle = {Setting::Castle};
  const std::vector<Actor> pair = {At(A::Romeo, 0, 0), At(A::Juliet, 0, 1)};
  // Love is seeded one frame before its cause. A heartbreak needs an attachment that already
  // exists, so most cases start with this row.
  const EventRow romeoLoves = {-1, ET::FallsInLoveWith, A::Romeo, A::Juliet};
  // Makes a seeded refusal whose reason and beneficiary are written into the event afterwards.
  // They decide the outcome in the mask cases, where the same refusal leads to heartbreak or not
  // depending on whom it was made for.
  auto rejects = [](ET type, ActorId by, ActorId of, Compatibility reason, ActorId rejectedFor) {
    return EventRow{0, type, by, of, [reason, rejectedFor](Event& e) {
                      e.rejectionReason = reason;
                      e.rejectedFor = rejectedFor;
                    }};
  };
  // With this row present, refusals and declarations in the log address the Prince, while the
  // heartbreak has to be found under Romeo. The rule must look behind the mask in one direction
  // and still respect the face in the other.
  const EventRow masked = {-1, ET::Put_Mask_Of, A::Romeo, A::Prince};
  // Faithful to Romeo leaves the masked Romeo unhurt, since he is the one she is faithful to;
  // Faithful to Tim breaks his heart. A declaration needs him placed in the frame as a witness,
  // but news of a death does not. When he is elsewhere the Heartbroken_By event is logged and
  // FeelingHeartbroken is not, because that one belongs to a character on stage. Killing her
  // oneself cancels the grief, and so does being dead without having risen, while a ghost grieves
  // and shows it.
  CheckPlayed({
      {"rejected by the one he loves", cast, castle, pair,
       {romeoLoves, rejects(ET::Rejects_Love, A::Juliet, A::Romeo, Compatibility::HateYou, A::None)}, 0,
       {Heartbreak(0, A::Romeo, A::Juliet, HeartbreakReason::Rejection),
        {0, ET::FeelingHeartbroken, A::Romeo, A::Juliet}}},
      {"Tim is never heartbroken by a rejection", cast, castle, {At(A::Tim, 0, 0), At(A::Juliet, 0, 1)},
       {{-1, ET::FallsInLoveWith, A::Tim, A::Juliet},
        rejects(ET::Rejects_Marriage, A::Juliet, A::Tim, Compatibility::Unimpressed, A::None)},
       0,
       {},
       {{0, ET::Heartbroken_By, A::Tim, A::Juliet}}},
      {"the masked lover turned away by one faithful to him has passed his test", cast, castle, pair,
       {romeoLoves, masked, rejects(ET::Rejects_Love, A::Juliet, A::Prince, Compatibility::Faithful, A::Romeo)},
       0,
       {},
       {{0, ET::Heartbroken_By, A::Romeo, A::Juliet}}},
      {"the masked lover turned away for another is heartbroken", cast, castle, pair,
       {romeoLoves, masked, rejects(ET::Rejects_Love, A::Juliet, A::Prince, Compatibility::Faithful, A::Tim)},
       0,
       {Heartbreak(0, A::Romeo, A::Juliet, HeartbreakReason::Rejection)}},
      {"love declared to someone else before his eyes", cast, castle, pair,
       {romeoLoves, {0, ET::DeclaresLove, A::Juliet, A::Tim}}, 0,
       {Heartbreak(0, A::Romeo, A::Juliet, HeartbreakReason::LoveDeclaredSomeoneElse)}},
      {"a declaration he does not witness", cast, castle, {At(A::Juliet, 0, 1)},
       {romeoLoves, {0, ET::DeclaresLove, A::Juliet, A::Tim}}, 0,
       {},
       {{0, ET::Heartbroken_By, A::Romeo, A::Juliet}}},
      {"a declaration by his own wife", cast, castle, pair,
       {romeoLoves, {-1, ET::Marries, A::Romeo, A::Juliet}, {0, ET::DeclaresLove, A::Juliet, A::Tim}}, 0,
       {},
       {{0, ET::Heartbroken_By, A::Romeo, A::Juliet}}},
      {"a declaration to the face he wears is a declaration to him", cast, castle, pair,
       {romeoLoves, masked, {0, ET::DeclaresLove, A::Juliet, A::Prince}}, 0,
       {},
       {{0, ET::Heartbroken_By, A::Romeo, A::Juliet}}},
      {"a believed infidelity", cast, castle, pair,
       {romeoLoves, {0, ET::BelievesCommittedInfidelity, A::Romeo, A::Juliet}}, 0,
       {Heartbreak(0, A::Romeo, A::Juliet, HeartbreakReason::Infidelity)}},
      {"an insult from the one he cares about", cast, castle, pair,
       {romeoLoves, {0, ET::Insults, A::Juliet, A::Romeo}}, 0,
       {Heartbreak(0, A::Romeo, A::Juliet, HeartbreakReason::Insult)}},
      {"caged by the one she loves", cast, castle, {At(A::Mary, 0, 0)},
       {{-1, ET::FallsInLoveWith, A::Mary, A::Knight},
        {0, ET::Believes_Crimed, A::Mary, A::Knight,
         [](Event& e) { e.believesCrimed = {Crime::Kidnap, A::Mary, A::Knight, A::None}; }}},
       0,
       {Heartbreak(0, A::Mary, A::Knight, HeartbreakReason::LoveCagedMe)}},
      {"news of the loved one's death, even far away", cast, castle, {At(A::Tim, 0, 0)},
       {romeoLoves, {0, ET::Died, A::Juliet, A::Juliet, Natural}, {0, ET::Believes_Died, A::Romeo, A::Juliet}},
       0,
       {Heartbreak(0, A::Romeo, A::Juliet, HeartbreakReason::LoveDied)},
       {{0, ET::FeelingHeartbroken, A::Romeo, A::Juliet}}},
      {"the one who killed her does not grieve", cast, castle, {At(A::Romeo, 0, 0)},
       {romeoLoves, {0, ET::Murders, A::Romeo, A::Juliet}, {0, ET::Died, A::Juliet, A::Juliet, Natural},
        {0, ET::Believes_Died, A::Romeo, A::Juliet}},
       0,
       {},
       {{0, ET::Heartbroken_By, A::Romeo, A::Juliet}}},
      {"a ghost still grieves the one he loves", cast, castle, {At(A::Romeo, 0, 0)},
       {romeoLoves, {-1, ET::Died, A::Romeo, A::Romeo, Natural}, {-1, ET::Turns_Into_Ghost, A::Romeo, A::Romeo},
        {0, ET::Died, A::Juliet, A::Juliet, Natural}, {0, ET::Believes_Died, A::Romeo, A::Juliet}},
       0,
       {Heartbreak(0, A::Romeo, A::Juliet, HeartbreakReason::LoveDied),
        {0, ET::FeelingHeartbroken, A::Romeo, A::Juliet}}},
      {"the dead who has not risen grieves nobody", cast, castle, {At(A::Tim, 0, 0)},
       {romeoLoves, {-1, ET::Died, A::Romeo, A::Romeo, Natural}, {0, ET::Died, A::Juliet, A::Juliet, Natural},
        {0, ET::Believes_Died, A::Romeo, A::Juliet}},
       0,
       {},
       {{0, ET::Heartbroken_By, A::Romeo, A::Juliet}}},
  });
}

// A crowned head whose own spouse breaks his heart has the marriage dissolved, for both sides.
TEST(HeartbreakRule, ACrownedHeartBrokenByItsSpouseEndsTheMarriage) {
  const std::vector<ActorId> cast = {A::King, A::Queen, A::Juliet};
  const std::vector<Setting> castle = {Setting::Castle};
  const std::vector<Actor> couple = {At(A::King, 0, 0), At(A::Queen, 0, 1)};
  // In a played frame the crown has to come from the log. The case that omits this row treats the
  // very same King as an uncrowned husband.
  const EventRow crowned = {-1, ET::Takes_Crown_From, A::King, A::None};
  // The two Marries rows stand for the two sides of the marriage, and each can exist without the
  // other. The last case below relies on that by leaving the Queen's side out.
  const std::vector<EventRow> married = {{-1, ET::FallsInLoveWith, A::King, A::Queen},
                                         {-1, ET::Marries, A::King, A::Queen},
                                         {-1, ET::Marries, A::Queen, A::King}};
  // Sets love and wedding before the rows of the case. With the crown and the belief the log reads
  // love, both marriages, crown, belief, so the frame 0 event stays last.
  auto with = [&married](std::vector<EventRow> rows) {
    rows.insert(rows.begin(), married.begin(), married.end());
    return rows;
  };
  const EventRow believesUnfaithful = {0, ET::BelievesCommittedInfidelity, A::King, A::Queen};
  // Used both as an expected and as a forbidden row, so the cases differ in which list each half
  // of the divorce stands in.
  const ExpectedEvent kingLeaves = {0, ET::Divorces, A::King, A::Queen};
  const ExpectedEvent queenLeft = {0, ET::Divorces, A::Queen, A::King};
  // Three things have to meet: a crown, a broken heart, and the spouse as its cause. The second
  // case drops the crown and the third lets Juliet break the heart, and in both the marriage
  // stands. In the fourth the heartbreak still ends his side, but no divorce is logged for the
  // Queen, who has no marriage left to end.
  CheckPlayed({
      {"the crowned King believes his Queen unfaithful", cast, castle, couple,
       with({crowned, believesUnfaithful}), 0,
       {Heartbreak(0, A::King, A::Queen, HeartbreakReason::Infidelity), kingLeaves, queenLeft}},
      {"an uncrowned husband stays married", cast, castle, couple, with({believesUnfaithful}), 0,
       {Heartbreak(0, A::King, A::Queen, HeartbreakReason::Infidelity)},
       {kingLeaves, queenLeft}},
      {"a heart broken by someone else leaves the marriage alone", cast, castle,
       {At(A::King, 0, 0), At(A::Juliet, 0, 1)},
       {crowned, {-1, ET::Marries, A::King, A::Queen}, {-1, ET::FallsInLoveWith, A::King, A::Juliet},
        {0, ET::Rejects_Love, A::Juliet, A::King}},
       0,
       {Heartbreak(0, A::King, A::Juliet, HeartbreakReason::Rejection)},
       {kingLeaves, {0, ET::Divorces, A::King, A::Juliet}}},
      {"she had already left him: only his side ends", cast, castle, couple,
       {crowned, {-1, ET::FallsInLoveWith, A::King, A::Queen}, {-1, ET::Marries, A::King, A::Queen},
        believesUnfaithful},
       0,
       {Heartbreak(0, A::King, A::Queen, HeartbreakReason::Infidelity), kingLeaves},
       {queenLeft}},
  });
}

// The widow's ghost learns of her husband's death only by standing at his grave.
TEST(HeartbreakRule, AGhostAtTheGraveGrievesHerHusband) {
  const std::vector<ActorId> cast = {A::Romeo, A::Juliet};
  // In a Graveyard position 1 is the one buried and 0 the one at the graveside. Juliet is buried
  // in frame 1, and Romeo grieves although he is not there. In frame 2 she must rise before he is
  // buried, or there would be no ghost to witness it. The second story buries him in frame 2
  // without her and raises her in the Castle a frame later; by then the moment has passed, so
  // neither belief nor heartbreak may appear.
  CheckStories({
      {"she is buried, he grieves; her ghost sees him buried and grieves in turn", cast,
       "Marriage,Graveyard,Graveyard|Romeo,0,0|Juliet,0,1|Juliet,1,1|Juliet,2,0|Romeo,2,1",
       {Heartbreak(1, A::Romeo, A::Juliet, HeartbreakReason::LoveDied),
        Self(2, ET::Turns_Into_Ghost, A::Juliet),
        {2, ET::Died, A::Romeo, A::Romeo},
        {2, ET::Believes_Died, A::Juliet, A::Romeo},
        Heartbreak(2, A::Juliet, A::Romeo, HeartbreakReason::LoveDied),
        {2, ET::FeelingHeartbroken, A::Juliet, A::Romeo}}},
      {"her ghost away from his burial never hears of it", cast,
       "Marriage,Graveyard,Graveyard,Castle|Romeo,0,0|Juliet,0,1|Juliet,1,1|Romeo,2,1|Juliet,3,0",
       {Self(3, ET::Turns_Into_Ghost, A::Juliet)},
       {{2, ET::Believes_Died, A::Juliet, A::Romeo}, {2, ET::Heartbroken_By, A::Juliet, A::Romeo},
        {3, ET::Heartbroken_By, A::Juliet, A::Romeo}}},
  });
}

// ---- Level shapes of the first chapters ------------------------------------------------------

class ChapterLevels : public ::testing::Test {
 protected:
  // The campaign is global state. It is loaded before every test of this fixture and cleared
  // afterwards, so a level looked up in one test must not be kept for another.
  void SetUp() override { levels::Campaign::LoadSpecs(); }
  void TearDown() override { levels::Campaign::Reset(); }

  // Solves an arrangement under a real level, which takes the place of the explicit cast used in
  // the earlier tests. The parsed text is sanitized against the level before it is solved, so the
  // story played is the one the level allows and may differ from the text.
  static Story SolveLevel(LevelID id, const char* arrangement) {
    const levels::LevelSpec* level = levels::Campaign::Find(id);
    EXPECT_NE(level, nullptr);
    StoryConfig config = StoryConfig::FromText(arrangement);
    config.Sanitize(level);
    return Solver::Solve(config, *level);
  }
  // Evaluates the whole story against the level and looks for one goal by its text name. The name
  // has to match the level data exactly, since a misspelled one would simply count as not reached
  // and let an EXPECT_FALSE pass.
  static bool Reaches(LevelID id, const Story& story, const char* goal) {
    return levels::Campaign::Find(id)->Evaluate(story).Has(goal);
  }
};

TEST_F(ChapterLevels, RejectedByAMarriedMan) {
  const Story story = SolveLevel(LevelID::Demo_Rejected, "Marriage,Marriage|Romeo,0,0|Eleonora,0,1|Romeo,1,0|Tim,1,1");
  // Tim answers a refusal with anger, and his hatred goes to Eleonora, the wife he was refused
  // for, though he is looking at Romeo at that moment. Both fields are checked because hatred of
  // her could also arise for another reason.
  EXPECT_EQ(LogMismatch(story, {Marries(0, A::Romeo, A::Eleonora, false),
                                {1, ET::FallsInLoveWith, A::Tim, A::Romeo},
                                {1, ET::DeclaresLove, A::Tim, A::Romeo},
                                Rejection(1, ET::Rejects_Marriage, A::Romeo, A::Tim,
                                          Compatibility::AlreadyMarried, A::Eleonora),
                                {1, ET::AngryAtRejection, A::Tim, A::Romeo},
                                {1, ET::Hates, A::Tim, A::Eleonora,
                                 {QH_EVENT_FIELD(hateReason, HateReason::Rejected_For_You),
                                  QH_EVENT_FIELD(lookingAt, ActorId::Romeo)}}}),
            "");
  // Follows Tim's exemption in the heartbreak rule: he loves Romeo and is refused, yet his heart
  // is not broken.
  EXPECT_EQ(LogHasNo(story, {1, ET::Heartbroken_By, A::Tim, A::Romeo}), "");
  EXPECT_TRUE(Reaches(LevelID::Demo_Rejected, story, "rejection"));

  // The second wedding scene is left empty, so the frame runs without a refusal. This shows that
  // the goal depends on the rejection and not on the first marriage.
  const Story wedding = SolveLevel(LevelID::Demo_Rejected, "Marriage,Marriage|Romeo,0,0|Eleonora,0,1");
  EXPECT_FALSE(Reaches(LevelID::Demo_Rejected, wedding, "rejection"));
}

TEST_F(ChapterLevels, LonelyThenInLove) {
  // The goal needs both halves in one story: Romeo alone in frame 0, then married in frame 1. The
  // two stories further down each leave out one half.
  const Story story = SolveLevel(LevelID::Demo_FirstLove, "Solitude,Marriage|Romeo,0,0|Romeo,1,0|Juliet,1,1");
  EXPECT_EQ(LogMismatch(story, {{0, ET::FeelingLonely, A::Romeo, A::Romeo},
                                Marries(1, A::Romeo, A::Juliet, false),
                                Marries(1, A::Juliet, A::Romeo, false)}),
            "");
  EXPECT_TRUE(Reaches(LevelID::Demo_FirstLove, story, "main"));

  // Married without having been lonely first, or lonely and never married.
  const Story noSolitude = SolveLevel(LevelID::Demo_FirstLove, "Solitude,Marriage|Romeo,1,0|Juliet,1,1");
  EXPECT_FALSE(Reaches(LevelID::Demo_FirstLove, noSolitude, "main"));
  const Story alone = SolveLevel(LevelID::Demo_FirstLove, "Solitude,Marriage|Romeo,0,0|Romeo,1,0");
  EXPECT_FALSE(Reaches(LevelID::Demo_FirstLove, alone, "main"));
}

TEST_F(ChapterLevels, WidowedAtTheGrave) {
  const Story story =
      SolveLevel(LevelID::Demo_Heartbreaks_TwoDeaths, "Marriage,Graveyard|Romeo,0,0|Juliet,0,1|Romeo,1,0|Juliet,1,1");
  // The burial is what kills Juliet. The rows follow the chain from grave to death, from death to
  // Romeo's belief, and from belief to heartbreak; standing beside the grave adds the visible
  // feeling at the end.
  EXPECT_EQ(LogMismatch(story, {Marries(0, A::Romeo, A::Juliet, false),
                                {1, ET::PlacedIntoGrave, A::Juliet, A::Juliet},
                                {1, ET::Died, A::Juliet, A::Juliet},
                                {1, ET::Believes_Died, A::Romeo, A::Juliet},
                                Heartbreak(1, A::Romeo, A::Juliet, HeartbreakReason::LoveDied),
                                {1, ET::FeelingHeartbroken, A::Romeo, A::Juliet}}),
            "");
  EXPECT_TRUE(Reaches(LevelID::Demo_Heartbreaks_TwoDeaths, story, "heartbreak"));

  // Buried while he is away: his heart breaks where nobody sees it.
  const Story away =
      SolveLevel(LevelID::Demo_Heartbreaks_TwoDeaths, "Marriage,Graveyard|Romeo,0,0|Juliet,0,1|Juliet,1,1");
  EXPECT_EQ(LogMismatch(away, {Heartbreak(1, A::Romeo, A::Juliet, HeartbreakReason::LoveDied)}), "");
  EXPECT_EQ(LogHasNo(away, {1, ET::FeelingHeartbroken, A::Romeo, A::Juliet}), "");
  // A logged Heartbroken_By is not enough for this goal. The story contains one, and the goal
  // still fails because the grief was not shown.
  EXPECT_FALSE(Reaches(LevelID::Demo_Heartbreaks_TwoDeaths, away, "heartbreak"));
}

TEST_F(ChapterLevels, AHeartbreakHealedByANewLove) {
  const Story story = SolveLevel(LevelID::Demo_Heartbreaks_HeartbreakHealed,
                                 "Marriage,Graveyard,Marriage|Edgar,0,0|Eleonora,0,1|Edgar,1,0|Eleonora,1,1|"
                                 "Edgar,2,0|Ligeia,2,1");
  EXPECT_EQ(LogMismatch(story, {Heartbreak(1, A::Edgar, A::Eleonora, HeartbreakReason::LoveDied),
                                {2, ET::FallsInLoveWith, A::Edgar, A::Ligeia},
                                Marries(2, A::Edgar, A::Ligeia, false),
                                Marries(2, A::Ligeia, A::Edgar, false)}),
            "");
  // The heartbreak of frame 1 stays in the log, but new love in frame 2 ends the state. Current
  // grief therefore has to be asked of the solver for a given frame and cannot be read from the
  // mere presence of the event.
  EXPECT_TRUE(Solver::HeartbrokenBy(story, 2, A::Edgar).Empty());
  EXPECT_TRUE(Reaches(LevelID::Demo_Heartbreaks_HeartbreakHealed, story, "heartbreak_healed"));
  EXPECT_FALSE(Reaches(LevelID::Demo_Heartbreaks_HeartbreakHealed, story, "double"));

  // Rejected by the husband, then widowed rival: two hearts broken, none healed.
  const Story twice = SolveLevel(LevelID::Demo_Heartbreaks_HeartbreakHealed,
                                 "Marriage,Marriage,Graveyard|Edgar,0,0|Eleonora,0,1|Ligeia,1,0|Edgar,1,1|"
                                 "Eleonora,2,0|Edgar,2,1");
  // Ligeia is broken twice by the same man, by his refusal in frame 1 and by his death in frame 2.
  // She is not placed in frame 2, so the second one reaches her as news.
  EXPECT_EQ(LogMismatch(twice, {Heartbreak(1, A::Ligeia, A::Edgar, HeartbreakReason::Rejection),
                                {1, ET::FeelingHeartbroken, A::Ligeia, A::Edgar},
                                Heartbreak(2, A::Eleonora, A::Edgar, HeartbreakReason::LoveDied),
                                Heartbreak(2, A::Ligeia, A::Edgar, HeartbreakReason::LoveDied)}),
            "");
  EXPECT_TRUE(Reaches(LevelID::Demo_Heartbreaks_HeartbreakHealed, twice, "double"));
  EXPECT_FALSE(Reaches(LevelID::Demo_Heartbreaks_HeartbreakHealed, twice, "heartbreak_healed"));
}

TEST_F(ChapterLevels, EveryoneHeartbroken) {
  const Story story = SolveLevel(LevelID::Demo_EveryoneHeartbreaks,
                                 "Marriage,Marriage,Graveyard,Miracle,Graveyard,Empty|Edgar,0,0|Eleonora,0,1|"
                                 "Ligeia,1,0|Edgar,1,1|Eleonora,2,0|Edgar,2,1|Edgar,3,0|Edgar,4,0|Eleonora,4,1");
  // Each of the three feels it in a different frame. Ligeia is refused in 1 and Eleonora is
  // widowed in 2, then the miracle in 3 brings Edgar back so that he can stand at Eleonora's grave
  // in 4. Without the cure he could not be the third, since the dead who have not risen do not
  // grieve.
  EXPECT_EQ(LogMismatch(story, {{1, ET::FeelingHeartbroken, A::Ligeia, A::Edgar},
                                {2, ET::FeelingHeartbroken, A::Eleonora, A::Edgar},
                                {3, ET::Received_Miracle_Cure, A::Edgar, A::Edgar},
                                {4, ET::FeelingHeartbroken, A::Edgar, A::Eleonora}}),
            "");
  EXPECT_TRUE(Reaches(LevelID::Demo_EveryoneHeartbreaks, story, "3heartbreaks"));

  // The same opening cut off after the first burial. Two hearts are broken by then, which must
  // fall short of the goal.
  const Story two = SolveLevel(LevelID::Demo_EveryoneHeartbreaks,
                               "Marriage,Marriage,Graveyard|Edgar,0,0|Eleonora,0,1|Ligeia,1,0|Edgar,1,1|"
                               "Eleonora,2,0|Edgar,2,1");
  EXPECT_FALSE(Reaches(LevelID::Demo_EveryoneHeartbreaks, two, "3heartbreaks"));
}

TEST_F(ChapterLevels, JealousyOfTheRejectedKillsAtTheGrave) {
  const Story story = SolveLevel(LevelID::Demo_Heartbreaks_Murder,
                                 "Marriage,Marriage,Graveyard|Edgar,0,0|Eleonora,0,1|Tim,1,0|Edgar,1,1|"
                                 "Tim,2,0|Eleonora,2,1");
  // The hatred from frame 1 carries over and supplies the motive in frame 2, when Tim finds
  // Eleonora at the grave. The murder reason is checked to tie the killing to the refusal, and
  // Eleonora's hatred of her killer is expected in the same frame.
  EXPECT_EQ(LogMismatch(story, {Rejection(1, ET::Rejects_Marriage, A::Edgar, A::Tim,
                                          Compatibility::AlreadyMarried, A::Eleonora),
                                {1, ET::Hates, A::Tim, A::Eleonora,
                                 {QH_EVENT_FIELD(hateReason, HateReason::Rejected_For_You)}},
                                {2, ET::Murders, A::Tim, A::Eleonora,
                                 {QH_EVENT_FIELD(murder_Reason, MurderReason::Jealousy)}},
                                HateFor(2, HateReason::Killed_Me, A::Eleonora, A::Tim)}),
            "");
  EXPECT_TRUE(Reaches(LevelID::Demo_Heartbreaks_Murder, story, "murder"));
}

TEST_F(ChapterLevels, TheRejectedDrinksPoison) {
  const Story story = SolveLevel(LevelID::Demo_RomeoJuliet_Poison,
                                 "Marriage,Marriage,Poison|Edgar,0,0|Eleonora,0,1|Ligeia,1,0|Edgar,1,1|Ligeia,2,0");
  // The poison is drunk for Edgar, the man who broke her heart, so the rule has to carry the cause
  // of the heartbreak from frame 1 into the act in frame 2.
  EXPECT_EQ(LogMismatch(story, {Heartbreak(1, A::Ligeia, A::Edgar, HeartbreakReason::Rejection),
                                {2, ET::DrinksPoisonFromShelfFor, A::Ligeia, A::Edgar}}),
            "");
  EXPECT_TRUE(Reaches(LevelID::Demo_RomeoJuliet_Poison, story, "suicide"));
}

TEST_F(ChapterLevels, TheFreedQueenMarriesHerRescuer) {
  const Story story = SolveLevel(LevelID::Demo_Suitors_Rescue,
                                 "Dungeon,Dungeon,Marriage|Tim,0,0|Queen,0,2|Albert,1,0|Queen,2,0|Albert,2,1");
  // Frame 1 places Albert alone, yet he frees the Queen, because her captivity from frame 0 still
  // holds. The rescue makes her love him, that love carries the wedding in frame 2, and the
  // marriage then gives the uncrowned Albert her crown.
  EXPECT_EQ(LogMismatch(story, {{0, ET::Kidnaps, A::Tim, A::Queen},
                                {1, ET::Frees, A::Albert, A::Queen},
                                {1, ET::FallsInLoveWith, A::Queen, A::Albert},
                                Marries(2, A::Queen, A::Albert, false),
                                Marries(2, A::Albert, A::Queen, false),
                                {2, ET::Takes_Crown_From, A::Albert, A::Queen,
                                 {QH_EVENT_FIELD(tookCrownFrom_Marriage, true)}}}),
            "");
  EXPECT_TRUE(Reaches(LevelID::Demo_Suitors_Rescue, story, "main"));

  // Without the rescue the proud Queen will not have him.
  const Story proud = SolveLevel(LevelID::Demo_Suitors_Rescue, "Marriage|Queen,0,0|Albert,0,1");
  // Here nothing precedes the wedding scene, so her ordinary judgement applies and the refusal
  // names no rival. Compared with the story above, it shows that the love won by the rescue is
  // what overrides Unimpressed.
  EXPECT_EQ(LogMismatch(proud, {Rejection(0, ET::Rejects_Marriage, A::Queen, A::Albert,
                                          Compatibility::Unimpressed, A::None)}),
            "");
  EXPECT_FALSE(Reaches(LevelID::Demo_Suitors_Rescue, proud, "main"));
}

}  // namespace
}  // namespace qh::engine
