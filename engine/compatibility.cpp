#include "engine/compatibility.h"

#include "engine/family.h"
#include "story/event_log.h"
#include "story/queries.h"

namespace qh::engine::Solver {

namespace {

// In the bushes a lover resists a suitor once; courted there again by the same one while the
// other is away, she gives in. A spouse never does, and a lover watched from the bush (or
// standing by) stays true.
bool GivesInToASecondCourtship(const Story& story, int frame, ActorId source, ActorId face, ActorId partner) {
  if (frame < 0 || frame >= static_cast<int>(story.settings.size())) return false;
  if (story.settings[static_cast<std::size_t>(frame)] != Setting::Affair) return false;
  if (MarriedWith(story, frame, source) != ActorId::None || IsActive(story, frame, partner)) return false;
  for (const Event& e : story.events)
    if (e.frame >= 0 && e.frame < frame && e.type == ET::Rejects_Love && e.source == source && e.target == face &&
        e.rejectionReason == Compatibility::Faithful)
      return true;
  return false;
}

}  // namespace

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
                        IsHeartbrokenBy(story, frame, source, partner) ||
                        GivesInToASecondCourtship(story, frame, source, face, partner);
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
