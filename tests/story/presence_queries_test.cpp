/*
 * Checks the queries for who fills a special slot, who sees whom and which face an actor shows,
 * against small hand-built stories. Places() has placements and no log, while Masks() adds suit,
 * mask and death events. Frame numbers in the case tables index the settings list given to
 * StoryBuilder, so inserting a setting there moves later cases to other frames.
 */
#include <gtest/gtest.h>

#include <vector>

#include "story/presence_queries.h"
#include "support/story_builder.h"

namespace qh::story {
namespace {

using testing::StoryBuilder;
using A = ActorId;
using S = Setting;
using namespace Solver;

// 0 mirror room, both slots filled (the reflection prop shares the mirror slot); 1 mirror room,
// only the one looking; 2 graveyard; 3 a lie with Othello in the balloon; 4 a bush; 5 the throne.
Story Places() {
  // Order of first appearance matters: Othello enters in frame 1 and Iago in frame 3, and the
  // CharsICanSee test rests on that. Grave and Juliet share anchor 1 of frame 2, so
  // CharacterInGrave has to pick the character, not the prop.
  return StoryBuilder({S::Mirror_Room, S::Mirror_Room, S::Graveyard, S::Lie_Death, S::Affair,
                       S::Throne})
      .Place(A::Romeo, 0, 0)
      .Place(A::Mirror_Reflection, 0, 1, true)
      .Place(A::Juliet, 0, 1)
      .Place(A::Romeo, 1, 0)
      .Place(A::Othello, 1, -1)  // appears early without standing anywhere
      .Place(A::Romeo, 2, 0)
      .Place(A::Grave, 2, 1, true)
      .Place(A::Juliet, 2, 1)
      .Place(A::Iago, 3, 0)
      .Place(A::Lie_Death_Balloon, 3, 1, true)
      .Place(A::Othello, 3, 1)
      .Place(A::Juliet, 3, 2)
      .Place(A::Casanova, 4, 0)
      .Place(A::Mary, 4, 1)
      .Place(A::Throne, 5, 0, true)
      .Place(A::King, 5, 0)
      .Build();
}

TEST(PresenceQueries, SpecialSlots) {
  const Story s = Places();
  struct Case {
    const char* name;
    ActorId (*query)(const Story&, int);
    int frame;
    A want;
  };
  // Othello's anchor -1 in frame 1 fills no slot, so the answer there falls back to Romeo at
  // anchor 0.
  const Case cases[] = {
      {"inside the mirror before the one looking", MirrorReflecting, 0, A::Juliet},
      {"the one looking when the mirror is empty", MirrorReflecting, 1, A::Romeo},
      {"no mirror outside the mirror room", MirrorReflecting, 2, A::None},
      {"in the grave", CharacterInGrave, 2, A::Juliet},
      {"no grave", CharacterInGrave, 0, A::None},
      {"in the lie balloon", CharacterInLieBalloon, 3, A::Othello},
      {"no balloon", CharacterInLieBalloon, 2, A::None},
      {"no picture", CharacterInPicture, 3, A::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.query(s, c.frame), c.want);
  }
}

TEST(PresenceQueries, WhoCanSeeWhom) {
  const Story s = Places();
  struct Case {
    const char* name;
    int frame;
    A seer, target;
    bool want;
  };
  // Sight has a direction, so the hiding places get a row each way. The grave works the opposite
  // way to the mirror and the bush: its occupant is seen but sees nobody, while theirs see out
  // unseen.
  const Case cases[] = {
      {"the grave's occupant is seen", 2, A::Romeo, A::Juliet, true},
      {"from the grave nobody is seen", 2, A::Juliet, A::Romeo, false},
      {"inside the mirror is unseen", 0, A::Romeo, A::Juliet, false},
      {"from inside the mirror one sees", 0, A::Juliet, A::Romeo, true},
      {"inside the bush is unseen", 4, A::Mary, A::Casanova, false},
      {"from inside the bush one sees", 4, A::Casanova, A::Mary, true},
      {"furniture is never looked at", 5, A::King, A::Throne, false},
      {"other props are", 2, A::Romeo, A::Grave, true},
      {"target not in the frame", 2, A::Romeo, A::Iago, false},
      {"seer not in the frame", 2, A::Iago, A::Romeo, false},
      {"standing nowhere is not standing", 1, A::Romeo, A::Othello, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CanSeeBody(s, c.frame, c.seer, c.target), c.want);
  }
}

TEST(PresenceQueries, CharsICanSeeKeepsFirstAppearanceOrder) {
  const Story s = Places();
  // Othello appeared (standing nowhere) before Iago, so he comes first although Iago stands
  // first in this frame; the balloon prop and the seer himself are left out.
  EXPECT_EQ(CharsICanSee(s, 3, A::Juliet).ToVector(), (std::vector<A>{A::Othello, A::Iago}));
  EXPECT_EQ(CharsICanSee(s, 3, A::Iago).ToVector(), (std::vector<A>{A::Juliet, A::Othello}));
  EXPECT_TRUE(CharsICanSee(s, 3, A::Lie_Death_Balloon).Empty());
  EXPECT_TRUE(CharsICanSee(s, 2, A::Juliet).Empty());  // from the grave
  EXPECT_EQ(CharsICanSee(s, 2, A::Romeo).ToVector(), (std::vector<A>{A::Juliet}));
}

// Tim wears the dragon suit from the toolbox on; Romeo puts on the Prince's mask in frame 1,
// Tim takes the suit off in frame 2, Romeo dies in frame 3 (hiding in the bush in frame 2).
Story Masks() {
  // Frame -1 lies before the first frame, so the suit is already on in frame 0. Frames 0, 3 and 4
  // have no placements, so the mask answers there come from the log alone.
  return StoryBuilder({S::Castle, S::Castle, S::Affair, S::Castle, S::Castle})
      .Place(A::Romeo, 1, 0)
      .Place(A::Juliet, 1, 1)
      .Place(A::Romeo, 2, 0)
      .Place(A::Juliet, 2, 1)
      .Log({{-1, ET::Put_On_Disguise, A::Tim, A::Tim},
            {1, ET::Put_Mask_Of, A::Romeo, A::Prince},
            {2, ET::Takes_Off_Disguise, A::Tim, A::Tim},
            {3, ET::Died, A::Romeo, A::Romeo}})
      .Build();
}

TEST(PresenceQueries, MasksAndTheSuitChangeTheFaceShown) {
  const Story s = Masks();
  struct Case {
    int frame;
    A disguised, maskWearer, maskFace, timFace, romeoFace;
  };
  // An event takes effect in its own frame: the mask counts from frame 1, and the suit is already
  // gone in frame 2.
  const Case cases[] = {
      {0, A::Tim, A::None, A::None, A::Dragon, A::Romeo},
      {1, A::Tim, A::Romeo, A::Prince, A::Dragon, A::Prince},
      {2, A::None, A::Romeo, A::Prince, A::Tim, A::Prince},
      // The wearer dies: the mask is no longer in force, yet his face still shows it.
      {3, A::None, A::None, A::None, A::Tim, A::Prince},
      {4, A::None, A::None, A::None, A::Tim, A::Romeo},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frame);
    EXPECT_EQ(CurrentDisguised(s, c.frame), c.disguised);
    // With nobody in the suit, c.disguised is None and this still expects true: asking about None
    // asks whether nobody is disguised. The next check covers the other side, false for None while
    // Tim wears it.
    EXPECT_TRUE(IsDisguised(s, c.frame, c.disguised));
    EXPECT_EQ(IsDisguised(s, c.frame, A::None), c.disguised == A::None);
    EXPECT_EQ(CurrentMaskWearer(s, c.frame), c.maskWearer);
    EXPECT_EQ(CurrentMaskId(s, c.frame), c.maskFace);
    EXPECT_EQ(CurrentMaskEvent(s, c.frame) != nullptr, c.maskWearer != A::None);
    EXPECT_EQ(ActorFace(s, c.frame, A::Tim), c.timFace);
    EXPECT_EQ(ActorFace(s, c.frame, A::Romeo), c.romeoFace);
    // IsMasked follows the face shown, suit included, and not the mask in force. In frame 3 Romeo
    // still counts as masked while CurrentMaskWearer is already None.
    EXPECT_EQ(IsMasked(s, c.frame, A::Tim), c.timFace != A::Tim);
    EXPECT_EQ(IsMasked(s, c.frame, A::Romeo), c.romeoFace != A::Romeo);
    EXPECT_EQ(ActorFace(s, c.frame, A::Juliet), A::Juliet);
    EXPECT_FALSE(IsMasked(s, c.frame, A::None));
  }
}

TEST(PresenceQueries, ANewMaskReplacesTheOldAndOutlivesTheOldWearer) {
  const Story s = StoryBuilder({S::Castle, S::Castle, S::Castle})
                      .Log({{0, ET::Put_Mask_Of, A::Romeo, A::Prince},
                            {1, ET::Put_Mask_Of, A::Tim, A::Prince},
                            {2, ET::Died, A::Romeo, A::Romeo}})
                      .Build();
  // Both masks show the Prince, so only the wearer tells them apart. Romeo's death in frame 2 must
  // end only his own mask; ending whichever is in force would give None instead of Tim.
  EXPECT_EQ(CurrentMaskWearer(s, 0), A::Romeo);
  EXPECT_EQ(CurrentMaskWearer(s, 1), A::Tim);
  EXPECT_EQ(CurrentMaskWearer(s, 2), A::Tim);
}

TEST(PresenceQueries, AMaskedFaceIsSeenWhereItsWearerIs) {
  const Story s = Masks();
  struct Case {
    const char* name;
    int frame;
    A face;
    bool want;
  };
  // The Prince is never placed, so his face can be seen only through Romeo, and in frame 1 both
  // names find the same man. In frame 2 Romeo is at anchor 0, inside the bush, which hides the
  // mask's face too.
  const Case cases[] = {
      {"the mask's face, its wearer in view", 1, A::Prince, true},
      {"the wearer's body is still seen", 1, A::Romeo, true},
      {"the mask's face, its wearer in the bush", 2, A::Prince, false},
      {"nobody wears that face yet", 0, A::Prince, false},
      {"somebody not in the frame", 1, A::Tim, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CanSeeFace(s, c.frame, A::Juliet, c.face), c.want);
  }
}

}  // namespace
}  // namespace qh::story
