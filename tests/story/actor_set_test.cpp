/*
 * Checks the iteration order of ActorSet, which follows slots: a removed member leaves a hole, and
 * the next new member fills the hole freed last. Hand-written step lists are run on ActorSet and
 * on the generic OrderedSet, and both must give the listed order. A long pseudo-random run then
 * compares the two sets with each other after each step, and a last test fills the set with 66
 * ids.
 */
#include <gtest/gtest.h>

#include <string>

#include "story/actor_set.h"

namespace qh::story {
namespace {

using A = ActorId;

// Operations on a set written as a string: "+X" adds, "-X" removes, "C" clears.
struct Step {
  char op;
  A id;
};

struct Case {
  const char* name;
  std::vector<Step> steps;
  // Expected members in slot order, which differs from the order of adding once a slot has been
  // reused.
  std::vector<A> order;
};

// Take the row on the most recently freed slot: Romeo, Juliet and King take slots 0, 1 and 2, then
// Romeo and King leave. Queen gets slot 2, Tim slot 0, and Mary a new slot 3, which reads Tim,
// Juliet, Queen, Mary.
const Case kCases[] = {
    {"insertion order", {{'+', A::Romeo}, {'+', A::Juliet}, {'+', A::King}}, {A::Romeo, A::Juliet, A::King}},
    {"re-adding changes nothing", {{'+', A::Romeo}, {'+', A::Juliet}, {'+', A::Romeo}}, {A::Romeo, A::Juliet}},
    {"freed slot is reused", {{'+', A::Romeo}, {'+', A::Juliet}, {'+', A::King}, {'-', A::Romeo}, {'+', A::Queen}},
     {A::Queen, A::Juliet, A::King}},
    {"most recently freed slot first",
     {{'+', A::Romeo}, {'+', A::Juliet}, {'+', A::King}, {'-', A::Romeo}, {'-', A::King}, {'+', A::Queen},
      {'+', A::Tim}, {'+', A::Mary}},
     {A::Tim, A::Juliet, A::Queen, A::Mary}},
    {"emptied set keeps its free slots",
     {{'+', A::Romeo}, {'+', A::Juliet}, {'+', A::King}, {'-', A::King}, {'-', A::Romeo}, {'-', A::Juliet},
      {'+', A::Tim}, {'+', A::Mary}, {'+', A::Eve}},
     {A::Mary, A::Tim, A::Eve}},
    {"removing an absent member frees nothing",
     {{'+', A::Romeo}, {'-', A::Juliet}, {'+', A::King}}, {A::Romeo, A::King}},
    {"clear forgets the slots", {{'+', A::Romeo}, {'+', A::Juliet}, {'-', A::Romeo}, {'C', A::None}, {'+', A::King},
                                 {'+', A::Tim}},
     {A::King, A::Tim}},
    {"remove then re-add the same member", {{'+', A::Romeo}, {'+', A::Juliet}, {'-', A::Romeo}, {'+', A::Romeo}},
     {A::Romeo, A::Juliet}},
    {"None is a member like any other", {{'+', A::None}, {'+', A::Romeo}}, {A::None, A::Romeo}},
};

template <class Set>
void Apply(Set& set, const std::vector<Step>& steps) {
  // An op other than '+' or '-' clears the set and ignores the id, which is why the 'C' row can
  // carry None.
  for (const Step& s : steps) {
    if (s.op == '+') set.Add(s.id);
    else if (s.op == '-') set.Remove(s.id);
    else set.Clear();
  }
}

TEST(ActorSet, OrderFollowsSlotsWithMostRecentlyFreedReusedFirst) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ActorSet fast;
    OrderedSet<A> generic;
    Apply(fast, c.steps);
    Apply(generic, c.steps);
    EXPECT_EQ(fast.ToVector(), c.order);
    EXPECT_EQ(generic.ToVector(), c.order);
    EXPECT_EQ(fast.Count(), static_cast<int>(c.order.size()));
    EXPECT_EQ(generic.Count(), static_cast<int>(c.order.size()));
    EXPECT_EQ(fast.First(), c.order.empty() ? A::None : c.order.front());
    for (A id : c.order) EXPECT_TRUE(fast.Contains(id));
  }
}

// The fast set and the generic one must agree on every sequence, not just the hand-picked ones.
TEST(ActorSet, AgreesWithTheGenericSetOnLongRandomSequences) {
  // The fixed seed makes a failing round and step repeatable. The arithmetic is unsigned, so
  // overflow wraps and is well defined.
  std::uint32_t seed = 12345;
  auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
  for (int round = 0; round < 200; ++round) {
    ActorSet fast;
    OrderedSet<A> generic;
    for (int i = 0; i < 300; ++i) {
      const A id = static_cast<A>(next() % 66);
      // Values 0 to 5 add and 6 to 8 remove, so the set tends to fill. A 9 clears both sets only
      // if one more draw divides by 20, which leaves long runs for holes to build up.
      const int op = static_cast<int>(next() % 10);
      if (op < 6) EXPECT_EQ(fast.Add(id), generic.Add(id));
      else if (op < 9) EXPECT_EQ(fast.Remove(id), generic.Remove(id));
      else if (next() % 20 == 0) { fast.Clear(); generic.Clear(); }
      // Stops at the first difference, since later steps would only repeat the same divergence.
      ASSERT_EQ(fast.ToVector(), generic.ToVector()) << "round " << round << " step " << i;
    }
  }
}

TEST(ActorSet, HoldsEveryActorAtOnce) {
  ActorSet set;
  // Adding downwards puts id 65 in the first slot, so First must return that id and not the lowest
  // one.
  for (int i = 65; i >= 0; --i) EXPECT_TRUE(set.Add(static_cast<A>(i)));
  EXPECT_EQ(set.Count(), 66);
  EXPECT_EQ(set.First(), A::Casanova);
  for (int i = 0; i < 66; i += 2) set.Remove(static_cast<A>(i));
  for (int i = 0; i < 66; i += 2) set.Add(static_cast<A>(i));
  EXPECT_EQ(set.Count(), 66);
}

}  // namespace
}  // namespace qh::story
