// What the level page asks the sound manager for: each frame's requests from its events and its
// recomputation, in order, and what the manager makes of them when a specific sound is missing.
#include "levelpage/sound_scheduling.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/level_page_fixture.h"
#include "support/story_builder.h"
#include "support/sound_fixture.h"

namespace qh::levelpage {
namespace {

using qh::testing::StoryBuilder;
using sound::SoundChoices;
using story::ActorId;
using story::ET;
using story::Expression;
using story::InputEventType;
using story::Setting;
using T = InputEventType;

// With onlyWhenPlaced set, the expression stays silent when somebody else is dropped into the
// frame. It is heard when its own character is the one placed, or when the frame's setting is.
story::ExpressionEntry Entry(ActorId id, int frame, Expression type, bool onlyWhenPlaced = false) {
  story::ExpressionEntry e;
  e.id = id;
  e.frame = frame;
  e.expression.type = type;
  e.expression.soundsOnlyWhenPlaced = onlyWhenPlaced;
  return e;
}

// The defaults let events that concern a whole frame leave out the character and the setting.
InputEvent Event(T type, int frame, ActorId actor = ActorId::None, Setting setting = Setting::Empty) {
  InputEvent e;
  e.type = type;
  e.frame = frame;
  e.actor = actor;
  e.setting = setting;
  return e;
}

// Frame 0 before and after Juliet joined Romeo there. Ligeia cried before and still does; Eleonora
// has an expression but stands nowhere; Edgar lies in a grave, which sounds only for him.
std::shared_ptr<const story::Story> Before() {
  // This is the story that a recomputation is compared with. A reaction counts as new only if the
  // character's expression differs from the one here: Romeo goes from sad to in love and is heard,
  // Ligeia cries in both and is not.
  story::Story s = StoryBuilder({Setting::Marriage, Setting::Graveyard, Setting::Empty})
                       .Place(ActorId::Romeo, 0, 0)
                       .Place(ActorId::Ligeia, 0, 2)
                       .Place(ActorId::Tim, 1, 0)
                       .Build();
  s.expressions = {Entry(ActorId::Romeo, 0, Expression::Sad_At_Self), Entry(ActorId::Ligeia, 0, Expression::Crying_At),
                   Entry(ActorId::Tim, 1, Expression::Sad_At)};
  return std::make_shared<const story::Story>(std::move(s));
}

// Tim's expression changes as well, but in frame 1, so a drop in frame 0 must not sound it. Adam
// is new and idle, which asks for nothing after a drop and is heard only when the setting is
// placed.
story::Story After(bool julietIsAGhost = false) {
  StoryBuilder b({Setting::Marriage, Setting::Graveyard, Setting::Empty});
  b.Place(ActorId::Romeo, 0, 0).Place(ActorId::Juliet, 0, 1).Place(ActorId::Ligeia, 0, 2);
  b.Place(ActorId::Edgar, 0, 3).Place(ActorId::Adam, 0, 4).Place(ActorId::Tim, 1, 0);
  // The log entry alone makes Juliet a ghost. Placements and expressions stay the same, so any
  // difference in the sounds comes from her being one.
  if (julietIsAGhost) b.Log({{-1, ET::Turns_Into_Ghost, ActorId::Juliet, ActorId::None}});
  story::Story s = b.Build();
  s.expressions = {Entry(ActorId::Romeo, 0, Expression::FallingInLove),
                   Entry(ActorId::Juliet, 0, Expression::FallingInLove),
                   Entry(ActorId::Ligeia, 0, Expression::Crying_At),
                   Entry(ActorId::Eleonora, 0, Expression::Happy_At),
                   Entry(ActorId::Edgar, 0, Expression::Inside_Grave, true),
                   Entry(ActorId::Adam, 0, Expression::Idle),
                   Entry(ActorId::Tim, 1, Expression::Murdering)};
  return s;
}

// A drop asks for the reactions that changed in its own frame, while a new setting asks for those
// of everyone with an expression there. Drops in frame 2, which has no expressions, show the
// placing sound by itself.
TEST(SoundScheduling, EachFrameAsksForItsSoundsInOrder) {
  struct Case {
    const char* name;
    std::vector<InputEvent> events;
    RecomputeStoryResult result;
    bool pickedFromToolbox = false, ghostSeen = true;  // before the frame
    bool julietIsAGhost = false;
    // Each entry is one request, listing ids from the most specific to the most general. The outer
    // order is the order in which the requests are made.
    std::vector<SoundChoices> expected;
    // These are the two flags as the call must leave them, since they carry over from one frame to
    // the next.
    bool pickedAfter = false, ghostSeenAfter = true;
  };
  // Nothing solved, but a previous story to compare with. A default result stands for a frame in
  // which nothing was recomputed.
  const RecomputeStoryResult recomputed{false, false, false, Before()};
  // The parameters are whether the goals are secrets, whether this is the first time, and whether
  // the solved state changed. With the last two both set, only the first-time sound is asked for.
  auto goal = [&](bool secrets, bool first, bool changed) {
    RecomputeStoryResult r = recomputed;
    r.solvingSecrets = secrets;
    r.solvedMainGoalFirstTime = first;
    r.solvedMainGoal = changed;
    return r;
  };
  const SoundChoices placedJuliet{"placed_actor_juliet", "placed_actor"};
  const SoundChoices romeoInLove{"romeo_fallinginlove", "fallinginlove"};
  const SoundChoices julietInLove{"juliet_fallinginlove", "fallinginlove"};
  // The toolbox flag chooses between "placed_setting_toolbox_" and "placed_setting_frame_". A pick
  // from the toolbox sets it, even when the drop follows in the same frame, a pick from a frame
  // clears it, and a drop leaves it as it was.
  const Case cases[] = {
      {"a frame without events or recomputation asks for nothing", {}, {}, false, true, false, {}},
      {"a pick from the toolbox: the character's own sound, then its gender's",
       {Event(T::PickedActorFromToolbox, 0, ActorId::Juliet)}, {}, false, true, false,
       {{"pick_toolbox_juliet", "pick_toolbox_actor_female_generic"}}, true},
      {"a pick from a frame", {Event(T::PickedActorFromFrame, 1, ActorId::Tim)}, {}, true, true, false,
       {{"pick_frame_tim", "pick_frame_actor_male_generic"}}, false},
      {"a drop: the placing sound, then only what changed where it landed",
       {Event(T::PlacedActor, 0, ActorId::Juliet)}, recomputed, true, true, false,
       {placedJuliet, romeoInLove, julietInLove}, true},
      {"the one placed also hears what sounds only for it",
       {Event(T::PlacedActor, 0, ActorId::Edgar)}, recomputed, false, true, false,
       {{"placed_actor_edgar", "placed_actor"}, romeoInLove, julietInLove, {"edgar_inside_grave", "inside_grave"}}},
      {"a ghost placed", {Event(T::PlacedActor, 0, ActorId::Juliet)}, recomputed, false, true, true,
       {{"placed_actor_juliet_ghost", "placed_actor_ghost"}, romeoInLove, julietInLove}},
      {"the first ghost of the run is greeted, before the reactions",
       {Event(T::PlacedActor, 0, ActorId::Juliet)}, recomputed, false, false, true,
       {{"placed_actor_juliet_ghost", "placed_actor_ghost"}, {"seen_ghost_for_the_first_time"}, romeoInLove,
        julietInLove},
       false, true},
      {"a setting from the toolbox: its sound, then everyone in the new scene, standing ones too",
       {Event(T::PickedSettingFromToolbox, 0, ActorId::None, Setting::Marriage),
        Event(T::PlacedSetting, 0, ActorId::None, Setting::Marriage)},
       recomputed, false, true, false,
       {{"pick_toolbox_marriage", "pick_toolbox_setting_generic"},
        {"placed_setting_toolbox_marriage", "placed_setting_generic"}, romeoInLove, julietInLove,
        {"ligeia_crying_at", "crying_at"}, {"eleonora_happy_at", "happy_at"}, {"edgar_inside_grave", "inside_grave"},
        {"adam_idle", "idle"}},
       true},
      {"a setting dropped frames after it was taken out of a frame names the frame",
       {Event(T::PlacedSetting, 2, ActorId::None, Setting::Graveyard)}, recomputed, false, true, false,
       {{"placed_setting_frame_graveyard", "placed_setting_generic"}}},
      {"the goal comes first, and a first time outranks a change",
       {Event(T::PlacedActor, 2, ActorId::Juliet)}, goal(false, true, true), false, true, false,
       {{"goal_solved_first_time"}, placedJuliet}},
      {"a goal reached again", {Event(T::PlacedActor, 2, ActorId::Juliet)}, goal(false, false, true), false, true,
       false, {{"goal_solved"}, placedJuliet}},
      {"a secret for the first time", {}, goal(true, true, true), false, true, false, {{"secret_solved_first_time"}}},
      {"a secret again", {}, goal(true, false, true), false, true, false, {{"secret_solved"}}},
      {"frames and erasing, one sound each",
       {Event(T::PickedFrame, 0), Event(T::ReplaceTargetFrameWith, 1), Event(T::ClearFrame, 2),
        Event(T::RemovedActor, 0, ActorId::Romeo)},
       recomputed, false, true, false, {{"picked_frame"}, {"placed_frame"}, {"clear_frame"}, {"removed_actor"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const story::Story story = After(c.julietIsAGhost);
    // The call changes these through the braces below, so each case works on its own copies and
    // the table stays as written.
    bool picked = c.pickedFromToolbox, ghost = c.ghostSeen;
    EXPECT_EQ(ScheduleSounds(&story, c.events, c.result, {picked, ghost}), c.expected);
    EXPECT_EQ(picked, c.pickedAfter);
    EXPECT_EQ(ghost, c.ghostSeenAfter);
    // The greeting is once a run: the next frame's ghost goes by quietly.
    if (!c.ghostSeen) {
      // The same story still has its ghost, but the flag set by the first call is passed on, so no
      // greeting may come again.
      EXPECT_EQ(ScheduleSounds(&story, {}, {}, {picked, ghost}), std::vector<SoundChoices>{});
    }
  }
}

// The page played by hand with a small catalogue that lacks some specific sounds and one sound
// altogether: the sound log (each id tried, in order, with the clip it found) and what is heard
// at the end of each frame. An id asked for twice in a frame is tried once.
class PageSounds : public qh::testing::LevelPageFixture {
 public:
  // The base sets up the page's services first; only then can their sound manager be replaced by
  // one that records.
  void SetUp() override {
    LevelPageFixture::SetUp();
    auto out = std::make_unique<qh::testing::RecordingAudioOutput>();
    // The manager takes ownership of the output below. This plain pointer is kept to read the
    // recording and is valid only as long as that manager lives.
    output = out.get();
    services.sound = std::make_unique<sound::SoundManager>(std::move(out));
    // Clips of the game's own sound tree; which ids the catalogue lists is the test's.
    services.sound->config =
        "pick_toolbox_romeo: sounds/pick/actor_male, 55, 1, true\n"
        "pick_toolbox_actor_female_generic: sounds/pick/actor_female, 55, 1, true\n"
        "placed_actor: sounds/place/actor_1, 70, 1, true\n"
        "goal_solved_first_time: sounds/story/goal_fanfare, 85, 7\n"
        "marrying: sounds/story/kiss_wedding, 70, 3\n";
    // The catalogue text has to be in place before this call reads it.
    services.sound->LoadConfigAndSounds();
  }
  // One engine frame of the page, then the sound manager's mix: the log of what was tried and
  // the clips that sounded.
  struct Heard {
    // Tried and played are kept apart because a sound can be found and still not be heard: the
    // kiss is tried with its clip but doesn't come through the mix.
    std::vector<std::string> tried;
    std::vector<std::string> played;
  };
  Heard Frame(Vector3 p, bool held, bool down = false, bool right = false) {
    sound::SoundManager& m = *services.sound;
    // The log and the recorded effects are both emptied before the step, so what is returned
    // belongs to this frame alone.
    m.ClearSoundLog();
    output->effects.clear();
    Step(p, held, down, right);
    // The log is copied right after the page has run, and the clips are read only after
    // LateUpdate, because that is where the requests become sound.
    Heard h{{m.lastSpecs.begin(), m.lastSpecs.end()}, {}};
    m.LateUpdate();
    h.played = output->EffectClips();
    return h;
  }
  qh::testing::RecordingAudioOutput* output = nullptr;
};

TEST_F(PageSounds, ADropIsHeardInItsFrameAndAMissingSoundGivesWayToTheGenericOne) {
  // Romeo already stands in both frames, so dropping Juliet beside him in the marriage solves the
  // goal at once and brings goal, placing and reaction into one frame.
  Open(LevelID::Demo_FirstLove, "Solitude,Marriage|Romeo,0,0|Romeo,1,0");
  // The first frame runs outside the table, so nothing it asks for is counted in the first step.
  Step({0, 0, 0}, false);
  using Strings = std::vector<std::string>;
  struct Expect {
    const char* name;
    std::function<Heard(PageSounds&)> act;
    Strings tried, played;
  };
  // Unlike the other tables, these steps share one page and build on each other: Juliet has to be
  // picked before she is carried, and dropped before she can be erased. Reordering them breaks the
  // later ones.
  const Expect steps[] = {
      {"the pointer wanders: silence", [](PageSounds& t) { return t.Frame(t.Point("frame0"), false); }, {}, {}},
      {"Juliet picked: no sound of her own, her gender's instead",
       [](PageSounds& t) { return t.Frame(t.Point("tool.Juliet"), true, true); },
       {"pick_toolbox_juliet: NOT FOUND", "pick_toolbox_actor_female_generic: actor_female, 55"},
       {"sounds/pick/actor_female"}},
      {"carried over the page: silence", [](PageSounds& t) { return t.Frame(t.AtAnchorX(1, 1), true); }, {}, {}},
      {"dropped by Romeo: the goal, the placing and the kiss are asked for; the goal and the placing sound",
       [](PageSounds& t) { return t.Frame(t.AtAnchorX(1, 1), false); },
       {"goal_solved_first_time: goal_fanfare, 85", "placed_actor_juliet: NOT FOUND",
        "placed_actor: actor_1, 70", "romeo_marrying: NOT FOUND", "marrying: kiss_wedding, 70",
        "juliet_marrying: NOT FOUND"},
       {"sounds/story/goal_fanfare", "sounds/place/actor_1"}},
      {"Juliet erased: a sound the catalogue lacks altogether is noted and nothing plays",
       [](PageSounds& t) { return t.Frame(t.Point("actor1.Juliet"), false, false, true); },
       {"removed_actor: NOT FOUND"}, {}},
      {"Romeo picked from the toolbox: his own sound", [](PageSounds& t) { return t.Frame(t.Point("tool.Romeo"), true, true); },
       {"pick_toolbox_romeo: actor_male, 55"}, {"sounds/pick/actor_male"}},
  };
  // In the drop, Romeo's missing "romeo_marrying" falls back to "marrying". Juliet's request falls
  // back to the same id, which was already tried in this frame, so the log ends with her own
  // missing sound.
  for (const Expect& e : steps) {
    SCOPED_TRACE(e.name);
    const Heard h = e.act(*this);
    EXPECT_EQ(h.tried, e.tried);
    EXPECT_EQ(h.played, e.played);
  }
}

}  // namespace
}  // namespace qh::levelpage
