// Builders for the rows of expected-event tables (event_table.h) whose detail fields matter:
// deaths with their cause, beliefs and reports of crimes, hatreds with their reason, forced expressions.
//
//   EXPECT_EQ(LogMismatch(story, {Crimed(0, Crime::Kidnap, A::Mary, A::Mary, A::Tim, A::Mary),
//                                 HateFor(1, HateReason::Insulted_Me, A::Juliet, A::Romeo)}), "");
//   EXPECT_EQ(LogHasNo(story, {1, ET::Kidnaps, A::None, A::Mary}), "");  // by nobody
#pragma once

#include <string>

#include "support/event_table.h"
#include "util/enum.h"

namespace qh::testing {

inline ExpectedEvent Self(int frame, ET type, ActorId who) { return {frame, type, who, who}; }

inline ExpectedEvent Died(int frame, ActorId who, DeathCause cause) {
  ExpectedEvent row{frame, ET::Died, who, who};
  row.checks.push_back({"deathCause == " + util::EnumName(cause),
                        [cause](const Event& e) { return e.deathCause == cause; }});
  return row;
}
// A death of any cause.
inline ExpectedEvent AnyDeath(int frame, ActorId who) { return {frame, ET::Died, who, who}; }

// Believes_Crimed (believer, criminal) with the whole belief.
inline ExpectedEvent Crimed(int frame, Crime crime, ActorId believer, ActorId victim, ActorId criminal,
                            ActorId reportedBy) {
  ExpectedEvent row{frame, ET::Believes_Crimed, believer, criminal};
  row.checks.push_back({util::EnumName(crime) + " of " + util::EnumName(victim) + " told by " +
                            util::EnumName(reportedBy),
                        [=](const Event& e) {
                          return e.believesCrimed.crime == crime && e.believesCrimed.victim == victim &&
                                 e.believesCrimed.criminal == criminal &&
                                 e.believesCrimed.reportedBy == reportedBy;
                        }});
  return row;
}

// Reports_Crime_To (reporter, receiver) with the crime reported.
inline ExpectedEvent Reported(int frame, Crime crime, ActorId reporter, ActorId receiver, ActorId victim,
                              ActorId criminal, ActorId firstReporter) {
  ExpectedEvent row{frame, ET::Reports_Crime_To, reporter, receiver};
  row.checks.push_back({util::EnumName(crime) + " of " + util::EnumName(victim) + " by " +
                            util::EnumName(criminal) + " first told by " + util::EnumName(firstReporter),
                        [=](const Event& e) {
                          return e.reportsCrime.crime == crime && e.reportsCrime.victim == victim &&
                                 e.reportsCrime.criminal == criminal &&
                                 e.reportsCrime.reportedBy == firstReporter;
                        }});
  return row;
}

inline ExpectedEvent HateFor(int frame, HateReason reason, ActorId hater, ActorId hated) {
  ExpectedEvent row{frame, ET::Hates, hater, hated};
  row.checks.push_back({"hateReason == " + util::EnumName(reason),
                        [reason](const Event& e) { return e.hateReason == reason; }});
  return row;
}

// A shock of `me` about `about`, of that kind, with the eyes on `lookingAt`.
inline ExpectedEvent ShockedBy(int frame, ActorId me, ActorId about, Shock type, ActorId lookingAt) {
  ExpectedEvent row{frame, ET::Shocked_By, me, about};
  row.checks.push_back({"shocked_Type == " + util::EnumName(type) + ", lookingAt == " + util::EnumName(lookingAt),
                        [type, lookingAt](const Event& e) { return e.shocked_Type == type && e.lookingAt == lookingAt; }});
  return row;
}

inline ExpectedEvent Shows(int frame, ActorId me, ActorId target, Expression expression,
                           BalloonType balloon = BalloonType::None, ActorId balloonChar = ActorId::None) {
  ExpectedEvent row{frame, ET::ShowExpression, me, target};
  row.checks.push_back({util::EnumName(expression) + " with balloon " + util::EnumName(balloon) + " of " +
                            util::EnumName(balloonChar),
                        [=](const Event& e) {
                          return e.showExpression == expression && e.showExpression_BalloonType == balloon &&
                                 e.showExpression_BalloonChar == balloonChar;
                        }});
  return row;
}

// A forced expression, whatever balloon it carries.
inline ExpectedEvent ShowsExpression(int frame, ActorId me, ActorId target, Expression expression) {
  ExpectedEvent row{frame, ET::ShowExpression, me, target};
  row.checks.push_back({"showExpression == " + util::EnumName(expression),
                        [expression](const Event& e) { return e.showExpression == expression; }});
  return row;
}

}  // namespace qh::testing
