// Asks a query of random stories twice, through the indexes of the log and of the actor records,
// and on a copy whose log walks every event and whose actor list reads every record (the plain
// fold of the query's definition), and expects the same answer for every
// frame and every character, pair or triple of the cast. Answers are compared as text, lists of
// events by their positions in their own log.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "story/records.h"
#include "support/random_story.h"
#include "util/enum.h"

namespace qh::testing {

// The constructor builds the stories once; each Per... method then binds the characters into a
// two-argument question and hands it to Run, so one object can serve many queries.
class QueryComparison {
 public:
  QueryComparison(int stories, std::uint64_t seed) {
    StoryRandom rng(seed);
    for (int i = 0; i < stories; ++i) {
      // Even-numbered stories are written in frame order and odd ones are not, so two stories or
      // more cover both kinds. The same seed gives the same stories again.
      Case c{RandomStory(rng, i % 2 == 0), {}};
      // Copied before the walks are switched, so both sides hold the same events and records at
      // the same positions, which is what makes their answers comparable as text.
      c.plain = c.indexed;
      c.plain.events.WalkEveryEvent(true);
      c.plain.actors.WalkEveryRecord(true);
      cases_.push_back(std::move(c));
    }
  }

  template <class Q>
  void PerFrame(const char* name, Q query) {
    Run(name, [&](const story::Story& s, int f) { return query(s, f); });
  }
  template <class Q>
  void PerCharacter(const char* name, Q query) {
    // The cast includes None, so a query is also asked about nobody and has to accept that.
    for (story::ActorId a : kRandomCast)
      Run(name, [&](const story::Story& s, int f) { return query(s, f, a); }, a);
  }
  template <class Q>
  void PerPair(const char* name, Q query) {
    // Both loops take the whole cast, so a character is also paired with itself and both orders
    // are asked: 11 * 11 = 121 pairs.
    for (story::ActorId a : kRandomCast)
      for (story::ActorId b : kRandomCast)
        Run(name, [&](const story::Story& s, int f) { return query(s, f, a, b); }, a, b);
  }
  template <class Q>
  void PerTriple(const char* name, Q query) {
    // Five characters give 125 triples, where the whole cast of 11 would give 1331, each asked of
    // every story at nine frames.
    constexpr std::array few = {story::ActorId::Romeo, story::ActorId::Juliet, story::ActorId::Dragon,
                                story::ActorId::Tim, story::ActorId::None};
    for (story::ActorId a : few)
      for (story::ActorId b : few)
        for (story::ActorId c : few)
          Run(name, [&](const story::Story& s, int f) { return query(s, f, a, b, c); }, a, b, c);
  }

 private:
  struct Case {
    story::Story indexed;
    story::Story plain;
  };

  template <class Ask, class... Ids>
  void Run(const char* name, Ask ask, Ids... ids) {
    // Counted per call, that is for one choice of characters: after three mismatches the rest of
    // the stories are skipped, so a broken query doesn't flood the output.
    int failures = 0;
    for (std::size_t i = 0; i < cases_.size() && failures < 3; ++i) {
      const Case& c = cases_[i];
      // With kRandomFrames at 6 the story's frames are 0 to 5, so this also asks at -2 and -1,
      // before the start, and at 6, past the end.
      for (int f = -2; f <= kRandomFrames && failures < 3; ++f) {
        const std::string fast = Show(c.indexed, ask(c.indexed, f));
        const std::string plain = Show(c.plain, ask(c.plain, f));
        if (fast == plain) continue;
        ++failures;
        // Stays empty for PerFrame, which passes no characters.
        std::string who;
        ((who += " " + Show(c.plain, ids)), ...);
        ADD_FAILURE() << name << " of story " << i << " at frame " << f << " for" << who << ": indexed " << fast
                      << ", plain " << plain;
      }
    }
  }

  static std::string Show(const story::Story&, bool v) { return v ? "true" : "false"; }
  static std::string Show(const story::Story&, int v) { return std::to_string(v); }
  template <util::NamedEnum E>
  static std::string Show(const story::Story&, E v) {
    // A value outside the enum has no name to print, so its number is shown instead.
    return util::IsDefined(v) ? std::string(util::EnumName(v)) : std::to_string(static_cast<int>(v));
  }
  static std::string Show(const story::Story& s, const story::ActorSet& set) {
    std::string t = "{";
    for (story::ActorId id : set) t += Show(s, id) + " ";
    return t + "}";
  }
  // Order counts here: the same characters in another sequence give another text and so a
  // mismatch.
  static std::string Show(const story::Story& s, const std::vector<story::ActorId>& ids) {
    std::string t = "[";
    for (story::ActorId id : ids) t += Show(s, id) + " ";
    return t + "]";
  }
  static std::string Show(const story::Story& s, const story::Event* e) {
    // The two stories keep their events at different addresses, so a pointer is turned into its
    // index in its own log. That also tells apart two events with equal content.
    if (e == nullptr) return "null";
    for (std::size_t i = 0; i < s.events.size(); ++i)
      if (&s.events[i] == e) return "#" + std::to_string(i);
    // Not in the log: a constant answer such as "no arrest", shown by its content.
    return "(" + Show(s, e->type) + " " + Show(s, e->source) + " " + Show(s, e->target) + ")";
  }
  static std::string Show(const story::Story& s, const story::Event& e) { return Show(s, &e); }
  static std::string Show(const story::Story& s, const story::Actor* a) {
    // The subtraction is valid only for a pointer into this story's own actor list.
    return a == nullptr ? "null" : "record " + std::to_string(a - s.actors.data());
  }
  static std::string Show(const story::Story& s, const story::EventList& list) {
    std::string t = "[";
    for (const story::Event* e : list) t += Show(s, e) + " ";
    return t + "]";
  }
  static std::string Show(const story::Story& s, const story::BelievesCrimed& c) {
    return "{" + Show(s, c.crime) + " " + Show(s, c.victim) + " " + Show(s, c.criminal) + " " +
           Show(s, c.reportedBy) + " " + Show(s, c.wasAnAccident) + " " + Show(s, c.frame) + "}";
  }
  static std::string Show(const story::Story& s, const story::TreasureState& t) {
    return "{" + Show(s, t.owner) + " " + Show(s, t.previousOwner) + " " + Show(s, t.lastLegitimateOwner) + " " +
           Show(s, t.lastStolenBy) + " " + Show(s, t.lastStolenFrom) + " " + Show(s, t.isChestLocked) + "}";
  }
  static std::string Show(const story::Story& s, const story::CellarWineState& w) {
    return "{" + Show(s, w.servedBy) + " " + Show(s, w.poisonedFor) + "}";
  }

  std::vector<Case> cases_;
};

}  // namespace qh::testing
