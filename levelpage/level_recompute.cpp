// Solving the arrangement again and rebuilding the page from the story; the goals' stars; the
// progress; and the per-frame driver that orders input, recomputation and animation.
#include <algorithm>
#include <cmath>

#include "animation/quillhaven_animations.h"
#include "engine/solver.h"
#include "engine/traits.h"
#include "levelpage/level_page.h"
#include "levels/campaign.h"
#include "levels/texts.h"
#include "platform/log.h"
#include "presentation/scene_utils.h"
#include "story/life_queries.h"
#include "story/possession_queries.h"
#include "util/text.h"

namespace qh::levelpage {

namespace QA = animation::QuillhavenAnimations;
using animation::AnimationBehavior;
using presentation::TemplateComponentType;
using story::Actor;
using story::AnchorType;
using story::LevelID;
using story::StoryConfig;

namespace {
constexpr const char* kActorHolderTemplate = "scenes/actor_holder";

bool IsGoalOf(const std::vector<levels::LevelGoalSpec>& goals, const std::string& id) {
  return std::any_of(goals.begin(), goals.end(), [&](const levels::LevelGoalSpec& g) { return g.id == id; });
}

// With equal counts it is enough to look for a's goals in b, provided neither set lists a goal
// twice: {x, y} against {x, z} has equal counts but fails at y. Two empty results count as the
// same.
bool SameGoals(const levels::EvaluatorResult& a, const levels::EvaluatorResult& b) {
  if (a.goals.Count() != b.goals.Count()) return false;
  for (const std::string& g : a.goals)
    if (!b.Has(g)) return false;
  return true;
}

// Returns a pointer into the given list, so it is good only while that list lives unchanged; null
// means that this character has no entry for this frame. RecomputeStory compares the entries of
// the old and the new story through it.
const story::ExpressionInfo* ExpressionOf(const std::vector<story::ExpressionEntry>& list, ActorId id, int frame) {
  for (const story::ExpressionEntry& e : list)
    if (e.id == id && e.frame == frame) return &e.expression;
  return nullptr;
}

// Points on the border count as inside, and z is ignored. Two cells that share an edge would
// therefore both claim a point lying exactly on it.
bool InsideCell(const Bounds& cell, Vector3 p) {
  return p.x >= cell.min.x && p.x <= cell.max.x && p.y >= cell.min.y && p.y <= cell.max.y;
}
}  // namespace

// ---- RecomputeStory -------------------------------------------------------------------------------

RecomputeStoryResult LevelPage::RecomputeStory(LevelState& level, const Actor& lastDroppedActor, int lastInteractiveFrame,
                                               const std::vector<bool>& changedSettings, bool playSoundsAndAnimations,
                                               bool animateEverythingPartyParty) {
  RecomputeStoryResult result;
  const levels::LevelSpec& spec = level.spec;
  const int frameCount = spec.frames;
  const bool video = host_.TunedForVideoRecording();

  // 1. What the frames showed, so unchanged pictures can go on where they were.
  std::vector<Setting> oldSettings = spec.startingSettings;
  // Without an earlier story the level's starting settings stand in for the old picture. The
  // padding with Empty gives every frame an entry, so the comparison in step 9 can index by frame
  // without a check.
  oldSettings.resize(static_cast<std::size_t>(frameCount), Setting::Empty);
  std::vector<story::ExpressionEntry> oldExpressions;
  std::vector<std::optional<animation::FrameSequence>> oldSequences(static_cast<std::size_t>(frameCount));
  // On the first run there is no story and oldExpressions stays empty. Every actor then counts as
  // changed in step 10, but only if lastInteractiveFrame names a frame at or before the actor's
  // own.
  if (level.story) {
    for (int k = 0; k < frameCount && k < level.story->FrameCount(); ++k)
      oldSettings[static_cast<std::size_t>(k)] = level.story->settings[static_cast<std::size_t>(k)];
    oldExpressions = level.story->expressions;
    for (int k = 0; k < frameCount; ++k) {
      // The sequence is copied by value because the background it belongs to is destroyed in step
      // 2. Read any later, there would be nothing left to continue from.
      const auto& content = level.frames[static_cast<std::size_t>(k)].root.content;
      if (!content) continue;
      if (auto* anim = animation::GameAnimation::Find(*content->background))
        if (const auto* seq = QA::GetLastFrameSequence(*anim)) oldSequences[static_cast<std::size_t>(k)] = *seq;
    }
  }
  // The result shares the old story, which keeps it alive after level.story is replaced below. The
  // sound step receives it this way and can compare before and after.
  result.previousResult = level.story;

  // 2. Tear down.
  for (FrameInfo& f : level.frames) {
    // The anchors and arrows are plain pointers to objects inside the content, so destroying the
    // content and clearing both lists belong together. StepArrows would otherwise reach for
    // destroyed arrows.
    if (f.root.content) f.root.content->root->Destroy();
    f.root.content.reset();
    f.anchors.clear();
    f.arrows.clear();
  }
  for (ActorHolder* h : level.actorHolders) h->Object()->Destroy();
  level.actorHolders.clear();

  // 3. Solve.
  level.config.Sanitize(&spec);
  // The configuration is sanitized before it is solved, and in place, so the solver, the savegame
  // and the undo history all work from the same repaired arrangement.
  engine::Solver::SolveOptions options;
  options.tunedForVideoRecording = video;
  auto solved = std::make_shared<story::Story>(engine::Solver::Solve(level.config, spec, options));
  level.story = solved;
  const story::Story& story = *solved;

  // 4. The arrangement takes over what the rules made of it.
  level.config.placedChars.clear();
  // The list is rebuilt from the story's actors, so a character the rules moved to another anchor
  // is stored at the new one, and one left with a negative anchor drops out. Actors fixed to a
  // frame are left out, as are ids that are not characters. Step 8 saves and records this list.
  for (const Actor& a : story.actors)
    if (a.anchor >= 0 && story::IsCharacter(a.id) && !a.fixedToFrame)
      level.config.placedChars.push_back({a.id, a.frame, a.anchor, false});

  // 5-6. Goals.
  const levels::EvaluatorResult evaluated = spec.Evaluate(story);
  const bool secretShown = secretGoalsPanel_.IsShown();
  const bool jester = host_.IsJesterEnabledForLevel(spec.id);
  level.resultNow = {};
  // Secrets count only where the jester is enabled for the level, and main goals only while the
  // secret panel is hidden. A reached goal listed in neither group is dropped. With the panel
  // open, a story that fulfils a main goal therefore leaves resultNow without it, and its crown is
  // not lit.
  for (const std::string& g : evaluated.goals)
    if ((IsGoalOf(spec.secrets, g) && jester) || (IsGoalOf(spec.goals, g) && !secretShown)) level.resultNow.SetGoal(g);
  Savegame& progress = host_.SaveData();
  // This has to be asked before step 8 stores the solutions. Afterwards the goals just reached
  // would already count as solved, and no goal could be found to be new.
  bool anyNew = false;
  for (const std::string& g : level.resultNow.goals)
    if (!progress.IsGoalSolved(spec.id, g)) anyNew = true;
  result.solvingSecrets = secretShown;
  result.solvedMainGoalFirstTime = anyNew;
  // Set when the filtered set is not empty and differs from that of the previous run. Going from
  // no goal to one sets it; moving an actor while the same goals stay fulfilled does not. Secrets
  // are part of the set too, and solvingSecrets tells whether their panel was open.
  result.solvedMainGoal = level.resultNow.goals.Count() > 0 && !SameGoals(level.resultNow, level.resultLast);
  // Logged on the first run and on a change only, so that rearranging without effect on the goals
  // does not fill the log. It has to come before resultLast is overwritten below.
  if (!result.previousResult || !SameGoals(level.resultNow, level.resultLast)) {
    std::string reached;
    for (const std::string& g : level.resultNow.goals) reached += (reached.empty() ? "" : ", ") + g;
    platform::LogMessage(util::EnumName(spec.id) + ": goals reached: " + (reached.empty() ? "none" : reached));
  }
  level.resultLast = level.resultNow;

  // 7. Stars, while the savegame still holds the old state.
  UpdateMainGoals(level, playSoundsAndAnimations);
  UpdateSecretGoals(level, playSoundsAndAnimations);

  // 8. The work in progress and every solution it reaches.
  progress.SetCurrentConfig(spec.id, level.config);
  for (const std::string& g : level.resultNow.goals) progress.SetSolution(spec.id, g, level.config);
  // What is stored is what Ctrl+Z goes back to; half a gesture (a setting lifted out of its
  // frame and still held) is not a step.
  if (!level.draggedTool.IsDragging()) history_.Record(spec.id, level.config);

  // 9. Frames.
  const bool allEmpty = std::all_of(level.config.settings.begin(), level.config.settings.end(),
                                    [](Setting s) { return s == Setting::Empty; });
  // One size serves all frames: the placeholder's where the layout has one, else the first
  // frame's. The layout must hold at least one frame for the second case.
  const util::Vector2 cellSize = level.layout.settingPlaceholder ? level.layout.settingPlaceholder->Size()
                                                                 : util::Vector2{level.layout.frames.front().size().x,
                                                                                 level.layout.frames.front().size().y};
  for (int i = 0; i < frameCount; ++i) {
    FrameInfo& info = level.frames[static_cast<std::size_t>(i)];
    FrameContainer& c = info.root;
    const Setting s = story.settings[static_cast<std::size_t>(i)];
    // The two settings have different uses below. The story's setting picks the anchors' types,
    // the balloons and the look of an empty frame; the configured one, from the player's
    // arrangement, decides about the grip and about carrying on the old background.
    const Setting configured = level.config.settings[static_cast<std::size_t>(i)];
    const Bounds& cell = level.layout.frames[static_cast<std::size_t>(i)];
    const presentation::SettingAnimationSpec settingSpec =
        presentation::Animations::GetSettingSpec(story, i, level.layout.settingIdSuffix, pictureSource_);
    info.setting = settingSpec;
    // With no template id, or when the template cannot be instantiated, the frame stays without
    // content. Everything below that touches the content checks for this, and step 10 places no
    // actor there because the frame has no markers.
    if (!settingSpec.templateId.empty())
      if (SceneObject* content = Instantiate(settingSpec.templateId, *c.foreground))
        c.content = SettingContent::Bind(*content);
    c.root->name = "FrameContainer" + std::to_string(i);
    c.root->SetWorldPosition(cell.center());
    // The rectangle is relative to the frame's root, which was just moved to the centre of the
    // cell. A cell of 0.8 by 0.6 gives x -0.4, y -0.3, width 0.8 and height 0.6, so the picture is
    // cut off at the cell's edges.
    c.root->mask = util::Rect{-cellSize.x / 2, -cellSize.y / 2, cellSize.x, cellSize.y};
    // b. A setting placed in this frame now fades in; the others show at once.
    c.dissolve.Start(services_.vars.dissolveDuration);
    // changedSettings needs one entry for each frame; StepRecompute sizes it by spec.frames. A
    // frame not marked there goes straight to the end of its fade, or each drop would make the
    // whole strip fade in again.
    if (!changedSettings[static_cast<std::size_t>(i)]) c.dissolve.SkipToEnd();
    if (c.content) {
      SceneObject& bg = *c.content->background;
      // c. The background loops; a newly shown one waits a second first.
      if (!settingSpec.backgroundId.empty()) {
        auto& anim = QA::SetFrameAnimationFromFrames(services_.animations, bg,
                                                     services_.pictures.GetFrames(settingSpec.backgroundId),
                                                     AnimationBehavior::Loop, services_.vars.actorFPS);
        // On a page with no settings at all, every background waits a second. Once one is placed,
        // the filled frames wait and the empty ones jump to their end. A recording has no waiting:
        // filled frames start at once and empty ones jump to the end in either case.
        if (!video) {
          if (allEmpty || s != Setting::Empty) anim.AddDelay(1);
          else anim.SkipToEnd();
        } else if (s == Setting::Empty) {
          anim.SkipToEnd();
        }
        // e. An unchanged background keeps playing without a jump.
        const auto& old = oldSequences[static_cast<std::size_t>(i)];
        // Continuing needs the same setting as before and the very same list of pictures, since a
        // position in one list means nothing in another. A setting whose background changed with
        // the story starts afresh, even though the player did not touch the frame. Copying also
        // replaces the state the delay above was set on.
        if (old && s != Setting::Empty && oldSettings[static_cast<std::size_t>(i)] == configured)
          if (auto* now = QA::GetLastFrameSequence(anim); now && now->frames == old->frames)
            now->CopyFrom(bg, *old, services_.animations);
      }
      // d.
      auto& m = bg.sprite->material;
      m.name = "materialSetting";
      m.SetColor("_Color", {1, 1, 1, 1});
      m.SetFloat("_Empty", s == Setting::Empty ? 1.0f : 0.0f);
      // f.
      presentation::Utils::RescaleRendererToSize(bg, {cellSize.x, cellSize.y, 0});
    }
    // Frame pictures are numbered from one, the frames here from zero: frame 0 takes "frame_1_"
    // followed by the layout's suffix.
    c.border->sprite->sprite = Sprite("frame_" + std::to_string(i + 1) + "_" + level.layout.settingIdSuffix);
    // g.
    c.grabIcon->SetWorldPosition({cell.min.x + 0.004f, cell.max.y - 0.005f, 0});
    // This holds until StepHudAndActors decides again later in the same engine frame, where the
    // pointer must also be inside the frame and nothing may be dragged.
    c.grabIcon->SetActive(HasMovableFrames(level) && configured != Setting::Empty && host_.State() == GameState::OpenOnPage);
    // h. Anchor markers and their arrows.
    if (c.content) {
      // The order in which the markers are found is the numbering of the anchors: a.anchor in step
      // 10 and the solver's GetAnchorType both use the same index. Reordering markers in a
      // template would put actors in the wrong places.
      info.anchors = presentation::FindAllWithComponent(*c.content->root, TemplateComponentType::FrameAnchor);
      for (std::size_t j = 0; j < info.anchors.size(); ++j) {
        SceneObject& marker = *info.anchors[j];
        marker.SetActive(false);
        // The marker is moved before the arrow copies its position and before step 10 stands
        // actors on it, so both follow the shift.
        if (settingSpec.computeProportionalAnchorPoints)
          marker.SetWorldPosition(marker.WorldPosition() - Vector3{0, 0.073f, 0});
        // The arrow becomes a sibling of the marker. Sharing the parent lets it copy the marker's
        // local position as it is, and it can be shown while the marker itself stays inactive.
        SceneObject& arrow = marker.Parent()->AddChild("anchor_arrow");
        auto& r = arrow.AddSprite(Sprite("ui_anchormarker"));
        r.sortingLayer = services_.zLayer.DraggedActors;
        r.sortingOrder = 1;
        presentation::ConfigureUIShader(r, services_.pictures.defaultPixelsPerUnit);
        arrow.localPosition = marker.localPosition;
        const AnchorType type = story::Solver::GetAnchorType(s, static_cast<int>(j));
        const float h = arrow.SpriteBounds() ? arrow.SpriteBounds()->size().y : 0;
        // These places need the arrow higher than the marker. An arrow 0.1 high goes up by 0.07
        // for a bush, grave, throne or study chair and by 0.165 for a picture; without sprite
        // bounds the height is 0 and it stays where it is.
        if (type == AnchorType::Inside_Bush || type == AnchorType::Inside_Grave || type == AnchorType::Sitting_On_Throne ||
            type == AnchorType::StudyChair)
          arrow.localPosition.y += 0.7f * h;
        else if (type == AnchorType::Inside_Picture)
          arrow.localPosition.y += 1.65f * h;
        StartArrowAnimation(arrow);
        arrow.SetActive(false);
        // One arrow is added for each marker, including those that can take nobody, so that index
        // j means the same anchor in both lists. StepArrows relies on this when it asks the solver
        // about anchor j.
        info.arrows.push_back(&arrow);
      }
    }
    // i. The pointing hint of the first level.
    c.hint->sprite->enabled = false;
    // The first frame shows its hint until somebody stands in it, the second until Romeo is active
    // there. If anchor 0 of the second frame is taken, by Juliet for example, and there is another
    // marker, the hint points at anchor 1 instead. Passing -1 to anyoneIn means any anchor.
    if (spec.tutorial == story::TutorialType::FirstLevel && !info.anchors.empty()) {
      const Vector3 offset{0.084f, 0.3335f, 0};
      auto anyoneIn = [&](int frame, int anchor) {
        return std::any_of(story.actors.begin(), story.actors.end(), [&](const Actor& a) {
          return a.frame == frame && a.anchor >= 0 && (anchor < 0 || a.anchor == anchor);
        });
      };
      if (i == 0 && !anyoneIn(0, -1)) {
        c.hint->sprite->enabled = true;
        c.hint->SetWorldPosition(info.anchors[0]->WorldPosition() + offset);
      } else if (i == 1 && !story::Solver::IsActive(story, 1, ActorId::Romeo)) {
        c.hint->sprite->enabled = true;
        const std::size_t at = anyoneIn(1, 0) && info.anchors.size() > 1 ? 1 : 0;
        c.hint->SetWorldPosition(info.anchors[at]->WorldPosition() + offset);
      }
    }
    // j. What a setting adds to its picture.
    if (c.content) {
      SettingContent& content = *c.content;
      // Whatever pictures the template brought along are cleared first, so a frame without
      // trumpets or a balloon in this story shows none.
      content.trumpets->sprite->sprite = nullptr;
      content.balloonFrame->sprite->sprite = nullptr;
      if (s == Setting::Throne || s == Setting::Marriage) {
        // Trumpets sound for a crown taken in this frame, or for a wedding where at least one of
        // the two is crowned in it. An ordinary wedding gets none.
        bool crowned = false;
        for (const story::Event* e : story::Solver::EventsAt(story, i)) {
          if (e->type == story::ET::Takes_Crown_From) crowned = true;
          if (e->type == story::ET::Marries && (story::Solver::IsCrowned(story, i, e->source) ||
                                                story::Solver::IsCrowned(story, i, e->target)))
            crowned = true;
        }
        if (crowned) {
          const std::string id = std::string(s == Setting::Throne ? "trumpets_throne" : "trumpets") +
                                 (level.layout.isWide ? "_wide" : "");
          auto& anim = QA::SetFrameAnimation(services_.animations, *content.trumpets, id, AnimationBehavior::PlayAndStop,
                                             services_.vars.actorFPS);
          // Only the frame last acted on plays the trumpets, or all of them when everything is to
          // be animated. In the others they stand at their last picture, as they would otherwise
          // play again after each change elsewhere.
          if (i != lastInteractiveFrame && !animateEverythingPartyParty) anim.SkipToEnd();
        }
      }
      const char* balloon = s == Setting::Insult ? "dialog_insult" : s == Setting::Family ? "dialog_parenthood" : nullptr;
      // Declared outside the branch on purpose: balloon may point at this string's characters
      // until the sprite is fetched below, so the string has to live that long.
      std::string fight;
      if (s == Setting::Fight) {
        const ActorId l = story::Solver::FindChar(story, i, AnchorType::Fighting_Left);
        const ActorId r = story::Solver::FindChar(story, i, AnchorType::Fighting_Right);
        // Each direction of insult is asked separately, and the balloon follows from the pair:
        // both give "dialog_insult_both", and only the right one insulting the left gives
        // "dialog_insult_right". A missing fighter is None and cannot count as the one insulting.
        // Without any insult a fight has no balloon.
        const bool lr = story::Solver::HasEvent(story, i, story::ET::Insults, l, r) && l != ActorId::None;
        const bool rl = story::Solver::HasEvent(story, i, story::ET::Insults, r, l) && r != ActorId::None;
        fight = lr && rl ? "dialog_insult_both" : lr ? "dialog_insult_left" : rl ? "dialog_insult_right" : "";
        if (!fight.empty()) balloon = fight.c_str();
      }
      if (balloon) {
        content.balloonFrame->sprite->sprite = Sprite(balloon);
        presentation::ConfigureUIShader(*content.balloonFrame->sprite, services_.pictures.defaultPixelsPerUnit);
      }
      // The text is filled only for settings that have an anchor for declaring family. It is
      // worded from the two characters found and the current language; other settings keep the
      // text of their template.
      for (int j = 0; j < story::Solver::GetAnchorQuantity(s); ++j)
        if (story::Solver::GetAnchorType(s, j) == AnchorType::DeclaringFamily)
          content.balloonText->text->text =
              levels::Texts::FamilyBalloon(story, i, story::Solver::FindChar(story, i, AnchorType::DeclaringFamily),
                                           story::Solver::FindChar(story, i, AnchorType::OnRight), services_.language);
    }
  }

  // 10. Actors.
  const float k = frameCount < 4 ? services_.vars.actorScale3 : services_.vars.actorScale6;
  const float b = services_.vars.dialogBalloonScale;
  presentation::AnimationOptions animationOptions;
  animationOptions.tunedForVideoRecording = video;
  // This has to be built after the solving in step 3, because it holds a bare pointer to the
  // level's story.
  const presentation::ActorRendering rendering = Rendering(level);
  for (const Actor& a : story.actors) {
    // Actors with a negative anchor belong to the story but stand nowhere on the page, so they get
    // no holder.
    if (a.anchor < 0 || a.frame < 0 || a.frame >= frameCount) continue;
    FrameInfo& info = level.frames[static_cast<std::size_t>(a.frame)];
    // No marker for this slot (the setting's template is missing): nothing to stand on.
    if (static_cast<std::size_t>(a.anchor) >= info.anchors.size()) continue;
    const std::string name = util::EnumName(a.id) + "_" + std::to_string(a.frame);
    SceneObject* o = Instantiate(kActorHolderTemplate, *info.root.foreground);
    ActorHolder* h = o ? ActorHolder::Attach(*o) : nullptr;
    // Without a usable template a bare holder is created in code. An object that was instantiated
    // but has no holder in it is destroyed first, so it does not stay behind in the frame.
    if (!h) {
      if (o) o->Destroy();
      h = &ActorHolder::Create(*info.root.foreground, name, 0, services_.zLayer.FrameActors);
    }
    h->Object()->name = name;
    level.actorHolders.push_back(h);
    h->place = a;
    h->BodyContainer->localScale = {k, k, 1};
    h->shadowsContainer->localScale = {k, k, 1};
    h->shitOutsideSortGroupContainer->localScale = {k, k, 1};
    h->BalloonContainer->localScale = {k * b, k * b, b};
    h->Object()->SetWorldPosition(info.anchors[static_cast<std::size_t>(a.anchor)]->WorldPosition());
    bool changed = false;
    // A change can only affect its own frame and the later ones. After a drop in frame 1 of three,
    // the actors of frame 0 stay still, and those of frames 1 and 2 play if their expression
    // differs or is missing on either side. With -1 nobody plays, unless everything is to be
    // animated.
    if (lastInteractiveFrame >= 0 && a.frame >= lastInteractiveFrame) {
      const story::ExpressionInfo* now = ExpressionOf(story.expressions, a.id, a.frame);
      const story::ExpressionInfo* before = ExpressionOf(oldExpressions, a.id, a.frame);
      changed = !(now && before && now->Equals(*before));
    }
    const bool animate = animateEverythingPartyParty || changed;
    if (a.id == ActorId::Cage) {
      // The bars go up or down over four pictures, or rest where the cage's state leaves them.
      const Vector3 down{0, 0, 0}, up{0, 0.1f, 0};
      // Closed rests at 0.1, opening runs from 0.1 to 0 and closing from 0 to 0.1. In any other
      // state the cage keeps the position its holder came with.
      switch (story::Solver::GetCageState(story, a.frame)) {
        case story::CageState::Closed: h->root->localPosition = up; break;
        case story::CageState::Opening:
          h->root->localPosition = up;
          h->movementSource = up, h->movementTarget = down;
          h->movementAnim.PlayOnce(services_.vars.actorFPS, 4);
          break;
        case story::CageState::Closing:
          h->movementSource = down, h->movementTarget = up;
          h->movementAnim.PlayOnce(services_.vars.actorFPS, 4);
          break;
        default: break;
      }
      // A cage the change did not affect goes straight to the target of its movement, so it does
      // not open or close again at each recomputation.
      if (!animate) h->movementAnim.SkipToEnd();
    }
    presentation::ShowActorSpec(
        *h, presentation::Animations::GetActorAnimation(story, a.frame, a.id, pictureSource_, animationOptions), animate,
        rendering);
    // The anchor is not compared, because the rules may have moved the actor from where it was
    // dropped. The test for None keeps a recomputation without a dropped actor from matching
    // anything.
    if (a.id == lastDroppedActor.id && a.frame == lastDroppedActor.frame && a.id != ActorId::None)
      StartActorDropAnimation(*h->Object());
  }

  // 11.
  UpdateActorAnimations(level, 0);

  // 12. Achievements: the banner shows each time the condition holds.
  for (const levels::SecretSpec* achievement : levels::Campaign::EvaluateGlobalAchievements(story)) {
    host_.GrantAchievement(achievement->id);
    ShowSpecialTitle(achievement->description);
    // The list gets each achievement once, however often its condition holds. The entry has to be
    // in place before the progress is written in step 13, or it would not be stored with this
    // change.
    if (std::find(progress.achievements.begin(), progress.achievements.end(), achievement->id) ==
        progress.achievements.end())
      progress.achievements.push_back(achievement->id);
  }

  // 13.
  host_.WriteProgress();
  return result;
}

void LevelPage::ShowSpecialTitle(const std::string& text) {
  if (specialTitle_) specialTitle_->Show(text);
}

// ---- Stars ----------------------------------------------------------------------------------------

void LevelPage::UpdateMainGoals(LevelState& level, bool play) {
  // Runs before the new solutions are stored, so "ever" means solved before this arrangement. When
  // a goal is first reached, "now" is true and "ever" false, and the crown fills. At the next
  // recomputation both are true and the lit crown just loops.
  const bool video = host_.TunedForVideoRecording();
  const Savegame& progress = host_.SaveData();
  for (GoalPanel& p : level.mainGoalPanels) {
    const bool now = level.resultNow.Has(p.goalId);
    const bool ever = progress.IsGoalSolved(level.spec.id, p.goalId);
    p.text->text->color = services_.vars.COLOR_GOAL_NEVER_SOLVED;
    // Stopped first: a stopped animation ends on its last picture, the lit crown.
    if (!now) QA::Stop(*p.star);
    p.star->sprite->sprite = Sprite(now || ever ? "hud_crown_active" : "hud_crown_empty");
    // A crown won before but not reached by this story is remembered, not lit.
    p.star->sprite->color = !now && ever ? services_.vars.COLOR_GOAL_EVER_SOLVED : util::Color{1, 1, 1, 1};
    // The filling needs play to be set, and then either a first solution or a recording, which
    // shows it each time. A goal fulfilled without it goes straight to the looping lit crown.
    if ((now && play && video) || (now && !ever && play)) {
      QA::SetFrameAnimationsAndLoop(services_.animations, *p.star, "hud_crown_fill", "hud_crown_active",
                                    AnimationBehavior::PlayAndStop, static_cast<int>(services_.vars.UIAnimationsFPS),
                                    1.0f / 60);
    } else if (now) {
      QA::SetFrameAnimation(services_.animations, *p.star, "hud_crown_active", AnimationBehavior::Loop,
                            services_.vars.UIAnimationsFPS);
    }
    // A recording shows no remembered crowns: what the story on the page does not reach is empty,
    // even if the savegame knows it as solved.
    if (video && !now) p.star->sprite->sprite = Sprite("hud_crown_empty");
  }
}

void LevelPage::UpdateSecretGoals(LevelState& level, bool play) {
  // Without the jester no secret can be in resultNow either, so the secret panels are left as they
  // are.
  if (!host_.IsJesterEnabledForLevel(level.spec.id)) return;
  const Savegame& progress = host_.SaveData();
  for (GoalPanel& p : level.secretGoalPanels) {
    const bool now = level.resultNow.Has(p.goalId);
    const bool ever = progress.IsGoalSolved(level.spec.id, p.goalId);
    p.text->text->color = services_.vars.COLOR_GOAL_NEVER_SOLVED;
    if (!now) QA::Stop(*p.star);
    p.star->sprite->sprite = Sprite(now || ever ? "hud_jester_active" : "hud_jester_empty");
    if (now && ever) {
      QA::SetFrameAnimation(services_.animations, *p.star, "hud_jester_active", AnimationBehavior::Loop,
                            services_.vars.UIAnimationsFPS);
    } else if (now) {
      // A secret found for the first time while its panel is hidden opens the panel for a moment,
      // so that its star can be seen. This does not depend on play, which only chooses between the
      // filling and the plain loop.
      if (!secretGoalsPanel_.IsShown()) secretGoalsPanel_.ShowAndClose();
      if (play)
        QA::SetFrameAnimationsAndLoop(services_.animations, *p.star, "hud_jester_fill", "hud_jester_active",
                                      AnimationBehavior::PlayAndStop, static_cast<int>(services_.vars.UIAnimationsFPS),
                                      1.0f / 60);
      else
        QA::SetFrameAnimation(services_.animations, *p.star, "hud_jester_active", AnimationBehavior::Loop,
                              services_.vars.UIAnimationsFPS);
    }
  }
}

// ---- Actors, every frame ----------------------------------------------------------------------------

presentation::ActorRendering LevelPage::Rendering(const LevelState& level) const {
  // Put together anew for each use, since it points at the current story without owning it and the
  // next recomputation replaces that story. The dragged fields are set only while an actor is
  // held; they name the place it was lifted from.
  presentation::ActorRendering r{pictureSource_};
  r.story = level.story.get();
  r.actorFPS = services_.vars.actorFPS;
  r.draggedActorShadowRatio = services_.vars.draggedActorShadowRatio;
  r.pixelsPerUnit = services_.pictures.defaultPixelsPerUnit;
  r.showExpressionLabels = host_.ShowExpressionLabels();
  if (level.draggedTool.actorId != ActorId::None) {
    r.draggedId = level.draggedTool.actorSource.id;
    r.draggedFromFrame = level.draggedTool.actorSource.frame;
  }
  return r;
}

void LevelPage::UpdateActorAnimations(LevelState& level, float dt) {
  presentation::UpdateActorAnimations(level.actorHolders, Rendering(level), dt);
}

// ---- The driver ------------------------------------------------------------------------------------

const std::vector<LevelPage::DriverStep>& LevelPage::DriverSteps() {
  // The order carries meaning. Sounds need the result of the recomputation, and arrows and actors
  // need the objects it has just built. Paste stands near the end because it can load another
  // level; each step fetches *curlevel_ for itself and keeps no reference to it for the next.
  static const std::vector<DriverStep> steps = {
      {"input", &LevelPage::StepInput},
      {"secret panel", &LevelPage::StepSecretPanel},
      {"recompute", &LevelPage::StepRecompute},
      {"sounds", &LevelPage::StepSounds},
      {"animations", &LevelPage::StepAnimations},
      {"arrows", &LevelPage::StepArrows},
      {"hud and actors", &LevelPage::StepHudAndActors},
      {"first level", &LevelPage::StepFirstLevel},
      {"copy and paste", &LevelPage::StepCopyPaste},
      {"video keys", &LevelPage::StepVideoKeys},
  };
  return steps;
}

void LevelPage::Update(const QuillhavenInput& input, float dt) {
  if (!curlevel_) return;
  engineTime_ += dt;
  FrameWork w;
  w.input = &input;
  w.dt = dt;
  for (const DriverStep& step : DriverSteps()) {
    if (onDriverStep) onDriverStep(step.name);
    (this->*step.run)(w);
    // Checked after each step, because any of them may end the frame or leave the page without a
    // level. If the input step ends the frame, a requested recomputation stays flagged and runs in
    // a later one.
    if (w.ended || !curlevel_) return;
  }
}

void LevelPage::StepInput(FrameWork& w) {
  w.inputResult = UpdateInput(*curlevel_, *w.input);
  // Kept before the result is applied, so LastInput also tells about a frame that ends here.
  lastInput_ = w.inputResult;
  if (!ApplyInputResult(*curlevel_, w.inputResult)) w.ended = true;
}

namespace {
// The coroutine holds references across the wait, so the panel and the level must outlive it or it
// must be stopped first. The story is solved again afterwards because an open panel changes which
// goals count: main goals drop out of resultNow.
platform::Routine WaitAndShowSecretGoalPanel(float waitTime, SecretGoalsPanel& panel, LevelState& level) {
  co_await platform::WaitSeconds{waitTime};
  panel.isTemporary = false;
  panel.Show();
  level.mustRecomputeStory = true;
}
}  // namespace

void LevelPage::StepSecretPanel(FrameWork&) {
  std::erase_if(secretPanelRoutines_, [this](platform::RoutineHandle h) { return !services_.routines.IsRunning(h); });
  if (IsSecretPanelEnabled() && !secretGoalsPanel_.IsShown() && !secretGoalsPanel_.manuallyClosed)
    secretPanelRoutines_.push_back(
        services_.routines.Start(WaitAndShowSecretGoalPanel(1, secretGoalsPanel_, *curlevel_), "secret goals panel"));
}

void LevelPage::StepRecompute(FrameWork& w) {
  LevelState& level = *curlevel_;
  if (!level.mustRecomputeStory) return;
  Actor dropped;
  int lastInteractiveFrame = -1;
  std::vector<bool> changedSettings(static_cast<std::size_t>(level.spec.frames), false);
  for (const InputEvent& e : w.inputResult.inputEvents) {
    // Depends on the order of the values in InputEventType: only types below 3 close the message
    // and choose the frame to animate from. Of several such events the last one decides the frame.
    if (static_cast<int>(e.type) >= 3) continue;
    StopMessageFloating();
    lastInteractiveFrame = e.frame;
    // The frame is checked because it is used as an index here, while lastInteractiveFrame may
    // take any value, a negative one meaning that no frame is named.
    if (e.type == InputEventType::PlacedSetting && e.frame >= 0 && e.frame < level.spec.frames)
      changedSettings[static_cast<std::size_t>(e.frame)] = true;
    if (e.type == InputEventType::PlacedActor) {
      dropped.id = e.actor;
      dropped.frame = e.frame;
    }
  }
  // An undone or redone change plays like the change itself, from its first frame on.
  if (restored_) {
    if (restored_->firstFrame >= 0) lastInteractiveFrame = restored_->firstFrame;
    for (std::size_t f = 0; f < changedSettings.size() && f < restored_->settingChanged.size(); ++f)
      if (restored_->settingChanged[f]) changedSettings[f] = true;
    restored_.reset();
  }
  w.recompute = RecomputeStory(level, dropped, lastInteractiveFrame, changedSettings, true,
                               level.recomputeStoryWithAllAnimations);
  level.mustRecomputeStory = false;
  level.recomputeStoryWithAllAnimations = false;
}

void LevelPage::StepSounds(FrameWork& w) {
  // Called in frames without a recomputation as well, since input events alone may ask for sounds.
  // The recompute record is then the empty one the frame started with.
  ScheduleSounds(*curlevel_, w.inputResult.inputEvents, w.recompute);
}

void LevelPage::StepAnimations(FrameWork& w) {
  LevelState& level = *curlevel_;
  // An entry is dropped when its object is gone, has no animation or has finished playing. The
  // watch is asked each time because the object may have been destroyed in the meantime.
  std::erase_if(level.floatingAnimations, [](const ObjectWatch& watch) {
    SceneObject* o = watch.Get();
    const auto* anim = o ? animation::GameAnimation::Find(*o) : nullptr;
    return !anim || !anim->IsPlaying();
  });
  StepObjectAnimations(level, w.dt);
  if (specialTitle_) specialTitle_->Update(w.dt);
}

void LevelPage::StepArrows(FrameWork& w) {
  LevelState& level = *curlevel_;
  const ActorId dragged = level.draggedTool.actorId;
  const bool tutorial = level.spec.tutorial != story::TutorialType::None;
  for (int i = 0; i < level.spec.frames; ++i) {
    FrameInfo& f = level.frames[static_cast<std::size_t>(i)];
    const bool inside = w.input->isMouseOverPage && InsideCell(FrameBounds(level, i), w.input->mouse2d);
    for (std::size_t j = 0; j < f.arrows.size(); ++j) {
      // In a tutorial level all frames show where the held actor can go, elsewhere only the frame
      // under the pointer does. The solver is asked about the current story. This runs after the
      // recomputation, so arrows rebuilt hidden during a drag appear again in the same engine
      // frame.
      const bool show = dragged != ActorId::None && (inside || tutorial) && level.story &&
                        engine::Solver::IsPlaceable(*level.story, i, static_cast<int>(j), dragged) &&
                        level.spec.id != LevelID::Editor_Level;
      f.arrows[j]->SetActive(show);
    }
  }
}

void LevelPage::StepHudAndActors(FrameWork& w) {
  LevelState& level = *curlevel_;
  // The floating message: a press on it, or its time, ends it.
  if (level.tutorialBoxTimer > 0) {
    messageBox_.root->SetActive(true);
    level.tutorialBoxTimer -= w.dt;
    if (w.input->mouseJustPressed)
      if (const auto b = messageBox_.frame->SpriteBounds(); b && InsideCell(*b, w.input->mouse2d)) StopMessageFloating();
  } else {
    StopMessageFloating();
  }
  level.tutorialBoxJustStarted = false;
  UpdateDossierTooltip(level, *w.input, w.dt);
  for (int i = 0; i < level.spec.frames; ++i) {
    const bool inside = w.input->isMouseOverPage && InsideCell(FrameBounds(level, i), w.input->mouse2d);
    level.frames[static_cast<std::size_t>(i)].root.grabIcon->SetActive(
        inside && HasMovableFrames(level) && !IsEmpty(level, i) && !level.draggedTool.IsDragging() &&
        supportsFrameDragging && host_.State() == GameState::OpenOnPage);
  }
  UpdateActorAnimations(level, w.dt);
  for (int i = 0; i < level.spec.frames; ++i) {
    FrameContainer& c = level.frames[static_cast<std::size_t>(i)].root;
    // The ratio is written before the fade moves on, so a frame rebuilt in this engine frame is
    // first drawn at the very start of its fade. While thereIsSomeNonEmptySetting is set, the fade
    // of empty frames stands still.
    if (c.content) c.content->background->sprite->material.SetFloat("_Dissolve", c.dissolve.ratio());
    if (!(thereIsSomeNonEmptySetting && IsEmpty(level, i))) c.dissolve.Update(w.dt);
  }
  for (GoalPanel& g : level.mainGoalPanels) g.Update(w.dt);
  for (GoalPanel& g : level.secretGoalPanels) g.Update(w.dt);
  secretGoalsPanel_.Update(w.dt);
}

void LevelPage::StepFirstLevel(FrameWork&) {
  LevelState& level = *curlevel_;
  // This asks the saved progress and not the story on the page, so the arrow stays once the level
  // is solved, even if the player then takes the solution apart.
  if (level.spec.tutorial != story::TutorialType::FirstLevel || !host_.IsLevelSolvedMainGoals(level.spec.id)) return;
  // The steps run in every engine frame; the flag keeps the event from being sent each time.
  if (!isAD) {
    host_.NotifyAdvertising("OpenChapter");
    isAD = true;
  }
  tutorials_.finishedLevelArrow->SetActive(true);
  tutorials_.first->SetActive(false);
}

void LevelPage::StepCopyPaste(FrameWork& w) {
  LevelState& level = *curlevel_;
  if (w.input->pressedCopy) {
    StoryConfig copy = level.config;
    host_.SetClipboard(util::EnumName(level.spec.id) + ":" + copy.ToText());
  }
  if (!w.input->pressedPaste) return;
  const std::string text = host_.GetClipboard();
  // On success another level may have been loaded and the reference above may be dead, so level
  // must not be used after this call. The log gets the English reason and at most 200 characters
  // of the pasted text; the player gets the reason in the chosen language.
  if (const auto refusal = PasteArrangement(text)) {
    platform::LogWarning("paste refused (" + std::string(refusal->reason.en) + refusal->detail + "): " + text.substr(0, 200));
    StartMessageFloating(std::string(refusal->reason.In(services_.language)) + refusal->detail, Vector3{0, 0.55f, 0});
  }
}

std::optional<LevelPage::PasteRefusal> LevelPage::PasteArrangement(const std::string& text) {
  static constexpr levels::LocalText kNotAnArrangement{"这不是一个故事的排列", "This is not an arrangement"};
  static constexpr levels::LocalText kNoLevel{"没有这一关：", "No level is called "};
  static constexpr levels::LocalText kDoesNotFit{"这个排列不适合这一关：", "This arrangement does not fit "};
  const auto pieces = util::Split(text, ":");
  // There must be exactly one colon. Text without any gives one piece and "a:b:c" gives three, and
  // both are refused.
  if (pieces.size() != 2) return PasteRefusal{kNotAnArrangement, ""};
  const LevelID id = util::ParseEnum(pieces[0], LevelID::Invalid);
  // An unknown name parses as Invalid, whose own name differs from what was pasted. Comparing the
  // name written back with the text also refuses any spelling other than the exact one that
  // copying produces.
  const levels::LevelSpec* spec = util::EnumNameView(id) == pieces[0] ? levels::Campaign::Find(id) : nullptr;
  if (!spec) return PasteRefusal{kNoLevel, std::string(pieces[0])};
  StoryConfig parsed;
  try {
    parsed = StoryConfig::FromText(pieces[1]);
  } catch (const story::StoryTextError&) {
    return PasteRefusal{kNotAnArrangement, ""};
  }
  // Sanitizing works on a copy so that the text of both versions can be compared. If, say, it
  // removed one character, the texts differ and the paste is refused before anything is loaded.
  StoryConfig sanitized = parsed;
  sanitized.Sanitize(spec);
  // Sanitize repairs quietly; a paste that needed repairs was meant for something else.
  if (StoryConfig(sanitized).ToText() != StoryConfig(parsed).ToText()) return PasteRefusal{kDoesNotFit, util::EnumName(id)};
  LoadLevel(id, sanitized);
  return std::nullopt;
}

void LevelPage::StepVideoKeys(FrameWork&) {
  if (!host_.TunedForVideoRecording() || !host_.KeyDown(platform::Key::Alpha1)) return;
  // Each panel is switched by its own state, so panels that differed before still differ
  // afterwards.
  for (GoalPanel& g : curlevel_->mainGoalPanels) g.root->SetActive(!g.root->activeSelf);
}

}  // namespace qh::levelpage
