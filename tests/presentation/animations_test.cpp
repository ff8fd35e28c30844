/*
 * Builds stories of a single frame in memory, asks Animations for what that frame should show, and
 * compares the returned picture ids, draw offsets and flags with expected values. OneFrame puts
 * actors, expressions and events into a Story; FakePictures says which pictures and templates
 * exist, so fallbacks can be provoked by leaving one out. The tests are mostly tables of rows, and
 * each row's name is traced so that a failure tells which one broke. Events at frame 0 belong to
 * the frame being shown, while those at frame -1 have already happened before it.
 */
#include "presentation/animations.h"

#include <gtest/gtest.h>

#include "support/fake_pictures.h"
#include "support/log_capture.h"
#include "support/story_builder.h"

namespace qh::presentation {
namespace {

using story::AnchorType;
using story::DeathCause;
using story::ET;
using testing::EventRow;
using testing::FakePictures;
using testing::LogCapture;
using testing::StoryBuilder;
using A = ActorId;
using E = Expression;
using S = Setting;

// Puts an actor in an anchor slot of the frame. Two actors may share a slot, and some tests depend
// on it: a corpse in its grave, a captive in the cage, a lover in the bush.
struct Placed {
  ActorId id;
  int anchor;
};

// Gives an actor its expression in frame 0. An actor without such an entry is still valid input,
// and several rows use that to get the resting picture.
struct Shown {
  ActorId id;
  ExpressionInfo expression;
};

// Leaves all but the type at None by default, so a row names just what matters to it. lookingAt
// steers the pupils, while balloon and about choose the balloon frame and the icon in it.
ExpressionInfo Expr(E type, ActorId lookingAt = A::None, BalloonType balloon = BalloonType::None,
                    ActorId about = A::None) {
  ExpressionInfo e;
  e.type = type;
  e.lookingAt = lookingAt;
  e.balloonType = balloon;
  e.balloonCharacter = about;
  return e;
}

// A one-frame story with the actors in their slots, the events of that frame and the
// expressions the rules would have written.
Story OneFrame(Setting setting, std::vector<Placed> placed, std::vector<Shown> shown = {},
               std::vector<EventRow> events = {}) {
  // The list holds one setting, which makes frame 0 the frame that the tests ask about.
  StoryBuilder b({setting});
  for (const Placed& p : placed) b.Place(p.id, 0, p.anchor, true);
  b.Log(events);
  Story story = b.Build();
  // Expressions are appended to the finished story, after Build, so a test controls them directly
  // and can combine an expression with events that would not normally lead to it.
  for (const Shown& s : shown) story.expressions.push_back({s.id, 0, s.expression});
  return story;
}

// Uses the same actor for both roles of the event, as the tables do for other things that happen
// to a single person. Pass frame -1 for someone who is already dead when the frame begins.
EventRow Death(ActorId who, DeathCause cause, int frame = 0) {
  // The cause is captured by value because the callback is stored in the row and runs after this
  // function has returned; a reference to the parameter would dangle by then.
  return {frame, ET::Died, who, who, [cause](story::Event& e) { e.deathCause = cause; }};
}

// The prefix is the first part of most actor picture ids, so a change here moves whole families of
// pictures: Romeo, Prince and Albert all resolve to "adam", which is why later tests expect
// adam_sad or tomb_icon_adam_normal for Romeo. Actors without a shared figure use their own name
// in lower case, underscores kept, as in Cage_Lever to cage_lever.
TEST(ActorPrefix, SharedFiguresAndLoweredNames) {
  const std::pair<ActorId, const char*> cases[] = {
      {A::Romeo, "adam"},     {A::Prince, "adam"},       {A::Albert, "adam"},    {A::Juliet, "eve"},
      {A::Delila, "eve"},     {A::Maid, "maria"},        {A::Mary, "maria"},     {A::Lucas, "tim"},
      {A::Elizabeth, "queen"}, {A::Bennett, "jonathan"}, {A::Cecilia, "mina"},   {A::Casanova, "merchant"},
      {A::Princess, "princess"}, {A::AdamGen, "adamgen"}, {A::Cage_Lever, "cage_lever"}, {A::Thief, "thief"},
  };
  for (const auto& [id, prefix] : cases) {
    SCOPED_TRACE(util::EnumName(id));
    EXPECT_EQ(Animations::str(id), prefix);
  }
  EXPECT_EQ(Animations::str(std::string("VanHelsing")), "vanhelsing");
  // An empty name yields the error picture's id instead of an empty prefix, which would otherwise
  // produce ids that begin with an underscore.
  EXPECT_EQ(Animations::str(std::string()), "error_sprite");
}

// Props show their state through the picture chosen for their expression or the frame's events.
TEST(ActorAnimation, PropsByStateAndExpression) {
  // No picture is added here, so the expected ids must come back even when the set does not list
  // them. Prop ids are therefore not subject to the search for an existing candidate that the
  // figure tests exercise.
  FakePictures pictures;
  struct Case {
    const char* name;
    Story story;
    ActorId prop;
    std::string body;
    int zOffset;  // the whole actor's
    int bodyZ;
    std::string front;
    bool flipped;
    // The defaults let a row stop after its body id, which then means both offsets 0, no front
    // picture and no flip. A row that needs the flip has to spell out the values before it, as the
    // dresser does with -1, 0, {}, true.
    Case(const char* n, Story s, ActorId p, std::string b, int z = 0, int bz = 0, std::string f = {}, bool fl = false)
        : name(n), story(std::move(s)), prop(p), body(std::move(b)), zOffset(z), bodyZ(bz), front(std::move(f)),
          flipped(fl) {}
  };
  // Rows with an expression test the choice by expression; the others test the choice by events or
  // by the resting state. The throne shows how the two offsets differ: the actor's own stays 0,
  // while its body goes from -1 when empty to 1 once the king has a Sit_On_Throne event. In the
  // shelf rows, poisoning followed by drinking in the same frame ends as poisonstand_empty, so the
  // later event decides.
  const Case cases[] = {
      {"lever closing", OneFrame(S::Dungeon, {{A::Cage_Lever, 1}}, {{A::Cage_Lever, Expr(E::Cage_Lever_Closing)}}),
       A::Cage_Lever, "lever_down", -1},
      {"lever open", OneFrame(S::Dungeon, {{A::Cage_Lever, 1}}, {{A::Cage_Lever, Expr(E::Cage_Lever_Open)}}),
       A::Cage_Lever, "lever_up_idle", -1},
      {"stand with crown", OneFrame(S::Throne, {{A::Crown_Stand, 1}}, {{A::Crown_Stand, Expr(E::Stand_With_Crown)}}),
       A::Crown_Stand, "stand_with_crown"},
      {"stand without crown",
       OneFrame(S::Throne, {{A::Crown_Stand, 1}}, {{A::Crown_Stand, Expr(E::Stand_Without_Crown)}}), A::Crown_Stand,
       "stand_empty"},
      {"angry God", OneFrame(S::Judgment, {{A::God, 1}}, {{A::God, Expr(E::God_Angry)}}), A::God, "god_angry_left", -1},
      {"sad God", OneFrame(S::Judgment, {{A::God, 1}}, {{A::God, Expr(E::God_Sad)}}), A::God, "god_sad_left", -1},
      {"guillotine falling",
       OneFrame(S::Gallows, {{A::Guillotine, 2}}, {{A::Guillotine, Expr(E::Guillotine_Killing)}}), A::Guillotine,
       "guillotine_kill"},
      {"guillotine waiting", OneFrame(S::Gallows, {{A::Guillotine, 2}}), A::Guillotine, "guillotine_up"},
      {"dresser undressing",
       OneFrame(S::Disguise, {{A::Disguise_Dresser, 1}}, {{A::Disguise_Dresser, Expr(E::Dresser_Taking_Off_Suit)}}),
       A::Disguise_Dresser, "dragondresser_undress", -1, 0, {}, true},
      {"dresser being emptied",
       OneFrame(S::Disguise, {{A::Disguise_Dresser, 1}}, {{A::Disguise_Dresser, Expr(E::Dresser_Putting_On_Suit)}}),
       A::Disguise_Dresser, "dragondresser_empty", -1, 0, {}, true},
      {"poison being drunk",
       OneFrame(S::Study, {{A::CellarTable, 1}}, {{A::CellarTable, Expr(E::Table_PoisonBeingDrunk)}}), A::CellarTable,
       "drinktable_poison_drunk"},
      {"wine on the table", OneFrame(S::Study, {{A::CellarTable, 1}}), A::CellarTable, "drinktable_wine_idle"},
      {"snake laughing", OneFrame(S::GenesisTree, {{A::Snake, 1}}, {{A::Snake, Expr(E::Laughing_At)}}), A::Snake,
       "appletree_laugh"},
      {"occupied throne", OneFrame(S::Throne, {{A::Throne, 0}, {A::King, 0}}, {}, {{0, ET::Sit_On_Throne, A::King, A::King}}), A::Throne, "throne", 0, 1},
      {"empty throne", OneFrame(S::Throne, {{A::Throne, 0}}), A::Throne, "throne", 0, -1},
      {"bush", OneFrame(S::Affair, {{A::Bush, 0}}), A::Bush, "bush", 0, -10, "bush_top"},
      {"mirror", OneFrame(S::Mirror_Room, {{A::Mirror, 1}}), A::Mirror, "mirror", 0, -1, "mirror_body_front"},
      {"cask drunk", OneFrame(S::Poison, {{A::Wine_Barrel, 1}}, {}, {{0, ET::GotDrunk, A::Romeo, A::Romeo}}),
       A::Wine_Barrel, "cask_empty"},
      {"cask full", OneFrame(S::Poison, {{A::Wine_Barrel, 1}}), A::Wine_Barrel, "cask_full"},
      {"shelf poisoned by a ghost",
       OneFrame(S::Poison, {{A::CellarShelf, 1}}, {},
                {Death(A::Romeo, DeathCause::Stabbed, -1), {0, ET::Turns_Into_Ghost, A::Romeo, A::Romeo},
                 {0, ET::PoisonsWineFor, A::Romeo, A::Juliet}}),
       A::CellarShelf, "poisonstand_paranormalactivity", 0, -1},
      {"shelf poisoned, then drunk from",
       OneFrame(S::Poison, {{A::CellarShelf, 1}}, {},
                {{0, ET::PoisonsWineFor, A::Iago, A::Juliet}, {0, ET::DrinksPoisonFromShelfFor, A::Juliet, A::Juliet}}),
       A::CellarShelf, "poisonstand_empty", 0, -1},
      {"untouched shelf", OneFrame(S::Poison, {{A::CellarShelf, 1}}), A::CellarShelf, "poisonstand_idle", 0, -1},
      {"locked chest", OneFrame(S::Treasure, {{A::Treasure_Chest, 2}}), A::Treasure_Chest, "treasure_open", 0, 0, {},
       true},
      {"stolen chest",
       OneFrame(S::Treasure, {{A::Treasure_Chest, 2}}, {}, {{0, ET::Steals_Treasure_From, A::Thief, A::King}}),
       A::Treasure_Chest, "treasure_empty", 0, 0, {}, true},
      {"empty painting", OneFrame(S::Mirror_Room, {{A::Picture, 1}}), A::Picture, "painting_empty"},
      {"study chair", OneFrame(S::Study, {{A::StudyChair, 0}}), A::StudyChair, "studychair", -4},
      {"a prop of no row keeps its idle id", OneFrame(S::Mirror_Room, {{A::Mirror_Reflection, 1}}), A::Mirror_Reflection,
       "mirror_reflection_idle"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new spec for each row keeps one row's layers from being mistaken for the next one's.
    ActorAnimationSpec spec;
    Animations::FillActorAnimationSpec(spec, c.story, 0, c.prop, pictures);
    EXPECT_EQ(spec.body.anim, c.body);
    EXPECT_EQ(spec.zOffset, c.zOffset);
    EXPECT_EQ(spec.body.zOffset, c.bodyZ);
    // Rows without a front picture expect an empty id here, so a front layer that appears by
    // mistake also fails.
    EXPECT_EQ(spec.bodyFront.anim, c.front);
    EXPECT_EQ(spec.body.flippedAsset, c.flipped);
    EXPECT_FALSE(spec.castsGroundShadows) << "props cast no ground shadow";
  }
}

// The cage is spread over three layers so that a captive can stand inside it: the body, a floor in
// bodyFront at offset 2, and the back bars at -3. Someone counts as inside by sharing the cage's
// slot, here slot 2, and then the back bars must go.
TEST(ActorAnimation, CageShowsItsBackBarsOnlyWhenEmpty) {
  FakePictures pictures;
  const Story empty = OneFrame(S::Dungeon, {{A::Cage, 2}});
  const Story full = OneFrame(S::Dungeon, {{A::Cage, 2}, {A::Juliet, 2}});
  ActorAnimationSpec spec;
  Animations::FillActorAnimationSpec(spec, empty, 0, A::Cage, pictures);
  EXPECT_EQ(spec.body.anim, "cage");
  EXPECT_EQ(spec.zOffset, -2);
  EXPECT_EQ(spec.bodyFront.anim, "cage_floor");
  EXPECT_EQ(spec.bodyFront.zOffset, 2);
  EXPECT_EQ(spec.cageBars.anim, "cage_close_back");
  EXPECT_EQ(spec.cageBars.zOffset, -3);
  // The spec from the empty cage is reused on purpose of the check below: its cageBars were set a
  // moment ago, so they can only be unset now if filling clears what an earlier call left behind.
  Animations::FillActorAnimationSpec(spec, full, 0, A::Cage, pictures);
  EXPECT_FALSE(spec.cageBars.IsSet());
}

// The icon is built from the figure of the actor lying in the grave's slot plus a suffix for the
// cause of death, so Juliet gives tomb_icon_eve and then _killed, _suicide or _normal. A suffix
// whose picture does not exist falls back to _normal.
TEST(ActorAnimation, GraveIconTellsHowItsCorpseDied) {
  FakePictures pictures;
  // Just these three suffixes exist, which is what makes the fright row take the fallback.
  for (const char* suffix : {"_killed", "_suicide", "_normal"}) pictures.Add(std::string("tomb_icon_eve") + suffix);
  struct Case {
    const char* name;
    DeathCause cause;
    bool videoMode;
    bool heartbroken;
    std::string icon;
    std::string emanata;
  };
  // The last two rows differ in videoMode alone. With the same death of old age and the same
  // earlier heartbreak, recording gives the suicide icon and a broken heart, while normal play
  // gives the plain icon and no emanata.
  const Case cases[] = {
      {"stabbed", DeathCause::Stabbed, false, false, "tomb_icon_eve_killed", {}},
      {"beheaded", DeathCause::Beheading, false, false, "tomb_icon_eve_killed", {}},
      {"drank herself to death", DeathCause::Alcohol, false, false, "tomb_icon_eve_suicide", {}},
      {"took her life", DeathCause::Suicide, false, false, "tomb_icon_eve_suicide", {}},
      {"old age", DeathCause::OldAge, false, false, "tomb_icon_eve_normal", {}},
      // The scared icon is missing from this set of pictures: the plain one stands in.
      {"frightened, no such icon", DeathCause::Fright, false, false, "tomb_icon_eve_normal", {}},
      {"heartbroken, on video", DeathCause::OldAge, true, true, "tomb_icon_eve_suicide", "emanata_heart_broken"},
      {"heartbroken, in play", DeathCause::OldAge, false, true, "tomb_icon_eve_normal", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<EventRow> events = {Death(A::Juliet, c.cause)};
    // Heartbreak is logged at frame -1, so it is looked up in the story's past and not among the
    // events of the frame in which she dies.
    if (c.heartbroken) events.push_back({-1, ET::Heartbroken_By, A::Juliet, A::Romeo});
    const Story story = OneFrame(S::Graveyard, {{A::Grave, 1}, {A::Juliet, 1}}, {}, events);
    ActorAnimationSpec spec;
    // Video recording is an option of the call and not a property of the story; the other calls
    // leave the options out and get the defaults.
    Animations::FillActorAnimationSpec(spec, story, 0, A::Grave, pictures, {.tunedForVideoRecording = c.videoMode});
    EXPECT_EQ(spec.body.anim, "tomb_clean");
    EXPECT_EQ(spec.idlePoseId, "tomb_clean");
    EXPECT_TRUE(spec.body.flippedAsset);
    EXPECT_EQ(spec.graveCorpse.anim, c.icon);
    EXPECT_EQ(spec.graveCorpse.zOffset, 1);
    EXPECT_EQ(spec.emanata.anim, c.emanata);
    EXPECT_TRUE(spec.animateShader);

    // The grave and its corpse are filled from the same story by separate calls, and both must
    // agree: the grave shows the icon, and the corpse hides. The corpse still gets its idle body
    // id, so callers must test invisible and not an empty id.
    ActorAnimationSpec corpse;
    Animations::FillActorAnimationSpec(corpse, story, 0, A::Juliet, pictures);
    EXPECT_TRUE(corpse.invisible) << "the grave shows her";
    EXPECT_EQ(corpse.body.anim, "eve_idle");
  }
}

// The person lied about is whoever shares the balloon's slot, here slot 1; the liar in slot 0 must
// not be picked. The subject's icon lies one step above the slander balloon's body, 2 against 1,
// and the subject's own figure is hidden so that it does not appear twice.
TEST(ActorAnimation, LieBalloonsShowWhomTheyAreAbout) {
  FakePictures pictures;
  const Story death = OneFrame(S::Lie_Death, {{A::Iago, 0}, {A::Lie_Death_Balloon, 1}, {A::Romeo, 1}});
  const Story slander = OneFrame(S::Lie_Slander, {{A::Iago, 0}, {A::Lie_Slander_Balloon, 1}, {A::Juliet, 1}});
  ActorAnimationSpec spec;
  Animations::FillActorAnimationSpec(spec, death, 0, A::Lie_Death_Balloon, pictures);
  EXPECT_EQ(spec.body.anim, "lie_balloon_death");
  EXPECT_EQ(spec.liedAbout.anim, "tomb_icon_adam_normal");
  EXPECT_EQ(spec.liedAbout.zOffset, 1);
  Animations::FillActorAnimationSpec(spec, slander, 0, A::Lie_Slander_Balloon, pictures);
  EXPECT_EQ(spec.body.anim, "lie_balloon");
  EXPECT_EQ(spec.body.zOffset, 1);
  EXPECT_EQ(spec.liedAbout.anim, "tomb_icon_eve_normal");
  EXPECT_EQ(spec.liedAbout.zOffset, 2);
  // The spec still holds the balloon's values at this point, so the idle body expected below also
  // shows that the new actor replaces them.
  Animations::FillActorAnimationSpec(spec, slander, 0, A::Juliet, pictures);
  EXPECT_TRUE(spec.invisible) << "the balloon shows her";
  EXPECT_EQ(spec.body.anim, "eve_idle");
}

// An actor who shares the bush's slot uses the _bush_ pictures in place of the standing ones.
// Expressions without a bush pose fall back to the normal idle id, as crying does.
TEST(ActorAnimation, BushPoses) {
  FakePictures pictures;
  pictures.AddAll({"eve_bush_sad", "eve_bush_hate", "eve_bush_ke", "eve_bush_shock_scared", "eve_bush_shock_happy"});
  struct Case {
    const char* name;
    ExpressionInfo e;
    std::string body;
    std::string emanata;
    PupilState pupils;
  };
  // Pupils follow lookingAt when it names an actor and otherwise look to the front, except that
  // not knowing looks at the screen. A balloon removes the question mark of I_Dont_Know, since
  // both would tell the same thing, but the broken heart stays beside its balloon.
  const Case cases[] = {
      {"heartbroken, balloon or not", Expr(E::Heartbreaking, A::Romeo, BalloonType::Heartbreak), "eve_bush_sad",
       "emanata_heart_broken", PupilState::Staring_At_Actor},
      {"hating", Expr(E::HatingAt, A::Romeo), "eve_bush_hate", {}, PupilState::Staring_At_Actor},
      {"shocked and angry", Expr(E::Shocked_Angry), "eve_bush_hate", {}, PupilState::Staring_At_Front},
      {"does not know", Expr(E::I_Dont_Know), "eve_bush_ke", "emanata_question", PupilState::Staring_At_Screen},
      {"does not know, and says so", Expr(E::I_Dont_Know, A::None, BalloonType::Confused), "eve_bush_ke", {},
       PupilState::Staring_At_Screen},
      {"horrified", Expr(E::Shocked_Horrified), "eve_bush_shock_scared", {}, PupilState::Staring_At_Front},
      {"delighted", Expr(E::Shocked_Happy), "eve_bush_shock_happy", {}, PupilState::Staring_At_Front},
      {"angry and heartbroken", Expr(E::Shocked_Angry_Heartbroken), "eve_bush_hate", "emanata_heart_broken",
       PupilState::Staring_At_Front},
      {"crying is not a bush pose", Expr(E::Crying_At, A::Romeo), "eve_idle", {}, PupilState::Staring_At_Actor},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Story story = OneFrame(S::Affair, {{A::Bush, 0}, {A::Juliet, 0}, {A::Romeo, 1}}, {{A::Juliet, c.e}});
    ActorAnimationSpec spec;
    Animations::FillActorAnimationSpec(spec, story, 0, A::Juliet, pictures);
    EXPECT_EQ(spec.body.anim, c.body);
    // The offset of -1 is higher than the -10 that the prop table expects for the bush itself, and
    // it applies to the idle fallback as well as to the bush poses.
    EXPECT_EQ(spec.body.zOffset, -1);
    EXPECT_EQ(spec.emanata.anim, c.emanata);
    EXPECT_EQ(spec.pupilState, c.pupils);
    EXPECT_FALSE(spec.castsGroundShadows) << "the bush hides her feet";
  }
}

// A TurnsIntoMonster event switches the actor to the wolf's pictures, apart from the
// transformation itself, which is still drawn with the human prefix.
TEST(ActorAnimation, WerewolfPoses) {
  FakePictures pictures;
  // adam_sad exists here on purpose of the fourth row: a sad wolf must not use it and ends at
  // adam_idle, while the last row, the same expression without the event, does get adam_sad. The
  // difference is thus caused by the event and not by a missing picture.
  pictures.AddAll({"werewolf_idle", "adam_transforming", "adam_sad"});
  struct Case {
    const char* name;
    bool wolf;
    E expression;
    std::string body;
  };
  const Case cases[] = {
      {"a wolf at rest", true, E::Idle, "werewolf_idle"},
      {"a wolf mauling", true, E::Murdering, "werewolf_idle"},
      {"turning", true, E::TurningIntoMonster, "adam_transforming"},
      {"a sad wolf keeps the idle figure", true, E::Sad_At, "adam_idle"},
      {"a man is sad", false, E::Sad_At, "adam_sad"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<EventRow> events;
    if (c.wolf) events.push_back({0, ET::TurnsIntoMonster, A::Romeo, A::Romeo});
    const Story story = OneFrame(S::LoveNight, {{A::Romeo, 0}}, {{A::Romeo, Expr(c.expression)}}, events);
    ActorAnimationSpec spec;
    Animations::FillActorAnimationSpec(spec, story, 0, A::Romeo, pictures);
    EXPECT_EQ(spec.body.anim, c.body);
  }
}

// The rightmost slot turns a person to the left, and which slot that is depends on the setting:
// slot 1 in the Castle, slot 2 in the Affair, where slot 1 is the middle and still faces right.
// Props follow their own rule, so the crown stand in slot 1 does not turn while the mirror, the
// guillotine and the balcony do.
TEST(ActorAnimation, FacingByHowManySlotsAndWhichOne) {
  FakePictures pictures;
  struct Case {
    const char* name;
    Story story;
    ActorId actor;
    bool left;
  };
  const Case cases[] = {
      {"left of two", OneFrame(S::Castle, {{A::Romeo, 0}, {A::Juliet, 1}}), A::Romeo, false},
      {"right of two", OneFrame(S::Castle, {{A::Romeo, 0}, {A::Juliet, 1}}), A::Juliet, true},
      {"middle of three", OneFrame(S::Affair, {{A::Romeo, 1}}), A::Romeo, false},
      {"right of three", OneFrame(S::Affair, {{A::Romeo, 2}}), A::Romeo, true},
      {"in the bush", OneFrame(S::Affair, {{A::Romeo, 0}}), A::Romeo, false},
      {"alone", OneFrame(S::Amnesia, {{A::Romeo, 0}}), A::Romeo, false},
      {"the king watching the execution", OneFrame(S::Gallows, {{A::King, 0}}), A::King, false},
      {"the guillotine faces the king", OneFrame(S::Gallows, {{A::Guillotine, 2}}), A::Guillotine, true},
      {"the one at the mirror", OneFrame(S::Mirror_Room, {{A::Juliet, 0}}), A::Juliet, false},
      {"the mirror faces her", OneFrame(S::Mirror_Room, {{A::Mirror, 1}}), A::Mirror, true},
      {"a prop on the right of two does not turn", OneFrame(S::Throne, {{A::Crown_Stand, 1}}), A::Crown_Stand, false},
      {"the balcony always does", OneFrame(S::Forgiveness, {{A::Forgiveness_Balcony, 1}}), A::Forgiveness_Balcony,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ActorAnimationSpec spec;
    Animations::FillActorAnimationSpec(spec, c.story, 0, c.actor, pictures);
    EXPECT_EQ(spec.facingLeft, c.left);
  }
}

// The reflection has no pose of its own; it takes the body of the one standing before the mirror
// and flips it, so Juliet's eve_sad appears twice, once mirrored. Her broken heart is not copied.
TEST(ActorAnimation, MirrorReflectsWhoLooksIntoIt) {
  FakePictures pictures;
  pictures.AddAll({"eve_idle", "eve_sad"});
  const Story story = OneFrame(S::Mirror_Room, {{A::Juliet, 0}, {A::Mirror_Reflection, 1}},
                               {{A::Juliet, Expr(E::Heartbreaking, A::None)}});
  const ActorAnimationSpec own = Animations::GetActorAnimation(story, 0, A::Juliet, pictures);
  // Reflecting is done by GetActorAnimation. FillActorAnimationSpec alone, as the last row of the
  // prop table shows, gives the same actor mirror_reflection_idle.
  const ActorAnimationSpec reflection = Animations::GetActorAnimation(story, 0, A::Mirror_Reflection, pictures);
  EXPECT_EQ(own.body.anim, "eve_sad");
  EXPECT_EQ(own.emanata.anim, "emanata_heart_broken");
  EXPECT_FALSE(own.body.flippedAsset);
  EXPECT_EQ(reflection.body.anim, "eve_sad");
  EXPECT_TRUE(reflection.body.flippedAsset);
  EXPECT_FALSE(reflection.emanata.IsSet()) << "the reflection has no thoughts of its own";
  EXPECT_FALSE(reflection.invisible);

  // With nobody to reflect, the result is both the empty picture and invisible, so a caller may
  // rely on either.
  const Story nobody = OneFrame(S::Mirror_Room, {{A::Mirror_Reflection, 1}});
  const ActorAnimationSpec empty = Animations::GetActorAnimation(nobody, 0, A::Mirror_Reflection, pictures);
  EXPECT_EQ(empty.body.anim, "empty_sprite");
  EXPECT_TRUE(empty.invisible);
}

// An expression offers several picture names in order and the first that exists wins; if none
// does, the idle picture is used. Age is tried on top of that: an old king gets king_reject_old
// because it exists, but king_angry when frowning because no old version of that one does.
TEST(ActorAnimation, CandidatesAgeAndCrown) {
  FakePictures pictures;
  pictures.AddAll({"king_idle", "king_reject", "king_reject_old", "king_angry", "crown", "crown_crowning"});
  struct Case {
    const char* name;
    E expression;
    bool old;
    bool crowned;
    bool crownedNow;
    std::string body;
    std::string crown;
  };
  const Case cases[] = {
      {"second candidate when the first is missing", E::Rejecting, false, false, false, "king_reject", {}},
      {"old version when there is one", E::Rejecting, true, false, false, "king_reject_old", {}},
      {"no candidate drawn: idle", E::Laughing_At, false, false, false, "king_idle", {}},
      {"old without an old picture", E::FrowningAt, true, false, false, "king_angry", {}},
      {"crowned earlier", E::Idle, false, true, false, "king_idle", "crown"},
      {"crowned in this frame", E::Idle, false, true, true, "king_idle", "crown_crowning"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<EventRow> events;
    if (c.old) events.push_back({-1, ET::Character_Ages, A::King, A::King});
    // The frame number tells a crown already worn from one being put on: -1 gives "crown", 0 gives
    // "crown_crowning".
    if (c.crowned) events.push_back({c.crownedNow ? 0 : -1, ET::Takes_Crown_From, A::King, A::None});
    const Story story = OneFrame(S::Castle, {{A::King, 0}}, {{A::King, Expr(c.expression)}}, events);
    ActorAnimationSpec spec;
    Animations::FillActorAnimationSpec(spec, story, 0, A::King, pictures);
    EXPECT_EQ(spec.body.anim, c.body);
    // The idle pose is reported separately and stays king_idle even when the body shows another
    // expression.
    EXPECT_EQ(spec.idlePoseId, "king_idle");
    EXPECT_EQ(spec.crown.anim, c.crown);
    // The offset is checked just for rows that expect a crown, since it has no meaning for a layer
    // without a picture.
    if (!c.crown.empty()) {
      EXPECT_EQ(spec.crown.zOffset, -1);
    }
    EXPECT_TRUE(spec.castsGroundShadows);
    EXPECT_TRUE(spec.animateShader);
  }
}

// Besides a body, an expression can bring an emanata, an emanata shared with a partner, a changed
// offset, a front picture or a still image. The rows cover where these are dropped or replaced,
// such as by a balloon, a disguise or the side on which the actor stands.
TEST(ActorAnimation, ExpressionRowExtras) {
  FakePictures pictures;
  pictures.AddAll({"tim_love_villain", "adam_love", "eve_sad", "adam_angry", "eve_drink_wine", "eve_stone",
                   "adam_masked_Prince", "adam_throne_crowned", "dragon_throne_crowned", "adam_head_basket"});
  struct Case {
    const char* name;
    Story story;
    ActorId actor;
    std::string body;
    std::string emanata;
    std::string shared;
    ActorId sharesWith;
    int zOffset;
    Case(const char* n, Story s, ActorId a, std::string b, std::string em, std::string sh, ActorId with = A::None,
         int z = 0)
        : name(n), story(std::move(s)), actor(a), body(std::move(b)), emanata(std::move(em)), shared(std::move(sh)),
          sharesWith(with), zOffset(z) {}
  };
  // In the two marriages the actor in slot 0 faces right and carries the shared heart, while the
  // one in slot 1 faces left and gets none, so a couple shows one heart and not two. The throne
  // row has both adam_throne_crowned and dragon_throne_crowned to choose from, and the disguise
  // decides. The mask's picture ends in the name of the person it shows, with its capital letter:
  // adam_masked_Prince.
  const Case cases[] = {
      {"the villain marries his way", OneFrame(S::Marriage, {{A::Tim, 0}, {A::Juliet, 1}}, {{A::Tim, Expr(E::Marrying, A::Juliet)}}),
       A::Tim, "tim_love_villain", {}, "emanata_bigheart", A::Juliet},
      {"a groom facing left shares no heart",
       OneFrame(S::Marriage, {{A::Juliet, 0}, {A::Romeo, 1}}, {{A::Romeo, Expr(E::Marrying, A::Juliet)}}), A::Romeo,
       "adam_love", {}, {}},
      {"angry without a balloon", OneFrame(S::Castle, {{A::Romeo, 0}}, {{A::Romeo, Expr(E::AngryAt, A::Iago)}}),
       A::Romeo, "adam_angry", "emanata_angry", {}},
      {"angry with a balloon drops the emanata",
       OneFrame(S::Castle, {{A::Romeo, 0}}, {{A::Romeo, Expr(E::AngryAt, A::Iago, BalloonType::Reject_I_Hate_You)}}),
       A::Romeo, "adam_angry", {}, {}},
      {"the mask's gasp stays with a balloon",
       OneFrame(S::PrinceMask, {{A::Romeo, 0}},
                {{A::Romeo, Expr(E::Wearing_Mask_Horrified, A::None, BalloonType::Confused)}},
                {{0, ET::Put_Mask_Of, A::Romeo, A::Prince}}),
       A::Romeo, "adam_masked_Prince", "emanata_gasp", {}},
      {"drinking sits behind the table", OneFrame(S::Poison, {{A::Juliet, 0}}, {{A::Juliet, Expr(E::Drinking)}}),
       A::Juliet, "eve_drink_wine", {}, {}, A::None, -1},
      {"the dragon suit on the throne",
       OneFrame(S::Throne, {{A::Romeo, 0}}, {{A::Romeo, Expr(E::Sitting_On_Throne_Happy)}},
                {{0, ET::Put_On_Disguise, A::Romeo, A::Romeo}}),
       A::Romeo, "dragon_throne_crowned", {}, {}},
      {"skeleton is an absolute id", OneFrame(S::Crypt, {{A::Romeo, 0}}, {{A::Romeo, Expr(E::Skeleton)}}), A::Romeo,
       "bones", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ActorAnimationSpec spec;
    // The skeleton's id is used as it stands, without the adam_ prefix that Romeo's other pictures
    // get.
    pictures.Add("bones");
    Animations::FillActorAnimationSpec(spec, c.story, 0, c.actor, pictures);
    EXPECT_EQ(spec.body.anim, c.body);
    EXPECT_EQ(spec.emanata.anim, c.emanata);
    if (spec.emanata.IsSet()) {
      EXPECT_EQ(spec.emanata.zOffset, 4);
    }
    EXPECT_EQ(spec.sharedEmanata.anim, c.shared);
    EXPECT_EQ(spec.sharesEmanataWith, c.sharesWith);
    EXPECT_EQ(spec.zOffset, c.zOffset);
  }

  ActorAnimationSpec head;
  // The story is a temporary that is destroyed when this call ends, so the spec checked below has
  // to stand on its own without it.
  Animations::FillActorAnimationSpec(head, OneFrame(S::Gallows, {{A::Romeo, 1}}, {{A::Romeo, Expr(E::Severed_Head)}}), 0,
                                     A::Romeo, pictures);
  EXPECT_EQ(head.body.anim, "adam_head_basket");
  // The basket is a second layer in front of the head, which is why the severed head needs
  // bodyFront as well as a body.
  EXPECT_EQ(head.bodyFront.anim, "basket");
  EXPECT_EQ(head.bodyFront.zOffset, 1);
  EXPECT_FALSE(head.castsGroundShadows);

  ActorAnimationSpec ash;
  Animations::FillActorAnimationSpec(ash, OneFrame(S::Dawn, {{A::Juliet, 0}}, {{A::Juliet, Expr(E::Turned_To_Ash)}}), 0,
                                     A::Juliet, pictures);
  EXPECT_EQ(ash.body.anim, "eve_stone");
  // Ash reuses the stone picture, and noAnimation keeps it still.
  EXPECT_TRUE(ash.body.noAnimation);
}

// The balloon type chooses the frame and the mood of the portrait inside it: refusing for Juliet
// gives icon_eve_love, mourning Romeo gives icon_adam_dead. The two layers are independent, so
// remorse shows an icon under an empty frame, while an insult has the empty frame and no icon.
TEST(ActorAnimation, BalloonsAndTheirIcons) {
  FakePictures pictures;
  // Othello's portrait is left out, so his row has to end at othello_icon, where the name comes
  // before the word and not after it.
  pictures.AddAll({"icon_eve_love", "icon_crown", "icon_adam_dead", "icon_eve_idle", "icon_chest_open"});
  struct Case {
    const char* name;
    BalloonType type;
    ActorId about;
    std::string frame;
    std::string icon;
  };
  const Case cases[] = {
      {"refused for another", BalloonType::Reject_For, A::Juliet, "dialog_balloon", "icon_eve_love"},
      {"envies the crown", BalloonType::Envy_Crown, A::None, "thought_balloon", "icon_crown"},
      {"mourns", BalloonType::ThinkingAboutDeadCharacter, A::Romeo, "thought_balloon", "icon_adam_dead"},
      {"remorse has no frame", BalloonType::Remorseful_About, A::Juliet, "empty_sprite", "icon_eve_idle"},
      {"an insult shows nothing", BalloonType::Insulting, A::None, "empty_sprite", {}},
      {"a missing portrait falls back to the figure's icon", BalloonType::TalkingAbout, A::Othello, "dialog_balloon",
       "othello_icon"},
      {"the chest is always the open chest", BalloonType::ThinkingAbout, A::Treasure_Chest, "thought_balloon",
       "icon_chest_open"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Story story =
        OneFrame(S::Castle, {{A::Iago, 0}}, {{A::Iago, Expr(E::Talking, A::None, c.type, c.about)}});
    ActorAnimationSpec spec;
    Animations::FillActorAnimationSpec(spec, story, 0, A::Iago, pictures);
    EXPECT_EQ(spec.balloonFrame.anim, c.frame);
    EXPECT_EQ(spec.balloonFrame.zOffset, 4);
    EXPECT_EQ(spec.balloonIcon.anim, c.icon);
    // The icon's offset is one above the frame's 4 so that the frame does not cover it, and it is
    // set even when the row expects no icon.
    EXPECT_EQ(spec.balloonIcon.zOffset, 5);
  }
}

// The Genesis pair has its own mapping from expression to id, and the ids are expected although no
// picture was added. The same expression can depend on the setting: Eve's offer is drawn as part
// of the tree in GenesisTree, without a ground shadow, but as a standing figure with one in Eden.
TEST(ActorAnimation, GenesisPairPosesAndBalloons) {
  FakePictures pictures;
  struct Case {
    const char* name;
    Story story;
    ActorId actor;
    std::string body;
    bool shadow;
    std::string balloon;
  };
  // The second apple is recognised by counting: one Takes_Apple_From at frame -1 and another at
  // frame 0 give adamgen_eats_second. The tempted pose keeps the capitals of the actor's name,
  // AdamGen_tempted, so lowering it would miss the picture. Of the two balloons tried, Lonely gets
  // a thought balloon and ThinkingAbout gets nothing.
  const Case cases[] = {
      {"Eve offering from the tree",
       OneFrame(S::GenesisTree, {{A::AdamGen, 0}, {A::EveGen, 1}}, {{A::EveGen, Expr(E::Offers_Apple_Refused)}}),
       A::EveGen, "appletree_evegen_offering", false, {}},
      {"the same offer from the ground", OneFrame(S::Eden, {{A::EveGen, 0}}, {{A::EveGen, Expr(E::Offers_Apple_Refused)}}),
       A::EveGen, "evegen_offeringapple", true, {}},
      {"smitten at the judgment", OneFrame(S::Judgment, {{A::AdamGen, 0}}, {{A::AdamGen, Expr(E::BeingSmittenByGod)}}),
       A::AdamGen, "adamgen_small_electrocuted", true, {}},
      {"ashamed Adam", OneFrame(S::Eden, {{A::AdamGen, 0}}, {{A::AdamGen, Expr(E::Ashamed_At)}}), A::AdamGen,
       "adamgen_shame_sad", true, {}},
      {"ashamed Eve", OneFrame(S::Eden, {{A::EveGen, 0}}, {{A::EveGen, Expr(E::Ashamed_At)}}), A::EveGen,
       "evegen_shame", true, {}},
      {"tempted, by member name", OneFrame(S::Eden, {{A::AdamGen, 0}}, {{A::AdamGen, Expr(E::Being_Tempted)}}),
       A::AdamGen, "AdamGen_tempted", true, {}},
      {"second apple",
       OneFrame(S::Eden, {{A::AdamGen, 0}}, {{A::AdamGen, Expr(E::Taking_Apple_From_Tree)}},
                {{-1, ET::Takes_Apple_From, A::AdamGen, A::TreeOfLife}, {0, ET::Takes_Apple_From, A::AdamGen, A::TreeOfLife}}),
       A::AdamGen, "adamgen_eats_second", true, {}},
      {"lonely thinks", OneFrame(S::Solitude, {{A::AdamGen, 0}}, {{A::AdamGen, Expr(E::Sad_At, A::None, BalloonType::Lonely)}}),
       A::AdamGen, "adamgen_idle", true, "thought_balloon"},
      {"other balloons show nothing",
       OneFrame(S::Eden, {{A::AdamGen, 0}}, {{A::AdamGen, Expr(E::Idle, A::None, BalloonType::ThinkingAbout, A::EveGen)}}),
       A::AdamGen, "adamgen_idle", true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ActorAnimationSpec spec;
    Animations::FillActorAnimationSpec(spec, c.story, 0, c.actor, pictures);
    EXPECT_EQ(spec.body.anim, c.body);
    EXPECT_EQ(spec.castsGroundShadows, c.shadow);
    EXPECT_EQ(spec.balloonFrame.anim, c.balloon);
  }
}

// Pupil ids come from markers in the body picture, one entry per body frame, so the three frames
// of jonathan_idle give three entries. The total length is that of the longest layer that counts
// and not the sum of the layers.
TEST(ActorAnimation, PupilsFollowTheBodyMarkers) {
  FakePictures pictures;
  // Two markers are given, and the pupil one must be picked out; "eye" may not end up in the
  // result.
  pictures.Add("jonathan_idle", 3, {"eye", "pupil_round"});
  pictures.Add("jonathan_idle_loop", 2);
  pictures.Add("emanata_angry", 6);
  pictures.Add("emanata_bigheart", 9);
  const Story plain = OneFrame(S::Castle, {{A::Jonathan, 0}});
  const Story bitten =
      OneFrame(S::Castle, {{A::Jonathan, 0}}, {}, {{-1, ET::InfectingVampirism, A::Dracula, A::Jonathan}});
  ActorAnimationSpec spec = Animations::GetActorAnimation(plain, 0, A::Jonathan, pictures);
  // The extra parentheses keep the commas of the braced list from being read as further arguments
  // of the macro.
  EXPECT_EQ(spec.pupilSpriteIds, (std::vector<std::string>{"pupil_round", "pupil_round", "pupil_round"}));
  EXPECT_EQ(spec.loopAnimationId, "jonathan_idle_loop");
  // The loop picture is found by its _loop ending, but its 2 frames are not added to the 3 of the
  // body.
  EXPECT_EQ(spec.totalFrames, 3);
  EXPECT_EQ(spec.pupilState, PupilState::Staring_At_Front);
  spec = Animations::GetActorAnimation(bitten, 0, A::Jonathan, pictures);
  // A bite in an earlier frame replaces the marker's own pupil in all three entries; here the
  // parentheses construct three copies of one string.
  EXPECT_EQ(spec.pupilSpriteIds, (std::vector<std::string>(3, "pupil_vampire")));

  // The emanata counts towards the length; the shared one does not.
  const Story angry = OneFrame(S::Castle, {{A::Dracula, 0}, {A::Mina, 1}},
                               {{A::Dracula, Expr(E::AngryAt, A::Mina)}, {A::Mina, Expr(E::Having_Love_Affair, A::Dracula)}});
  pictures.Add("dracula_angry", 2, {"pupil_round"});
  spec = Animations::GetActorAnimation(angry, 0, A::Dracula, pictures);
  // Dracula's body has 2 frames and his anger emanata 6, so the length is 6 and not 8.
  EXPECT_EQ(spec.totalFrames, 6);
  EXPECT_EQ(spec.pupilState, PupilState::Staring_At_Actor);
  pictures.Add("mina_love", 1);
  spec = Animations::GetActorAnimation(OneFrame(S::Castle, {{A::Mina, 0}, {A::Dracula, 1}},
                                                {{A::Mina, Expr(E::Having_Love_Affair, A::Dracula)}}),
                                       0, A::Mina, pictures);
  EXPECT_EQ(spec.sharedEmanata.anim, "emanata_bigheart");
  // The shared heart has 9 frames, yet the length stays at the 1 frame of mina_love.
  EXPECT_EQ(spec.totalFrames, 1);
  // A frame without a marker still gets an entry, an empty string, so the list can be indexed by
  // frame. The size is tested first so that a list of the wrong length fails the check without
  // reading past its end.
  EXPECT_TRUE(spec.pupilSpriteIds.size() == 1 && spec.pupilSpriteIds[0].empty()) << "no pupil marker in her picture";
}

// Background and template are searched separately, first for the requested layout and then for
// another one. Taking another layout logs a warning; finding nothing at all leaves the id empty
// and logs none.
TEST(SettingSpec, BackgroundAndTemplateByLayout) {
  FakePictures pictures;
  pictures.AddAll({"set_castle_wide3", "set_throne_ipad6", "set_miracle_wide3", "set_miracle_off_wide3",
                   "set_night_wide3", "set_night_cursed_wide3"});
  // The confession template exists for ipad3 alone, so a request for wide3 must borrow it.
  pictures.AddTemplate("settings/Castle_wide3").AddTemplate("settings/Confession_ipad3");
  struct Case {
    const char* name;
    Story story;
    std::string background;
    std::string templ;
    bool proportional;
    int warnings;
  };
  // Knighthood finds its castle background at once, so its single warning comes from the borrowed
  // template, and the borrowing is also what asks for proportional anchor points. The treasure
  // borrows a background instead, which warns but leaves that flag off. Events choose between
  // variants of one setting: a cure in the frame separates set_miracle from set_miracle_off, and
  // an earlier curse gives the cursed night.
  const Case cases[] = {
      {"found at once", OneFrame(S::Castle, {}), "set_castle_wide3", "settings/Castle_wide3", false, 0},
      {"the treasure uses the throne room, from another layout", OneFrame(S::Treasure, {}), "set_throne_ipad6", {},
       false, 1},
      {"knighthood uses the confession template", OneFrame(S::Knighthood, {}), "set_castle_wide3",
       "settings/Confession_ipad3", true, 1},
      {"a miracle that cured", OneFrame(S::Miracle, {}, {}, {{0, ET::Received_Miracle_Cure, A::Juliet, A::Juliet}}),
       "set_miracle_wide3", {}, false, 0},
      {"a miracle that did not", OneFrame(S::Miracle, {}), "set_miracle_off_wide3", {}, false, 0},
      {"a night under Dracula", OneFrame(S::LoveNight, {}, {}, {{-1, ET::DraculaPlacesCurseUponTheLand, A::Dracula, A::Dracula}}),
       "set_night_cursed_wide3", {}, false, 0},
      {"a night without him", OneFrame(S::LoveNight, {}, {}, {Death(A::Dracula, DeathCause::Staked, -1)}),
       "set_night_wide3", {}, false, 0},
      {"nothing drawn", OneFrame(S::Crypt, {}), {}, {}, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The capture lives for one row, so the warnings of earlier rows do not add to its count.
    LogCapture log;
    const SettingAnimationSpec spec = Animations::GetSettingSpec(c.story, 0, "wide3", pictures);
    EXPECT_EQ(spec.backgroundId, c.background);
    EXPECT_EQ(spec.templateId, c.templ);
    EXPECT_EQ(spec.computeProportionalAnchorPoints, c.proportional);
    EXPECT_EQ(log.Count(platform::LogLevel::Warning), c.warnings);
  }
  // Repeats the treasure case to check the wording, which names both the picture wanted and the
  // one taken.
  LogCapture log;
  Animations::GetSettingSpec(OneFrame(S::Treasure, {}), 0, "wide3", pictures);
  EXPECT_TRUE(log.Contains("Background set_throne_wide3 did not exist so we picked set_throne_ipad6"));
}

// Settings map to an icon directly, and several can share one, as Knighthood does with the castle
// icon. Actor icons are looked up among the pictures instead, by figure and then in a _regular
// form, so Juliet gives toolbox_eve_regular.
TEST(SettingSpec, ToolboxIcons) {
  EXPECT_EQ(Animations::GetSettingToolIcon(S::Knighthood), "toolbox_setting_castle");
  EXPECT_EQ(Animations::GetSettingToolIcon(S::Murder), "toolbox_setting_graveyard");
  // A setting value without an icon gives the error picture and not an empty id, the same answer
  // that Iago gets below for having no picture in the set.
  EXPECT_EQ(Animations::GetSettingToolIcon(static_cast<Setting>(40)), "error_sprite");
  FakePictures pictures;
  pictures.AddAll({"toolbox_king", "toolbox_eve_regular"});
  EXPECT_EQ(Animations::GetActorToolIcon(A::King, pictures), "toolbox_king");
  EXPECT_EQ(Animations::GetActorToolIcon(A::Juliet, pictures), "toolbox_eve_regular");
  EXPECT_EQ(Animations::GetActorToolIcon(A::Iago, pictures), "error_sprite");
}

}  // namespace
}  // namespace qh::presentation
