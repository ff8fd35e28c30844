/*
 * Answers who stands in a special slot, who sees whom and which face an actor shows, working each
 * answer out from the story on every call. Slots and sight combine a frame's actor records with
 * its setting, because a slot index means nothing without the setting it belongs to. Masks and the
 * dragon suit are instead folded out of the event log. The two sides meet in CanSeeFace, which
 * finds the mask in the log and then asks whether its wearer's body is in view.
 */
#include "story/presence_queries.h"

#include <array>
#include <utility>

#include "story/event_log.h"
#include "story/plain_queries.h"

namespace qh::story::Solver {
namespace {

// A frame outside the story, such as the toolbox's -1, counts as Empty. That setting has no slots,
// so GetAnchorType then gives Invalid for every index instead of settings being read out of range.
Setting SettingAt(const Story& story, int frame) {
  if (frame < 0 || frame >= story.FrameCount()) return Setting::Empty;
  return story.settings[static_cast<std::size_t>(frame)];
}

// Furniture stands in a slot like a character but is never looked at.
bool IsFurniture(ActorId id) {
  switch (id) {
    case ActorId::Cage_Lever:
    case ActorId::Crown_Stand:
    case ActorId::Throne:
    case ActorId::Forgiveness_Stand:
    case ActorId::Forgiveness_Balcony:
    case ActorId::Wine_Barrel:
    case ActorId::StudyChair:
      return true;
    default:
      return false;
  }
}

// The one dragon suit changes hands with these two events.
ActorId DisguisedAfter(ActorId wearer, const Event& e) {
  // Putting the suit on replaces the wearer even if nobody took it off first, and a
  // Takes_Off_Disguise empties it whoever its source is. Death is not looked at, so a dead wearer
  // keeps the suit.
  if (e.type == ET::Put_On_Disguise) return e.source;
  if (e.type == ET::Takes_Off_Disguise) return ActorId::None;
  return wearer;
}

}  // namespace

ActorId CharacterInPicture(const Story& story, int frame) {
  return FindChar(story, frame, AnchorType::Inside_Picture);
}

ActorId CharacterInLieBalloon(const Story& story, int frame) {
  return FindChar(story, frame, AnchorType::Inside_Lie_Balloon);
}

ActorId CharacterInGrave(const Story& story, int frame) {
  return FindChar(story, frame, AnchorType::Inside_Grave);
}

ActorId MirrorReflecting(const Story& story, int frame) {
  // The setting is checked first, so no other frame can report a reflection. With both slots
  // filled, the one inside the mirror wins over the one looking into it.
  if (SettingAt(story, frame) != Setting::Mirror_Room) return ActorId::None;
  const ActorId inside = FindChar(story, frame, AnchorType::Inside_Mirror);
  return inside != ActorId::None ? inside : FindChar(story, frame, AnchorType::Looking_At_Mirror);
}

bool CanSeeBody(const Story& story, int frame, ActorId seer, ActorId target) {
  const Actor* seen = Find(story, frame, target);
  const Actor* looking = Find(story, frame, seer);
  // Find gives null for an actor with no record in this frame, so this test must come before
  // either anchor is read.
  if (seen == nullptr || looking == nullptr || IsFurniture(target)) return false;
  const Setting setting = SettingAt(story, frame);
  const AnchorType targetSlot = GetAnchorType(setting, seen->anchor);
  if (targetSlot == AnchorType::Inside_Bush || targetSlot == AnchorType::Inside_Mirror)
    return false;
  // The grave blinds only the one lying in it: a target in the grave is still seen by somebody
  // standing next to it.
  return GetAnchorType(setting, looking->anchor) != AnchorType::Inside_Grave;
}

bool CanSeeFace(const Story& story, int frame, ActorId seer, ActorId face) {
  // The mask adds a way to be seen and takes none away. If Tim wears Romeo's mask, Romeo's face is
  // seen where Tim's body is, even when Romeo is absent; failing that, Romeo's own body is tried.
  if (const Event* mask = CurrentMaskEvent(story, frame);
      mask != nullptr && mask->target == face && CanSeeBody(story, frame, seer, mask->source))
    return true;
  return CanSeeBody(story, frame, seer, face);
}

ActorSet CharsICanSee(const Story& story, int frame, ActorId seer) {
  // The few who stand in the frame, taken from the frame's index and put in the order of their
  // first record so far, instead of every character so far looked up in turn.
  if (AnswersThePlainWay(story) || !story.actors.IsIndexed(frame)) return Plain::CharsICanSee(story, frame, seer);
  ActorSet out;
  if (!IsCharacter(seer)) return out;
  const Actor* looking = Find(story, frame, seer);
  const Setting setting = SettingAt(story, frame);
  // Tests on the seer are made once here, since they would empty the whole set; the loop below
  // then repeats only the target's half of CanSeeBody. A change to the sight rules has to be made
  // in both places, or this path and Plain::CharsICanSee will disagree.
  if (looking == nullptr || GetAnchorType(setting, looking->anchor) == AnchorType::Inside_Grave) return out;
  struct Seen {
    std::size_t firstRecord;
    ActorId id;
  };
  // One place per ActorId is enough as long as each standing actor is visited once, so the list
  // needs no heap memory.
  std::array<Seen, util::EnumCount<ActorId>()> seen;
  std::size_t count = 0;
  story.actors.ForEachStanding(frame, [&](ActorId id) {
    if (id == seer || !IsCharacter(id) || IsFurniture(id)) return;
    const AnchorType slot = GetAnchorType(setting, Find(story, frame, id)->anchor);
    if (slot == AnchorType::Inside_Bush || slot == AnchorType::Inside_Mirror) return;
    // The index visits actors in its own order, so each one's first record is kept as the sort key
    // that restores the order of appearance.
    seen[count++] = Seen{story.actors.FirstUntil(id, frame), id};
  });
  // A handful at most: insertion sort, stable.
  for (std::size_t i = 1; i < count; ++i)
    for (std::size_t j = i; j > 0 && seen[j].firstRecord < seen[j - 1].firstRecord; --j) std::swap(seen[j], seen[j - 1]);
  for (std::size_t i = 0; i < count; ++i) out.Add(seen[i].id);
  return out;
}

// The direct form of the same question, which the indexed path must match in members and in order.
// It takes its order from UsedCharsUntil.
ActorSet Plain::CharsICanSee(const Story& story, int frame, ActorId seer) {
  ActorSet out;
  if (!IsCharacter(seer)) return out;
  for (ActorId id : UsedCharsUntil(story, frame))
    if (id != seer && CanSeeBody(story, frame, seer, id)) out.Add(id);
  return out;
}

ActorId CurrentDisguised(const Story& story, int frame) {
  ActorId wearer = ActorId::None;
  // Without a Put_On_Disguise in the story nobody can be wearing the suit, so the log need not be
  // walked.
  if (!MayHave(story, ET::Put_On_Disguise)) return wearer;
  ForEachUntil(story, frame, [&](const Event& e) { wearer = DisguisedAfter(wearer, e); });
  return wearer;
}

bool IsDisguised(const Story& story, int frame, ActorId id) {
  return id == CurrentDisguised(story, frame);
}

// There is one current mask for the whole story: a later Put_Mask_Of replaces it, even when
// somebody else puts it on. Otherwise only the death of the latest wearer ends it. The result
// points into the story's log and must not outlive the story.
const Event* CurrentMaskEvent(const Story& story, int frame) {
  const Event* mask = nullptr;
  ActorId wearer = ActorId::None;
  if (!MayHave(story, ET::Put_Mask_Of)) return mask;
  ForEachUntil(story, frame, [&](const Event& e) {
    if (e.type == ET::Put_Mask_Of) {
      mask = &e;
      wearer = e.source;
    } else if (e.type == ET::Died && e.source == wearer) {
      mask = nullptr;
      wearer = ActorId::None;
    }
  });
  return mask;
}

ActorId CurrentMaskWearer(const Story& story, int frame) {
  const Event* mask = CurrentMaskEvent(story, frame);
  return mask ? mask->source : ActorId::None;
}

ActorId CurrentMaskId(const Story& story, int frame) {
  const Event* mask = CurrentMaskEvent(story, frame);
  return mask ? mask->target : ActorId::None;
}

ActorId ActorFace(const Story& story, int frame, ActorId who) {
  ActorId face = who;
  if (MayHaveAbout(story, who, {ET::Put_Mask_Of})) {
    ForEachAboutUntil(story, frame, who, [&](const Event& e) {
      // The events about an actor include those where he is only the target. Without this test, a
      // mask of his face worn by another would change his own face.
      if (e.source != who) return;
      if (e.type == ET::Put_Mask_Of) {
        face = e.target;
      } else if (e.type == ET::Died && e.frame < frame) {
        // The mask comes off only after the frame in which its wearer dies.
        face = who;
      }
    });
  }
  // The suit hides any mask beneath it, so it is tested last and wins. The test for None is needed
  // because CurrentDisguised also answers None when nobody wears the suit, which would turn None
  // into the dragon.
  if (who != ActorId::None && who == CurrentDisguised(story, frame)) return ActorId::Dragon;
  return face;
}

// Also true in the dragon suit, not only behind a mask, because it compares the actor with
// whatever face ActorFace gives. A mask of the wearer's own face does not count.
bool IsMasked(const Story& story, int frame, ActorId actor) {
  return actor != ActorFace(story, frame, actor);
}

}  // namespace qh::story::Solver
