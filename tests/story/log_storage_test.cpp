// The log's walks by character and by frame must hand over exactly the events a filter over the
// whole log would, in log order, however the log was filled, copied or cleared.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "story/records.h"
#include "support/random_story.h"

namespace qh::story {
namespace {

using A = ActorId;

// Positions in the log, so that walks over two copies of a log compare.
using Positions = std::unordered_map<const Event*, std::size_t>;

// Events are keyed by address, so two equal events at different places in the log stay distinct.
// The map fits this one log and holds for as long as its events stay where they are.
Positions PositionsIn(const EventLog& log) {
  Positions position;
  for (std::size_t i = 0; i < log.size(); ++i) position[&log[i]] = i;
  return position;
}

// at() throws for an address that is not in the map, so a walk over a copy that still led into the
// log it was copied from fails here rather than passing on equal contents.
std::vector<std::size_t> At(const Positions& position, const std::vector<const Event*>& events) {
  std::vector<std::size_t> out;
  for (const Event* e : events) out.push_back(position.at(e));
  return out;
}

struct Walked {
  std::vector<const Event*> about, at, until;
};

Walked Walk(const EventLog& log, ActorId id, int frame) {
  Walked w;
  log.ForEachAboutUntil(id, frame, [&](const Event& e) { w.about.push_back(&e); });
  log.ForEachAt(frame, [&](const Event& e) { w.at.push_back(&e); });
  log.ForEachUntil(frame, [&](const Event& e) { w.until.push_back(&e); });
  return w;
}

// A plain scan gives the reference answer. Source and target are tested in one condition, so an
// event whose source is also its target goes in once, and the walk must not hand it over twice.
Walked Filter(const EventLog& log, ActorId id, int frame) {
  Walked w;
  for (const Event& e : log) {
    if (e.frame <= frame && (e.source == id || e.target == id)) w.about.push_back(&e);
    if (e.frame == frame) w.at.push_back(&e);
    if (e.frame <= frame) w.until.push_back(&e);
  }
  return w;
}

// Every id a log can name, an id outside the vocabulary included; frames far around the level.
void ExpectWalksMatchFilters(const EventLog& log, const std::string& what) {
  SCOPED_TRACE(what);
  const Positions position = PositionsIn(log);
  std::vector<ActorId> ids;
  for (int v = -1; v <= util::EnumCount<ActorId>(); ++v) ids.push_back(static_cast<ActorId>(v));
  for (int frame : {-5, -4, -1, 0, 2, 5, 6, 7, 14, 29, 30, 40})
    for (ActorId id : ids) {
      const Walked walked = Walk(log, id, frame), filtered = Filter(log, id, frame);
      SCOPED_TRACE("frame " + std::to_string(frame) + ", id " + std::to_string(static_cast<int>(id)));
      // Comparing vectors of positions checks the order as well as the membership.
      EXPECT_EQ(At(position, walked.about), At(position, filtered.about));
      EXPECT_EQ(At(position, walked.at), At(position, filtered.at));
      EXPECT_EQ(At(position, walked.until), At(position, filtered.until));
    }
  for (ET t : util::EnumValues<ET>()) {
    // The answer must be exact in both directions: a type that no event in the log has must give
    // false.
    bool held = false;
    for (const Event& e : log) held = held || e.type == t;
    EXPECT_EQ(log.MayHave(t), held) << util::EnumName(t);
    for (ActorId id : util::EnumValues<ActorId>()) {
      // Type and id have to meet in the same event. Tim's death beside Romeo's hatred does not
      // make a death about Romeo.
      bool named = false;
      for (const Event& e : log) named = named || (e.type == t && (e.source == id || e.target == id));
      EXPECT_EQ(log.MayHaveAbout(id, {t}), named) << util::EnumName(t) << " about " << util::EnumName(id);
    }
  }
}

TEST(LogStorage, WalksHandOverWhatAFilterWould) {
  testing::StoryRandom rng(17);
  for (int i = 0; i < 30; ++i) {
    EventLog log = testing::RandomStory(rng, i % 2 == 0).events;
    // Ids outside the vocabulary have no list of their own.
    log.Append(3, ET::Hates, static_cast<A>(util::EnumCount<A>() + 3), A::Romeo);
    // Frame 1 comes after frame 3 here, so a walk up to frame 2 has to step over the event before
    // and still reach this one.
    log.Append(1, ET::Hates, A::Juliet, static_cast<A>(-2));
    ExpectWalksMatchFilters(log, "random log " + std::to_string(i));
  }
}

TEST(LogStorage, CopiesClearsAndGrowthKeepTheWalks) {
  testing::StoryRandom rng(5);
  EventLog original = testing::RandomStory(rng, false).events;
  const EventLog copy = original;
  EXPECT_EQ(copy, original);
  ExpectWalksMatchFilters(copy, "copy");

  EventLog assigned;
  // The target of the assignment starts out filled, so anything kept of Tim's death would show as
  // a difference.
  assigned.Append(0, ET::Died, A::Tim, A::Tim);
  assigned = copy;
  ExpectWalksMatchFilters(assigned, "assigned over");

  EventLog moved = std::move(original);
  ExpectWalksMatchFilters(moved, "moved");

  EventLog grown;
  // A bulk insert has to feed the walks just as Append does.
  grown.insert(grown.end(), copy.begin(), copy.end());
  // The frame falls back to 0 after every 6, so this growth is out of frame order too.
  for (int i = 0; i < 300; ++i)  // well past the first chunks
    grown.Append(i % 7, static_cast<ET>(i % util::EnumCount<ET>()), static_cast<A>(i % 11), static_cast<A>(i % 13));
  ExpectWalksMatchFilters(grown, "grown");

  // Clearing must also reset what MayHave answers from, and the log must take new events
  // afterwards.
  grown.clear();
  EXPECT_TRUE(grown.empty());
  EXPECT_FALSE(grown.MayHave(ET::Died));
  grown.Append(2, ET::Died, A::Romeo, A::Romeo);
  ExpectWalksMatchFilters(grown, "cleared and refilled");
}

TEST(LogStorage, AppendedEventsNeverMoveAndKeepTheirDetails) {
  EventLog log;
  // The reference is kept across a thousand appends, so it is valid only if growth leaves stored
  // events in place.
  Event& first = log.Append(0, ET::Died, A::Romeo, A::Romeo);
  first.deathCause = DeathCause::Poisoning;
  for (int i = 0; i < 1000; ++i) log.Append(1, ET::FeelingSad, A::Juliet, A::Juliet);
  EXPECT_EQ(&log[0], &first);
  EXPECT_EQ(log[0].deathCause, DeathCause::Poisoning);
  EXPECT_TRUE(log.InFrameOrder());
  // Many events of frame 1 in a row kept the order; a step back from 1 to 0 breaks it.
  log.Append(0, ET::FeelingSad, A::Juliet, A::Juliet);
  EXPECT_FALSE(log.InFrameOrder());
}

}  // namespace
}  // namespace qh::story
