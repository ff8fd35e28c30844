/*
 * Checks the achievement conditions against event logs written out by hand. Small helpers build a
 * base Story and Then adds rows to a copy of it, so each case spells out only what sets it apart.
 * The tests call Achievements directly, except the last, which goes through the global Campaign
 * and so has to load it first and reset it at the end.
 */
#include "levels/achievements.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "levels/campaign.h"
#include "support/story_builder.h"
#include "util/enum.h"

namespace qh::levels {
namespace {

using namespace qh::story;
using qh::testing::StoryBuilder;
using A = ActorId;

std::function<void(Event&)> Cause(DeathCause c) {
  return [c](Event& e) { e.deathCause = c; };
}

// The story with more events appended.
Story Then(Story story, std::initializer_list<qh::testing::EventRow> rows) {
  // The builder gets no settings because it only turns rows into events; the result keeps the
  // settings of the story passed in. That story is a copy, so a base such as `unrequited` can be
  // extended and still used unchanged.
  const Story more = StoryBuilder({}).Log(rows).Build();
  story.events.insert(story.events.end(), more.events.begin(), more.events.end());
  return story;
}

Story Lovers() {
  return StoryBuilder(std::vector<Setting>(4, Setting::Poison))
      .Log({{0, ET::FallsInLoveWith, A::Romeo, A::Juliet},
            {0, ET::FallsInLoveWith, A::Juliet, A::Romeo}})
      .Build();
}

TEST(Achievements, RomeoAndJulietNeedsBothLoversToPoisonThemselvesForEachOther) {
  struct Case {
    const char* name;
    Story story;
    bool reached;
  };
  const Case cases[] = {
      {"same frame",
       Then(Lovers(), {{1, ET::DrinksPoisonFromShelfFor, A::Romeo, A::Juliet},
                       {1, ET::DrinksPoisonFromShelfFor, A::Juliet, A::Romeo}}),
       true},
      {"different frames",
       Then(Lovers(), {{1, ET::DrinksPoisonFromShelfFor, A::Juliet, A::Romeo},
                       {3, ET::DrinksPoisonFromShelfFor, A::Romeo, A::Juliet}}),
       true},
      {"only one drinks", Then(Lovers(), {{1, ET::DrinksPoisonFromShelfFor, A::Romeo, A::Juliet}}),
       false},
      {"love ended before the second drink",
       Then(Lovers(), {{1, ET::DrinksPoisonFromShelfFor, A::Juliet, A::Romeo},
                       {2, ET::Stops_Loving, A::Juliet, A::Romeo},
                       {3, ET::DrinksPoisonFromShelfFor, A::Romeo, A::Juliet}}),
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Achievements::RomeoAndJuliet(c.story), c.reached);
  }
}

TEST(Achievements, WertherIsAManPoisoningHimselfForUnrequitedLove) {
  const Story unrequited = StoryBuilder(std::vector<Setting>(3, Setting::Poison))
                               .Log({{0, ET::FallsInLoveWith, A::Romeo, A::Juliet},
                                     {0, ET::FallsInLoveWith, A::Eleonora, A::Edgar},
                                     {1, ET::DrinksPoisonFromShelfFor, A::Eleonora, A::Edgar}})
                               .Build();
  EXPECT_FALSE(Achievements::Werther(unrequited));  // a woman
  // Eleonora's drink in frame 1 did not count, so it is Romeo's in frame 2 that earns this, with
  // Juliet never having fallen in love with him.
  EXPECT_TRUE(Achievements::Werther(
      Then(unrequited, {{2, ET::DrinksPoisonFromShelfFor, A::Romeo, A::Juliet}})));
  const Story requited = Then(Lovers(), {{1, ET::DrinksPoisonFromShelfFor, A::Romeo, A::Juliet}});
  EXPECT_FALSE(Achievements::Werther(requited));
  EXPECT_FALSE(Achievements::RomeoAndJuliet(requited));
}

Story Smitten(std::initializer_list<A> corpses, DeathCause cause) {
  StoryBuilder b(std::vector<Setting>(3, Setting::Judgment));
  // Each pass logs a death in frame 1 and a corpse in frame 2, so two corpses give the frame order
  // 1, 2, 1, 2. Cause runs on the Died event only.
  for (A id : corpses) b.Log({{1, ET::Died, id, id, Cause(cause)}, {2, ET::PlacedCorpse, id, id}});
  return b.Build();
}

TEST(Achievements, DustToDustNeedsBothCorpsesOfTheSmitten) {
  EXPECT_TRUE(Achievements::DustToDust(Smitten({A::AdamGen, A::EveGen}, DeathCause::SmittenByGod)));
  EXPECT_FALSE(Achievements::DustToDust(Smitten({A::AdamGen}, DeathCause::SmittenByGod)));
  EXPECT_FALSE(Achievements::DustToDust(Smitten({A::AdamGen, A::EveGen}, DeathCause::OldAge)));
  EXPECT_FALSE(Achievements::DustToDust(Smitten({A::Adam, A::Eve}, DeathCause::SmittenByGod)));
  EXPECT_FALSE(Achievements::DustToDust(Story{}));
}

TEST(Achievements, DescriptionsAreShownAsWritten) {
  // The literal is split before "art" because a hex escape takes in every hex digit that follows,
  // and the "a" would become part of it.
  EXPECT_EQ(Achievements::Description(Achievement::DUST_TO_DUST),
            "\"for dust thou \xE2\x80\xAD"
            "art\xE2\x80\xAD, and unto dust\nshalt thou return\" - "
            "Genesis 3:19");
  EXPECT_EQ(Achievements::Description(Achievement::ROMEO_AND_JULIET, {"A. Writer", "B."}),
            "\"Romeo & Juliet\"\n by A. Writer");
}

TEST(Achievements, CampaignReportsThemInDeclarationOrder) {
  Campaign::LoadSpecs();
  // The smiting events come first in this log and the lovers' rows, with earlier frames, last. The
  // expected order is still that of the declarations, so neither log position nor frame may decide
  // it.
  Story both = Then(Smitten({A::AdamGen, A::EveGen}, DeathCause::SmittenByGod),
                    {{0, ET::FallsInLoveWith, A::Romeo, A::Juliet},
                     {0, ET::FallsInLoveWith, A::Juliet, A::Romeo},
                     {1, ET::DrinksPoisonFromShelfFor, A::Romeo, A::Juliet},
                     {1, ET::DrinksPoisonFromShelfFor, A::Juliet, A::Romeo}});
  std::vector<Achievement> reached;
  for (const SecretSpec* s : Campaign::EvaluateGlobalAchievements(both)) reached.push_back(s->id);
  EXPECT_EQ(reached,
            (std::vector<Achievement>{Achievement::ROMEO_AND_JULIET, Achievement::DUST_TO_DUST}));
  EXPECT_TRUE(Campaign::EvaluateGlobalAchievements(Lovers()).empty());
  Campaign::Reset();
}

}  // namespace
}  // namespace qh::levels
