// The queries read the log through its indexes: a character's own events, a frame's events, and
// the types the log holds; a few have a fast form of their own. Each must still answer exactly
// what its plain fold over the whole log answers. Every query is asked on random stories twice,
// once through the indexes and once on a copy that walks every event and answers every query the
// plain way (plain_queries.h), for every frame and every character (or pair) of the cast.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "story/event_log.h"
#include "story/queries.h"
#include "support/query_comparison.h"

namespace qh::story {
namespace {

using namespace Solver;
using testing::QueryComparison;

// The comparison is built on the first call and then shared by the tests, so the random stories
// are made once per run of the program. Its arguments are constants, so they do not change from
// run to run.
QueryComparison& Stories() {
  static QueryComparison stories(40, 20260101);
  return stories;
}

// These are the basic look-ups: events of one frame, events up to a frame, and events of a type.
// When several tests here fail together, start with this one, because the larger queries read the
// log through the same indexes.
TEST(IndexedQueries, LogPrimitivesMatchThePlainWalk) {
  // The reference matters: plain auto would ask for a copy of the comparison in place of the
  // shared one.
  auto& c = Stories();
  // EventsAt is called both with and without an event type, which a bare function name could not
  // express, so these calls are wrapped in lambdas.
  c.PerFrame("EventsAt", [](const Story& s, int f) { return EventsAt(s, f); });
  c.PerFrame("EventsAt Died", [](const Story& s, int f) { return EventsAt(s, f, ET::Died); });
  c.PerFrame("EventsUntil", [](const Story& s, int f) { return EventsUntil(s, f); });
  c.PerFrame("HasEvent", [](const Story& s, int f) { return HasEvent(s, f, ET::Hates); });
  c.PerPair("HasEvent by and about", [](const Story& s, int f, ActorId a, ActorId b) {
    return HasEvent(s, f, ET::Hates, a, b);
  });
  // Here the condition is hidden in a predicate that the look-up can just call, unlike HasEvent,
  // which is told the type and the people. This call tests the target and HasEventThat tests the
  // source, so both roles a character can have in an event are covered.
  c.PerCharacter("HasEventUntil", [](const Story& s, int f, ActorId id) {
    return HasEventUntil(s, f, [id](const Event& e) { return e.target == id && e.type == ET::Murders; });
  });
  c.PerCharacter("HasEventThat", [](const Story& s, int f, ActorId id) {
    return HasEventThat(s, f, [id](const Event& e) { return e.source == id; });
  });
}

// Turns from the log to the actors placed in the frames. A function that already takes story,
// frame and character, or story and frame, is passed by name; the others get a small lambda that
// fixes or drops an argument.
TEST(IndexedQueries, ActorLookUpsMatchThePlainScans) {
  auto& c = Stories();
  c.PerCharacter("Find", Find);
  c.PerCharacter("IsActive", IsActive);
  c.PerCharacter("GetAnchorIndexForActor", GetAnchorIndexForActor);
  c.PerCharacter("GetAnchorForActor", GetAnchorForActor);
  c.PerFrame("ActiveChars", ActiveChars);
  c.PerFrame("ActiveCharsAt", [](const Story& s, int f) { return ActiveCharsAt(s.actors, f); });
  // The same records as in the call before, but as a bare span, without anything else the actors
  // container may hold. This way of asking has to match the plain scan as well.
  c.PerFrame("ActiveCharsAt the records", [](const Story& s, int f) {
    return ActiveCharsAt(std::span<const Actor>(s.actors.data(), s.actors.size()), f);
  });
  c.PerFrame("UsedCharsInFrame", UsedCharsInFrame);
  c.PerFrame("UsedCharsUntil", UsedCharsUntil);
  // UsedChars takes no frame. The lambda ignores the one it gets so that the query fits PerFrame.
  c.PerFrame("UsedChars", [](const Story& s, int) { return UsedChars(s); });
  // Going through EnumValues means that an anchor type added later is compared without a change
  // here.
  for (AnchorType type : util::EnumValues<AnchorType>())
    c.PerFrame("FindChar", [type](const Story& s, int f) { return FindChar(s, f, type); });
  c.PerFrame("CharacterInPicture", CharacterInPicture);
  c.PerFrame("CharacterInLieBalloon", CharacterInLieBalloon);
  c.PerFrame("CharacterInGrave", CharacterInGrave);
  c.PerFrame("MirrorReflecting", MirrorReflecting);
  c.PerPair("CanSeeBody", CanSeeBody);
}

// The mask is looked at from three sides: its event, wearer and id for a frame, then the face of a
// character, then who can see whose face. One mistake about the mask may show in several of these,
// so read their failures together.
TEST(IndexedQueries, PresenceMatchesThePlainFolds) {
  auto& c = Stories();
  c.PerFrame("CurrentDisguised", CurrentDisguised);
  c.PerFrame("CurrentMaskEvent", CurrentMaskEvent);
  c.PerFrame("CurrentMaskWearer", CurrentMaskWearer);
  c.PerFrame("CurrentMaskId", CurrentMaskId);
  c.PerCharacter("IsDisguised", IsDisguised);
  c.PerCharacter("ActorFace", ActorFace);
  c.PerCharacter("IsMasked", IsMasked);
  c.PerCharacter("CharsICanSee", CharsICanSee);
  c.PerPair("CanSeeFace", CanSeeFace);
}

TEST(IndexedQueries, LifeMatchesThePlainFolds) {
  auto& c = Stories();
  c.PerFrame("Died", Died);
  c.PerFrame("ReceivedMiracleCure", ReceivedMiracleCure);
  c.PerFrame("IsDraculaAlive", IsDraculaAlive);
  c.PerFrame("IsSnakeInTree", IsSnakeInTree);
  // These queries share one signature, so a single loop can hand them over. Writing the pointer
  // type out also picks the right overload should a name have several, and the name stands beside
  // the pointer because a pointer cannot supply the label.
  for (const auto& [name, q] : std::vector<std::pair<const char*, bool (*)(const Story&, int, ActorId)>>{
           {"IsDead", IsDead}, {"IsAlive", IsAlive}, {"DiedHorribly", DiedHorribly}, {"IsGhost", IsGhost},
           {"IsCorpse", IsCorpse}, {"IsAvailable", IsAvailable}, {"IsAvailableAndAlive", IsAvailableAndAlive},
           {"IsDistracted", IsDistracted}, {"IsAsleep", IsAsleep}, {"IsDrunk", IsDrunk}, {"IsSick", IsSick},
           {"IsSickFromJail", IsSickFromJail}, {"IsVampire", IsVampire}, {"HasStake", HasStake},
           {"IsWerewolf", IsWerewolf}, {"IsKnight", IsKnight}, {"IsFeelingLonely", IsFeelingLonely},
           {"IsDepressed", IsDepressed}, {"HasEatenForbiddenApple", HasEatenForbiddenApple},
           {"HasBeenSmitten", HasBeenSmitten}, {"HasBeenTempted", HasBeenTempted},
           {"HasEverGotIndigestedWithApples", HasEverGotIndigestedWithApples}})
    c.PerCharacter(name, q);
  // These two return a cause and a count, not a bool, so they cannot join the table above.
  c.PerCharacter("GetDeathCause", GetDeathCause);
  c.PerCharacter("GetApplesEaten", GetApplesEaten);
  c.PerPair("IsDistractedBeyondGrudge", IsDistractedBeyondGrudge);
}

// A query that returns the people and its yes/no partner are both compared, such as HeartbrokenBy
// and IsHeartbrokenBy. A match in one form does not prove the other.
TEST(IndexedQueries, LoveMatchesThePlainFolds) {
  auto& c = Stories();
  c.PerCharacter("InLoveWith", InLoveWith);
  c.PerCharacter("MarriedWith", MarriedWith);
  c.PerCharacter("HavingAnAffairWith", HavingAnAffairWith);
  c.PerCharacter("HavingRomanticRelationshipWith", HavingRomanticRelationshipWith);
  c.PerCharacter("HeartbrokenByEvents", HeartbrokenByEvents);
  c.PerCharacter("HeartbrokenBy", HeartbrokenBy);
  c.PerCharacter("CaresForAll", CaresForAll);
  c.PerPair("AreMarried", AreMarried);
  c.PerPair("IsHeartbrokenBy", IsHeartbrokenBy);
  c.PerPair("CaresAbout", CaresAbout);
}

// This test settles that both ways of asking agree, not that the answer is the right one. The
// meaning of these queries is pinned by the small tables in the feeling tests.
TEST(IndexedQueries, FeelingsMatchThePlainFolds) {
  auto& c = Stories();
  c.PerCharacter("HatesEvents", HatesEvents);
  c.PerCharacter("FearEvents", FearEvents);
  c.PerCharacter("FrightEvents", FrightEvents);
  c.PerCharacter("AngryEvents", AngryEvents);
  c.PerCharacter("RemorsefulAbout", RemorsefulAbout);
  c.PerCharacter("IsShockedBy", IsShockedBy);
  c.PerCharacter("IsFearless", IsFearless);
  // Hates is asked without and with a reason, hence two lambdas. Rejected_Me is a useful filter
  // because a marriage in force at the asked frame hides that reason.
  c.PerPair("Hates", [](const Story& s, int f, ActorId a, ActorId b) { return Hates(s, f, a, b); });
  c.PerPair("Hates for a rejection", [](const Story& s, int f, ActorId a, ActorId b) {
    return Hates(s, f, a, b, HateReason::Rejected_Me);
  });
  c.PerPair("GetHateReason", GetHateReason);
  c.PerPair("Fears", Fears);
  c.PerPair("IsAngryAt", IsAngryAt);
  c.PerPair("EnviesTreasure", EnviesTreasure);
  c.PerPair("EnviesRival", EnviesRival);
  c.PerPair("IsRemorsefulAbout", IsRemorsefulAbout);
  c.PerPair("HasSeenGhostOf", HasSeenGhostOf);
}

TEST(IndexedQueries, BeliefsMatchThePlainFolds) {
  auto& c = Stories();
  // Beliefs are grouped by signature: those that give an EventList for one character here, those
  // that give a bool about a second character in the later table. A new query belongs in a table
  // only if its signature is the same; otherwise it needs a line of its own.
  for (const auto& [name, q] : std::vector<std::pair<const char*, EventList (*)(const Story&, int, ActorId)>>{
           {"BelievesIsDeadEvents", BelievesIsDeadEvents}, {"Lies_About_Death_To", Lies_About_Death_To},
           {"Lies_About_Death_From", Lies_About_Death_From}, {"BelievesAreCriminals", BelievesAreCriminals},
           {"BelievesMurderHappened", BelievesMurderHappened}, {"CommittedCrimes", CommittedCrimes},
           {"BelievesLiedByEvents", BelievesLiedByEvents}})
    c.PerCharacter(name, q);
  c.PerCharacter("BelievesCommittedIncest", BelievesCommittedIncest);
  c.PerCharacter("BelievesKidnap", BelievesKidnap);
  c.PerCharacter("BelievesIsArrestedEvent", BelievesIsArrestedEvent);
  c.PerCharacter("BelievesArrested", BelievesArrested);
  c.PerCharacter("BelievesRescuedMe", BelievesRescuedMe);
  c.PerCharacter("BelievesAreVampires", BelievesAreVampires);
  c.PerCharacter("BelievesHasTreasure", BelievesHasTreasure);
  c.PerCharacter("BelievesMyTreasureWasStolen", BelievesMyTreasureWasStolen);
  c.PerCharacter("BelievesWineIsPoisoned", BelievesWineIsPoisoned);
  for (const auto& [name, q] : std::vector<std::pair<const char*, bool (*)(const Story&, int, ActorId, ActorId)>>{
           {"BelievesIsDead", BelievesIsDead}, {"BelievesIsCriminal", BelievesIsCriminal},
           {"BelievesWitnessedMeMurderSomebody", BelievesWitnessedMeMurderSomebody},
           {"BelievesOffended", BelievesOffended},
           {"BelievesCommittedInfidelityAgainstMe", BelievesCommittedInfidelityAgainstMe},
           {"BelievesLiedToMe", BelievesLiedToMe}, {"BelievesIsArrested", BelievesIsArrested},
           {"BelievesIsCaged", BelievesIsCaged}, {"BelievesReturnedTreasureTo", BelievesReturnedTreasureTo}})
    c.PerPair(name, q);
  c.PerPair("BelievesOffendedEvents", BelievesOffendedEvents);
  // The question involves three characters, so it needs PerTriple in place of PerPair.
  c.PerTriple("BelievesKilled", BelievesKilled);
}

// Crown, throne, cage, treasure and wine are first asked about per frame, with no character named.
// The later calls ask about possession from the side of a person, and the pair calls ask who holds
// whom.
TEST(IndexedQueries, PossessionsMatchThePlainFolds) {
  auto& c = Stories();
  c.PerFrame("CrownedEvents", CrownedEvents);
  c.PerFrame("CrownedCharacters", CrownedCharacters);
  c.PerFrame("IsCrownAvailable", IsCrownAvailable);
  c.PerFrame("IsThroneOccupied", IsThroneOccupied);
  c.PerFrame("CagedCharacterEvent", CagedCharacterEvent);
  c.PerFrame("KidnappedCharacterEvent", KidnappedCharacterEvent);
  c.PerFrame("GetCageState", GetCageState);
  c.PerFrame("GetTreasureState", GetTreasureState);
  c.PerFrame("WineState", WineState);
  c.PerCharacter("IsCrowned", IsCrowned);
  c.PerCharacter("IsCaged", IsCaged);
  c.PerCharacter("IsRich", IsRich);
  c.PerPair("IsCapturerOf", IsCapturerOf);
  c.PerPair("IsKidnapperOf", IsKidnapperOf);
}

}  // namespace
}  // namespace qh::story
