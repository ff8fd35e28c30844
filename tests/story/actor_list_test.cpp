// The actor index must find exactly what reading every record would, in list order, through
// appends, moves between slots, sorting and assignment.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "story/records.h"
#include "support/random_story.h"

namespace qh::story {
namespace {

// Compares the list's lookups with plain loops over the records, which serve as the reference
// answer. The label goes into the trace, so a failure tells which stage of the calling test broke
// the index.
void ExpectIndexMatchesRecords(const ActorList& list, const std::string& what) {
  SCOPED_TRACE(what);
  for (int frame : {-5, -1, 0, 3, 5, 6, 7, 14, 30}) {
    std::vector<std::size_t> walked, read;
    list.ForEachInFrame(frame, [&](std::size_t i, const Actor& a) {
      // The callback's index and reference must name the same stored element, so addresses are
      // compared. An equal copy would not pass.
      EXPECT_EQ(&a, &list[i]);
      walked.push_back(i);
    });
    for (std::size_t i = 0; i < list.size(); ++i)
      if (list[i].frame == frame) read.push_back(i);
    EXPECT_EQ(walked, read) << "frame " << frame;
    if (list.IsIndexed(frame)) {
      // ForEachStanding is held to enum order rather than record order, with an id reported once
      // however many records place it in the frame. The break after the first match gives the
      // reference list the same property.
      std::vector<ActorId> standing, expected;
      list.ForEachStanding(frame, [&](ActorId id) { standing.push_back(id); });
      for (ActorId id : util::EnumValues<ActorId>())
        for (const Actor& a : list)
          if (a.frame == frame && a.id == id && a.anchor >= 0) {
            expected.push_back(id);
            break;
          }
      EXPECT_EQ(standing, expected) << "frame " << frame;
    }
    // The loop runs from -1 up to and including the count, so lookups are also asked about values
    // at the edges of the enum's range.
    for (int v = -1; v <= util::EnumCount<ActorId>(); ++v) {
      const auto id = static_cast<ActorId>(v);
      // The list's size stands for not found. Walking backwards lets the lowest matching index be
      // written last, so it wins.
      std::size_t first = list.size();
      for (std::size_t i = list.size(); i-- > 0;)
        if (list[i].id == id && list[i].frame <= frame) first = i;
      EXPECT_EQ(list.FirstUntil(id, frame), first) << "frame " << frame << ", id " << v;
      const Actor* firstStanding = nullptr;
      for (const Actor& a : list)
        if (a.frame == frame && a.id == id && a.anchor >= 0) {
          firstStanding = &a;
          break;
        }
      // FirstStanding is compared only where the list says it indexes this frame and id. Elsewhere
      // its answer is left unchecked.
      if (list.Indexes(frame, id)) {
        EXPECT_EQ(list.FirstStanding(frame, id), firstStanding) << "frame " << frame << ", id " << v;
      }
      bool stands = false;
      for (const Actor& a : list) stands = stands || (a.frame == frame && a.id == id && a.anchor >= 0);
      // May say yes for nobody only where nothing is indexed; never no for somebody.
      if (stands) {
        EXPECT_TRUE(list.MayStand(frame, id)) << "frame " << frame << ", id " << v;
      } else if (list.IsIndexed(frame) && util::IsDefined(id)) {
        EXPECT_FALSE(list.MayStand(frame, id)) << "frame " << frame << ", id " << v;
      }
    }
  }
}

TEST(ActorList, IndexFindsWhatReadingEveryRecordFinds) {
  testing::StoryRandom rng(3);
  for (int round = 0; round < 20; ++round) {
    ActorList list = testing::RandomStory(rng, round % 2 == 0).actors;
    ExpectIndexMatchesRecords(list, "as built");
    // Records step in and out of slots, as the rules move them.
    for (int moves = 0; moves < 30 && !list.empty(); ++moves)
      list.SetAnchor(static_cast<std::size_t>(rng.Below(static_cast<int>(list.size()))), rng.Below(4) - 1);
    ExpectIndexMatchesRecords(list, "after moves");
    list.StableSort([](const Actor& a, const Actor& b) { return a.frame < b.frame; });
    ExpectIndexMatchesRecords(list, "sorted");
    // The copy is queried through its own lookups, and the address check inside the helper fails
    // if they lead back to the source list's records.
    const ActorList copy = list;
    EXPECT_EQ(copy, list);
    ExpectIndexMatchesRecords(copy, "copied");
  }
}

TEST(ActorList, AssigningRecordsIndexesThemAnew) {
  ActorList list;
  list.push_back(Actor{ActorId::Romeo, 0, 1, false});
  // Replaces a list that already held Romeo at frame 0, so an entry left over from the old records
  // would show up below. The new Romeo has anchor -1 and therefore must not count as standing.
  list = std::vector<Actor>{{ActorId::Juliet, 2, 0, false}, {ActorId::Romeo, 2, -1, true}};
  EXPECT_FALSE(list.MayStand(0, ActorId::Romeo));
  EXPECT_TRUE(list.MayStand(2, ActorId::Juliet));
  EXPECT_FALSE(list.MayStand(2, ActorId::Romeo));
  ExpectIndexMatchesRecords(list, "assigned");
}

}  // namespace
}  // namespace qh::story
