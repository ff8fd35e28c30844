/*
 * Tests the solver at three depths: whole solves of an arrangement, single frame steps run on a
 * hand-built story, and the writers that append events to the log. A solve first logs facts about
 * the cast at frame -1; then, in each frame, steps place the engine's own props and characters,
 * take misplaced players' records out and deal with a prisoner. Those steps work on the story's
 * actor records and on the set of active characters, which have to agree, so many tests read both.
 * Expected records and events are compared as ordered lists.
 */
#include "engine/solver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/expressions.h"
#include "engine/frame_steps.h"
#include "levels/campaign.h"
#include "support/event_table.h"
#include "support/story_builder.h"

namespace qh::engine {
namespace {

using testing::LevelBuilder;
using testing::StoryBuilder;

StoryConfig Arrangement(std::vector<Setting> settings, std::vector<Actor> placed = {}) {
  StoryConfig config;
  config.settings = std::move(settings);
  config.placedChars = std::move(placed);
  return config;
}

// Goes last in a log row, where it fills in the cause of death that the row's frame, type and
// actors cannot express.
void NaturalDeath(Event& e) { e.deathCause = DeathCause::Natural; }

// The false marks the record as placed by the player; records the engine places are fixed to their
// frame.
Actor P(ActorId id, int frame, int anchor) { return Actor{id, frame, anchor, false}; }

// Leaves out the frame, since the lists compared belong to one frame. The defaulted comparison
// takes in the fixed flag, so a player's record at the right anchor does not pass for an engine
// one.
struct Placed {
  ActorId id;
  int anchor;
  bool fixed;
  bool operator==(const Placed&) const = default;
};

// The records of a frame in story order, as (id, anchor, fixed).
std::vector<Placed> RecordsOf(const Story& story, int frame) {
  // Records taken out of play are not skipped: they stay in the story with anchor -1, and the
  // expected lists must name them too.
  std::vector<Placed> out;
  for (const Actor& a : story.actors)
    if (a.frame == frame) out.push_back({a.id, a.anchor, a.fixedToFrame});
  return out;
}

// Used in failure messages, as the test library can show a plain struct only as raw bytes. A fixed
// record at anchor 2 reads as the name followed by "@2F".
std::string Describe(const std::vector<Placed>& records) {
  std::string s;
  for (const Placed& p : records)
    s += util::EnumName(p.id) + "@" + std::to_string(p.anchor) + (p.fixed ? "F " : " ");
  return s;
}

// The part of an event that says when, what and who. Detail fields such as reasons are not
// compared through it and need checks of their own.
struct EventKey {
  int frame;
  ET type;
  ActorId source;
  ActorId target;
  bool operator==(const EventKey&) const = default;
};

std::vector<EventKey> Keys(const Story& story) {
  std::vector<EventKey> out;
  for (const Event& e : story.events) out.push_back({e.frame, e.type, e.source, e.target});
  return out;
}

// Runs one step on a hand-built story, as the driver would for `frame`.
struct StepHarness {
  Story story;
  StoryConfig config;
  levels::LevelSpec level;
  Solver::SolveOptions options;
  std::vector<ActorId> cast;

