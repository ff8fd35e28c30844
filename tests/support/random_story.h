// Random hand-built stories for the tests that hold the log's indexes to the plain folds.
//
// A small cast (with the characters the queries treat specially) so that the same people recur;
// event types mostly from those the queries react to, with the detail fields they read; frames
// in order, or now and then written back into an earlier frame or far outside the level (as only
// hand-built logs are), so that both the ordered and the unordered walks are taken.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "story/records.h"
#include "util/enum.h"

namespace qh::testing {

class StoryRandom {
 public:
  explicit StoryRandom(std::uint64_t seed) : s_(seed) {}
  std::uint64_t Next() {
    s_ += 0x9E3779B97F4A7C15ull;
    std::uint64_t z = s_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  int Below(int n) { return n <= 1 ? 0 : static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }
  template <class T, std::size_t N>
  T Pick(const std::array<T, N>& items) {
    return items[static_cast<std::size_t>(Below(static_cast<int>(N)))];
  }
  template <class E>
  E Any() {
    return static_cast<E>(Below(util::EnumCount<E>()));
  }

 private:
  std::uint64_t s_;
};

inline constexpr std::array kRandomCast = {
    story::ActorId::Romeo, story::ActorId::Juliet, story::ActorId::Dracula, story::ActorId::King,
    story::ActorId::Queen, story::ActorId::Tim,    story::ActorId::Ligeia,  story::ActorId::Snake,
    story::ActorId::Dragon, story::ActorId::Mina,  story::ActorId::None};

// The types the queries fold, each a few times more likely than any other.
inline constexpr std::array kFoldedTypes = {
    story::ET::Died, story::ET::Received_Miracle_Cure, story::ET::Turns_Into_Ghost,
    story::ET::DraculaPlacesCurseUponTheLand, story::ET::BeHatin, story::ET::Getting_Sick_In_Jail,
    story::ET::Reports_Crime_To, story::ET::DragonSuitFrights, story::ET::InfectingVampirism,
    story::ET::CuredFromVampirism, story::ET::TurnsIntoMonster, story::ET::TurnsIntoHuman,
    story::ET::VampireSleeps, story::ET::GotDrunk, story::ET::Sobers, story::ET::Remorseful_About,
    story::ET::Suffers_Amnesia, story::ET::BecomesIndigested, story::ET::Frees, story::ET::GivesStakeTo,
    story::ET::TurnIntoKnight, story::ET::FeelingLonely, story::ET::FallsInLoveWith,
    story::ET::Takes_Apple_From, story::ET::SmittenByGod, story::ET::TemptedBy, story::ET::Put_On_Disguise,
    story::ET::Takes_Off_Disguise, story::ET::Put_Mask_Of, story::ET::Stops_Loving, story::ET::Hates,
    story::ET::Marries, story::ET::Believes_Died, story::ET::Divorces, story::ET::HasLoveAffairWith,
    story::ET::Heartbroken_By, story::ET::Reveals_As_Relative, story::ET::Murders, story::ET::Forgives,
    story::ET::Fears, story::ET::FrightenedBy, story::ET::AngryAtRejection, story::ET::AngryAtInfidelity,
    story::ET::AngryAtForLosingTreasure, story::ET::Rejects_Love, story::ET::Rejects_Marriage,
    story::ET::DeclaresLove, story::ET::Envies, story::ET::Got_Treasure_From, story::ET::Shocked_By,
    story::ET::Sees_Ghost_Of, story::ET::Believes_Is_Alive, story::ET::Lies_About_Death,
    story::ET::Believes_Crimed, story::ET::Executes, story::ET::SlainDragon, story::ET::Kidnaps,
    story::ET::BelievesCommittedInfidelity, story::ET::Insults, story::ET::Believes_Committed_Incest_With,
    story::ET::Believes_Lied_By, story::ET::Believes_Was_Freed, story::ET::Arrests,
    story::ET::BelievesArrested, story::ET::Rescues, story::ET::BelievesIsVampire,
    story::ET::Believes_Has_Treasure, story::ET::Believes_Lost_Treasure,
    story::ET::Believes_Returned_Treasure_To, story::ET::BelievesSomeoneStoleMyTreasure,
    story::ET::PoisonsWineFor, story::ET::DrinksWine, story::ET::Takes_Crown_From, story::ET::Loses_Crown,
    story::ET::Sit_On_Throne, story::ET::Steals_Treasure_From, story::ET::Loses_Treasure_Claim,
    story::ET::Declare_Relatives, story::ET::ShowExpression};

inline constexpr int kRandomFrames = 6;

// `ordered`: every event appended in frame order, as the rules append them.
inline story::Story RandomStory(StoryRandom& rng, bool ordered) {
  using namespace qh::story;
  Story s;
  for (int f = 0; f < kRandomFrames; ++f) s.settings.push_back(rng.Any<Setting>());
  for (int f = 0; f < kRandomFrames; ++f)
    for (int n = rng.Below(4); n > 0; --n) {
      const ActorId id = rng.Pick(kRandomCast);
      if (id == ActorId::None) continue;
      s.actors.push_back(Actor{id, f, rng.Below(4) - 1, rng.Below(5) == 0});
    }
  if (!ordered) s.actors.push_back(Actor{rng.Pick(kRandomCast), rng.Below(2) == 0 ? 30 : -4, 0, false});
  // A palette of a few types per story, so that the events a fold weighs against each other
  // (an infection and a cure, a hatred and a forgiveness) meet often.
  std::vector<ET> palette;
  for (int n = 4 + rng.Below(8); n > 0; --n) palette.push_back(rng.Pick(kFoldedTypes));
  const int events = 5 + rng.Below(45);
  int frame = -1;
  for (int i = 0; i < events; ++i) {
    if (ordered) {
      if (rng.Below(4) == 0 && frame < kRandomFrames - 1) ++frame;
    } else {
      const int r = rng.Below(20);
      frame = r == 0 ? 30 + rng.Below(3) : r == 1 ? -4 : rng.Below(kRandomFrames + 1) - 1;
    }
    Event e;
    e.frame = frame;
    const int kind = rng.Below(10);
    e.type = kind == 0   ? rng.Any<ET>()
             : kind == 1 ? rng.Pick(kFoldedTypes)
                         : palette[static_cast<std::size_t>(rng.Below(static_cast<int>(palette.size())))];
    e.source = rng.Pick(kRandomCast);
    e.target = rng.Below(4) == 0 ? e.source : rng.Pick(kRandomCast);
    e.hateReason = rng.Any<HateReason>();
    e.deathCause = rng.Below(6) == 0 ? DeathCause::None : rng.Any<DeathCause>();
    e.envyReason = rng.Any<EnvyReason>();
    e.familyRelation = rng.Below(2) == 0 ? Relation::Parent : rng.Any<Relation>();
    e.believesCrimed.crime = rng.Any<Crime>();
    e.believesCrimed.victim = rng.Pick(kRandomCast);
    e.believesCrimed.criminal = rng.Pick(kRandomCast);
    e.believesCrimed.reportedBy = rng.Pick(kRandomCast);
    e.rejectedFor = rng.Pick(kRandomCast);
    e.rejectionReason = rng.Any<Compatibility>();
    e.believesInfidelity_Spouse = rng.Pick(kRandomCast);
    s.events.push_back(e);
  }
  return s;
}

}  // namespace qh::testing
