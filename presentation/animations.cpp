/*
 * Decides which pictures show an actor or a setting in one frame of a story. GetActorAnimation
 * resolves the mirror reflection, has FillActorAnimationSpec fill a spec, then adds the loop id
 * and the frame count. The fill sets defaults first and then takes one route: hidden, Genesis
 * pair, prop, or ordinary character, the last driven by lookup tables. Later steps overwrite
 * earlier ones, so their order decides the outcome. Picture ids are put together from parts, and
 * many are probed with HasFrames so that a missing variant falls back to a plainer one.
 * GetSettingSpec picks background and template with a similar fallback over layouts.
 */
#include "presentation/animations.h"

#include <algorithm>
#include <cctype>

#include "engine/expressions.h"
#include "engine/traits.h"
#include "platform/log.h"
#include "platform/resources.h"
#include "story/queries.h"

namespace qh::presentation {

using story::AnchorType;
using story::DeathCause;
using story::ET;
namespace Solver = engine::Solver;
using E = Expression;
using namespace PictureTables;

// ---- Picture sources --------------------------------------------------------------------------

bool PictureSource::HasFrames(const std::string& id) const {
  // Asks silently, because probing for variants that do not exist is normal here and should not
  // fill the log.
  const FrameArray frames = GetFrames(id, true);
  return frames->empty() || !(*frames)[0].notFound;
}

int PictureSource::FrameCount(const std::string& id) const {
  // For a missing id this is the frame count of whatever stands in for it, not zero.
  return static_cast<int>(GetFrames(id, true)->size());
}

FrameArray LoaderPictures::GetFrames(const std::string& id, bool silent) const {
  return loader_.GetFrames(id, silent);
}

bool LoaderPictures::HasSettingTemplate(const std::string& path) const {
  // A file without the word SettingContent counts as absent, so FirstLayout moves on to the next
  // layout.
  const auto text = platform::Resources::LoadText(path);
  return text && text->find("SettingContent") != std::string::npos;
}

namespace Animations {

std::string str(ActorId id) { return ActorPrefix(id); }

std::string str(const std::string& text) {
  if (text.empty()) return "error_sprite";
  std::string lowered = text;
  // The lambda takes unsigned char because tolower is undefined for negative char values.
  std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lowered;
}

namespace {

// Everything one fill needs, so the steps below read like the rules they follow.
struct Fill {
  // A reference to the caller's spec: the steps below write straight into it.
  ActorAnimationSpec& spec;
  const Story& story;
  int frame;
  ActorId actor;
  const PictureSource& pictures;
  const AnimationOptions& options;
  Setting setting;
  ExpressionInfo e;
  AnchorType anchor;
  std::string a;  // the actor's prefix

  bool HasBalloon() const { return e.balloonType != BalloonType::None; }
  // Joins prefix and pose with an underscore: prefix "x" and pose "idle" give "x_idle".
  std::string Own(std::string_view pose) const { return a + "_" + std::string(pose); }

  // The first candidate that has frames; the last one tried when none has.
  std::string FirstWithFrames(std::span<const std::string> candidates) const {
    // The result may have no frames when all candidates fail; FillCharacter then replaces it with
    // the idle pose.
    std::string chosen;
    for (const std::string& c : candidates) {
      chosen = Own(c);
      if (pictures.HasFrames(chosen)) break;
    }
    return chosen;
  }

