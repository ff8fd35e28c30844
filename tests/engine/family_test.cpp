/*
 * Checks how kinship is derived from the parenthood declarations in a story's log. Most tests
 * share a four-generation tree declared over three frames, so a query's frame decides how much of
 * the tree exists yet. The set queries and the pairwise relation are read from the same
 * declarations, and smaller stories cover missing data, cycles, masks and amnesia.
 */
#include "engine/family.h"

#include <gtest/gtest.h>

#include "support/story_builder.h"

namespace qh::engine {
namespace {

using testing::EventRow;
using testing::StoryBuilder;
using A = ActorId;

void AsParent(Event& e) { e.familyRelation = Relation::Parent; }
void AsChild(Event& e) { e.familyRelation = Relation::Child; }

// The source is the parent and the target the child. The setter matters as much as the order,
// since a row marked Child describes the same bond from the other end.
EventRow Parenthood(int frame, ActorId parent, ActorId child) {
  return {frame, ET::Declare_Relatives, parent, child, AsParent};
}

// Lucas -> Mary, Albert (frame 1); Mary -> Bennett, Albert -> Cecilia (frame 2);
// Bennett -> Delila, Delila -> Eve (frame 3). Family also writes the child's side of each
// declaration; those must not count as parenthoods.
Story FourGenerations() {
  StoryBuilder b({Setting::Castle, Setting::Family, Setting::Family, Setting::Family, Setting::Castle});
  // The family stands together in the last frame, while the declarations fall in frames 1 to 3.
  // The queries at those earlier frames therefore cannot depend on who is on stage.
  for (ActorId id : {A::Lucas, A::Mary, A::Albert, A::Bennett, A::Cecilia, A::Delila, A::Eve})
    b.Place(id, 4, 0);
  b.Log({Parenthood(1, A::Lucas, A::Mary),
         {1, ET::Declare_Relatives, A::Mary, A::Lucas, AsChild},
         Parenthood(1, A::Lucas, A::Albert),
         Parenthood(2, A::Mary, A::Bennett),
         Parenthood(2, A::Albert, A::Cecilia),
         Parenthood(3, A::Bennett, A::Delila),
         Parenthood(3, A::Delila, A::Eve)});
  return b.Build();
}

// The result reads from source to target: Lucas to Mary is Parent, and swapping them gives Child.
// Siblings, uncles and cousins are never declared; they follow from shared parents, as Mary and
// Albert both descend from Lucas.
TEST(Family, RelationBetweenNamesWhatTheSourceIsToTheTarget) {
  const Story story = FourGenerations();
  struct Case {
    int frame;
    ActorId source;
    ActorId target;
    Relation relation;
  } cases[] = {
      {0, A::Lucas, A::Mary, Relation::None},  // not declared yet
      {1, A::Lucas, A::Mary, Relation::Parent},
      {1, A::Mary, A::Lucas, Relation::Child},
      {1, A::Mary, A::Albert, Relation::Sibling},
      {2, A::Albert, A::Bennett, Relation::Uncle},
      {2, A::Bennett, A::Albert, Relation::Niece},
      {2, A::Bennett, A::Cecilia, Relation::Cousin},
      {2, A::Lucas, A::Bennett, Relation::GParent},
      {2, A::Bennett, A::Lucas, Relation::GChild},
      {3, A::Lucas, A::Delila, Relation::GGParent},
      {3, A::Delila, A::Lucas, Relation::GGChild},
      {3, A::Eve, A::Lucas, Relation::Descendant_Except_Children},
      {3, A::Lucas, A::Eve, Relation::Ascendant_Except_Parents},
      {3, A::Cecilia, A::Eve, Relation::None},
      {3, A::Romeo, A::Juliet, Relation::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(util::EnumName(c.source) + " to " + util::EnumName(c.target) + " at " +
                 std::to_string(c.frame));
    EXPECT_EQ(Solver::RelationBetween(story, c.frame, c.source, c.target), c.relation);
  }
}

// Some names read from the argument's side: AscendantOf(Lucas) returns those whose ascendant he
// is, so it walks down the tree. It starts with Mary and Albert; taking Mary puts Bennett in her
// slot, ahead of Albert, so her whole line comes out before Albert and Cecilia.
TEST(Family, SetsFollowSlotOrder) {
  const Story story = FourGenerations();
  EXPECT_EQ(Solver::MyChildren(story, 3, A::Lucas), ActorSet({A::Mary, A::Albert}));
  EXPECT_EQ(Solver::Siblings(story, 3, A::Albert), ActorSet({A::Mary}));
  EXPECT_EQ(Solver::GrandParentOf(story, 3, A::Lucas), ActorSet({A::Bennett, A::Cecilia}));
  // The work set reuses the slot of the member just taken, so the walk goes deep first.
  EXPECT_EQ(Solver::AscendantOf(story, 3, A::Lucas).ToVector(),
            (std::vector<ActorId>{A::Mary, A::Bennett, A::Delila, A::Eve, A::Albert, A::Cecilia}));
  // DescendantOf goes the other way, climbing from Eve one parent at a time, nearest first.
  EXPECT_EQ(Solver::DescendantOf(story, 3, A::Eve).ToVector(),
            (std::vector<ActorId>{A::Delila, A::Bennett, A::Mary, A::Lucas}));
}

TEST(Family, NoDeclarationsNoKin) {
  const Story story = StoryBuilder({Setting::Castle}).Place(A::Mary, 0, 0).Build();
  EXPECT_TRUE(Solver::MyParents(story, 0, A::Mary).Empty());
  EXPECT_TRUE(Solver::AscendantOf(story, 0, A::Mary).Empty());
  EXPECT_TRUE(Solver::NieceOf(story, 0, A::Mary).Empty());
  EXPECT_EQ(Solver::RelationBetween(story, 0, A::Mary, A::Lucas), Relation::None);
  // This query takes no frame, so it looks at the story as a whole; without any declaration
  // neither is the older.
  EXPECT_FALSE(Solver::IsOlderSibling(story, A::Mary, A::Albert));
}

// Mary and Albert are declared parents of each other. The walk must stop on meeting someone
// already collected, and it reaches the starting person too, so Mary appears in her own result.
TEST(Family, CyclesEnd) {
  const Story story = StoryBuilder({Setting::Family})
                          .Log({Parenthood(0, A::Mary, A::Albert), Parenthood(0, A::Albert, A::Mary)})
                          .Build();
  EXPECT_EQ(Solver::AscendantOf(story, 0, A::Mary).ToVector(), (std::vector<ActorId>{A::Albert, A::Mary}));
  EXPECT_EQ(Solver::DescendantOf(story, 0, A::Mary).ToVector(), (std::vector<ActorId>{A::Albert, A::Mary}));
  // Both Parent and Child are true of this pair, so the expected value fixes which one is answered
  // first.
  EXPECT_EQ(Solver::RelationBetween(story, 0, A::Mary, A::Albert), Relation::Child);
}

// Romeo makes the declaration while wearing the Prince's mask, so the parenthood belongs to the
// Prince and Romeo gains no child.
TEST(Family, MaskedParentDeclaresTheMasksFace) {
  const Story story = StoryBuilder({Setting::PrinceMask, Setting::Family})
                          .Log({{0, ET::Put_Mask_Of, A::Romeo, A::Prince}, Parenthood(1, A::Romeo, A::Juliet)})
                          .Build();
  EXPECT_EQ(Solver::MyParents(story, 1, A::Juliet), ActorSet({A::Prince}));
  EXPECT_TRUE(Solver::MyChildren(story, 1, A::Romeo).Empty());
  EXPECT_EQ(Solver::RelationBetween(story, 1, A::Juliet, A::Prince), Relation::Child);
  EXPECT_EQ(Solver::RelationBetween(story, 1, A::Juliet, A::Romeo), Relation::None);
}

TEST(Family, TheFirstDeclaredChildIsTheOlder) {
  const Story story = FourGenerations();
  // Both children are declared in frame 1, so the frame cannot separate them and the order of the
  // rows must.
  EXPECT_TRUE(Solver::IsOlderSibling(story, A::Mary, A::Albert));
  EXPECT_FALSE(Solver::IsOlderSibling(story, A::Albert, A::Mary));
  EXPECT_FALSE(Solver::IsOlderSibling(story, A::Romeo, A::Juliet));
}

// Belief and fact part ways here. Mary loses her memory in frame 0, before the parenthood of frame
// 2, yet still does not believe in it; Lucas does, and the actual relation stays Child.
TEST(Family, AmnesiaErasesEveryRelationEvenLaterOnes) {
  const Story story = StoryBuilder({Setting::Amnesia, Setting::Castle, Setting::Family, Setting::Castle})
                          .Log({{0, ET::Suffers_Amnesia, A::Mary, A::Mary}, Parenthood(2, A::Lucas, A::Mary)})
                          .Build();
  EXPECT_FALSE(Solver::BelievesAreRelated(story, 1, A::Lucas, A::Mary));  // not declared yet
  EXPECT_TRUE(Solver::BelievesAreRelated(story, 3, A::Lucas, A::Mary));
  EXPECT_FALSE(Solver::BelievesAreRelated(story, 3, A::Mary, A::Lucas));
  EXPECT_EQ(Solver::RelationBetween(story, 3, A::Mary, A::Lucas), Relation::Child);
}

}  // namespace
}  // namespace qh::engine