  // The settings are copied from the member and not from the parameter, which has been moved from
  // by then. The cast comes from the level, so it can be worked out only once the level is in
  // place.
  StepHarness(Story s, levels::LevelSpec spec = LevelBuilder(LevelID::Editor_Level, 1).spec)
      : story(std::move(s)), level(std::move(spec)) {
    config.settings = story.settings;
    cast = Solver::ToolboxChars(level);
  }
  // Runs the one step given and no others, so anything an earlier step or frame would have done
  // must already be in the story. The active set is taken from the records before the step; the
  // step changes it in the context, which is local, so it is returned, while record changes are
  // read from story. The frame must have a setting, as the index is not checked.
  ActorSet Run(int frame, void (*step)(Solver::FrameContext&)) {
    Solver::FrameContext ctx{config, level, options, cast, story, frame,
                             story.settings[static_cast<std::size_t>(frame)],
                             Solver::ActiveCharsAt(story.actors, frame), -1};
    step(ctx);
    return ctx.activeChars;
  }
};

TEST(FrameSteps, TableHoldsEveryStepInOrder) {
  const auto steps = Solver::FrameSteps();
  // The size is asserted first, so the indexing below cannot run past a short table. Adding or
  // removing a step means changing this number. The first three steps settle who stands where and
  // are pinned by address.
  ASSERT_EQ(steps.size(), 69u);
  EXPECT_EQ(steps.front().run, &Solver::FixFrameProps);
  EXPECT_EQ(steps[1].run, &Solver::RemoveMisplacedActors);
  EXPECT_EQ(steps[2].run, &Solver::KeepCagedCharacter);
  for (const auto& step : steps) {
    EXPECT_FALSE(step.name.empty()) << step.number;
    EXPECT_NE(step.run, nullptr) << step.number << " " << step.name;
  }
}

TEST(Solve, FixesEachSettingsPropsIntoItsAnchors) {
  // The two levels matter only for the dragon. A level that offers DragonsLair gets it in the lair
  // at anchor 1 and beside the treasure at 0; on the plain level the treasure stands unguarded and
  // the lair stays empty.
  const levels::LevelSpec withLair = LevelBuilder(LevelID::Dragon, 1).Settings({Setting::DragonsLair}).spec;
  const levels::LevelSpec plain = LevelBuilder(LevelID::Editor_Level, 1).spec;
  struct Case {
    const char* name;
    Setting setting;
    const levels::LevelSpec* level;
    std::vector<Placed> records;
  } cases[] = {
      {"nothing in an empty frame", Setting::Empty, &plain, {}},
      {"nothing in a castle", Setting::Castle, &plain, {}},
      {"bush of the affair", Setting::Affair, &plain, {{ActorId::Bush, 0, true}}},
      {"grave", Setting::Graveyard, &plain, {{ActorId::Grave, 1, true}}},
      {"dungeon: lever, then cage", Setting::Dungeon, &plain,
       {{ActorId::Cage_Lever, 1, true}, {ActorId::Cage, 2, true}}},
      {"throne and crown stand", Setting::Throne, &plain,
       {{ActorId::Throne, 0, true}, {ActorId::Crown_Stand, 1, true}}},
      {"mirror and reflection share the anchor", Setting::Mirror_Room, &plain,
       {{ActorId::Mirror, 1, true}, {ActorId::Mirror_Reflection, 1, true}}},
      {"Iago lies about a death", Setting::Lie_Death, &plain,
       {{ActorId::Iago, 0, true}, {ActorId::Lie_Death_Balloon, 1, true}}},
      {"Iago slanders", Setting::Lie_Slander, &plain,
       {{ActorId::Iago, 0, true}, {ActorId::Lie_Slander_Balloon, 1, true}}},
      {"the snake waits in the tree", Setting::GenesisTree, &plain,
       {{ActorId::TreeOfLife, 1, true}, {ActorId::Snake, 1, true}}},
      {"the gallows: throne, basket, guillotine", Setting::Gallows, &plain,
       {{ActorId::Throne, 0, true}, {ActorId::Basket, 1, true}, {ActorId::Guillotine, 2, true}}},
      {"God judges", Setting::Judgment, &plain, {{ActorId::God, 1, true}}},
      {"the hourglass", Setting::TimePasses, &plain, {{ActorId::Hourglass, 0, true}}},
      {"dresser", Setting::Disguise, &plain, {{ActorId::Disguise_Dresser, 1, true}}},
      {"study chair and table", Setting::Study, &plain,
       {{ActorId::StudyChair, 0, true}, {ActorId::CellarTable, 1, true}}},
      {"Van Helsing comes with his setting", Setting::VanHelsing, &plain, {{ActorId::VanHelsing, 1, true}}},
      {"the mask holder", Setting::PrinceMask, &plain, {{ActorId::MaskHolder, 1, true}}},
      {"poison shelf", Setting::Poison, &plain, {{ActorId::CellarShelf, 1, true}}},
      {"the confession stand", Setting::Forgiveness, &plain,
       {{ActorId::Forgiveness_Stand, 0, true}, {ActorId::Forgiveness_Balcony, 1, true}}},
      {"Tim the murderer while he lives", Setting::Murder, &plain, {{ActorId::Tim, 0, true}}},
      {"treasure without a dragon when the lair is not offered", Setting::Treasure, &plain,
       {{ActorId::Treasure_Chest, 2, true}}},
      {"treasure guarded when the lair is offered", Setting::Treasure, &withLair,
       {{ActorId::Dragon, 0, true}, {ActorId::Treasure_Chest, 2, true}}},
      {"the lair's dragon only with the lair offered", Setting::DragonsLair, &plain, {}},
      {"the lair", Setting::DragonsLair, &withLair, {{ActorId::Dragon, 1, true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Story story = Solver::Solve(Arrangement({c.setting}), *c.level);
    // Nobody was placed by the player, so each record here is the engine's. The order is compared
    // as well, which pins ties at a shared anchor: the mirror comes before its reflection and the
    // tree before the snake.
    EXPECT_EQ(RecordsOf(story, 0), c.records) << Describe(RecordsOf(story, 0));
  }
}

TEST(FixFrameProps, TreeAndMurderDependOnWhoIsStillThere) {
  struct Case {
    const char* name;
    Setting setting;
    // Events that precede the step, which is run for frame 1. The frame number decides the first
    // two cases: an apple taken in frame 1 leaves the snake in the tree for that frame, while one
    // taken in frame 0 has already made Eve take its place.
    std::vector<testing::EventRow> log;
    std::vector<Placed> records;
  } cases[] = {
      {"the snake stays in the tree the frame its apple is taken", Setting::GenesisTree,
       {{1, ET::Takes_Apple_From, ActorId::AdamGen, ActorId::Snake}},
       {{ActorId::TreeOfLife, 1, true}, {ActorId::Snake, 1, true}}},
      {"Eve takes the snake's place after that", Setting::GenesisTree,
       {{0, ET::Takes_Apple_From, ActorId::AdamGen, ActorId::Snake}},
       {{ActorId::TreeOfLife, 1, true}, {ActorId::EveGen, 1, true}}},
      {"a bare tree once Eve is dead too", Setting::GenesisTree,
       {{0, ET::Takes_Apple_From, ActorId::AdamGen, ActorId::Snake},
        {0, ET::Died, ActorId::EveGen, ActorId::EveGen, NaturalDeath}},
       {{ActorId::TreeOfLife, 1, true}}},
      {"no killer once Tim is dead", Setting::Murder,
       {{0, ET::Died, ActorId::Tim, ActorId::Tim, NaturalDeath}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The castle only fills frame 0, so that events logged there lie in the past of the setting
    // under test.
    StoryBuilder builder({Setting::Castle, c.setting});
    for (const auto& row : c.log) builder.Log({row});
    StepHarness h(builder.Build());
    const ActorSet active = h.Run(1, Solver::FixFrameProps);
    EXPECT_EQ(RecordsOf(h.story, 1), c.records) << Describe(RecordsOf(h.story, 1));
    // Engine-placed characters take part in the frame like any other.
    for (const Placed& p : c.records) EXPECT_EQ(active.Contains(p.id), IsCharacter(p.id));
  }
}

TEST(Solve, RemovesPlayerRecordsWhereNobodyMayStand) {
  const levels::LevelSpec level = LevelBuilder(LevelID::Editor_Level, 3).spec;
  const Story story = Solver::Solve(
      Arrangement({Setting::Dungeon, Setting::Murder, Setting::GenesisTree},
                  {P(ActorId::Romeo, 0, 1),      // on the cage lever
                   P(ActorId::Juliet, 0, 0),     // outside the cage: fine
                   P(ActorId::Mary, 0, 7),       // past the dungeon's anchors
                   P(ActorId::Tim, 1, 1),        // Tim as victim while the engine fixes him as killer
                   P(ActorId::AdamGen, 2, 1)}),  // in the tree
      level);
  // A record taken out is kept with anchor -1 and therefore sorts to the front. Romeo stood on the
  // lever's anchor and Mary at 7, so both lead the list in the order they were placed; Juliet at 0
  // is untouched, and the engine's lever and cage follow at 1 and 2.
  EXPECT_EQ(RecordsOf(story, 0), (std::vector<Placed>{{ActorId::Romeo, -1, false},
                                                       {ActorId::Mary, -1, false},
                                                       {ActorId::Juliet, 0, false},
                                                       {ActorId::Cage_Lever, 1, true},
                                                       {ActorId::Cage, 2, true}}))
      << Describe(RecordsOf(story, 0));
  // Tim's own record is dropped, his fixed twin keeps him in the frame once.
  EXPECT_EQ(RecordsOf(story, 1), (std::vector<Placed>{{ActorId::Tim, -1, false}, {ActorId::Tim, 0, true}}))
      << Describe(RecordsOf(story, 1));
  // Two records name Tim, but the one at -1 does not count and the set holds him once.
  EXPECT_EQ(Solver::ActiveCharsAt(story.actors, 1), ActorSet({ActorId::Tim}));
  EXPECT_FALSE(Solver::IsActive(story, 2, ActorId::AdamGen));
}

// What happens to the prisoner depends on the setting: a castle takes her out, an amnesia frame
// leaves her where she was put, and a dungeon fixes her at anchor 2, the cage, even if she was not
// placed at all. Romeo, put at that same anchor, has to give way.
TEST(KeepCagedCharacter, PrisonerStaysCagedAndOutOfConcreteScenes) {
  // Mary was arrested in frame 0; frames 1-3 are played with her still caged.
  struct Case {
    const char* name;
    Setting setting;
    std::vector<Actor> placed;
    std::vector<Placed> records;
    std::vector<ActorId> active;
  } cases[] = {
      {"removed from a castle", Setting::Castle, {P(ActorId::Mary, 1, 0), P(ActorId::Romeo, 1, 1)},
       {{ActorId::Mary, -1, false}, {ActorId::Romeo, 1, false}}, {ActorId::Romeo}},
      {"kept in an amnesia frame", Setting::Amnesia, {P(ActorId::Mary, 1, 0)},
       {{ActorId::Mary, 0, false}}, {ActorId::Mary}},
      {"put back into the cage, replacing whoever the player put there", Setting::Dungeon,
       {P(ActorId::Romeo, 1, 2), P(ActorId::Mary, 1, 0)},
       {{ActorId::Romeo, -1, false}, {ActorId::Mary, 2, true}}, {ActorId::Mary}},
      {"put into the cage when the player left her out", Setting::Dungeon, {},
       {{ActorId::Mary, 2, true}}, {ActorId::Mary}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Story story = StoryBuilder({Setting::Dungeon, c.setting})
                      .Log({{0, ET::Arrests, ActorId::King, ActorId::Mary}})
                      .Build();
    // The records are set directly, so they are exactly those of the case. Since only this one
    // step runs, the expected dungeon lists hold no lever or cage.
    story.actors = c.placed;
    StepHarness h(std::move(story));
    const ActorSet active = h.Run(1, Solver::KeepCagedCharacter);
    EXPECT_EQ(RecordsOf(h.story, 1), c.records) << Describe(RecordsOf(h.story, 1));
    EXPECT_EQ(active.ToVector(), c.active);
  }
}

// The release is logged after the arrest in the same frame, so the later event has to win. Mary
// then keeps her anchor and stays the player's record, not fixed.
TEST(KeepCagedCharacter, AnEmptyCageChangesNothing) {
  Story story = StoryBuilder({Setting::Dungeon, Setting::Castle})
                    .Place(ActorId::Mary, 1, 0)
                    .Log({{0, ET::Arrests, ActorId::King, ActorId::Mary},
                          {0, ET::Frees, ActorId::Knight, ActorId::Mary}})
                    .Build();
  StepHarness h(std::move(story));
  EXPECT_EQ(h.Run(1, Solver::KeepCagedCharacter), ActorSet({ActorId::Mary}));
  EXPECT_EQ(RecordsOf(h.story, 1), (std::vector<Placed>{{ActorId::Mary, 0, false}}));
}

TEST(Solve, ToolboxFactsOpenTheLog) {
  using A = ActorId;
  // Facts are written character by character in toolbox order, which is why putting the queen
  // first swaps the two blocks. Love and marriage are logged from both sides. Dracula hates Van
  // Helsing even where the level lacks him, but Van Helsing's own hatred appears only when his
  // setting is offered.
  struct Case {
    const char* name;
    std::vector<ActorId> actors;
    std::vector<Setting> settings;
    std::vector<EventKey> events;
  } cases[] = {
      {"a king alone is crowned", {A::King, A::Romeo}, {},
       {{-1, ET::Takes_Crown_From, A::King, A::None}}},
      {"king and queen are crowned, in love and married",
       {A::King, A::Queen},
       {},
       {{-1, ET::Takes_Crown_From, A::King, A::None},
        {-1, ET::FallsInLoveWith, A::King, A::Queen},
        {-1, ET::Marries, A::King, A::Queen},
        {-1, ET::Takes_Crown_From, A::Queen, A::None},
        {-1, ET::FallsInLoveWith, A::Queen, A::King},
        {-1, ET::Marries, A::Queen, A::King}}},
      {"queen first keeps toolbox order",
       {A::Queen, A::King},
       {},
       {{-1, ET::Takes_Crown_From, A::Queen, A::None},
        {-1, ET::FallsInLoveWith, A::Queen, A::King},
        {-1, ET::Marries, A::Queen, A::King},
        {-1, ET::Takes_Crown_From, A::King, A::None},
        {-1, ET::FallsInLoveWith, A::King, A::Queen},
        {-1, ET::Marries, A::King, A::Queen}}},
      {"merchant and dragon own the treasure", {A::Merchant, A::Dragon}, {},
       {{-1, ET::Got_Treasure_From, A::Merchant, A::None}, {-1, ET::Got_Treasure_From, A::Dragon, A::None}}},
      {"Dracula curses the land and hates Van Helsing", {A::Dracula}, {},
       {{-1, ET::DraculaPlacesCurseUponTheLand, A::Dracula, A::Dracula},
        {-1, ET::BelievesIsVampire, A::Dracula, A::Dracula},
        {-1, ET::Hates, A::Dracula, A::VanHelsing}}},
      {"Van Helsing arrives with his setting", {A::Dracula}, {Setting::VanHelsing},
       {{-1, ET::DraculaPlacesCurseUponTheLand, A::Dracula, A::Dracula},
        {-1, ET::BelievesIsVampire, A::Dracula, A::Dracula},
        {-1, ET::Hates, A::Dracula, A::VanHelsing},
        {-1, ET::Hates, A::VanHelsing, A::Dracula}}},
      {"other characters bring no facts", {A::Romeo, A::Juliet, A::Tim}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LevelBuilder lb(LevelID::Editor_Level, 1);
    for (Setting s : c.settings) lb.Settings({s});
    for (ActorId a : c.actors) lb.Actors({a});
    const Story story = Solver::Solve(Arrangement({Setting::Castle}), lb.spec);
    // The castle has nobody in it and adds no events, so the whole log can be compared and a stray
    // fact would fail the case.
    EXPECT_EQ(Keys(story), c.events);
    for (const Event& e : story.events) {
      EXPECT_EQ(e.hateReason, HateReason::None);
      EXPECT_FALSE(e.marriage_loveless);
    }
  }
}

TEST(Solve, SortsActorsByFrameThenAnchor) {
  const levels::LevelSpec level = LevelBuilder(LevelID::Editor_Level, 3).spec;
  // Given out of order on purpose: frame 2 comes first, and within it anchor 1 before 0. The
  // graveyard adds a record of the engine's to be sorted in.
  StoryConfig config = Arrangement({Setting::Castle, Setting::Graveyard, Setting::Castle},
                                   {P(ActorId::Juliet, 2, 1), P(ActorId::Romeo, 2, 0),
                                    P(ActorId::Romeo, 1, 0), P(ActorId::Mary, 0, 1)});
  const Story story = Solver::Solve(config, level);
  // Records placed by the engine sit among the player's.
  std::vector<std::tuple<int, int, ActorId>> order;
  for (const Actor& a : story.actors) order.emplace_back(a.frame, a.anchor, a.id);
  EXPECT_EQ(order, (std::vector<std::tuple<int, int, ActorId>>{{0, 1, ActorId::Mary},
                                                                 {1, 0, ActorId::Romeo},
                                                                 {1, 1, ActorId::Grave},
                                                                 {2, 0, ActorId::Romeo},
                                                                 {2, 1, ActorId::Juliet}}));
  // The arrangement itself is left as it was.
  EXPECT_EQ(config.placedChars.front().id, ActorId::Juliet);
}

TEST(Solve, DeadCharactersStayInLaterFrames) {
  // Romeo died in frame 0; placed again he stays, to be shown as a ghost or a corpse.
  Story story = StoryBuilder({Setting::Castle, Setting::Graveyard, Setting::Murder})
                    .Place(ActorId::Romeo, 1, 0)
                    .Place(ActorId::Romeo, 2, 1)
                    .Log({{0, ET::Died, ActorId::Romeo, ActorId::Romeo, NaturalDeath}})
                    .Build();
  StepHarness h(std::move(story));
  for (int frame = 1; frame <= 2; ++frame) {
    SCOPED_TRACE(frame);
    // One context is shared by the three steps, so each sees what the one before did to the active
    // set; StepHarness::Run would build a new one every time. Romeo's anchors are free of engine
    // records: the grave is at 1 and the murderer at 0.
    Solver::FrameContext ctx{h.config, h.level, h.options, h.cast, h.story, frame,
                             h.story.settings[static_cast<std::size_t>(frame)],
                             Solver::ActiveCharsAt(h.story.actors, frame), -1};
    for (auto step : {Solver::FixFrameProps, Solver::RemoveMisplacedActors, Solver::KeepCagedCharacter})
      step(ctx);
    EXPECT_TRUE(ctx.activeChars.Contains(ActorId::Romeo));
    EXPECT_TRUE(Solver::IsActive(h.story, frame, ActorId::Romeo));
  }
}

TEST(Solve, SameArrangementGivesTheSameStory) {
  const levels::LevelSpec level =
      LevelBuilder(LevelID::Editor_Level, 4).Actors({ActorId::King, ActorId::Queen, ActorId::Dracula}).spec;
  // Includes placements that clash with the engine's: Tim at the anchor where the murder fixes
  // him, and Dracula at the cage.
  const StoryConfig config =
      Arrangement({Setting::Throne, Setting::Murder, Setting::Dungeon, Setting::Mirror_Room},
                  {P(ActorId::King, 0, 0), P(ActorId::Queen, 1, 1), P(ActorId::Tim, 1, 0),
                   P(ActorId::Dracula, 2, 2), P(ActorId::Queen, 3, 0)});
  const Story first = Solver::Solve(config, level);
  // State kept between solves would show up as a difference in the second story.
  Solver::Solve(Arrangement({Setting::Castle}), level);  // another solve in between changes nothing
  const Story second = Solver::Solve(config, level);
  EXPECT_EQ(first.events, second.events);
  EXPECT_EQ(first.actors, second.actors);
  EXPECT_EQ(first.settings, second.settings);
  ASSERT_EQ(first.expressions.size(), second.expressions.size());
  for (std::size_t i = 0; i < first.expressions.size(); ++i) {
    EXPECT_EQ(first.expressions[i].id, second.expressions[i].id);
    EXPECT_TRUE(first.expressions[i].expression.Equals(second.expressions[i].expression));
  }
}

TEST(Solve, EveryCampaignLevelPlaysOutItsCastTheSameWayTwice) {
  levels::Campaign::LoadSpecs();
  int solved = 0;
  for (const auto& level : levels::Campaign::Data().levels) {
    SCOPED_TRACE(util::EnumName(level->id));
    // The starting settings with the level's cast spread over every anchor, one per slot.
    StoryConfig config = StoryConfig::FromSpec(*level);
    const std::vector<ActorId> cast = Solver::ToolboxChars(*level);
    // Runs on across frames instead of starting again, so the cast is spread evenly: three
    // characters over two frames of two anchors give first and second, then third and first. A
    // level without a cast skips the loop, as the remainder by zero would be undefined.
    std::size_t next = 0;
    for (int f = 0; f < static_cast<int>(config.settings.size()) && !cast.empty(); ++f)
      for (int j = 0; j < Solver::GetAnchorQuantity(config.settings[static_cast<std::size_t>(f)]); ++j)
        config.placedChars.push_back(P(cast[next++ % cast.size()], f, j));
    config.Sanitize(level.get());

    const Story story = Solver::Solve(config, *level);
    // Solving again compares the events alone. The loop after it asks that whoever is active in a
    // frame has a face to show.
    EXPECT_EQ(story.events, Solver::Solve(config, *level).events);
    for (int f = 0; f < story.FrameCount(); ++f)
      for (ActorId id : Solver::ActiveChars(story, f))
        EXPECT_NE(Solver::GetExpression(story, f, id).type, Expression::None) << util::EnumName(id) << " in " << f;
    ++solved;
  }
  // Without a lower bound the test would pass on an empty campaign, having checked nothing.
  EXPECT_GT(solved, 60);
}

TEST(Writers, FillTheNamedFieldsOnly) {
  // The references returned below are read only after all the writers have run, so appending an
  // event must not move earlier ones. A container that moves its elements when it grows, as
  // std::vector does, would leave them dangling.
  Story story;
  const Event& died = Solver::AddDied(story, 2, ActorId::Romeo, DeathCause::Poisoning);
  const Event& report = Solver::AddReport(story, 3, Crime::Murder, ActorId::Mary, ActorId::King,
                                          ActorId::Romeo, ActorId::Tim, ActorId::Juliet);
  const Event& crimed = Solver::AddBelievesCrimed(story, 3, Crime::Theft, ActorId::King, ActorId::Merchant,
                                                  ActorId::Thief, ActorId::Mary);
  const Event& infidelity =
      Solver::AddBelievesInfidelity(story, 4, ActorId::Othello, ActorId::Eleonora, ActorId::Casanova, ActorId::Othello);
  const Event& envy = Solver::AddEnvy(story, 4, ActorId::Tim, ActorId::King, EnvyReason::Has_Crown, ActorId::King);
  const Event& shock = Solver::AddShock(story, 5, Shock::Horrified, ActorId::Tim, ActorId::Romeo, ActorId::Grave);
  const Event& throne = Solver::AddExpressionThroneBalloon(story, 5, ActorId::King, BalloonType::ThinkingAbout,
                                                           ActorId::Queen);
  ASSERT_EQ(story.events.size(), 7u);  // references above stay valid while appending
  EXPECT_EQ(died.type, ET::Died);
  EXPECT_EQ(died.source, ActorId::Romeo);
  EXPECT_EQ(died.target, ActorId::Romeo);
  EXPECT_EQ(died.deathCause, DeathCause::Poisoning);
  EXPECT_EQ(died.frame, 2);
  EXPECT_EQ(report.source, ActorId::Mary);
  EXPECT_EQ(report.target, ActorId::King);
  EXPECT_EQ(report.reportsCrime, (BelievesCrimed{Crime::Murder, ActorId::Romeo, ActorId::Tim, ActorId::Juliet}));
  EXPECT_EQ(report.believesCrimed, BelievesCrimed{});
  // The target is the Thief, the second of the three actors in the crime, and not the Merchant who
  // comes first. The report differs: its target is the King who hears it, and the crime goes into
  // reportsCrime while believesCrimed stays at its defaults.
  EXPECT_EQ(crimed.target, ActorId::Thief);
  EXPECT_EQ(crimed.believesCrimed, (BelievesCrimed{Crime::Theft, ActorId::Merchant, ActorId::Thief, ActorId::Mary}));
  EXPECT_EQ(infidelity.target, ActorId::Eleonora);
  EXPECT_EQ(infidelity.believesInfidelity_Lover, ActorId::Casanova);
  EXPECT_EQ(infidelity.believesInfidelity_Spouse, ActorId::Othello);
  EXPECT_EQ(envy.envyReason, EnvyReason::Has_Crown);
  EXPECT_EQ(envy.lookingAt, ActorId::King);
  EXPECT_EQ(shock.shocked_Type, Shock::Horrified);
  EXPECT_EQ(shock.lookingAt, ActorId::Grave);
  EXPECT_EQ(shock.shocked_ThinkingAbout, ActorId::None);
  EXPECT_EQ(throne.type, ET::ShowExpression);
  // An expression has the character itself as target; the Queen he is thinking of goes into the
  // balloon field.
  EXPECT_EQ(throne.target, ActorId::King);
  EXPECT_EQ(throne.showExpression, Expression::Sitting_On_Throne_Thinking);
  EXPECT_EQ(throne.showExpression_BalloonType, BalloonType::ThinkingAbout);
  EXPECT_EQ(throne.showExpression_BalloonChar, ActorId::Queen);
}

TEST(Writers, KidnapperInTheDragonSuitShowsAsTheDragon) {
  // The disguise is not passed to AddKidnap, which has to find it in the log. Tim put it on in
  // frame 0, so his kidnapping in frame 1 shows the Dragon, while the Knight, who has no such
  // event, shows None.
  Story story = StoryBuilder({Setting::Disguise, Setting::Dungeon, Setting::Dungeon})
                    .Log({{0, ET::Put_On_Disguise, ActorId::Tim, ActorId::Tim}})
                    .Build();
  EXPECT_EQ(Solver::AddKidnap(story, 1, ActorId::Tim, ActorId::Mary).kidnaps_KidnapperDisguisedAs, ActorId::Dragon);
  EXPECT_EQ(Solver::AddKidnap(story, 1, ActorId::Knight, ActorId::Mary).kidnaps_KidnapperDisguisedAs, ActorId::None);
  // Logged before the kidnapping in the same frame, so taking the suit off counts at once and does
  // not wait for the next frame.
  Solver::Add(story, 2, ET::Takes_Off_Disguise, ActorId::Tim, ActorId::Tim);
  EXPECT_EQ(Solver::AddKidnap(story, 2, ActorId::Tim, ActorId::Mary).kidnaps_KidnapperDisguisedAs, ActorId::None);
}

}  // namespace
}  // namespace qh::engine
