/*
 * Compares a story's log with expected events and answers in text. Matches decides one event
 * against one row; LogMismatch and LogHasNo scan the log with it, and the Describe functions word
 * the failure.
 */
#include "support/event_table.h"

#include "util/enum.h"

namespace qh::testing {

bool Matches(const Event& e, const ExpectedEvent& row) {
  if (e.frame != row.frame || e.type != row.type || e.source != row.source || e.target != row.target)
    return false;
  for (const EventCheck& check : row.checks)
    if (!check.holds(e)) return false;
  return true;
}

std::string Describe(const Event& e) {
  return std::to_string(e.frame) + " " + util::EnumName(e.type) + " " + util::EnumName(e.source) +
         ">" + util::EnumName(e.target);
}

std::string Describe(const ExpectedEvent& row) {
  std::string s = std::to_string(row.frame) + " " + util::EnumName(row.type) + " " +
                  util::EnumName(row.source) + ">" + util::EnumName(row.target);
  for (const EventCheck& check : row.checks) s += " [" + check.what + "]";
  return s;
}

std::string DescribeLog(const Story& story) {
  std::string s;
  for (const Event& e : story.events) s += "  " + Describe(e) + "\n";
  return s;
}

std::string LogMismatch(const Story& story, std::span<const ExpectedEvent> rows) {
  // The cursor only moves forward. Taking the earliest fitting event leaves the most log for the
  // later rows, so no backtracking is needed.
  auto next = story.events.begin();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    while (next != story.events.end() && !Matches(*next, rows[i])) ++next;
    if (next == story.events.end())
      return "row " + std::to_string(i) + " not found after the rows before it: " + Describe(rows[i]) +
             "\nlog:\n" + DescribeLog(story);
    // One event cannot serve two rows: two equal rows need two equal events.
    ++next;
  }
  return "";
}

std::string LogMismatch(const Story& story, std::initializer_list<ExpectedEvent> rows) {
  return LogMismatch(story, std::span<const ExpectedEvent>(rows.begin(), rows.size()));
}

std::string LogHasNo(const Story& story, const ExpectedEvent& row) {
  for (const Event& e : story.events) {
    ExpectedEvent exact = row;
    // Taking the event's own source makes that comparison hold, so None acts as a wildcard while
    // frame, type and checks still count.
    if (row.source == ActorId::None) exact.source = e.source;
    if (row.target == ActorId::None) exact.target = e.target;
    if (Matches(e, exact)) return "unexpected " + Describe(e) + "\nlog:\n" + DescribeLog(story);
  }
  return "";
}

}  // namespace qh::testing
