// Each level's evaluator on small hand-written stories: for every goal a story that reaches it
// and a near miss that must not. Stories run through the campaign's own level, so the filter
// that drops undeclared ids takes part too.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "levels/campaign.h"
#include "support/story_builder.h"
#include "util/enum.h"

namespace qh::levels {
namespace {

using namespace qh::story;
using qh::testing::EventRow;
using A = ActorId;
using S = Setting;

// One spot on the stage: a character in one frame at one anchor. Build turns each entry into one
// Actor, so a character who has to be seen in several frames needs an entry for each, as Edgar has
// for frames 1 and 2 in "two different heartbreaks".
struct Placed {
  A id;
  // Counted from 0, like the frames of the log. For some goals it has to agree with the frame of
  // the event: with the king's heartbreak in frame 5, Lust reaches "orgy" when he is placed in
  // frame 5 and nothing when he is placed in frame 4.
  int frame;
  // Last and with a default, so that most rows can write just {A::Romeo, 1}. It decides the
  // outcome in the rows with Affair settings: in Disguised_To_Cheat the same infidelity reaches
  // "main" with Eve at anchor 0 and nothing with her at anchor 2. A new field put before this one
  // would change what the short rows mean.
  int anchor = 1;
};

// One story and the verdict expected for it. The rows of kCases fill it by position, so the order
// of the fields is fixed, and a new field belongs at the end with a default. A reaching row and
// its near miss are most useful when they differ in one thing, as "murder of jealousy" and "murder
// of hate" differ only in their Motive.
struct Case {
  // Needs not be unique: "heartbreaker knight heartbroken" stands in the table for two different
  // levels. The failure trace therefore puts the level's name in front of it. It is a bare
  // pointer, which suits the string literals of the table but not a temporary string.
  const char* name;
  // Picks the evaluator that judges the story, and also the default number of frames. Similar
  // stories can end differently from level to level: a ghost declaring love reaches "secret4" in
  // Demo_Video, while in Apparitions a one-sided declaration between two ghosts reaches nothing.
  LevelID level;
  // Copied into the story in the order written, without sorting, so rows belong in the order in
  // which things happen, also within one frame. Frame -1 holds what is settled before frame 0,
  // such as the queen's first marriage in Forgiveness. The list may be empty: the
  // Waiting_For_Godot rows are judged by who is placed where.
  std::vector<EventRow> log;
  // The complete result, not a minimum: a goal reached but not listed fails the row as surely as a
  // missing one, and {} demands that nothing is reached. In Toxic_Love the story that stops at
  // Stops_Loving expects "main" and "mutual"; a marriage in frame 4 adds "circle". The coverage
  // test reads these ids too, so a misspelled one can also leave the real goal without a story.
  std::set<std::string> reached;
  // Needed only where the evaluator looks at who is present; events do not place their characters
  // by themselves. In Heartbreaks, "two hearts broken" places both Edgar and Ligeia in frame 1 and
  // reaches "double". "edgar's heartbreak elsewhere" has the same two heartbreaks but places only
  // Ligeia, so neither "double" nor, after his marriage, "edgar" is reached.
  std::vector<Placed> placed = {};
  // A list given here replaces the default as a whole; single frames can't be overridden. The rows
  // that use it give three Affair settings, so the frames in their logs and placements stay
  // between 0 and 2.
  std::vector<Setting> settings = {};  // default: as many frames as the level, all Marriage
};

// Detail setters for the few fields the evaluators read.
std::function<void(Event&)> Reason(HeartbreakReason r) {
  // Captured by value because the table keeps the function long after this call has returned; a
  // reference to r would dangle. The reason matters in Demo_Heartbreaks_HeartbreakHealed: LoveDied
  // twice between Edgar and Eleonora reaches nothing, LoveDied and then Rejection reaches
  // "double". Demo_Heartbreaks_DoubleHeartbreak gives nothing for one pair with two reasons; there
  // it takes a second pair.
  return [r](Event& e) { e.heartbreakReason = r; };
}
// `forWhom` lists those the dead person died for, and may be left out. It separates the rows of
// Lie_Kills_Romeo_Juliet: with both lovers dead, Romeo's Suicide for {Juliet} reaches "main",
// while his Suicide for {Iago} reaches nothing.
std::function<void(Event&)> Cause(DeathCause c, std::vector<A> forWhom = {}) {
  // The list is copied into the function object, since the parameter is gone by the time Build
  // calls it.
  return [c, forWhom](Event& e) {
    e.deathCause = c;
    // An empty list adds nobody and leaves the field as a new Event has it. Juliet's own death in
    // "both dead, neither for the other" relies on this: it is a suicide that names no one.
    for (A id : forWhom) e.suicidedFor.Add(id);
  };
}
// Sets why a murder was done, for levels where the deed alone is not enough. In Inheritance, Tim
// killing the Knight who got the treasure from their father reaches "brother" with EnviesTreasure
// and nothing with Hate. Murder rows without this setter keep the default of a new Event, which is
// fine where the level's expected result does not hang on the motive.
std::function<void(Event&)> Motive(MurderReason r) {
  return [r](Event& e) { e.murder_Reason = r; };
}
// Names the betrayed partner when source and target don't. In the two betrayal rows of
// Disguised_To_Cheat Adam is both source and target, and only this field says that Tim is the one
// betrayed. The goal then depends on Tim's place: "main" is reached when he is absent from frame
// 1, nothing when he is placed there.
std::function<void(Event&)> Spouse(A spouse) {
  return [spouse](Event& e) { e.believesInfidelity_Spouse = spouse; };
}
// Makes a ShowExpression event into grief for a dead character. A row has room for a single detail
// function, so one that needs several fields sets them all in one setter. In
// Demo_Dracula_DraculaLove this event replaces a placement: heartbreak in frame 1, grief for Mina
// in frame 2 and a new affair in frame 3 reach "dracula_love" though Dracula is placed nowhere,
// while the same story without the grief reaches nothing.
std::function<void(Event&)> GrievesFor(A dead) {
  return [dead](Event& e) {
    e.showExpression = Expression::Sad_At_Self;
    e.showExpression_BalloonType = BalloonType::ThinkingAboutDeadCharacter;
    // The one grieved for goes here, not into the event's target: in the row that uses this
    // setter, source and target are both Dracula. The name has to be that of the one who broke his
    // heart, here Mina, for the row to tell the story its title promises.
    e.showExpression_BalloonChar = dead;
  };
}
// The plain death for rows where the cause makes no difference to the expected result. It has to
// stay above kCases: objects of one source file that need code to initialize them are set up in
// the order they are defined, and the rows copy this function while the table is being built.
// Moved below, it would be copied before it exists.
const auto kDied = Cause(DeathCause::Natural);
// `parent` declares `child` his child.
EventRow ParentOf(int frame, A parent, A child) {
  // The parent is the source and the child the target; swapping them turns the family upside down.
  // Longer ties are chains of such rows: Delila to Bennett and Bennett to Albert make Delila
  // Albert's grandmother. The frame counts as well. In Demo_Incest, the King declaring Adam in
  // frame 0 and Tim in frame 1 makes Adam the older brother, and with the two frames swapped his
  // murder reaches nothing.
  return {frame, ET::Declare_Relatives, parent, child,
          [](Event& e) { e.familyRelation = Relation::Parent; }};
}

// Keeps one character on stage for the whole story, at the default anchor. Everywhere(A::Tim, 6)
// gives six entries, for frames 0 to 5.
std::vector<Placed> Everywhere(A id, int frames) {
  std::vector<Placed> out;
  // `frames` is a count, so the last entry is for frames - 1, and a count of 0 gives an empty
  // list. The number is written by hand in the rows and not taken from the level, so it has to be
  // kept in step with the level's own frame count.
  for (int f = 0; f < frames; ++f) out.push_back({id, f});
  return out;
}
// Joins placements so that a row can combine Everywhere with single spots: six entries for Tim
// plus Adam in frames 0, 2 and 5 make nine. The right-hand list has to spell out its type in the
// table, because a bare braced list can't be an operand of +.
std::vector<Placed> operator+(std::vector<Placed> a, const std::vector<Placed>& b) {
  // `a` is this function's own copy, so even adding a list to itself would not insert a vector's
  // elements into that same vector, which insert does not allow.
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// clang-format off
const Case kCases[] = {
  // Love, loneliness and heartbreak.
  {"first love after loneliness", LevelID::Demo_FirstLove,
   {{0, ET::FeelingLonely, A::Romeo, A::Romeo}, {1, ET::Marries, A::Romeo, A::Juliet}}, {"main"}},
  {"first love before loneliness", LevelID::Demo_FirstLove,
   {{0, ET::Marries, A::Romeo, A::Juliet}, {1, ET::FeelingLonely, A::Romeo, A::Romeo}}, {}},
  {"adam and eve both lonely", LevelID::Adam_Meets_Eve,
   {{0, ET::FeelingLonely, A::AdamGen, A::AdamGen}, {0, ET::FeelingLonely, A::EveGen, A::EveGen},
    {1, ET::HasLoveAffairWith, A::AdamGen, A::EveGen}}, {"main"}},
  {"only adam lonely", LevelID::Adam_Meets_Eve,
   {{0, ET::FeelingLonely, A::AdamGen, A::AdamGen}, {1, ET::FeelingLonely, A::AdamGen, A::AdamGen},
    {2, ET::HasLoveAffairWith, A::AdamGen, A::EveGen}}, {}},
  {"active heartbreak", LevelID::Demo_Heartbreaks_TwoDeaths,
   {{1, ET::Heartbroken_By, A::Romeo, A::Juliet}}, {"heartbreak"}, {{A::Romeo, 1}}},
  {"heartbreak of someone elsewhere", LevelID::Demo_Heartbreaks_TwoDeaths,
   {{1, ET::Heartbroken_By, A::Romeo, A::Juliet}}, {}, {{A::Romeo, 0}}},
  {"marriage rejected", LevelID::Demo_Rejected,
   {{0, ET::Rejects_Marriage, A::Eleonora, A::Romeo}}, {"rejection"}},
  {"love rejected is not enough", LevelID::Demo_Rejected,
   {{0, ET::Rejects_Love, A::Eleonora, A::Romeo}}, {}},
  {"heartbreak healed by a new marriage", LevelID::Demo_Heartbreaks_HeartbreakHealed,
   {{1, ET::Heartbroken_By, A::Edgar, A::Eleonora, Reason(HeartbreakReason::LoveDied)},
    {2, ET::Marries, A::Edgar, A::Ligeia}}, {"heartbreak_healed"}, {{A::Edgar, 1}}},
  {"heartbreak never healed, two of a kind", LevelID::Demo_Heartbreaks_HeartbreakHealed,
   {{1, ET::Heartbroken_By, A::Edgar, A::Eleonora, Reason(HeartbreakReason::LoveDied)},
    {2, ET::Heartbroken_By, A::Edgar, A::Eleonora, Reason(HeartbreakReason::LoveDied)}},
   {}, {{A::Edgar, 1}, {A::Edgar, 2}}},
  {"two different heartbreaks", LevelID::Demo_Heartbreaks_HeartbreakHealed,
   {{1, ET::Heartbroken_By, A::Edgar, A::Eleonora, Reason(HeartbreakReason::LoveDied)},
    {2, ET::Heartbroken_By, A::Edgar, A::Eleonora, Reason(HeartbreakReason::Rejection)}},
   {"double"}, {{A::Edgar, 1}, {A::Edgar, 2}}},
  {"healed, revived lovers", LevelID::Demo_RomeoJuliet_Heartbreak_Healed,
   {{1, ET::Heartbroken_By, A::Edgar, A::Eleonora}, {2, ET::Received_Miracle_Cure, A::Edgar, A::Edgar},
    {2, ET::Received_Miracle_Cure, A::Eleonora, A::Eleonora}, {3, ET::DeclaresLove, A::Edgar, A::Eleonora},
    {3, ET::Marries, A::Edgar, A::Eleonora}},
   {"heartbreak_healed", "zombie_lovers"}, {{A::Edgar, 1}}},
  {"only one lover revived", LevelID::Demo_RomeoJuliet_Heartbreak_Healed,
   {{2, ET::Received_Miracle_Cure, A::Edgar, A::Edgar}, {3, ET::DeclaresLove, A::Edgar, A::Eleonora}}, {}},
  {"revived lover dead again", LevelID::Demo_RomeoJuliet_Heartbreak_Healed,
   {{2, ET::Received_Miracle_Cure, A::Edgar, A::Edgar}, {2, ET::Received_Miracle_Cure, A::Eleonora, A::Eleonora},
    {3, ET::Died, A::Eleonora, A::Eleonora, kDied}, {3, ET::DeclaresLove, A::Edgar, A::Eleonora}}, {}},
  {"three feel heartbroken", LevelID::Demo_EveryoneHeartbreaks,
   {{0, ET::FeelingHeartbroken, A::Edgar, A::Edgar}, {1, ET::FeelingHeartbroken, A::Eleonora, A::Eleonora},
    {2, ET::FeelingHeartbroken, A::Ligeia, A::Ligeia}}, {"3heartbreaks"}},
  {"two feel heartbroken three times", LevelID::Demo_EveryoneHeartbreaks,
   {{0, ET::FeelingHeartbroken, A::Edgar, A::Edgar}, {1, ET::FeelingHeartbroken, A::Eleonora, A::Eleonora},
    {2, ET::FeelingHeartbroken, A::Edgar, A::Edgar}}, {}},
  {"four feel heartbroken", LevelID::Demo_ThreeHeartbreaks,
   {{0, ET::FeelingHeartbroken, A::Edgar, A::Edgar}, {1, ET::FeelingHeartbroken, A::Eleonora, A::Eleonora},
    {2, ET::FeelingHeartbroken, A::Ligeia, A::Ligeia}, {3, ET::FeelingHeartbroken, A::Tim, A::Tim}},
   {"3heartbreaks", "4heartbreaks"}},
  {"two feel heartbroken", LevelID::Demo_ThreeHeartbreaks,
   {{0, ET::FeelingHeartbroken, A::Edgar, A::Edgar}, {1, ET::FeelingHeartbroken, A::Eleonora, A::Eleonora}}, {}},
  {"edgar healed", LevelID::Heartbreaks,
   {{1, ET::Heartbroken_By, A::Edgar, A::Eleonora}, {2, ET::Marries, A::Edgar, A::Ligeia}}, {"edgar"},
   {{A::Edgar, 1}}},
  {"two hearts broken", LevelID::Heartbreaks,
   {{1, ET::Heartbroken_By, A::Edgar, A::Eleonora}, {1, ET::Heartbroken_By, A::Ligeia, A::Edgar}},
   {"double"}, {{A::Edgar, 1}, {A::Ligeia, 1}}},
  {"edgar's heartbreak elsewhere", LevelID::Heartbreaks,
   {{1, ET::Heartbroken_By, A::Edgar, A::Eleonora}, {1, ET::Heartbroken_By, A::Ligeia, A::Edgar},
    {2, ET::Marries, A::Edgar, A::Ligeia}}, {}, {{A::Ligeia, 1}}},
  {"two pairs heartbroken", LevelID::Demo_Heartbreaks_DoubleHeartbreak,
   {{1, ET::Heartbroken_By, A::Romeo, A::Juliet}, {2, ET::Heartbroken_By, A::Romeo, A::Tim}},
   {"double"}, {{A::Romeo, 1}, {A::Romeo, 2}}},
  {"one pair for two reasons", LevelID::Demo_Heartbreaks_DoubleHeartbreak,
   {{1, ET::Heartbroken_By, A::Romeo, A::Juliet, Reason(HeartbreakReason::Rejection)},
    {2, ET::Heartbroken_By, A::Romeo, A::Juliet, Reason(HeartbreakReason::LoveDied)}},
   {}, {{A::Romeo, 1}, {A::Romeo, 2}}},
  {"exactly three heartbroken", LevelID::Heartbreaks_Hard,
   {{0, ET::Heartbroken_By, A::Edgar, A::Eleonora}, {1, ET::Heartbroken_By, A::Eleonora, A::Ligeia},
    {2, ET::Heartbroken_By, A::Ligeia, A::Edgar}}, {"everyone"}},
  {"four heartbroken is not three", LevelID::Heartbreaks_Hard,
   {{0, ET::Heartbroken_By, A::Edgar, A::Eleonora}, {1, ET::Heartbroken_By, A::Eleonora, A::Ligeia},
    {2, ET::Heartbroken_By, A::Ligeia, A::Edgar}, {3, ET::Heartbroken_By, A::Tim, A::Edgar}}, {}},
  {"heartbreaker knight heartbroken", LevelID::Heartbreaker_Heartbroken,
   {{0, ET::Heartbroken_By, A::Eve, A::Knight}, {1, ET::Heartbroken_By, A::Knight, A::Maid}}, {"knight"}},
  {"knight heartbroken before he broke a heart", LevelID::Heartbreaker_Heartbroken,
   {{0, ET::Heartbroken_By, A::Knight, A::Maid}, {1, ET::Heartbroken_By, A::Eve, A::Knight}}, {}},
  {"heartbreaker maid heartbroken", LevelID::Heartbreaker_Heartbroken,
   {{0, ET::Heartbroken_By, A::Knight, A::Maid}, {1, ET::Heartbroken_By, A::Maid, A::Eve}}, {"maid"}},
  {"heartbreaker knight heartbroken", LevelID::Demo_Heartbreaker_Heartbroken,
   {{0, ET::Heartbroken_By, A::Juliet, A::Knight}, {1, ET::Heartbroken_By, A::Knight, A::Juliet}},
   {"heartbreaker_heartbroken", "knight"}},
  {"heartbreaker casanova heartbroken", LevelID::Demo_Heartbreaker_Heartbroken,
   {{0, ET::Heartbroken_By, A::Juliet, A::Casanova}, {1, ET::Heartbroken_By, A::Casanova, A::Cecilia}},
   {"heartbreaker_heartbroken"}},
  {"on the seducer's page albert is its knight", LevelID::Demo_Heartbreaker_Heartbroken,
   {{0, ET::Heartbroken_By, A::Juliet, A::Albert}, {1, ET::Heartbroken_By, A::Albert, A::Casanova}},
   {"heartbreaker_heartbroken", "knight"}},
  {"on the seducer's page cecilia is its maid", LevelID::Demo_Heartbreaker_Heartbroken,
   {{0, ET::Heartbroken_By, A::Albert, A::Cecilia}, {1, ET::Heartbroken_By, A::Cecilia, A::Juliet}},
   {"heartbreaker_heartbroken", "maid"}},
  {"heartbreaker maid heartbroken", LevelID::Demo_Heartbreaker_Heartbroken,
   {{0, ET::Heartbroken_By, A::Eve, A::Maid}, {1, ET::Heartbroken_By, A::Maid, A::Knight}},
   {"heartbreaker_heartbroken", "maid"}},
  {"everyone loved, king heartbroken at the end", LevelID::Lust,
   {{0, ET::HasLoveAffairWith, A::King, A::Cecilia}, {1, ET::HasLoveAffairWith, A::Albert, A::Delila},
    {2, ET::HasLoveAffairWith, A::Bennett, A::Cecilia}, {5, ET::Heartbroken_By, A::King, A::Cecilia}},
   {"orgy"}, {{A::King, 5}}},
  {"king heartbroken but gone", LevelID::Lust,
   {{0, ET::HasLoveAffairWith, A::King, A::Cecilia}, {1, ET::HasLoveAffairWith, A::Albert, A::Delila},
    {2, ET::HasLoveAffairWith, A::Bennett, A::Cecilia}, {5, ET::Heartbroken_By, A::King, A::Cecilia}},
   {}, {{A::King, 4}}},
  {"not everyone loved", LevelID::Lust,
   {{0, ET::HasLoveAffairWith, A::King, A::Cecilia}, {1, ET::HasLoveAffairWith, A::Albert, A::Delila},
    {5, ET::Heartbroken_By, A::King, A::Cecilia}}, {}, {{A::King, 5}}},
  {"quasi recovers", LevelID::Quasi_Gets_Princess,
   {{0, ET::Heartbroken_By, A::Quasi, A::Princess}, {2, ET::Marries, A::Quasi, A::Princess}}, {"main"}},
  {"quasi stays heartbroken", LevelID::Quasi_Gets_Princess,
   {{0, ET::Marries, A::Quasi, A::Princess}, {2, ET::Heartbroken_By, A::Quasi, A::Princess}}, {}},
  {"tragedy of a murder", LevelID::Tragedy1, {{0, ET::Murders, A::Romeo, A::Eleonora}}, {"tragedy"}},
  {"tragedy of an active heartbreak", LevelID::Tragedy1,
   {{1, ET::Heartbroken_By, A::Romeo, A::Eleonora}}, {"tragedy"}, {{A::Romeo, 1}}},
  {"remarriage without an active heartbreak", LevelID::Tragedy1,
   {{0, ET::Marries, A::Romeo, A::Eleonora}, {0, ET::Heartbroken_By, A::Romeo, A::Eleonora},
    {1, ET::Marries, A::Romeo, A::Eleonora}}, {}},
  {"heartbroken dies", LevelID::Tragedy2,
   {{0, ET::Heartbroken_By, A::Romeo, A::Eleonora}, {1, ET::Died, A::Romeo, A::Romeo, kDied}}, {"tragedy"}},
  {"murder in the last frame", LevelID::Tragedy2, {{2, ET::Murders, A::Tim, A::Romeo}}, {"tragedy"}},
  {"murder before the last frame, healed death", LevelID::Tragedy2,
   {{0, ET::Heartbroken_By, A::Romeo, A::Eleonora}, {0, ET::Marries, A::Romeo, A::Eleonora},
    {1, ET::Murders, A::Tim, A::Romeo}, {1, ET::Died, A::Romeo, A::Romeo, kDied}}, {}},
  {"remarriage and ghost lovers", LevelID::Aging,
   {{0, ET::Marries, A::Edgar, A::Ligeia}, {1, ET::Turns_Into_Ghost, A::Edgar, A::Edgar},
    {1, ET::Turns_Into_Ghost, A::Ligeia, A::Ligeia}, {2, ET::DeclaresLove, A::Edgar, A::Ligeia},
    {3, ET::Marries, A::Edgar, A::Eleonora}},
   {"remarriage", "afterlife"}},
  {"young marries old", LevelID::Aging,
   {{1, ET::Character_Ages, A::Edgar, A::Edgar}, {2, ET::Marries, A::Edgar, A::Ligeia}}, {"age_difference"}},
  {"old marries old", LevelID::Aging,
   {{1, ET::Character_Ages, A::Edgar, A::Edgar}, {1, ET::Character_Ages, A::Ligeia, A::Ligeia},
    {2, ET::Marries, A::Edgar, A::Ligeia}}, {}},
  {"two first marriages, one ghost", LevelID::Aging,
   {{0, ET::Marries, A::Edgar, A::Ligeia}, {0, ET::Marries, A::Ligeia, A::Edgar},
    {1, ET::Turns_Into_Ghost, A::Edgar, A::Edgar}, {2, ET::DeclaresLove, A::Edgar, A::Ligeia}}, {}},
  {"ghosts unite, murder", LevelID::Apparitions,
   {{0, ET::Murders, A::Edgar, A::Ligeia}, {1, ET::Turns_Into_Ghost, A::Edgar, A::Edgar},
    {1, ET::Turns_Into_Ghost, A::Ligeia, A::Ligeia}, {2, ET::Marries, A::Edgar, A::Ligeia}},
   {"afterlife", "murder"}},
  {"ghosts only declare", LevelID::Apparitions,
   {{1, ET::Turns_Into_Ghost, A::Edgar, A::Edgar}, {1, ET::Turns_Into_Ghost, A::Ligeia, A::Ligeia},
    {2, ET::DeclaresLove, A::Edgar, A::Ligeia}}, {}},
  {"ghosts declare their love to each other at the altar", LevelID::Apparitions,
   {{1, ET::Turns_Into_Ghost, A::Edgar, A::Edgar}, {1, ET::Turns_Into_Ghost, A::Ligeia, A::Ligeia},
    {2, ET::DeclaresLove, A::Edgar, A::Ligeia}, {2, ET::DeclaresLove, A::Ligeia, A::Edgar}}, {"afterlife"}},
  {"a ghost and the living declare to each other", LevelID::Apparitions,
   {{1, ET::Turns_Into_Ghost, A::Edgar, A::Edgar}, {2, ET::DeclaresLove, A::Edgar, A::Ligeia},
    {2, ET::DeclaresLove, A::Ligeia, A::Edgar}}, {}},
  {"eve rejects her first husband", LevelID::Rejects_Former_Spouse,
   {{0, ET::Marries, A::Eve, A::Adam}, {2, ET::Marries, A::Eve, A::Bennett},
    {3, ET::Rejects_Marriage, A::Eve, A::Adam}}, {"rejects"}},
  {"eve rejects her current husband", LevelID::Rejects_Former_Spouse,
   {{0, ET::Marries, A::Eve, A::Adam}, {2, ET::Marries, A::Eve, A::Bennett},
    {3, ET::Rejects_Marriage, A::Eve, A::Bennett}}, {}},
  {"three marriages", LevelID::Rejects_Former_Spouse,
   {{0, ET::Marries, A::Eve, A::Adam}, {2, ET::Marries, A::Eve, A::Bennett},
    {4, ET::Marries, A::Eve, A::Adam}}, {"3marriages"}},
  {"queen remarries after rejecting", LevelID::Forgiveness,
   {{-1, ET::Marries, A::Queen, A::King}, {1, ET::Rejects_Love, A::Queen, A::King},
    {3, ET::Marries, A::Queen, A::King}}, {"main"}},
  {"king rejected the queen", LevelID::Forgiveness,
   {{1, ET::Rejects_Love, A::King, A::Queen}, {3, ET::Marries, A::Queen, A::King}}, {}},
  {"queen remarries after a divorce", LevelID::Forgiveness,
   {{-1, ET::Marries, A::Queen, A::King}, {0, ET::Divorces, A::King, A::Queen}, {1, ET::Marries, A::Queen, A::King}},
   {"main"}},
  {"queen refused the king's hand, then took it", LevelID::Forgiveness,
   {{1, ET::Rejects_Marriage, A::Queen, A::King}, {3, ET::Marries, A::Queen, A::King}}, {"main"}},
  {"divorced and never remarried", LevelID::Forgiveness,
   {{-1, ET::Marries, A::Queen, A::King}, {0, ET::Divorces, A::Queen, A::King}, {1, ET::Marries, A::King, A::Queen}},
   {}},
  {"the queen refused the maid, not the king", LevelID::Forgiveness,
   {{1, ET::Rejects_Marriage, A::Queen, A::Maid}, {3, ET::Marries, A::Queen, A::King}}, {}},
  {"mutual insults in a lasting marriage", LevelID::Toxic_Love,
   {{0, ET::Marries, A::Tim, A::Maid}, {1, ET::Insults, A::Tim, A::Maid}, {2, ET::Insults, A::Maid, A::Tim},
    {3, ET::Stops_Loving, A::Tim, A::Maid}, {4, ET::Marries, A::Tim, A::Maid}},
   {"main", "mutual", "circle"}},
  {"mutual insults, love ends", LevelID::Toxic_Love,
   {{0, ET::Marries, A::Tim, A::Maid}, {1, ET::Insults, A::Tim, A::Maid}, {2, ET::Insults, A::Maid, A::Tim},
    {3, ET::Stops_Loving, A::Tim, A::Maid}}, {"main", "mutual"}},
  {"insults of someone else", LevelID::Toxic_Love,
   {{1, ET::Insults, A::Tim, A::Adam}, {2, ET::Insults, A::Adam, A::Tim}}, {}},

  // Murder, poison and death.
  {"poisoning", LevelID::Demo_RomeoJuliet_Poison, {{1, ET::DrinksPoisonFromShelfFor, A::Edgar, A::Eleonora}},
   {"suicide"}},
  {"wine poisoned, nobody drinks", LevelID::Demo_RomeoJuliet_Poison, {{1, ET::PoisonsWineFor, A::Edgar, A::Eleonora}},
   {}},
  {"same person poisons himself twice", LevelID::Demo_Death,
   {{1, ET::DrinksPoisonFromShelfFor, A::Edgar, A::Eleonora}, {4, ET::DrinksPoisonFromShelfFor, A::Edgar, A::Eleonora}},
   {"double_suicide", "leave_me_dead"}},
  {"two people poison themselves", LevelID::Demo_Death,
   {{1, ET::DrinksPoisonFromShelfFor, A::Edgar, A::Eleonora}, {4, ET::DrinksPoisonFromShelfFor, A::Eleonora, A::Edgar}},
   {"double_suicide"}},
  {"one poisoning", LevelID::Demo_Death, {{1, ET::DrinksPoisonFromShelfFor, A::Edgar, A::Eleonora}}, {}},
  {"murder of jealousy", LevelID::Demo_Heartbreaks_Murder,
   {{1, ET::Murders, A::Tim, A::Edgar, Motive(MurderReason::Jealousy)}}, {"murder"}},
  {"murder of hate", LevelID::Demo_Heartbreaks_Murder,
   {{1, ET::Murders, A::Tim, A::Edgar, Motive(MurderReason::Hate)}}, {}},
  {"baron steals the spouse", LevelID::Demo_Poison_Murder,
   {{0, ET::Marries, A::Eleonora, A::Edgar}, {2, ET::HasLoveAffairWith, A::Tim, A::Eleonora}},
   {"baron_steals_spouse"}},
  {"baron came first", LevelID::Demo_Poison_Murder,
   {{0, ET::HasLoveAffairWith, A::Tim, A::Eleonora}, {2, ET::Marries, A::Eleonora, A::Edgar}}, {}},
  {"ghost loved back in the same frame", LevelID::Demo_Poison_Murder,
   {{1, ET::Turns_Into_Ghost, A::Edgar, A::Edgar}, {2, ET::DeclaresLove, A::Edgar, A::Eleonora},
    {2, ET::DeclaresLove, A::Eleonora, A::Edgar}}, {"afterlife_love"}},
  {"ghost loved back too late", LevelID::Demo_Poison_Murder,
   {{1, ET::Turns_Into_Ghost, A::Edgar, A::Edgar}, {2, ET::DeclaresLove, A::Edgar, A::Eleonora},
    {3, ET::DeclaresLove, A::Eleonora, A::Edgar}}, {}},
  {"ligeia steals edgar, eleonora drinks, edgar murdered", LevelID::Envy,
   {{0, ET::Marries, A::Eleonora, A::Edgar}, {1, ET::Marries, A::Ligeia, A::Edgar},
    {2, ET::DrinksPoisonFromShelfFor, A::Eleonora, A::Edgar}, {3, ET::Murders, A::Ligeia, A::Edgar}},
   {"ligeia_steals_edgar", "eleonora_suicides", "edgar_kills"}},
  {"ligeia first, edgar drinks and murders", LevelID::Envy,
   {{0, ET::Marries, A::Ligeia, A::Edgar}, {1, ET::Marries, A::Eleonora, A::Edgar},
    {2, ET::DrinksPoisonFromShelfFor, A::Edgar, A::Eleonora}, {3, ET::Murders, A::Edgar, A::Ligeia}}, {}},
  {"baron takes ligeia from edgar", LevelID::Demo_Poison_Murder_Video,
   {{0, ET::Marries, A::Ligeia, A::Edgar}, {2, ET::Marries, A::Tim, A::Ligeia}}, {"baron_steals_eleonora"}},
  {"baron takes ligeia after a couple not of this level", LevelID::Demo_Poison_Murder_Video,
   {{0, ET::Marries, A::Eleonora, A::Edgar}, {2, ET::Marries, A::Tim, A::Ligeia}}, {}},
  {"video: ghost loved back in the same frame", LevelID::Demo_Poison_Murder_Video,
   {{1, ET::Turns_Into_Ghost, A::Ligeia, A::Ligeia}, {2, ET::DeclaresLove, A::Ligeia, A::Edgar},
    {2, ET::DeclaresLove, A::Edgar, A::Ligeia}}, {"afterlife_love"}},
  {"baron takes ligeia without the couple", LevelID::Demo_Poison_Murder_Video,
   {{2, ET::Marries, A::Tim, A::Ligeia}}, {}},
  {"the same victim twice", LevelID::Demo_RomeoJuliet_Murder,
   {{1, ET::Murders, A::Tim, A::Romeo}, {2, ET::Received_Miracle_Cure, A::Romeo, A::Romeo},
    {3, ET::Murders, A::Tim, A::Romeo}}, {"serial_killer", "same_victim"}},
  {"two victims", LevelID::Demo_RomeoJuliet_Murder,
   {{1, ET::Murders, A::Tim, A::Romeo}, {3, ET::Murders, A::Tim, A::Juliet}}, {"serial_killer"}},
  {"one murder", LevelID::Demo_RomeoJuliet_Murder, {{1, ET::Murders, A::Tim, A::Romeo}}, {}},
  {"death and heartbreak", LevelID::Demo_Video,
   {{1, ET::Died, A::Romeo, A::Romeo, kDied}, {1, ET::Heartbroken_By, A::Juliet, A::Romeo}},
   {"tragedy", "secret1"}},
  {"only a marriage", LevelID::Demo_Video, {{1, ET::Marries, A::Romeo, A::Juliet}}, {}},
  {"a murder", LevelID::Demo_Video, {{1, ET::Murders, A::Tim, A::Romeo}}, {"secret2"}},
  {"a self-poisoning", LevelID::Demo_Video, {{1, ET::DrinksPoisonFromShelfFor, A::Juliet, A::Romeo}},
   {"secret3"}},
  {"a ghost declares love", LevelID::Demo_Video,
   {{1, ET::Turns_Into_Ghost, A::Romeo, A::Romeo}, {2, ET::DeclaresLove, A::Romeo, A::Juliet}},
   {"secret4"}},
  {"the living declare love", LevelID::Demo_Video, {{2, ET::DeclaresLove, A::Romeo, A::Juliet}}, {}},
  {"romeo dies for juliet, both dead", LevelID::Lie_Kills_Romeo_Juliet,
   {{3, ET::Died, A::Romeo, A::Romeo, Cause(DeathCause::Suicide, {A::Juliet})},
    {4, ET::Died, A::Juliet, A::Juliet, Cause(DeathCause::Poisoning)}}, {"main"}},
  {"romeo dies for juliet, she lives", LevelID::Lie_Kills_Romeo_Juliet,
   {{3, ET::Died, A::Romeo, A::Romeo, Cause(DeathCause::Suicide, {A::Juliet})}}, {}},
  {"both dead, neither for the other", LevelID::Lie_Kills_Romeo_Juliet,
   {{3, ET::Died, A::Romeo, A::Romeo, Cause(DeathCause::Suicide, {A::Iago})},
    {4, ET::Died, A::Juliet, A::Juliet, Cause(DeathCause::Suicide)}}, {}},
  {"othello kills maria, then himself for her", LevelID::Lie_Othello,
   {{2, ET::Murders, A::Othello, A::Maid}, {3, ET::Died, A::Othello, A::Othello, Cause(DeathCause::Suicide, {A::Maid})}},
   {"main"}},
  {"othello dies for maria before any murder", LevelID::Lie_Othello,
   {{2, ET::Died, A::Othello, A::Othello, Cause(DeathCause::Suicide, {A::Maid})}, {3, ET::Murders, A::Othello, A::Maid}},
   {}},
  {"romeo then juliet", LevelID::Romeo_Juliet,
   {{2, ET::Died, A::Romeo, A::Romeo, Cause(DeathCause::Suicide)}, {3, ET::Died, A::Juliet, A::Juliet, Cause(DeathCause::Suicide)}},
   {"main"}},
  {"juliet then romeo", LevelID::Romeo_Juliet,
   {{2, ET::Died, A::Juliet, A::Juliet, Cause(DeathCause::Suicide)}, {3, ET::Died, A::Romeo, A::Romeo, Cause(DeathCause::Suicide)}},
   {}},
  {"priest murdered", LevelID::Crying_Game, {{1, ET::Murders, A::Tim, A::Priest}}, {"main"}},
  {"priest murders", LevelID::Crying_Game, {{1, ET::Murders, A::Priest, A::Tim}}, {}},
  {"adam shocks himself", LevelID::Sixth_Sense, {{1, ET::Shocked_By, A::Adam, A::Adam}}, {"shock"}},
  {"adam shocked by another", LevelID::Sixth_Sense, {{1, ET::Shocked_By, A::Adam, A::Eve}}, {}},

  // Vampires, the werewolf and Eden.
  {"both smitten, indigestion", LevelID::Genesis,
   {{1, ET::SmittenByGod, A::God, A::AdamGen}, {2, ET::SmittenByGod, A::God, A::EveGen},
    {3, ET::BecomesIndigested, A::AdamGen, A::AdamGen}}, {"adam_eve_punished", "empacho"}},
  {"only adam smitten", LevelID::Genesis, {{1, ET::SmittenByGod, A::God, A::AdamGen}}, {}},
  {"dracula feels heartbroken", LevelID::Demo_Dracula_Heartbreak,
   {{1, ET::FeelingHeartbroken, A::Mina, A::Mina}}, {"heartbreak"}},
  {"no heartbreak felt", LevelID::Demo_Dracula_Heartbreak, {{1, ET::Heartbroken_By, A::Mina, A::Dracula}}, {}},
  {"cured, professor cries", LevelID::Demo_Dracula_CureVampirism,
   {{1, ET::CuredFromVampirism, A::Mina, A::Mina}, {1, ET::CriesAt, A::VanHelsing, A::Mina}},
   {"vampirism_cured", "vanhelsing_cry"}},
  {"mina cries", LevelID::Demo_Dracula_CureVampirism, {{1, ET::CriesAt, A::Mina, A::VanHelsing}}, {}},
  {"vampire heartbroken", LevelID::Demo_Dracula_HeartbreakHealed,
   {{1, ET::Heartbroken_By, A::Dracula, A::Mina}}, {"heartbreak"}, {{A::Dracula, 1}}},
  {"human heartbroken", LevelID::Demo_Dracula_HeartbreakHealed,
   {{1, ET::Heartbroken_By, A::Mina, A::Dracula}}, {}, {{A::Mina, 1}}},
  {"mina and jonathan die together", LevelID::Vampires_1,
   {{0, ET::Died, A::Mina, A::Mina, kDied}, {0, ET::Received_Miracle_Cure, A::Mina, A::Mina},
    {2, ET::Died, A::Jonathan, A::Jonathan, kDied}, {2, ET::Died, A::Mina, A::Mina, kDied},
    {2, ET::Heartbroken_By, A::Dracula, A::Mina}}, {"mina_jon_die_together", "heartbreak"}},
  {"their last deaths differ", LevelID::Vampires_1,
   {{1, ET::Died, A::Jonathan, A::Jonathan, kDied}, {1, ET::Died, A::Mina, A::Mina, kDied},
    {2, ET::Died, A::Jonathan, A::Jonathan, kDied}}, {}},
  {"only mina dies", LevelID::Vampires_1, {{1, ET::Died, A::Mina, A::Mina, kDied}}, {}},
  {"cured, dracula loves, professor laughs", LevelID::Vampires_2,
   {{1, ET::CuredFromVampirism, A::Mina, A::Mina}, {2, ET::HasLoveAffairWith, A::Dracula, A::Mina},
    {3, ET::LaughesAt, A::VanHelsing, A::Dracula}}, {"vampirism_cured", "dracula_love", "vanhelsing_laugh"}},
  {"mina loves dracula, professor cries", LevelID::Vampires_2,
   {{2, ET::HasLoveAffairWith, A::Mina, A::Dracula}, {3, ET::CriesAt, A::VanHelsing, A::Dracula}},
   {"vanhelsing_cry"}},
  {"three die", LevelID::Demo_Dracula_EverybodyDies,
   {{1, ET::Died, A::Mina, A::Mina, kDied}, {2, ET::Died, A::Jonathan, A::Jonathan, kDied},
    {3, ET::Died, A::Dracula, A::Dracula, kDied}}, {"everybody_dies"}},
  {"two die, one twice", LevelID::Demo_Dracula_EverybodyDies,
   {{1, ET::Died, A::Mina, A::Mina, kDied}, {2, ET::Died, A::Jonathan, A::Jonathan, kDied},
    {3, ET::Died, A::Mina, A::Mina, kDied}}, {}},
  {"dracula heartbroken where he stands, then loves again", LevelID::Demo_Dracula_DraculaLove,
   {{1, ET::Heartbroken_By, A::Dracula, A::Mina}, {3, ET::HasLoveAffairWith, A::Dracula, A::Jonathan}},
   {"dracula_love"}, {{A::Dracula, 1}}},
  {"dracula grieves for the one who broke his heart", LevelID::Demo_Dracula_DraculaLove,
   {{1, ET::Heartbroken_By, A::Dracula, A::Mina}, {2, ET::ShowExpression, A::Dracula, A::Dracula, GrievesFor(A::Mina)},
    {3, ET::HasLoveAffairWith, A::Dracula, A::Jonathan}}, {"dracula_love"}},
  {"dracula heartbroken elsewhere", LevelID::Demo_Dracula_DraculaLove,
   {{1, ET::Heartbroken_By, A::Dracula, A::Mina}, {3, ET::HasLoveAffairWith, A::Dracula, A::Jonathan}}, {}},
  {"dracula still heartbroken", LevelID::Demo_Dracula_DraculaLove,
   {{1, ET::Heartbroken_By, A::Dracula, A::Mina}}, {}, {{A::Dracula, 1}}},
  {"dracula seduces both", LevelID::Demo_Dracula_Seductor,
   {{1, ET::HasLoveAffairWith, A::Dracula, A::Mina}, {2, ET::HasLoveAffairWith, A::Dracula, A::Jonathan}},
   {"seductor"}},
  {"both seduce dracula", LevelID::Demo_Dracula_Seductor,
   {{1, ET::HasLoveAffairWith, A::Mina, A::Dracula}, {2, ET::HasLoveAffairWith, A::Jonathan, A::Dracula}}, {}},
  {"dracula sad", LevelID::Demo_Dracula_Sad, {{1, ET::FeelingSad, A::Dracula, A::Dracula}}, {"sad"}},
  {"mina sad", LevelID::Demo_Dracula_Sad, {{1, ET::FeelingSad, A::Mina, A::Mina}}, {}},

  {"bernard drinks believing he killed eve", LevelID::Werewolf,
   {{1, ET::Murders, A::Bernard, A::Eve}, {2, ET::DrinksPoisonFromShelfFor, A::Bernard, A::Eve}}, {"suicide"}},
  {"bernard drinks before he kills", LevelID::Werewolf,
   {{1, ET::DrinksPoisonFromShelfFor, A::Bernard, A::Eve}, {2, ET::Murders, A::Bernard, A::Eve}}, {}},

  // The crown, the prison and the treasure.
  {"suitors: a marriage", LevelID::Demo_Suitors, {{1, ET::Marries, A::Tim, A::Queen}}, {"main"}},
  {"suitors: no marriage", LevelID::Demo_Suitors, {{1, ET::DeclaresLove, A::Tim, A::Queen}}, {}},
  {"suitors: the crowned dragon", LevelID::Demo_Suitors,
   {{1, ET::Takes_Crown_From, A::Tim, A::Queen}, {2, ET::Put_On_Disguise, A::Tim, A::Tim}},
   {"dragon_king"}, {{A::Tim, 2}}},
  {"suitors: the dragon lost the crown", LevelID::Demo_Suitors,
   {{1, ET::Takes_Crown_From, A::Tim, A::Queen}, {2, ET::Put_On_Disguise, A::Tim, A::Tim},
    {3, ET::Takes_Off_Disguise, A::Tim, A::Tim}, {3, ET::Takes_Crown_From, A::Queen, A::Tim}},
   {}, {{A::Tim, 3}}},
  {"rescue: a marriage", LevelID::Demo_Suitors_Rescue, {{1, ET::Marries, A::Albert, A::Queen}}, {"main"}},
  {"queen marries", LevelID::Demo_Suitors_Amnesia, {{1, ET::Marries, A::Queen, A::Tim}}, {"queen_marries"}},
  {"tim marries", LevelID::Demo_Suitors_Amnesia, {{1, ET::Marries, A::Tim, A::Queen}}, {}},
  {"knight and baron marry the queen", LevelID::CrownSuitors,
   {{1, ET::Marries, A::Knight, A::Queen}, {3, ET::Marries, A::Tim, A::Queen}}, {"queen_knight", "queen_baron"}},
  {"the crowned queen as dragon", LevelID::CrownSuitors,
   {{-1, ET::Takes_Crown_From, A::Queen, A::None}, {2, ET::Put_On_Disguise, A::Queen, A::Queen}},
   {"dragon_king"}, {{A::Queen, 2}}},
  {"the queen marries the knight", LevelID::CrownSuitors, {{1, ET::Marries, A::Queen, A::Knight}}, {}},
  {"the knight falls for the baron", LevelID::CrownSuitors, {{1, ET::FallsInLoveWith, A::Knight, A::Tim}},
   {"gay_knight"}},
  {"the baron falls for the knight", LevelID::CrownSuitors, {{1, ET::FallsInLoveWith, A::Tim, A::Knight}}, {}},
  {"executions all round", LevelID::CrownExecutions,
   {{1, ET::Executes, A::Queen, A::Tim}, {2, ET::Executes, A::Queen, A::Knight},
    {3, ET::Executes, A::Tim, A::Knight}, {4, ET::Executes, A::Tim, A::Queen}},
   {"queen_executes_baron", "queen_executes_knight", "baron_executes_queen_knight"}},
  {"baron executes only the knight", LevelID::CrownExecutions, {{3, ET::Executes, A::Tim, A::Knight}}, {}},
  {"thief jailed and forgiven", LevelID::Confession,
   {{1, ET::Arrests, A::Queen, A::Thief}, {3, ET::Forgives, A::Queen, A::Thief}}, {"thief_jailed", "queen_forgives"}},
  {"thief forgives", LevelID::Confession, {{3, ET::Forgives, A::Thief, A::Queen}}, {}},
  {"treasure recovered", LevelID::Greed,
   {{1, ET::Got_Treasure_From, A::Tim, A::Queen}, {3, ET::Got_Treasure_From, A::Queen, A::Tim}},
   {"treasure_recovered"}},
  {"treasure only changes hands", LevelID::Greed,
   {{1, ET::Got_Treasure_From, A::Queen, A::None}, {3, ET::Got_Treasure_From, A::Tim, A::Queen}}, {}},
  {"treasure back from a jailed thief", LevelID::Stolen_Treasure_Returned,
   {{0, ET::Got_Treasure_From, A::Adam, A::None}, {1, ET::Got_Treasure_From, A::Tim, A::Adam},
    {2, ET::Arrests, A::Eve, A::Tim}, {2, ET::Loses_Treasure_Claim, A::Tim, A::Tim},
    {3, ET::Got_Treasure_From, A::Adam, A::Tim}}, {"main", "hero"}},
  {"treasure back from a dead thief", LevelID::Stolen_Treasure_Returned,
   {{0, ET::Got_Treasure_From, A::Adam, A::None}, {1, ET::Got_Treasure_From, A::Tim, A::Adam},
    {1, ET::Arrests, A::Eve, A::Tim}, {2, ET::Loses_Treasure_Claim, A::Tim, A::Tim},
    {3, ET::Got_Treasure_From, A::Adam, A::Tim}}, {"main"}},
  {"treasure back from the thief a ghost murdered", LevelID::Stolen_Treasure_Returned,
   {{0, ET::Got_Treasure_From, A::Adam, A::None}, {1, ET::Got_Treasure_From, A::Tim, A::Adam},
    {1, ET::Turns_Into_Ghost, A::Eve, A::Eve}, {2, ET::Murders, A::Eve, A::Tim},
    {3, ET::Got_Treasure_From, A::Adam, A::Tim}}, {"main", "haunted"}},
  {"treasure back from the thief the living murdered", LevelID::Stolen_Treasure_Returned,
   {{0, ET::Got_Treasure_From, A::Adam, A::None}, {1, ET::Got_Treasure_From, A::Tim, A::Adam},
    {2, ET::Murders, A::Eve, A::Tim}, {3, ET::Got_Treasure_From, A::Adam, A::Tim}}, {"main"}},
  {"treasure stolen for good", LevelID::Stolen_Treasure_Returned,
   {{0, ET::Got_Treasure_From, A::Adam, A::None}, {1, ET::Got_Treasure_From, A::Tim, A::Adam}}, {}},
  {"an execution", LevelID::Salome, {{2, ET::Executes, A::King, A::Priest}}, {"main"}},
  {"only an arrest", LevelID::Salome, {{2, ET::Arrests, A::King, A::Priest}}, {}},
  {"queen executes her husband, marries the thief", LevelID::Poverty,
   {{0, ET::Marries, A::Queen, A::Adam}, {2, ET::Executes, A::Queen, A::Adam}, {3, ET::Marries, A::Queen, A::Thief}},
   {"queen_executes", "queen_marries_thief"}},
  {"queen executes a man she married that frame", LevelID::Poverty,
   {{2, ET::Marries, A::Queen, A::Adam}, {2, ET::Executes, A::Queen, A::Adam}}, {}},
  {"queen marries the baron", LevelID::Dragon, {{1, ET::Marries, A::Queen, A::Tim}}, {"queen_marries_baron"}},
  {"queen marries the knight, not the baron", LevelID::Dragon, {{1, ET::Marries, A::Queen, A::Knight}}, {}},
  {"queen marries the knight", LevelID::Demo_Rescue, {{1, ET::Marries, A::Queen, A::Knight}}, {"queen_rescued"}},
  {"knight marries the queen", LevelID::Demo_Rescue, {{1, ET::Marries, A::Knight, A::Queen}}, {}},
  {"widow by execution, king marries maid", LevelID::Black_Widow,
   {{1, ET::Executes, A::Queen, A::King}, {3, ET::Marries, A::King, A::Maid}}, {"widower", "marriage"}},
  {"widow by murder", LevelID::Black_Widow, {{1, ET::Murders, A::Queen, A::King}}, {"widower"}},
  {"maid murders, maid marries king", LevelID::Black_Widow,
   {{1, ET::Murders, A::Maid, A::Queen}, {3, ET::Marries, A::Maid, A::King}}, {}},
  {"a marriage", LevelID::Happiness, {{1, ET::Marries, A::Adam, A::Queen}}, {"marriage"}},
  {"a declaration", LevelID::Happiness, {{1, ET::DeclaresLove, A::Adam, A::Queen}}, {}},
  {"both executed", LevelID::Stockholm,
   {{1, ET::Executes, A::Tim, A::Queen}, {1, ET::Executes, A::Queen, A::Tim}},
   {"execution_queen", "execution_baron"}},
  {"the crowned queen divorces", LevelID::Stockholm,
   {{-1, ET::Takes_Crown_From, A::Queen, A::None}, {2, ET::Divorces, A::Queen, A::Tim}}, {"divorce"}},
  {"both arrested, the uncrowned divorces", LevelID::Stockholm,
   {{1, ET::Arrests, A::Tim, A::Queen}, {1, ET::Arrests, A::Queen, A::Tim}, {2, ET::Divorces, A::Tim, A::Queen}},
   {}},

  // Family ties.
  {"albert marries his mother", LevelID::Incest,
   {ParentOf(0, A::Cecilia, A::Albert), {1, ET::Marries, A::Albert, A::Cecilia}}, {"mother"}},
  {"albert marries his grandmother", LevelID::Incest,
   {ParentOf(0, A::Delila, A::Bennett), ParentOf(0, A::Bennett, A::Albert),
    {1, ET::Marries, A::Albert, A::Delila}}, {"grandma"}},
  {"albert marries his aunt", LevelID::Incest,
   {ParentOf(0, A::Delila, A::Bennett), ParentOf(0, A::Delila, A::Cecilia), ParentOf(0, A::Bennett, A::Albert),
    {1, ET::Marries, A::Albert, A::Cecilia}}, {"aunt"},
   // Nephews are found among the characters of the story.
   {{A::Albert, 0}, {A::Cecilia, 0}}},
  {"albert marries both sisters", LevelID::Incest,
   {ParentOf(0, A::Bennett, A::Albert), ParentOf(0, A::Bennett, A::Cecilia), ParentOf(0, A::Bennett, A::Delila),
    {1, ET::Marries, A::Albert, A::Cecilia}, {3, ET::Marries, A::Albert, A::Delila}}, {"sisters"}},
  {"albert marries one sister and a stranger", LevelID::Incest,
   {ParentOf(0, A::Bennett, A::Albert), ParentOf(0, A::Bennett, A::Cecilia),
    {1, ET::Marries, A::Albert, A::Cecilia}, {3, ET::Marries, A::Albert, A::Delila}}, {}},
  {"baron murders his father", LevelID::Demo_Incest,
   {ParentOf(0, A::King, A::Tim), {1, ET::Murders, A::Tim, A::King}}, {"father"}},
  {"baron murders his mother", LevelID::Demo_Incest,
   {ParentOf(0, A::Juliet, A::Tim), {1, ET::Murders, A::Tim, A::Juliet}}, {}},
  {"baron murders his older brother", LevelID::Demo_Incest,
   {ParentOf(0, A::King, A::Adam), ParentOf(1, A::King, A::Tim), {2, ET::Murders, A::Tim, A::Adam}},
   {"older_brother"}},
  {"baron murders his younger brother", LevelID::Demo_Incest,
   {ParentOf(0, A::King, A::Tim), ParentOf(1, A::King, A::Adam), {2, ET::Murders, A::Tim, A::Adam}}, {}},
  {"baron murders grandfather and uncle", LevelID::Demo_Incest,
   {ParentOf(0, A::King, A::Adam), ParentOf(0, A::King, A::Juliet), ParentOf(0, A::Juliet, A::Tim),
    {1, ET::Murders, A::Tim, A::Adam}, {2, ET::Murders, A::Tim, A::King}}, {"uncle", "grandpa"},
   {{A::Tim, 0}, {A::Adam, 0}}},
  {"tim murders two of his children", LevelID::Tim_Murders_Son,
   {ParentOf(0, A::Tim, A::Adam), ParentOf(0, A::Tim, A::Eve), {1, ET::Murders, A::Tim, A::Adam},
    {3, ET::Murders, A::Tim, A::Eve}}, {"main"}},
  {"tim murders one child twice", LevelID::Tim_Murders_Son,
   {ParentOf(0, A::Tim, A::Adam), {1, ET::Murders, A::Tim, A::Adam},
    {2, ET::Received_Miracle_Cure, A::Adam, A::Adam}, {3, ET::Murders, A::Tim, A::Adam}}, {}},
  {"brother murdered over the inheritance", LevelID::Inheritance,
   {ParentOf(0, A::King, A::Tim), ParentOf(0, A::King, A::Knight), {1, ET::Got_Treasure_From, A::Knight, A::King},
    {2, ET::Murders, A::Tim, A::Knight, Motive(MurderReason::EnviesTreasure)}}, {"brother"}},
  {"brother murdered out of hate", LevelID::Inheritance,
   {ParentOf(0, A::King, A::Tim), ParentOf(0, A::King, A::Knight), {1, ET::Got_Treasure_From, A::Knight, A::King},
    {2, ET::Murders, A::Tim, A::Knight, Motive(MurderReason::Hate)}}, {}},
  {"grandfather murdered over the inheritance", LevelID::Inheritance,
   {ParentOf(0, A::King, A::Knight), ParentOf(0, A::Knight, A::Tim), {1, ET::Got_Treasure_From, A::King, A::Knight},
    {2, ET::Murders, A::Tim, A::King, Motive(MurderReason::EnviesTreasure)}}, {"grandpa"}},
  {"the brother bought the treasure from a stranger", LevelID::Inheritance,
   {ParentOf(0, A::King, A::Tim), ParentOf(0, A::King, A::Knight), {1, ET::Got_Treasure_From, A::Knight, A::Merchant},
    {2, ET::Murders, A::Tim, A::Knight, Motive(MurderReason::EnviesTreasure)}}, {}},
  {"baron kills his father and marries his mother", LevelID::Oedipus,
   {ParentOf(0, A::King, A::Tim), ParentOf(0, A::Queen, A::Tim), {1, ET::Murders, A::Tim, A::King},
    {2, ET::Marries, A::Tim, A::Queen}}, {"main"}},
  {"baron marries his mother, kills nobody", LevelID::Oedipus,
   {ParentOf(0, A::King, A::Tim), ParentOf(0, A::Queen, A::Tim), {2, ET::Marries, A::Tim, A::Queen}}, {}},
  {"baron kills the king, marries the queen, unrelated", LevelID::Oedipus,
   {{1, ET::Murders, A::Tim, A::King}, {2, ET::Marries, A::Tim, A::Queen}}, {}},

  // Lies, masks and infidelity.
  {"iago lies to adam and takes maria", LevelID::Lie_Iago_Steals_Maria,
   {{0, ET::Marries, A::Adam, A::Maid}, {1, ET::Lies_About_Death, A::Iago, A::Adam},
    {3, ET::HasLoveAffairWith, A::Iago, A::Maid}}, {"main", "lies_to_adam"}},
  {"iago lies twice", LevelID::Lie_Iago_Steals_Maria,
   {{0, ET::Marries, A::Adam, A::Maid}, {1, ET::Lies_About_Death, A::Iago, A::Eve},
    {2, ET::Lies_About_Death, A::Iago, A::Adam}, {3, ET::HasLoveAffairWith, A::Iago, A::Maid}}, {"main"}},
  {"iago had maria first", LevelID::Lie_Iago_Steals_Maria,
   {{0, ET::HasLoveAffairWith, A::Iago, A::Maid}, {1, ET::Lies_About_Death, A::Iago, A::Adam},
    {3, ET::Marries, A::Adam, A::Maid}}, {}},
  {"tim marries the queen", LevelID::Mask_Tim_Takes_Queen, {{1, ET::Marries, A::Tim, A::Queen}}, {"main"}},
  {"the king marries the queen", LevelID::Mask_Tim_Takes_Queen, {{1, ET::Marries, A::King, A::Queen}}, {}},
  {"infidelity in the bush never found out", LevelID::Disguised_To_Cheat,
   {{1, ET::BelievesCommittedInfidelity, A::Adam, A::Eve}}, {"main"},
   {{A::Eve, 1, 0}, {A::Adam, 1, 1}}, {S::Affair, S::Affair, S::Affair}},
  {"infidelity out in the open", LevelID::Disguised_To_Cheat,
   {{1, ET::BelievesCommittedInfidelity, A::Adam, A::Eve}}, {},
   {{A::Eve, 1, 2}, {A::Adam, 1, 1}}, {S::Affair, S::Affair, S::Affair}},
  {"the cheater's heart broken", LevelID::Disguised_To_Cheat,
   {{1, ET::BelievesCommittedInfidelity, A::Adam, A::Eve}, {2, ET::Heartbroken_By, A::Eve, A::Tim}}, {},
   {{A::Eve, 1, 0}, {A::Adam, 1, 1}}, {S::Affair, S::Affair, S::Affair}},
  {"a betrayal while the betrayed one is away stays hidden", LevelID::Disguised_To_Cheat,
   {{1, ET::BelievesCommittedInfidelity, A::Adam, A::Adam, Spouse(A::Tim)}}, {"main"},
   {{A::Adam, 1, 1}, {A::Eve, 1, 2}}, {S::Affair, S::Affair, S::Affair}},
  {"a betrayal under the eyes of the betrayed one", LevelID::Disguised_To_Cheat,
   {{1, ET::BelievesCommittedInfidelity, A::Adam, A::Adam, Spouse(A::Tim)}}, {},
   {{A::Tim, 1, 0}, {A::Adam, 1, 1}, {A::Eve, 1, 2}}, {S::Affair, S::Affair, S::Affair}},
  {"wife fails the test", LevelID::Husband_Tests_Wife,
   {{0, ET::Marries, A::Tim, A::Eve}, {1, ET::BelievesCommittedInfidelity, A::Tim, A::Eve, Spouse(A::Tim)}},
   {"fails", "main"}},
  {"wife rejects a suitor in tim's sight", LevelID::Husband_Tests_Wife,
   {{0, ET::Marries, A::Tim, A::Eve}, {1, ET::Rejects_Love, A::Eve, A::Adam}}, {"succeeds", "main"},
   {{A::Tim, 1, 1}, {A::Eve, 1, 2}}, {S::Affair, S::Affair, S::Affair}},
  {"wife rejects a suitor from the bush", LevelID::Husband_Tests_Wife,
   {{0, ET::Marries, A::Tim, A::Eve}, {1, ET::Rejects_Love, A::Eve, A::Adam}}, {},
   {{A::Tim, 1, 1}, {A::Eve, 1, 0}}, {S::Affair, S::Affair, S::Affair}},
  {"his lover rejects a suitor in tim's sight", LevelID::Husband_Tests_Wife,
   {{0, ET::HasLoveAffairWith, A::Tim, A::Eve}, {1, ET::Rejects_Love, A::Eve, A::Adam}}, {"succeeds", "main"},
   {{A::Tim, 1, 1}, {A::Eve, 1, 2}}, {S::Affair, S::Affair, S::Affair}},
  {"her lover is adam, not tim", LevelID::Husband_Tests_Wife,
   {{0, ET::HasLoveAffairWith, A::Adam, A::Eve}, {1, ET::Rejects_Love, A::Eve, A::Maid}}, {},
   {{A::Tim, 1, 1}, {A::Eve, 1, 2}}, {S::Affair, S::Affair, S::Affair}},
  {"wife rejects tim himself", LevelID::Husband_Tests_Wife,
   {{0, ET::Marries, A::Tim, A::Eve}, {1, ET::Rejects_Love, A::Eve, A::Tim}}, {},
   {{A::Tim, 1, 1}, {A::Eve, 1, 2}}, {S::Affair, S::Affair, S::Affair}},
  {"adam leaves and comes back", LevelID::Waiting_For_Godot, {}, {"main", "adam_leaves"},
   Everywhere(A::Tim, 6) + std::vector<Placed>{{A::Adam, 0, 0}, {A::Adam, 2, 0}, {A::Adam, 5, 0}}},
  {"adam never leaves", LevelID::Waiting_For_Godot, {}, {"main"},
   Everywhere(A::Tim, 6) + Everywhere(A::Adam, 6)},
  {"adam only at the ends", LevelID::Waiting_For_Godot, {}, {},
   Everywhere(A::Tim, 6) + std::vector<Placed>{{A::Adam, 0, 0}, {A::Adam, 5, 0}}},
};
// clang-format on

class Evaluators : public ::testing::Test {
 protected:
  // Runs once before the first test of the suite. Both tests look up levels in the campaign, the
  // first through Find and the second through Data, so the specs have to be loaded before either
  // starts. One load can serve both because the tests only read the levels.
  static void SetUpTestSuite() { Campaign::LoadSpecs(); }
  // Runs once after the last test of the suite, not between the two tests, so the second one still
  // finds the campaign loaded when both run in one process.
  static void TearDownTestSuite() { Campaign::Reset(); }
};

// Turns a row into the Story an evaluator takes. Nothing is simulated or checked on the way: the
// log goes in as written, even if no real run would produce it. In Black_Widow the king is
// executed in frame 1 and still marries the maid in frame 3, which lets one row reach both
// "widower" and "marriage".
Story Build(const Case& c, const LevelSpec& level) {
  Story story;
  // Without settings of its own, the story gets one Marriage per frame of the level, so its length
  // fits what the evaluator expects, for instance where it asks about the last frame. With
  // settings, the length is that of the row's list, whatever level.frames says.
  story.settings = c.settings.empty() ? std::vector<Setting>(level.frames, S::Marriage) : c.settings;
  // The last value is false for each actor, and Placed has no field to change it; a row that
  // needed it otherwise would need a new field there. Rows with no placements give a story with
  // events but no actors at all.
  for (const Placed& p : c.placed) story.actors.push_back(Actor{p.id, p.frame, p.anchor, false});
  // The position in the list is all that orders two events of the same frame. In "mina and
  // jonathan die together" Mina dies and is cured in frame 0, and it is the order of the rows that
  // puts the cure after the death.
  for (const EventRow& row : c.log) {
    // A new Event for each row, so that a motive or cause set for one row can't carry over to the
    // next. Whatever neither the row nor its setter fills in keeps its default.
    Event e;
    e.frame = row.frame;
    e.type = row.type;
    e.source = row.source;
    e.target = row.target;
    // Most rows give no setter, and calling an empty std::function throws, hence the test. The
    // setter comes after the four base fields, so it works on an otherwise finished event and its
    // values are the ones that stay.
    if (row.detail) row.detail(e);
    // The event is moved because it isn't used again; the next row starts with its own.
    story.events.push_back(std::move(e));
  }
  return story;
}

// Runs the whole table. "first love after loneliness" shows the path: Find gives the level
// Demo_FirstLove, Build makes a story with Marriage in each frame, no actors, loneliness in frame
// 0 and the wedding in frame 1, and Evaluate has to return exactly "main". The row after it swaps
// the two events and has to return nothing.
TEST_F(Evaluators, ReachExactlyTheGoalsOfTheirStories) {
  for (const Case& c : kCases) {
    // All rows share one test, so without this a failure would not tell which story it belongs to.
    // The trace lasts until the end of this turn of the loop and is attached to both checks below.
    SCOPED_TRACE(util::EnumName(c.level) + ": " + c.name);
    const LevelSpec* level = Campaign::Find(c.level);
    // Fatal on purpose, since the pointer is dereferenced right after. It ends the test, so the
    // rows after one with an unknown level are not run until that is put right.
    ASSERT_NE(level, nullptr);
    // The level is needed twice: Build reads its frame count for the default settings, and its
    // Evaluate judges the story that comes out.
    const EvaluatorResult result = level->Evaluate(Build(c, *level));
    // Held in a variable so that begin() and end() on the next line belong to the same vector.
    const auto ids = result.goals.ToVector();
    // Comparing sets makes the order of the goals irrelevant and counts a goal reported twice as
    // one. Missing and surplus goals both fail. The check is not fatal, so one run shows the
    // mismatches of all rows.
    EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()), c.reached);
  }
}

// Guards the table against gaps: a goal added to the campaign fails here until some row lists it
// as reached. Nothing is evaluated; that the rows are true is up to the test above, and the two
// only mean something together. Near misses are not demanded, because a row that expects {} adds
// nothing to the covered goals.
TEST_F(Evaluators, EveryWrittenGoalHasAReachingStory) {
  // The editor's goal is only a label.
  const std::set<std::string> unreachable = {"Editor_Level:nogoal"};
  // Holds keys of the form level:goal. The goal id alone would not do, since ids such as "main"
  // and "double" occur in several levels, and a story for one level would then pass for all of
  // them.
  std::set<std::string> covered;
  // Several rows may reach the same goal; the set keeps one key for it. A row with several goals,
  // like "executions all round" with three, covers each of them.
  for (const Case& c : kCases)
    for (const std::string& id : c.reached) covered.insert(util::EnumName(c.level) + ":" + id);
  // Goes through the campaign and not through the table, so a level with no row at all is noticed
  // as well. A level that declares neither goals nor secrets asks for nothing.
  for (const auto& spec : Campaign::Data().levels) {
    // A copy, because the secrets are appended to it next and the campaign's own spec must stay as
    // it is.
    std::vector<LevelGoalSpec> all = spec->goals;
    // Secrets are held to the same rule as ordinary goals: each needs a story that reaches it.
    all.insert(all.end(), spec->secrets.begin(), spec->secrets.end());
    for (const LevelGoalSpec& g : all) {
      // Has to be put together just like the keys in `covered` and the one written out in
      // `unreachable`, with a colon and no space. If one side changed its format, goals that do
      // have a story would be reported as uncovered.
      const std::string key = util::EnumName(spec->id) + ":" + g.id;
      // Goals that no story can reach are excused here. Each entry switches the check off for that
      // goal, so the list should hold only those that really have no condition to meet.
      if (!unreachable.contains(key)) {
        // Not fatal, so a single run lists all uncovered goals. The key is printed because the
        // check itself would only say that true was expected.
        EXPECT_TRUE(covered.contains(key)) << key;
      }
    }
  }
}

}  // namespace
}  // namespace qh::levels
