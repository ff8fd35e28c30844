// The records that carry a story through the game.
//
// StoryConfig is what the player arranged: one setting per frame and the actors placed into
// anchor slots. Story is what the rules make of it: the settings, every actor standing in every
// frame, the event log in the order the rules appended it, and each actor's expression per frame.
// A Story is written only while it is being solved; everything after that only reads it.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "story/actor_list.h"
#include "story/actor_set.h"
#include "story/log_storage.h"
#include "story/vocabulary.h"
#include "util/inline_vector.h"

namespace qh::levels {
struct LevelSpec;
}

namespace qh::story {

// One actor standing in one frame.
struct Actor {
  ActorId id = ActorId::None;
  int frame = -1;
  int anchor = -1;            // slot index in the frame's setting; negative: stands nowhere
  bool fixedToFrame = false;  // placed by the rules (props, level-fixed actors), not movable

  void Reset() { *this = Actor{}; }
  void CopyFrom(const Actor& other) { *this = other; }
  bool operator==(const Actor&) const = default;
};

// A crime as somebody believes or reports it.
struct BelievesCrimed {
  Crime crime = Crime::None;
  ActorId victim = ActorId::None;
  ActorId criminal = ActorId::None;
  ActorId reportedBy = ActorId::None;  // None when witnessed
  bool wasAnAccident = false;
  int frame = 0;  // only filled where a query builds one
  bool operator==(const BelievesCrimed&) const = default;
};

// One entry of the event log. Every event has frame, type, source and target; the rest is
// detail that only some event types fill and that stays at its zero value otherwise.
struct Event {
  int frame = 0;
  ET type = ET::None;
  ActorId source = ActorId::None;  // who acts, feels or believes
  ActorId target = ActorId::None;  // acted on or believed about; equal to source for self-events
  // Envies and Shocked_By, and whatever a rule wants the source's eyes on.
  ActorId lookingAt = ActorId::None;
  // Heartbroken_By; Hates.
  HeartbreakReason heartbreakReason = HeartbreakReason::None;
  HateReason hateReason = HateReason::None;
  // Murders (a wrong victim behind a mask, the one the killer thinks of) and executions.
  MurderReason murder_Reason = MurderReason::None;
  bool murder_MaskMistake = false;
  bool execution_MaskMistake = false;
  ActorId murder_ThinkingAbout = ActorId::None;
  // An arrest believed: who made it.
  ActorId believesWasArrestedBy = ActorId::None;
  // Envies.
  EnvyReason envyReason = EnvyReason::None;
  // Declare_Relatives and Reveals_As_Relative; a relation believed.
  Relation familyRelation = Relation::None;
  Relation believesRelative_relation = Relation::None;
  // Died by Suicide: for whom. No rule fills it; goal evaluators read it.
  OrderedSet<ActorId> suicidedFor;
  // Slanders and Lies_About_Death.
  ActorId liedAbout = ActorId::None;
  bool hurtfulLie = false;
  // Believes_Crimed; Reports_Crime_To.
  BelievesCrimed believesCrimed;
  BelievesCrimed reportsCrime;
  // Died.
  DeathCause deathCause = DeathCause::None;
  // Shocked_By.
  Shock shocked_Type = Shock::None;
  ActorId shocked_ThinkingAbout = ActorId::None;
  // A poisoning: because of whom.
  OrderedSet<ActorId> drankPoisonBecauseOf;
  // Kidnaps: Dragon when the kidnapper wears the dragon suit.
  ActorId kidnaps_KidnapperDisguisedAs = ActorId::None;
  // ShowExpression: the pose, the balloon and who is drawn in it.
  Expression showExpression = Expression::None;
  BalloonType showExpression_BalloonType = BalloonType::None;
  ActorId showExpression_BalloonChar = ActorId::None;
  // Marries.
  bool marriage_loveless = false;
  // Rejects_Love and Rejects_Marriage (the reason also on HasLoveAffairWith).
  bool rejection_SadRejection = false;
  ActorId rejectedFor = ActorId::None;
  Compatibility rejectionReason = Compatibility::Compatible;
  // A burial alive; Murders by accident.
  bool buriesAliveOnPurpose = false;
  bool murders_byAccident = false;
  // ReportingVampireTo; GivesStakeTo; ShowGarlicTo.
  ActorId reportingVampire = ActorId::None;
  bool givesStakeSad = false;
  ActorId givesStakeTellToKill = ActorId::None;
  bool showGarlicSad = false;
  // Forgives.
  ET forgivingOffenseType = ET::None;
  // BelievesCommittedInfidelity.
  ActorId believesInfidelity_Lover = ActorId::None;
  ActorId believesInfidelity_Spouse = ActorId::None;
  // ConfessesOffense.
  ActorId confesses_infidelityWith = ActorId::None;
  // Takes_Crown_From.
  bool tookCrownFrom_Marriage = false;

