// Comparing a solved story's log against a table of expected events.
//
//   const ExpectedEvent want[] = {
//       {1, ET::PlacedIntoGrave, ActorId::Juliet, ActorId::Juliet},
//       {1, ET::Died, ActorId::Juliet, ActorId::Juliet, {QH_EVENT_FIELD(deathCause, DeathCause::Natural)}},
//   };
//   EXPECT_EQ(LogMismatch(story, want), "");
//
// A row names frame, type, source and target, plus checks on the detail fields that matter to
// the test; other fields are not compared. The rows must appear in the log in table order, with
// any other events between them, so rules of other groups may add to the same frames without
// breaking the table. The answers are text (empty when the story fits) so that benchmarks can
// link this without the test framework.
#pragma once

#include <functional>
#include <initializer_list>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "story/records.h"

namespace qh::testing {

using namespace qh::story;

// One condition on an event's detail fields, with the text shown when it is not met.
struct EventCheck {
  std::string what;
  std::function<bool(const Event&)> holds;
};

// A check that one field of the event has one value: QH_EVENT_FIELD(deathCause, DeathCause::Stabbed).
#define QH_EVENT_FIELD(field, value) \
  ::qh::testing::EventCheck { #field " == " #value, [](const ::qh::story::Event& e) { return e.field == (value); } }

struct ExpectedEvent {
  int frame;
  ET type;
  ActorId source;
  ActorId target;
  std::vector<EventCheck> checks = {};
};

// Whether `e` is the event the row describes.
bool Matches(const Event& e, const ExpectedEvent& row);

// Empty when every row is found in the log, in table order; otherwise names the first row
// missing and lists the log.
std::string LogMismatch(const Story& story, std::span<const ExpectedEvent> rows);
std::string LogMismatch(const Story& story, std::initializer_list<ExpectedEvent> rows);

// Empty when no event of the log fits the row, where a source or target of None stands for
// anybody (as in HasEvent: no rule writes an event by nobody, so an exact None could never
// match and the check could never fail); otherwise names the event that does.
std::string LogHasNo(const Story& story, const ExpectedEvent& row);

// One line per event: "frame Type Source>Target".
std::string DescribeLog(const Story& story);
std::string Describe(const Event& e);
std::string Describe(const ExpectedEvent& row);

}  // namespace qh::testing

namespace qh::story {
// So that a failed comparison of whole logs names the events instead of dumping their bytes.
inline void PrintTo(const Event& e, std::ostream* os) { *os << testing::Describe(e); }
}  // namespace qh::story
