#include "engine/compatibility.h"

#include "engine/family.h"
#include "story/event_log.h"
#include "story/queries.h"

namespace qh::engine::Solver {

Compatibility GetLoveCompatibility(const Story& story, int frame, ActorId source, ActorId target) {
  const ActorId face = ActorFace(story, frame, target);
  if (Fears(story, frame, source, face)) return Compatibility::FearYou;
  if (BelievesAreRelated(story, frame, source, face)) return Compatibility::Incestuous;
  // The Queen is unimpressed by anyone but her love, and a mask does not fool her.
  if (source == ActorId::Queen && !IsInLoveWith(story, frame, ActorId::Queen, target))
    return Compatibility::Unimpressed;
  if (Hates(story, frame, source, face, HateReason::None)) return Compatibility::HateYou;
  if (BelievesIsCriminal(story, frame, source, face)) return Compatibility::FearYou;
  // Dracula is never held back by a spouse.
  if (source != ActorId::Dracula) {
    ActorId partner = MarriedWith(story, frame, source);
    if (partner == ActorId::None) partner = HavingAnAffairWith(story, frame, source);
    if (partner != ActorId::None && face != partner) {
      const bool free = BelievesIsDead(story, frame, source, partner) ||
                        IsHeartbrokenBy(story, frame, source, partner);
      return free ? Compatibility::Compatible : Compatibility::Faithful;
    }
  }
  const SexualOrientation orientation = GetSexualOrientation(story, frame, source);
  const bool sameGender = GetGender(source) == GetGender(face);
  if (orientation == SexualOrientation::Asexual) return Compatibility::Unimpressed;
  if ((orientation == SexualOrientation::Homosexual && !sameGender) ||
      (orientation == SexualOrientation::Heterosexual && sameGender))
    return Compatibility::Mispaired;
  return Compatibility::Compatible;
}

Compatibility GetMarriageCompat(const Story& story, int frame, ActorId me, ActorId other) {
  const ActorId face = ActorFace(story, frame, other);
  if (GetSexualOrientation(story, frame, me) == SexualOrientation::Heterosexual &&
      GetGender(me) == GetGender(face))
    return Compatibility::Mispaired;
  if (Fears(story, frame, me, face)) return Compatibility::FearYou;
  if (BelievesAreRelated(story, frame, me, face)) return Compatibility::Incestuous;
  const ActorId spouse = MarriedWith(story, frame, me);
  if (spouse != ActorId::None && face != spouse) return Compatibility::AlreadyMarried;

  const bool ambitious = me == ActorId::Elizabeth || me == ActorId::Queen;
  const bool meCrowned = IsCrowned(story, frame, me);
  const bool otherCrowned = IsCrowned(story, frame, other);  // the crown itself, not the face
  // The hand of a queen is the prize for the one who slew the dragon, as much as a crown or a
  // hoard is: the hero himself, whatever face he shows at the altar.
  const bool dragonSlayer =
      other != ActorId::None && HasEventUntil(story, frame, [other](const Event& e) {
        return e.type == ET::SlainDragon && e.source == other;
      });
  if (ambitious && ((!meCrowned && otherCrowned) || dragonSlayer ||
                    (other != ActorId::None && BelievesHasTreasure(story, frame, me) == other)))
    return Compatibility::Compatible;
  if (Hates(story, frame, me, face, HateReason::None)) return Compatibility::HateYou;
  if (ambitious && meCrowned && !IsInLoveWith(story, frame, me, other)) return Compatibility::Unimpressed;
  if (me == ActorId::Tim && !meCrowned && otherCrowned) return Compatibility::Compatible;
  return IsInLoveWith(story, frame, me, face) ? Compatibility::Compatible : Compatibility::Unimpressed;
}

}  // namespace qh::engine::Solver