  // Every field: two solves of one arrangement must agree on the details too.
  bool operator==(const Event&) const = default;
};

struct ExpressionInfo {
  Expression type = Expression::None;
  ActorId lookingAt = ActorId::None;
  BalloonType balloonType = BalloonType::None;
  ActorId balloonCharacter = ActorId::None;
  // The sound of this expression plays only when this actor is the one just placed.
  bool soundsOnlyWhenPlaced = false;

  // Ignores soundsOnlyWhenPlaced: two expressions that look the same are the same.
  bool Equals(const ExpressionInfo& o) const {
    return type == o.type && lookingAt == o.lookingAt && balloonType == o.balloonType &&
           balloonCharacter == o.balloonCharacter;
  }
};

struct ExpressionEntry {
  ActorId id = ActorId::None;
  int frame = 0;
  ExpressionInfo expression;
};

struct TreasureState {
  ActorId owner = ActorId::None;
  ActorId previousOwner = ActorId::None;
  ActorId lastLegitimateOwner = ActorId::None;
  ActorId lastStolenBy = ActorId::None;
  ActorId lastStolenFrom = ActorId::None;
  bool isChestLocked = false;
  bool operator==(const TreasureState&) const = default;
};

struct CellarWineState {
  ActorId servedBy = ActorId::None;
  ActorId poisonedFor = ActorId::None;
  bool operator==(const CellarWineState&) const = default;
};

// Events are referred to, not copied: the lists handed to rules and queries hold pointers into
// the log, which never moves an event once appended (log_storage.h). Most such lists are
// short, and held inline.
using EventLog = BasicEventLog<Event>;
using EventList = util::InlineVector<const Event*, 16>;

// The actor records of a story, indexed by frame (actor_list.h).
using ActorList = BasicActorList<Actor>;

struct Story {
  std::vector<Setting> settings;
  ActorList actors;
  EventLog events;
  std::vector<ExpressionEntry> expressions;

  int FrameCount() const { return static_cast<int>(settings.size()); }
};

// The text form of an arrangement could not be read. The message names the offending piece.
class StoryTextError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The player's arrangement.
struct StoryConfig {
  // One entry per frame. Empty means no arrangement at all yet, which Sanitize leaves alone.
  std::vector<Setting> settings;
  std::vector<Actor> placedChars;  // fixedToFrame false

  void CopyFrom(const StoryConfig& other) { *this = other; }

  // Brings the arrangement in line with a level: frame count, settings the level allows, and
  // only actors of the toolbox in slots that exist. Repairs, never rejects.
  void Sanitize(const levels::LevelSpec* spec);

  static StoryConfig FromSpec(const levels::LevelSpec& spec);

  // One line, no spaces: "Castle,Empty,Graveyard|Romeo,0,1|Juliet,0,2|Romeo,2,0".
  // Sorts placedChars by frame, then anchor, as a side effect.
  std::string ToText();

  // Throws StoryTextError for text that has no piece, a piece with fewer than three fields, or
  // a frame or anchor that is not an integer. Unknown names do not fail: a setting becomes
  // Empty, an actor's piece is skipped, as are negative frames and anchors.
  static StoryConfig FromText(std::string_view text);

  bool operator==(const StoryConfig&) const = default;
};

}  // namespace qh::story