  void SetEmanata(std::string_view id, bool always) {
    // A balloon suppresses the emanata unless the table row insists on it. The z offset is not
    // touched here.
    if (!id.empty() && (always || !HasBalloon())) spec.emanata.anim = std::string(id);
  }
  void SetSharedEmanata(std::string_view id) {
    // An actor facing left leaves the shared picture to its partner, so a pair facing each other
    // does not get it twice. This needs facingLeft to be settled before any fill step runs.
    if (id.empty() || spec.facingLeft) return;
    spec.sharedEmanata.anim = std::string(id);
    spec.sharesEmanataWith = e.lookingAt;
  }
  void CharacterPupils() {
    spec.pupilState = e.lookingAt != ActorId::None ? PupilState::Staring_At_Actor : PupilState::Staring_At_Front;
  }
};

bool IsOneOf(AnchorType t, std::initializer_list<AnchorType> set) {
  return std::find(set.begin(), set.end(), t) != set.end();
}

// Characters turn by their place in the row, so that those on the right look inwards. Of two,
// index 1 faces left; of three, index 2; of four or more, index 2 and up. In the dragon's lair
// index 1 faces left as well.
bool FacingLeft(const Fill& f) {
  bool left = false;
  if (story::IsCharacter(f.actor)) {
    const int q = story::Solver::GetAnchorQuantity(f.setting);
    const int i = story::Solver::GetAnchorIndexForActor(f.story, f.frame, f.actor);
    const bool lair = f.setting == Setting::DragonsLair;
    if (q == 2)
      left = i == 1;
    else if (q == 3)
      left = i == 2 || (lair && i == 1);
    else
      left = (lair && i == 1) || (q > 3 && i > 1);
  }
  // These two settings turn everyone, props included, except the actor at the named anchor.
  return left || (f.setting == Setting::Gallows && f.anchor != AnchorType::Sitting_On_Throne) ||
         (f.setting == Setting::Mirror_Room && f.anchor != AnchorType::Looking_At_Mirror);
}

// Builds the id without checking that it has frames; the grave case does that and falls back to
// the "_normal" icon.
std::string TombIcon(const Fill& f, ActorId corpse) {
  const std::string c = str(corpse);
  std::string suffix = "_normal";
  switch (Solver::GetDeathCause(f.story, f.frame, corpse)) {
    case DeathCause::Stabbed:
    case DeathCause::Beheading: suffix = "_killed"; break;
    case DeathCause::Fright: suffix = "_scared"; break;
    case DeathCause::Alcohol:
    case DeathCause::Suicide: suffix = "_suicide"; break;
    default: break;
  }
  return "tomb_icon_" + c + suffix;
}

// Props and the special actors; false for an ordinary character.
bool FillProp(Fill& f) {
  // Pictures are chosen from the actor's expression and the state of the story. Where an
  // expression matches none of a case's conditions, the body keeps the idle id that
  // FillActorAnimationSpec set beforehand.
  ActorAnimationSpec& s = f.spec;
  const Story& story = f.story;
  const int frame = f.frame;
  const E e = f.e.type;
  switch (f.actor) {
    case ActorId::Dragon:
      s.body.anim = Solver::IsDead(story, frame, ActorId::Dragon) ? "realdragon_dead" : "realdragon_idle";
      return true;
    case ActorId::Picture: {
      // The painting's own picture contains its occupant, which is why FillActorAnimationSpec
      // hides a character placed inside it.
      const ActorId inside = Solver::FindChar(story, frame, AnchorType::Inside_Picture);
      s.body.anim = inside != ActorId::None ? "painting_" + str(inside) : "painting_empty";
      return true;
    }
    case ActorId::Cage_Lever:
      s.zOffset = -1;
      if (e == E::Cage_Lever_Closing) s.body.anim = "lever_down";
      if (e == E::Cage_Lever_Closed) s.body.anim = "lever_down_idle";
      if (e == E::Cage_Lever_Opening) s.body.anim = "lever_up";
      if (e == E::Cage_Lever_Open) s.body.anim = "lever_up_idle";
      return true;
    case ActorId::Grave: {
      // The idle pose is replaced too, since the default built from the prefix is not the picture
      // a grave rests in.
      s.body.anim = s.idlePoseId = "tomb_clean";
      s.body.flippedAsset = true;
      const ActorId corpse = Solver::FindChar(story, frame, AnchorType::Inside_Grave);
      // An empty grave stops here: no icon, and the shader stays still.
      if (corpse == ActorId::None) return true;
      s.animateShader = true;
      s.graveCorpse.zOffset = 1;
      s.graveCorpse.anim = TombIcon(f, corpse);
      if (f.options.tunedForVideoRecording && !Solver::HeartbrokenBy(story, frame, corpse).Empty()) {
        s.graveCorpse.anim = "tomb_icon_" + str(corpse) + "_suicide";
        s.emanata.anim = "emanata_heart_broken";
      }
      // Comes after both ways of choosing the icon, so it covers the override above as well.
      if (!f.pictures.HasFrames(s.graveCorpse.anim)) s.graveCorpse.anim = "tomb_icon_" + str(corpse) + "_normal";
      return true;
    }
    case ActorId::Cage:
      s.zOffset = -2;
      s.body.anim = "cage";
      s.bodyFront = {"cage_floor", 2};
      // The closed back is added only while the cage is empty.
      if (Solver::FindChar(story, frame, AnchorType::Inside_Cage) == ActorId::None)
        s.cageBars = {"cage_close_back", -3};
      return true;
    case ActorId::Bush:
      s.body = {"bush", -10};
      s.bodyFront = {"bush_top", 3};
      return true;
    case ActorId::Crown_Stand:
      if (e == E::Stand_Without_Crown) s.body.anim = "stand_empty";
      if (e == E::Stand_With_Crown) s.body.anim = "stand_with_crown";
      return true;
    case ActorId::Throne:
      s.body = {"throne", Solver::IsThroneOccupied(story, frame) ? 1 : -1};
      return true;
    case ActorId::Mirror:
      s.body = {"mirror", -1};
      s.bodyFront = {"mirror_body_front", 1};
      return true;
    case ActorId::CellarShelf:
      s.body = {"poisonstand_idle", -1};
      // Each matching event overwrites the body, so the last one in the list decides. A ghost
      // doing the poisoning gets a picture of its own.
      for (const story::Event* ev : Solver::EventsAt(story, frame)) {
        if (ev->type == ET::PoisonsWineFor)
          s.body.anim = Solver::IsGhost(story, frame, ev->source) ? "poisonstand_paranormalactivity" : "poisonstand_empty";
        if (ev->type == ET::DrinksPoisonFromShelfFor) s.body.anim = "poisonstand_empty";
      }
      return true;
    case ActorId::Forgiveness_Stand: s.body.anim = "prayerchair"; return true;
    case ActorId::Forgiveness_Balcony:
      s.body = {"balcony", 1};
      s.facingLeft = true;
      return true;
    case ActorId::Wine_Barrel:
      s.body.anim = Solver::HasEvent(story, frame, ET::GotDrunk) ? "cask_empty" : "cask_full";
      return true;
    case ActorId::Lie_Death_Balloon:
    case ActorId::Lie_Slander_Balloon: {
      const bool death = f.actor == ActorId::Lie_Death_Balloon;
      s.body = death ? ActorDetailSpec{"lie_balloon_death"} : ActorDetailSpec{"lie_balloon", 1};
      const ActorId subject = Solver::FindChar(story, frame, AnchorType::Inside_Lie_Balloon);
      // The subject appears as an icon on the balloon, while the character itself is hidden by
      // FillActorAnimationSpec.
      if (subject != ActorId::None) s.liedAbout = {"tomb_icon_" + str(subject) + "_normal", death ? 1 : 2};
      return true;
    }
    case ActorId::Treasure_Chest: {
      const story::TreasureState t = Solver::GetTreasureState(story, frame);
      s.body.anim = t.isChestLocked ? "treasure_closed" : "treasure_open";
      // Runs after the lock test, so a robbed chest looks empty whether or not it is locked.
      if (t.lastStolenBy != ActorId::None) s.body.anim = "treasure_empty";
      s.body.flippedAsset = true;
      return true;
    }
    case ActorId::God:
      s.zOffset = -1;
      s.castsGroundShadows = false;
      s.animateShader = true;
      if (e == E::God_Neutral) s.body.anim = "god_neutral";
      if (e == E::God_Sad) s.body.anim = "god_sad_left";
      if (e == E::God_Angry) s.body.anim = "god_angry_left";
      if (e == E::God_Disappointed) s.body.anim = "god_disappointed";
      if (e == E::God_Happy) s.body.anim = "god_happy";
      return true;
    case ActorId::Hourglass: s.body.anim = "clock"; return true;
    case ActorId::TreeOfLife:
      s.zOffset = -1;
      s.body.anim = "appletree_empty";
      s.body.flippedAsset = true;
      // The snake's pictures are tree pictures too, so showing both would draw the tree twice.
      if (Solver::IsSnakeInTree(story, frame)) s.invisible = true;
      return true;
    case ActorId::Snake:
      s.castsGroundShadows = false;
      f.CharacterPupils();
      // Any expression other than these two shows the idle picture.
      s.body.anim = e == E::Offers_Apple_Successfully ? "appletree_eaten"
                    : e == E::Laughing_At             ? "appletree_laugh"
                                                      : "appletree_idle";
      return true;
    case ActorId::Guillotine:
      s.body.anim = e == E::Guillotine_Killing ? "guillotine_kill" : "guillotine_up";
      return true;
    case ActorId::Basket: s.body = {"basket", 1}; return true;
    case ActorId::Disguise_Dresser:
      s.zOffset = -1;
      if (e == E::Dresser_Taking_Off_Suit) s.body.anim = "dragondresser_undress";
      if (e == E::Dresser_With_Suit) s.body.anim = "dragondresser_full";
      if (e == E::Dresser_Putting_On_Suit || e == E::Dresser_Empty) s.body.anim = "dragondresser_empty";
      s.body.flippedAsset = true;
      return true;
    case ActorId::MaskHolder: s.body.anim = "dragondresser_empty"; return true;
    case ActorId::Bones: s.body.anim = "bones"; return true;
    case ActorId::CellarTable:
      s.body.anim = e == E::Table_PoisonBeingDrunk ? "drinktable_poison_drunk"
                    : e == E::Table_PoisonIdle     ? "drinktable_poison_idle"
                                                   : "drinktable_wine_idle";
      return true;
    case ActorId::StudyChair:
      s.body.anim = "studychair";
      s.zOffset = -4;
      return true;
    default: break;
  }
  // False only for characters, which sends them on to FillCharacter. A prop without a case above
  // is finished here.
  return !story::IsCharacter(f.actor);  // props not listed keep {a}_idle
}

// The Genesis pair: its own poses and balloons.
void FillGenesis(Fill& f) {
  // Genesis actors skip FillCharacter, so its crown, old-age and balloon table steps do not apply
  // to them.
  ActorAnimationSpec& s = f.spec;
  f.CharacterPupils();
  const bool inTree = Solver::FindChar(f.story, f.frame, AnchorType::TreeOfLifePlaceholder) == f.actor;
  const GenesisRow* chosen = nullptr;
  // The first row that fits both expression and place wins. A row tied to a place must therefore
  // stand before a general row for the same expression, or it would not be reached.
  for (const GenesisRow& row : GenesisRows()) {
    if (std::find(row.expressions.begin(), row.expressions.end(), f.e.type) == row.expressions.end()) continue;
    if (row.place == GenesisPlace::Tree && !inTree) continue;
    if (row.place == GenesisPlace::Judgment && f.setting != Setting::Judgment) continue;
    chosen = &row;
    break;
  }
  if (!chosen) {
    s.body.anim = f.Own("idle");
  } else {
    // The last override that applies wins: the common pose, then Eve's, then the pose for two or
    // more apples, which replaces Eve's as well.
    std::string_view pose = chosen->pose;
    if (f.actor == ActorId::EveGen && !chosen->evePose.empty()) pose = chosen->evePose;
    if (!chosen->secondApplePose.empty() && Solver::GetApplesEaten(f.story, f.frame, f.actor) >= 2)
      pose = chosen->secondApplePose;
    if (chosen->place == GenesisPlace::Tree) {
      // The tree is part of this picture, hence the different prefix and no ground shadow of its
      // own.
      s.body.anim = "appletree_" + f.Own(pose);
      s.castsGroundShadows = false;
    } else if (chosen->memberName) {
      // These pictures are named after the enum member instead of the actor's prefix.
      s.body.anim = util::EnumName(f.actor) + "_" + std::string(pose);
    } else {
      s.body.anim = f.Own(pose);
    }
    if (chosen->staringAtFeet) s.pupilState = PupilState::Staring_At_Feet;
    f.SetEmanata(chosen->emanata, chosen->emanataAlways);
    f.SetSharedEmanata(chosen->sharedEmanata);
  }
  // Only these two balloon types are drawn for the pair; any other leaves frame and icon unset.
  if (f.e.balloonType == BalloonType::Lonely) {
    s.balloonFrame = {"thought_balloon", 4};
    s.balloonIcon = {"icon_heart_empty", 5};
  } else if (f.e.balloonType == BalloonType::TemptingWithApple) {
    s.balloonFrame = {"dialog_balloon", 4};
    s.balloonIcon = {"icon_apple", 5};
  }
}

// Body choice goes from most to least specific: a fixed picture id, then a fixed id for the
// disguised actor, then poses under the actor's own prefix. The remaining columns of the row apply
// whichever of these was taken.
void FillFromExpressionTable(Fill& f) {
  ActorAnimationSpec& s = f.spec;
  const ExpressionRow* row = FindExpressionRow(f.e.type);
  if (!row) return;  // keeps {a}_idle
  const bool disguised = Solver::CurrentDisguised(f.story, f.frame) == f.actor;
  // Fixed ids are used as they stand, without the actor's prefix and without a probe here.
  if (!row->absolute.empty()) {
    s.body.anim = std::string(row->absolute);
  } else if (disguised && !row->disguisedAbsolute.empty()) {
    s.body.anim = std::string(row->disguisedAbsolute);
  } else {
    std::vector<std::string> candidates;
    switch (row->rule) {
      case BodyRule::MaskedFace:
        // Still goes through Own, so the file name starts with the wearer's prefix followed by the
        // mask.
        candidates.push_back("masked_" + util::EnumName(Solver::CurrentMaskId(f.story, f.frame)));
        break;
      case BodyRule::LoveVillain: candidates.push_back(f.actor == ActorId::Tim ? "love_villain" : "love"); break;
      case BodyRule::StudyChairWasted:
        candidates.push_back(f.anchor == AnchorType::StudyChair ? "drink_wasted" : "sleep");
        break;
      case BodyRule::Candidates:
        // Unused slots in the row are empty; without the test they would become ids ending in a
        // bare underscore.
        for (std::string_view c : row->candidates)
          if (!c.empty()) candidates.emplace_back(c);
        break;
    }
    s.body.anim = f.FirstWithFrames(candidates);
  }
  // Optional columns: when unset, the pupils from CharacterPupils and the existing z offset stay.
  if (row->pupils) s.pupilState = *row->pupils;
  if (row->zOffset) s.zOffset = *row->zOffset;
  s.body.noAnimation = row->noAnimation;
  s.sittingOnThroneHack = row->sittingOnThrone;
  if (!row->bodyFront.empty()) s.bodyFront = {std::string(row->bodyFront), row->bodyFrontZ};
  // The balloon test inside uses the expression's balloon type, so it works although the balloon
  // itself is filled later.
  f.SetEmanata(row->emanata, row->emanataAlways);
  f.SetSharedEmanata(row->sharedEmanata);
}

void FillBush(Fill& f) {
  ActorAnimationSpec& s = f.spec;
  s.body.zOffset = -1;
  // The first row listing the expression wins; with no such row the idle pose set earlier remains.
  for (const BushRow& row : BushRows()) {
    if (std::find(row.expressions.begin(), row.expressions.end(), f.e.type) == row.expressions.end()) continue;
    s.body.anim = f.Own(row.pose);
    if (row.staringAtScreen) s.pupilState = PupilState::Staring_At_Screen;
    f.SetEmanata(row.emanata, row.emanataAlways);
    return;
  }
}

void FillBalloon(Fill& f) {
  const BalloonRow* row = FindBalloonRow(f.e.balloonType);
  // A type without a row draws no balloon at all.
  if (!row) return;
  ActorAnimationSpec& s = f.spec;
  const std::string c = str(f.e.balloonCharacter);
  s.balloonFrame = {std::string(BalloonFrameId(row->frame)), 4};
  // For character prefix "x" and suffix "_sad" this gives "icon_x_sad"; if that has no frames, the
  // fallback below gives "x_icon". A row without a suffix names its icon directly.
  std::string icon = !row->characterSuffix.empty() ? "icon_" + c + std::string(row->characterSuffix) : std::string(row->icon);
  // Replaces whatever the row asked for when the subject is the chest.
  if (f.e.balloonCharacter == ActorId::Treasure_Chest) icon = "icon_chest_open";
  if (f.e.balloonCharacter != ActorId::None && !icon.empty() && !f.pictures.HasFrames(icon)) icon = c + "_icon";
  s.balloonIcon = {icon, 5};
}

void FillCharacter(Fill& f) {
  ActorAnimationSpec& s = f.spec;
  // Set first, so that a table row can still override it.
  f.CharacterPupils();
  // A werewolf bypasses the bush and expression tables. Expressions other than the three named
  // here leave it in its ordinary idle pose.
  if (Solver::IsWerewolf(f.story, f.frame, f.actor)) {
    if (f.e.type == E::Idle || f.e.type == E::Murdering) {
      s.body.anim = "werewolf_idle";
    } else if (f.e.type == E::TurningIntoMonster) {
      const std::string candidates[] = {"transforming"};
      s.body.anim = f.FirstWithFrames(candidates);
    }
  } else if (f.anchor == AnchorType::Inside_Bush) {
    FillBush(f);
  } else {
    FillFromExpressionTable(f);
  }
  // The single safety net for all three branches. It has to precede the old-age step, which
  // appends to an id that should already be the final one.
  if (!f.pictures.HasFrames(s.body.anim)) s.body.anim = f.Own("idle");
  // With "x_sleep" chosen, an old actor gets "x_sleep_old" if that exists and keeps "x_sleep"
  // otherwise.
  if (engine::Solver::Age(f.story, f.frame, f.actor) == story::ActorAge::Old && f.pictures.HasFrames(s.body.anim + "_old"))
    s.body.anim += "_old";
  if (Solver::IsCrowned(f.story, f.frame, f.actor)) {
    s.crown = {"crown", -1};
    // The crowning animation plays only in the frame where this actor takes the crown; in later
    // frames the plain crown shows.
    for (const story::Event* ev : Solver::CrownedEvents(f.story, f.frame))
      if (ev->type == ET::Takes_Crown_From && ev->frame == f.frame && ev->source == f.actor) s.crown.anim = "crown_crowning";
  }
  // Replaces the default offset of 1, and must come after the branches that may set an emanata.
  if (s.emanata.IsSet()) s.emanata.zOffset = 4;
  if (f.HasBalloon()) FillBalloon(f);
}

// Reads the markers of the body's frames, so it must run once the body id is final.
void FillPupils(Fill& f) {
  ActorAnimationSpec& s = f.spec;
  const bool vampire = Solver::IsVampire(f.story, f.frame, f.actor);
  const FrameArray frames = f.pictures.GetFrames(s.body.anim, true);
  // One entry per body frame, at the same index; an empty entry means that frame has no pupil.
  // Three frames with a marker only in the middle one give empty, id, empty.
  s.pupilSpriteIds.assign(frames->size(), std::string());
  for (std::size_t i = 0; i < frames->size(); ++i)
    for (const FrameDetail& d : (*frames)[i].details)
      if (d.id.starts_with("pupil")) s.pupilSpriteIds[i] = vampire ? "pupil_vampire" : d.id;
}

}  // namespace

void FillActorAnimationSpec(ActorAnimationSpec& spec, const Story& story, int frame, ActorId actor,
                            const PictureSource& pictures, const AnimationOptions& options) {
  // Starts from a blank spec, so nothing from an earlier use of the object survives.
  spec = ActorAnimationSpec{};
  // A frame outside the story gets the empty setting instead of an index past the end.
  const Setting setting =
      frame >= 0 && frame < story.FrameCount() ? story.settings[static_cast<std::size_t>(frame)] : Setting::Empty;
  // Initialised by position, so the values must stay in the order of the fields in Fill.
  Fill f{spec,
         story,
         frame,
         actor,
         pictures,
         options,
         setting,
         Solver::GetExpression(story, frame, actor),
         Solver::GetAnchorForActor(story, frame, actor),
         str(actor)};
  const bool character = story::IsCharacter(actor);
  const AnchorType t = f.anchor;
  const bool noShadowSlot =
      IsOneOf(t, {AnchorType::Inside_Bush, AnchorType::Inside_Grave, AnchorType::Inside_Cage, AnchorType::Inside_Picture,
                  AnchorType::Sitting_On_Throne, AnchorType::Amnesiac, AnchorType::Remorseful,
                  AnchorType::Miracle_Receiver, AnchorType::AgingCharacter, AnchorType::StudyChair,
                  AnchorType::Listening_To_Confession});
  // Props start without a ground shadow. The fill steps can take the shadow away but do not grant
  // it.
  spec.castsGroundShadows = !noShadowSlot && f.e.type != E::Severed_Head && character;
  spec.isGhost = Solver::IsGhost(story, frame, actor);
  spec.originalExpression = f.e;
  spec.animateShader = character;
  spec.facingLeft = FacingLeft(f);
  // Must precede the fills: they rely on this default whenever they find nothing better.
  spec.body.anim = spec.idlePoseId = f.Own("idle");
  spec.emanata.zOffset = 1;

  // These places show their occupant through the prop's own picture or icon, so the character's
  // body would be a second copy.
  const bool hiddenByProp =
      character && IsOneOf(t, {AnchorType::Inside_Grave, AnchorType::Inside_Picture, AnchorType::Inside_Lie_Balloon});
  if (f.e.type == E::Invisible || hiddenByProp) {
    // Hidden actors skip the fill steps and keep the idle body id.
    spec.invisible = true;
  } else if (actor == ActorId::AdamGen || actor == ActorId::EveGen) {
    FillGenesis(f);
  } else if (!FillProp(f)) {
    FillCharacter(f);
  }
  // Runs for hidden characters as well, using the idle body's frames.
  if (character) FillPupils(f);
}

void FillActorAnimationAsEmpty(ActorAnimationSpec& spec, const Story&, int) {
  spec = ActorAnimationSpec{};
  // The body still names a picture, so code that expects one to be set has something to use.
  spec.body.anim = "empty_sprite";
  spec.invisible = true;
}

ActorAnimationSpec GetActorAnimation(const Story& story, int frame, ActorId actor, const PictureSource& pictures,
                                     const AnimationOptions& options) {
  ActorAnimationSpec spec;
  if (actor == ActorId::Mirror_Reflection) {
    const ActorId reflected = Solver::MirrorReflecting(story, frame);
    // Nothing is reflected while a character stands inside the mirror itself.
    if (reflected != ActorId::None && Solver::FindChar(story, frame, AnchorType::Inside_Mirror) == ActorId::None) {
      // Filled under the reflected actor's own id, so the reflection takes its pose, age and crown
      // from that actor.
      FillActorAnimationSpec(spec, story, frame, reflected, pictures, options);
      // Set after the fill, which would otherwise reset it along with the rest of the spec.
      spec.body.flippedAsset = true;
      spec.emanata.anim.clear();
    } else {
      FillActorAnimationAsEmpty(spec, story, frame);
    }
  } else {
    FillActorAnimationSpec(spec, story, frame, actor, pictures, options);
  }
  // A body "x_sleep" loops with "x_sleep_loop" if that has frames; otherwise the loop id stays as
  // the spec's default.
  if (spec.body.IsSet() && pictures.HasFrames(spec.body.anim + "_loop")) spec.loopAnimationId = spec.body.anim + "_loop";
  // The longest of the listed details sets the length: a body of 12 frames with an emanata of 20
  // gives 20.
  spec.totalFrames = 0;
  for (const ActorDetailSpec* d : {&spec.body, &spec.bodyFront, &spec.cageBars, &spec.face, &spec.mask, &spec.liedAbout,
                                   &spec.emanata, &spec.graveCorpse, &spec.balloonFrame, &spec.balloonIcon, &spec.crown,
                                   &spec.eye, &spec.eyeTarget, &spec.pictureIcon})
    if (d->IsSet()) spec.totalFrames = std::max(spec.totalFrames, pictures.FrameCount(d->anim));
  return spec;
}

std::vector<NamedDetail> Details(const ActorAnimationSpec& s) {
  // The entries point into `s`, so the list is usable only while that spec lives and must not be
  // taken from a temporary.
  return {{"body", &s.body},
          {"bodyFront", &s.bodyFront},
          {"face", &s.face},
          {"mask", &s.mask},
          {"liedAbout", &s.liedAbout},
          {"emanata", &s.emanata},
          {"sharedEmanata", &s.sharedEmanata},
          {"graveCorpse", &s.graveCorpse},
          {"balloonFrame", &s.balloonFrame},
          {"balloonIcon", &s.balloonIcon},
          {"crown", &s.crown},
          {"eye", &s.eye},
          {"pictureIcon", &s.pictureIcon},
          {"eyeTarget", &s.eyeTarget},
          {"cageBars", &s.cageBars}};
}

// ---- Settings ---------------------------------------------------------------------------------

namespace {

// The asked layout first, then the fixed order of replacements; the first that exists wins.
template <class Exists>
std::string FirstLayout(const std::string& base, const std::string& suffix, const std::string& what, Exists exists,
                        bool* fellBack) {
  // Index 0 is the layout asked for, which is how the loop below tells a hit from a fallback.
  std::vector<std::string> tries = {base + "_" + suffix};
  for (std::string_view s : LayoutFallbacks()) tries.push_back(base + "_" + std::string(s));
  for (std::size_t i = 0; i < tries.size(); ++i) {
    if (!exists(tries[i])) continue;
    if (i > 0) {
      platform::LogWarning(what + " " + tries[0] + " did not exist so we picked " + tries[i]);
      // Set only on a fallback and not cleared otherwise, so the caller's initial value stands for
      // a direct hit.
      if (fellBack) *fellBack = true;
    }
    return tries[i];
  }
  // Empty when no layout exists at all; nothing is logged for that here.
  return {};
}

}  // namespace

SettingAnimationSpec GetSettingSpec(const Story& story, int frame, const std::string& layoutSuffix,
                                    const PictureSource& pictures) {
  SettingAnimationSpec spec;
  if (frame < 0 || frame >= story.FrameCount()) return spec;
  const Setting setting = story.settings[static_cast<std::size_t>(frame)];
  // The enum value is the row number, so the table must keep the order of the enum. A value past
  // its end gives an untouched spec.
  const auto value = static_cast<std::size_t>(setting);
  if (value >= SettingRows().size()) return spec;
  const SettingRow& row = SettingRows()[value];
  std::string background(row.background);
  // The lit background is chosen before the layout search, so its layouts are the ones tried.
  if (setting == Setting::Miracle && Solver::HasEvent(story, frame, ET::Received_Miracle_Cure))
    background = std::string(row.backgroundWhenLit);
  if (setting == Setting::LoveNight && Solver::IsDraculaAlive(story, frame)) background = std::string(row.backgroundWhenLit);
  spec.backgroundId = FirstLayout(
      background, layoutSuffix, "Background", [&](const std::string& id) { return pictures.HasFrames(id); }, nullptr);
  // Unlike the background, a replaced template is reported in the spec: its anchor points belong
  // to another layout, and the flag asks for them to be computed proportionally.
  spec.templateId = FirstLayout(
      "settings/" + std::string(row.templateName), layoutSuffix, "Template",
      [&](const std::string& path) { return pictures.HasSettingTemplate(path); }, &spec.computeProportionalAnchorPoints);
  return spec;
}

std::string GetSettingToolIcon(Setting setting) {
  const auto value = static_cast<std::size_t>(setting);
  // The same row-by-enum lookup as in GetSettingSpec, with the error picture for a value outside
  // the table.
  if (value >= SettingRows().size()) return "error_sprite";
  return std::string(SettingRows()[value].toolIcon);
}

std::string GetActorToolIcon(ActorId id, const PictureSource& pictures) {
  // Tries "toolbox_x" for prefix "x", then "toolbox_x_regular", and settles for the error picture.
  const std::string plain = "toolbox_" + str(id);
  if (pictures.HasFrames(plain)) return plain;
  if (pictures.HasFrames(plain + "_regular")) return plain + "_regular";
  return "error_sprite";
}

}  // namespace Animations
}  // namespace qh::presentation
