/*
 * Answers questions about characters and anchors from fixed tables and from the story so far.
 * Gender, envy and abstract settings depend on the argument alone. Orientation and immortality
 * both follow from IsVampire, age from the event log, and placement from the frame's setting, cage
 * state and actor records.
 */
#include "engine/traits.h"

#include "story/queries.h"
#include "story/event_log.h"

namespace qh::engine::Solver {

namespace {

// A frame outside the story reads as Empty, so callers need no range check of their own.
Setting SettingOf(const Story& story, int frame) {
  if (frame < 0 || frame >= story.FrameCount()) return Setting::Empty;
  return story.settings[static_cast<std::size_t>(frame)];
}

}  // namespace

bool IsPlaceable(const Story& story, int frame, int anchor, ActorId id) {
  const Setting setting = SettingOf(story, frame);
  const AnchorType type = GetAnchorType(setting, anchor);
  // The tree's answer is final: the cage and twin tests below are not reached for it.
  if (type == AnchorType::TreeOfLifePlaceholder) return id == ActorId::Snake;
  if (type == AnchorType::Inside_Cage) {
    const CageState cage = GetCageState(story, frame);
    if (cage == CageState::Closed || cage == CageState::Opening) return false;
  }
  bool fixedTwin = false;
  story.actors.ForEachInFrame(frame, [&](std::size_t, const story::Actor& a) {
    // This relies on a returned true ending the walk, since a further record would overwrite
    // fixedTwin.
    return fixedTwin = a.id == id && a.fixedToFrame;
  });
  return !fixedTwin && CanAnchorTypeHoldCharacters(setting, anchor);
}

bool IsSettingAbstract(Setting setting) {
  return setting == Setting::Amnesia || setting == Setting::Remorse;
}

Gender GetGender(ActorId id) {
  switch (id) {
    case ActorId::Princess: case ActorId::Queen: case ActorId::Juliet: case ActorId::EveGen:
    case ActorId::Ligeia: case ActorId::Eleonora: case ActorId::Mina: case ActorId::Eve:
    case ActorId::Maid: case ActorId::Mary: case ActorId::Elizabeth: case ActorId::Cecilia:
    case ActorId::Delila: case ActorId::Thief:
      return Gender::Female;
    case ActorId::King: case ActorId::Executioner: case ActorId::Knight: case ActorId::Quasi:
    case ActorId::Romeo: case ActorId::Merchant: case ActorId::Memento: case ActorId::Othello:
    case ActorId::Iago: case ActorId::Priest: case ActorId::Dracula: case ActorId::AdamGen:
    case ActorId::Edgar: case ActorId::VanHelsing: case ActorId::Jonathan: case ActorId::Tim:
    case ActorId::Adam: case ActorId::Prince: case ActorId::Lucas: case ActorId::Bernard:
    case ActorId::Albert: case ActorId::Bennett: case ActorId::Casanova:
      return Gender::Male;
    // Anyone not listed above, such as the Snake or the Dragon, is Other, so a new character needs
    // a case to get another gender.
    default:
      return Gender::Other;
  }
}

SexualOrientation GetSexualOrientation(const Story& story, int frame, ActorId id) {
  return IsVampire(story, frame, id) ? SexualOrientation::Asexual : SexualOrientation::Bisexual;
}

ActorAge Age(const Story& story, int frame, ActorId id) {
  // A shortcut that must not change the answer: the types listed here have to cover those the walk
  // below looks for.
  if (!MayHaveAbout(story, id, {ET::Character_Ages})) return ActorAge::Young;
  // Ageing is not undone: a character who ages in frame 2 is Young in frame 1 and Old in frame 3.
  const bool aged = HasEventUntil(story, frame, [id](const story::Event& e) {
    return e.type == ET::Character_Ages && e.source == id;
  });
  return aged ? ActorAge::Old : ActorAge::Young;
}

bool IsImmortal(const Story& story, int frame, ActorId id) { return IsVampire(story, frame, id); }

bool IsEnvious(ActorId id) { return id == ActorId::Tim; }

}  // namespace qh::engine::Solver
