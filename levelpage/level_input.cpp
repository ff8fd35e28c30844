// The pointer on the level page: what a press picks, what a release drops where, what a right
// click erases, and the small effects that answer each of them.
#include <algorithm>
#include <cmath>

#include "animation/quillhaven_animations.h"
#include "engine/solver.h"
#include "engine/traits.h"
#include "levelpage/level_page.h"
#include "story/life_queries.h"
#include "story/possession_queries.h"
#include "story/presence_queries.h"

namespace qh::levelpage {

namespace QA = animation::QuillhavenAnimations;
namespace Solver = engine::Solver;
using story::Actor;

namespace {

bool Contains(const Bounds& b, Vector3 p) {
  // Edges count as inside and z is ignored, so depth in the scene doesn't affect picking.
  return p.x >= b.min.x && p.x <= b.max.x && p.y >= b.min.y && p.y <= b.max.y;
}

InputEvent Event(InputEventType type, int frame = 0, ActorId actor = ActorId::None, Setting setting = Setting::Empty) {
  InputEvent e;
  e.type = type;
  e.frame = frame;
  e.actor = actor;
  e.setting = setting;
  return e;
}

Setting StorySetting(const LevelState& level, int frame) {
  // A story that isn't there yet and a frame out of range both read as an empty setting, so
  // callers may pass -1.
  if (!level.story || frame < 0 || frame >= level.story->FrameCount()) return Setting::Empty;
  return level.story->settings[static_cast<std::size_t>(frame)];
}

// Unlike StorySetting, this gives write access to the player's arrangement and does not check the
// index. The two can differ until the story is recomputed.
Setting& ConfigSetting(LevelState& level, int frame) { return level.config.settings[static_cast<std::size_t>(frame)]; }

}  // namespace

// ---- Effects --------------------------------------------------------------------------------------

void LevelPage::ConfigureDraggedToolBody(std::shared_ptr<const platform::Sprite> sprite, Vector3 localScale) {
  SceneObject& body = *curlevel_->draggedTool.bodySprite;
  body.localScale = localScale;
  auto& r = *body.sprite;
  r.enabled = true;
  r.sprite = std::move(sprite);
  r.material.name = "materialTool";
  r.material.SetFloat("_HasUnderstroke", 1);
  r.material.SetFloat("_HasDropshadow", 1);
  r.material.SetFloat("_IsDraggedTool", 1);
  r.material.SetColor("_Color", {1, 1, 1, 1});
  presentation::SetUniversalShaderVariables(r, services_.pictures.defaultPixelsPerUnit);
}

SceneObject& LevelPage::CreateTemporaryAnimation(const SceneObject& master) {
  const std::string name = master.sprite && master.sprite->sprite ? master.sprite->sprite->name : master.name;
  // The effect is a separate copy under floating_, so it can play on after the original is changed
  // or hidden.
  SceneObject& o = floating_->AddChild(name);
  o.SetWorldPosition(master.WorldPosition());
  o.localEulerAngles = master.localEulerAngles;
  // World scale, as far as the page's upright objects have one.
  const platform::Mat4 m = master.WorldMatrix();
  // The lengths of the transformed unit axes are the world scale: a local scale of 0.5 under a
  // parent scaled by 2 gives 1.
  o.localScale = {platform::Length(m.MultiplyVector({1, 0, 0})), platform::Length(m.MultiplyVector({0, 1, 0})), 1};
  if (master.sprite) {
    o.sprite = std::make_unique<platform::SpriteRenderer>(*master.sprite);
    if (o.sprite->sprite)
      presentation::UpdateCustomShaderVariables(o.sprite->material, *o.sprite->sprite,
                                                services_.pictures.defaultPixelsPerUnit);
  }
  QA::Reset(services_.animations, o, animation::AnimationBehavior::PlayAndDestroy);
  curlevel_->floatingAnimations.emplace_back(o);
  return o;
}

void LevelPage::CreateDroppedOutToolAnimation(const SceneObject& renderer) {
  SceneObject& o = CreateTemporaryAnimation(renderer);
  // The unchecked dereference relies on CreateTemporaryAnimation having just set up an animation
  // on this object.
  auto& anim = *animation::GameAnimation::Find(o);
  const float from = services_.vars.dropToolShrinkScale;
  // The end size is relative to the current one: with a shrink scale of 0.5, a picture at 0.8 ends
  // at 0.4.
  QA::AddScaleTween(anim, o.localScale, o.localScale * from, services_.vars.dropToolShrinkDuration);
  // The erase effect is its own object beside the picture, so it does not shrink along with it.
  SceneObject& fx = floating_->AddChild("fx_erase");
  fx.SetWorldPosition(renderer.WorldPosition());
  fx.AddSprite().sortingLayer = services_.zLayer.HUD;
  QA::SetFrameAnimation(services_.animations, fx, "fx_erase", animation::AnimationBehavior::PlayAndDestroy,
                        services_.vars.UIAnimationsFPS);
  curlevel_->floatingAnimations.emplace_back(fx);
}

void LevelPage::CreateEraseActorAnimation(FrameContainer& parentFrame, const SceneObject& actorSprite, const Actor& place) {
  if (!actorSprite.sprite || !actorSprite.sprite->sprite) return;
  SceneObject& o = CreateTemporaryAnimation(actorSprite);
  // Placed under the frame, on the actor layer and inside the mask, the copy fades as part of that
  // picture instead of floating over the page.
  o.SetParent(*parentFrame.root, true);
  o.sprite->sortingLayer = services_.zLayer.FrameActors;
  o.sprite->visibleInsideMask = true;
  auto& anim = *animation::GameAnimation::Find(o);
  anim.isErase = true;
  // The place is how running erasures are found again: StopAllEraseAnimations matches the frame,
  // DropCharacter the frame and the anchor.
  anim.reference = place;
  const float e = o.sprite->material.GetFloat("_Erase", 0);
  // Only the erasure still to come is timed: a picture already at 0.25 runs for three quarters of
  // eraseDuration, so the speed is the same.
  QA::AddShaderTween(anim, "_Erase", (1 - e) * services_.vars.eraseDuration, e, 1);
}

void LevelPage::StopAllEraseAnimations(LevelState& level, int frame) {
  for (const ObjectWatch& w : level.floatingAnimations) {
    SceneObject* o = w.Get();
    // The list holds watches, and an effect may have destroyed its object since it was added.
    if (!o) continue;
    auto* anim = animation::GameAnimation::Find(*o);
    if (anim && anim->isErase && anim->reference.frame == frame) anim->SkipToEnd();
  }
}

ObjectAnimation& LevelPage::StartAnimation(SceneObject& owner, float duration) {
  ObjectAnimation a;
  a.owner = ObjectWatch(owner);
  a.duration = duration;
  // The owner's position and scale at this moment become the state it returns to, so start an
  // animation while the object is at rest. Callers finish setting up the returned record at once,
  // because adding another may move it in memory.
  a.originalPosition = owner.localPosition;
  a.originalScale = a.startScale = owner.localScale;
  a.targetScale = owner.localScale;
  curlevel_->animations.push_back(a);
  return curlevel_->animations.back();
}

void LevelPage::StartArrowAnimation(SceneObject& arrow) {
  ObjectAnimation& a = StartAnimation(arrow, 0.4f);
  a.looping = true;
  a.animPosition = true;
  // The bob follows engine time rather than the record's own 0.4 s cycle, so looping causes no
  // jump; at 12 radians per second one swing takes about 0.52 s.
  a.sinFreq = 12;
  a.sinAmpWorld = 0.02f;
}

void LevelPage::StartToolGrabAnimation(SceneObject& object) {
  ObjectAnimation& a = StartAnimation(object, 0.04f);
  // The picture grows from 80% to full size in 0.04 s, and its position is left alone.
  a.startScale = a.originalScale * 0.8f;
  a.animPosition = false;
}

void LevelPage::StartActorDropAnimation(SceneObject& object) {
  ObjectAnimation& a = StartAnimation(object, 0.08f);
  a.startScale = a.originalScale * 1.05f;
  a.animPosition = false;
}

void LevelPage::StepObjectAnimations(LevelState& level, float dt) {
  // Removal comes first, so the loop below can dereference owners without a check. It also drops
  // records that reached their end in the previous step.
  std::erase_if(level.animations, [](const ObjectAnimation& a) { return !a.owner.Get() || a.elapsed >= a.duration; });
  for (ObjectAnimation& a : level.animations) {
    SceneObject& o = *a.owner.Get();
    a.elapsed += dt;
    // A loop keeps its surplus, so 0.41 s of 0.4 s goes on at 0.01 s; a one-shot stops exactly at
    // its duration, which the removal above looks for.
    if (a.elapsed >= a.duration) a.elapsed = a.looping ? a.elapsed - a.duration : a.duration;
    const float r = a.duration > 0 ? std::clamp(a.elapsed / a.duration, 0.0f, 1.0f) : 1.0f;
    // The sine is shifted to run from 0 to the amplitude, so an amplitude of 0.02 lifts the object
    // by 0 to 0.02 and does not push it below its original position.
    float bob = a.sinAmpWorld * (std::sin(a.sinFreq * engineTime_) + 1) / 2;
    Vector3 scale = a.startScale + (a.targetScale - a.startScale) * r;
    Vector3 position = a.originalPosition;
    if (r >= 1 && !a.looping) {
      scale = a.originalScale;
      bob = 0;
    }
    if (a.targetAlpha != a.originalAlpha) {
      const float alpha = a.originalAlpha + r * (a.targetAlpha - a.originalAlpha);
      // The alpha goes to the owner's active subtree, sprites and texts alike. The visitor hands
      // out const objects, hence the cast.
      o.VisitActive([alpha](const SceneObject& c) {
        auto& m = const_cast<SceneObject&>(c);
        if (m.sprite) m.sprite->color.a = alpha;
        if (m.text) m.text->color.a = alpha;
      });
    }
    o.localScale = scale;
    if (a.animPosition) o.localPosition = position + Vector3{0, bob, 0};
    // A record that just finished keeps its final state and goes at the next step.
  }
}

void LevelPage::ShakeToolboxSettings(LevelState& level) {
  float sign = 1;
  for (ToolHolder& t : level.toolHolders) {
    if (t.spec.IsSetting()) QA::SetShakeAnimation(services_.animations, *t.root, {0, 0.03f * sign, 0}, 0.2f);
    // The direction flips for characters too, so adjacent settings shake in opposite directions,
    // while two settings with one character between them shake the same way.
    sign = -sign;
  }
}

void LevelPage::ShowRightClickHint(LevelState& level) {
  if (host_.TunedForVideoRecording() || level.spec.frames <= 2) return;
  SceneObject& hint = *tutorials_.rightClickToErase;
  // A hint already on screen is shaken to draw the eye again; only a hidden one fades in.
  if (hint.activeSelf) {
    QA::SetShakeAnimation(services_.animations, hint, {0, 0.02f, 0}, 0.2f);
  } else {
    hint.SetActive(true);
    auto& anim = QA::Reset(services_.animations, hint, animation::AnimationBehavior::PlayAndStop);
    QA::AddRecursiveAlphaFade(anim, 0, 1, 0.2f);
  }
}

// ---- UpdateInput ----------------------------------------------------------------------------------

InputResult LevelPage::UpdateInput(LevelState& level, const QuillhavenInput& input) {
  InputResult result;
  if (host_.State() != GameState::OpenOnPage) return result;
  DraggedTool& drag = level.draggedTool;
  const Vector3 P = input.mouse2d;
  // This is true while the button is held over the page. Leaving the page with the button down
  // therefore ends a drag just as a release does.
  const bool pressOnPage = input.mousePressed && input.isMouseOverPage;
  auto& events = result.inputEvents;
  const story::Story* story = level.story.get();

  // 1. The frame under the pointer, and whether the press would take it by its grip.
  int hoveringFrame = -1;
  bool grip = false;
  if (input.isMouseOverPage) {
    for (int i = 0; i < level.spec.frames; ++i) {
      if (!Contains(FrameBounds(level, i), P)) continue;
      hoveringFrame = i;
      if (Contains(FrameGripBounds(level, i), P) && HasMovableFrames(level) && !IsEmpty(level, i))
        grip = supportsFrameDragging;
    }
  }

  // 2. A frame being dragged: the frame it would land on, and whether it left the page.
  bool outside = false;
  if (drag.frameDragIndex >= 0) {
    const Vector3 C = DraggedFrameBounds(level, input).center();
    // The centre of the dragged frame decides this, not the pointer, which may hold the frame near
    // its edge.
    outside = !validFrameDragArea_.Contains({C.x, C.y});
    int nearest = -1;
    // The starting value is also the reach: with centres 0.7 and 0.5 away the second is taken,
    // while 0.7 and 0.9 are both too far and the frame's own place becomes the target.
    float best = 0.6f;
    for (int i = 0; i < level.spec.frames; ++i) {
      const float d = platform::Length(FrameBounds(level, i).center() - C);
      if (d < best) {
        best = d;
        nearest = i;
      }
    }
    if (outside || !input.isMouseOverPage) {
      events.push_back(Event(InputEventType::ClearFrame, drag.frameDragIndex));
    } else {
      const int target = nearest >= 0 ? nearest : drag.frameDragIndex;
      // The bounce starts only when the target changes; starting it on each update would hold it
      // at its beginning.
      if (target != drag.frameDragCandidateIndex) {
        if (drag.frameDragCandidateIndex >= 0)
          QA::Stop(*level.frames[static_cast<std::size_t>(drag.frameDragCandidateIndex)].root.root);
        QA::SetScaleBounceAnimation(services_.animations, *level.frames[static_cast<std::size_t>(target)].root.root,
                                    0.95f, 0.5f, {1, 1, 0});
        drag.frameDragCandidateIndex = target;
      }
    }
  }

  // 3-4. The character and the tool under the pointer: the last that contains it.
  ActorHolder* hoveredActor = nullptr;
  for (ActorHolder* h : level.actorHolders)
    if (!h->place.fixedToFrame && Contains(GetActorHolderClickableBounds(*h), P)) hoveredActor = h;
  ToolHolder* hoveredTool = nullptr;
  for (ToolHolder& t : level.toolHolders)
    if (t.grabRect.Contains({P.x, P.y})) hoveredTool = &t;
  if (!input.isMouseOverPage) hoveredActor = nullptr, hoveredTool = nullptr;

  // 5. Right click erases a character, or else the frame's setting.
  if (input.rightMouseJustPressed && !drag.IsDragging()) {
    if (hoveredActor) {
      tutorials_.rightClickToErase->SetActive(false);
      // Copied before the removal, because the event and the erase effect still need to know where
      // the character stood.
      const Actor place = hoveredActor->place;
      RemovePlacedActor(level, place.id, place.frame);
      events.push_back(Event(InputEventType::RemovedActor, place.frame, place.id));
      FrameContainer& container = level.frames[static_cast<std::size_t>(place.frame)].root;
      if (story && StorySetting(level, place.frame) == Setting::Graveyard &&
          story::Solver::CharacterInGrave(*story, place.frame) == place.id) {
        // A character in its grave is shown by the grave's corpse picture, so the erase effect
        // copies that one instead of the body.
        if (ActorHolder* grave = FindActorHolder(level, place.frame, ActorId::Grave))
          CreateEraseActorAnimation(container, *grave->graveCorpse, place);
      } else if (!hoveredActor->spec.invisible) {
        CreateEraseActorAnimation(container, *hoveredActor->body, place);
      }
    } else if (hoveringFrame >= 0 && StorySetting(level, hoveringFrame) != Setting::Empty && !HasFixedSettings(level)) {
      // The setting itself is emptied when ApplyInputResult handles this event.
      events.push_back(Event(InputEventType::ClearFrame, hoveringFrame));
      StopAllEraseAnimations(level, hoveringFrame);
    }
  }

  const Vector3 toolScale = level.layout.toolboxAnchor->localScale;
  if (input.mouseJustPressed && pressOnPage) {
    // 6. A press picks the first of: a character in a frame, a toolbox character, a toolbox
    // setting, the frame itself by its grip, the frame's setting.
    if (hoveredActor) {
      drag.Reset();
      drag.actorId = hoveredActor->place.id;
      // The character stays in the arrangement while it is carried. DropCharacter uses this source
      // to take it out and, for a drop in the same frame, to swap anchors.
      drag.actorSource = {hoveredActor->place.id, hoveredActor->place.frame, hoveredActor->place.anchor, false};
      const auto it = std::find_if(level.toolHolders.begin(), level.toolHolders.end(),
                                   [&](const ToolHolder& t) { return t.spec.actorid == drag.actorId; });
      // The toolbox picture is preferred, so a character looks the same in the hand wherever it
      // was picked up; its body picture serves if the toolbox has no entry for it.
      ConfigureDraggedToolBody(it != level.toolHolders.end() ? it->body->sprite->sprite : hoveredActor->body->sprite->sprite,
                               toolScale);
      StartToolGrabAnimation(*drag.bodySprite);
      events.push_back(Event(InputEventType::PickedActorFromFrame, drag.actorSource.frame, drag.actorId));
    } else if (hoveredTool) {
      drag.Reset();
      // After the reset just one of actor and setting is filled, which is how the release tells
      // what is being dropped.
      if (hoveredTool->spec.IsActor()) drag.actorId = hoveredTool->spec.actorid;
      else drag.setting = hoveredTool->spec.setting;
      ConfigureDraggedToolBody(hoveredTool->body->sprite->sprite, toolScale);
      const auto b = hoveredTool->body->SpriteBounds();
      // Grabbed on the picture itself, the tool keeps its distance to the pointer. The grab area
      // can be hit beside the picture, and then it is carried 0.08 above the pointer.
      drag.grabOffset = b && Contains(*b, P) ? hoveredTool->body->WorldPosition() - P : Vector3{0, 0.08f, 0};
      if (hoveredTool->spec.IsActor()) {
        events.push_back(Event(InputEventType::PickedActorFromToolbox, 0, drag.actorId));
        StartToolboxHelpForActor(level, *hoveredTool);
      } else {
        events.push_back(Event(InputEventType::PickedSettingFromToolbox, 0, ActorId::None, drag.setting));
      }
      StartToolGrabAnimation(*drag.bodySprite);
    } else if (hoveringFrame >= 0 && !HasFixedSettings(level)) {
      // A frame with a character the player may move is picked up whole, and only by its grip;
      // without one, its setting is lifted out instead. Pressing such a frame away from its grip
      // does nothing.
      bool movable = false;
      if (story)
        for (const Actor& a : story->actors)
          if (a.frame == hoveringFrame && a.anchor >= 0 && !a.fixedToFrame && story::IsCharacter(a.id)) movable = true;
      FrameContainer& container = level.frames[static_cast<std::size_t>(hoveringFrame)].root;
      if (movable && grip) {
        drag.Reset();
        drag.frameDragIndex = hoveringFrame;
        drag.frameDragCandidateIndex = -1;
        drag.grabOffset = container.root->WorldPosition() - P + Vector3{0, 0.02f, 0};
        // What travels with the pointer is a copy. The real frame stays in place and still serves
        // as a possible target for the drop.
        SceneObject& copy = presentation::CopyObject(*container.root, *drag.bodyContainer);
        drag.bodyFrameContainer = &copy;
        FrameContainer copied = FrameContainer::Bind(copy);
        copied.shadow->sprite->sprite = level.layout.shadowSprite;
        copied.shadow->sprite->enabled = true;
        copy.localPosition = {};
        copy.localScale = {1.02f, 1.02f, 1};
        copy.sortingGroup = platform::SortingGroup{services_.zLayer.DraggedActors, 100};
        copy.VisitActive([](const SceneObject& c) {
          if (c.sprite) const_cast<SceneObject&>(c).sprite->material.SetFloat("_Interactive", 0);
        });
        // The original shows its empty background while its copy is carried; the release branch
        // below reverses both switches.
        container.foreground->SetActive(false);
        container.background->SetActive(true);
        events.push_back(Event(InputEventType::PickedFrame, hoveringFrame));
      } else if (!movable && !IsEmpty(level, hoveringFrame)) {
        drag.Reset();
        drag.setting = StorySetting(level, hoveringFrame);
        ConfigureDraggedToolBody(Sprite(presentation::Animations::GetSettingToolIcon(drag.setting)), toolScale);
        // Unlike a character or a frame, a setting leaves the arrangement as soon as it is picked,
        // so until the drop the drag holds it.
        ConfigSetting(level, hoveringFrame) = Setting::Empty;
        level.mustRecomputeStory = true;
        events.push_back(Event(InputEventType::PickedSettingFromFrame, hoveringFrame, ActorId::None, drag.setting));
      }
    }
  } else if (!pressOnPage) {
    // 7. Released (or the pointer left the page): the drop.
    if (drag.setting != Setting::Empty) {
      // Outside the frames there is nothing left to remove: a setting picked from a frame was
      // taken out at the press.
      if (hoveringFrame < 0) {
        CreateDroppedOutToolAnimation(*drag.bodySprite);
        EnqueueSound("ui_dropped_setting_outside_frames");
      } else {
        // A copy is walked because RemovePlacedActor changes the list being read. The occupants go
        // before the new setting comes in, since anchors are tied to the setting.
        const std::vector<Actor> snapshot = level.config.placedChars;
        for (const Actor& a : snapshot)
          if (a.frame == hoveringFrame) RemovePlacedActor(level, a.id, a.frame);
        ConfigSetting(level, hoveringFrame) = drag.setting;
        events.push_back(Event(InputEventType::PlacedSetting, hoveringFrame, ActorId::None, drag.setting));
        level.mustRecomputeStory = true;
      }
    } else if (drag.actorId != ActorId::None) {
      DropCharacter(level, input, hoveringFrame, result);
    } else if (drag.frameDragIndex >= 0) {
      FrameContainer& own = level.frames[static_cast<std::size_t>(drag.frameDragIndex)].root;
      own.foreground->SetActive(true);
      own.background->SetActive(false);
      if (outside) events.push_back(Event(InputEventType::ClearFrame, drag.frameDragIndex));
      if (drag.frameDragCandidateIndex >= 0) {
        QA::Stop(*level.frames[static_cast<std::size_t>(drag.frameDragCandidateIndex)].root.root);
        if (!outside) {
          // Putting a frame back where it came from changes nothing, so it gets a sound and no
          // event. This also means a replacement event names two different frames.
          if (drag.frameDragCandidateIndex == drag.frameDragIndex) {
            EnqueueSound("placed_frame");
          } else {
            InputEvent e = Event(InputEventType::ReplaceTargetFrameWith, drag.frameDragCandidateIndex);
            e.replacementFrame = drag.frameDragIndex;
            events.push_back(e);
          }
        }
      }
    } else {
      result.hoveringOverGrabbableItem = hoveredActor || hoveredTool;
    }
    // Must come after the drop, which reads the drag. It runs on each update without a held press,
    // so no drag survives a release.
    drag.Reset();
  }

  // 8. The dragged picture follows the pointer.
  if (drag.IsDragging() && pressOnPage) {
    drag.bodyContainer->SetWorldPosition(P + drag.grabOffset);
  } else if (!drag.IsDragging()) {
    drag.Reset();
  }
  // 9-10.
  if (drag.frameDragIndex >= 0 || (grip && hoveringFrame >= 0 && HasMovableFrames(level)))
    result.hoveringOverGrabbableItem = true;
  if (host_.KeyDown(platform::Key::R)) result.clearStory = true;
  // A change is taken back whole: not while the pointer still holds part of it.
  if (!drag.IsDragging()) {
    result.undo = input.pressedUndo;
    // If both are pressed in one update, undo wins.
    result.redo = input.pressedRedo && !input.pressedUndo;
  }
  if (host_.KeyDown(platform::Key::F1) && host_.IsDevelopmentBuild()) result.goToEditor = true;
  // 11. The sound log tells what the last action asked for, not everything since the page opened.
  if (!events.empty() && services_.sound) services_.sound->ClearSoundLog();
  return result;
}

void LevelPage::DropCharacter(LevelState& level, const QuillhavenInput& input, int hoveringFrame, InputResult& result) {
  DraggedTool& drag = level.draggedTool;
  auto& events = result.inputEvents;
  const story::Story* story = level.story.get();
  const ActorId id = drag.actorId;
  // Copied because the drag's own source is changed further down. A negative frame means the
  // character came from the toolbox.
  const Actor source = drag.actorSource;

  // 1. A character taken from a frame leaves it first.
  if (source.frame >= 0 && RemovePlacedActor(level, source.id, source.frame)) {
    if (ActorHolder* old = FindActorHolder(level, source.frame, source.id); old && !old->spec.invisible)
      CreateEraseActorAnimation(level.frames[static_cast<std::size_t>(source.frame)].root, *old->body, source);
    level.mustRecomputeStory = true;
  }
  // 2. A prisoner stays in the cage's frames unless the cage opens or the scene is of the mind.
  bool blocked = false;
  if (story && hoveringFrame >= 0) {
    blocked = story::Solver::IsCaged(*story, hoveringFrame, id) &&
              story::Solver::GetCageState(*story, hoveringFrame) != story::CageState::Closing &&
              !Solver::IsSettingAbstract(ConfigSetting(level, hoveringFrame));
  }
  if (!blocked && hoveringFrame >= 0) {
    // 3. The placeable anchor whose marker is horizontally nearest; ties keep the lower index.
    const FrameInfo& frame = level.frames[static_cast<std::size_t>(hoveringFrame)];
    int anchor = -1;
    float best = 0;
    for (std::size_t j = 0; j < frame.anchors.size(); ++j) {
      // Without a solved story no anchor qualifies.
      if (!story || !Solver::IsPlaceable(*story, hoveringFrame, static_cast<int>(j), id)) continue;
      // For markers at x 1.0 and 1.6 and a pointer at 1.4, the distances are 0.4 and 0.2, so the
      // second is taken. There is no upper limit on the distance.
      const float d = std::fabs(frame.anchors[j]->WorldPosition().x - input.mouse2d.x);
      if (anchor < 0 || d < best) {
        anchor = static_cast<int>(j);
        best = d;
      }
    }
    const Setting setting = ConfigSetting(level, hoveringFrame);
    if (setting == Setting::Empty) {
      ShakeToolboxSettings(level);
      CreateDroppedOutToolAnimation(*drag.bodySprite);
      EnqueueSound("ui_did_something_wrong");
      // A first-time player learns here that a picture needs its scene before anyone can stand in it.
      static constexpr levels::LocalText kSceneFirst{"先把一个场景放进这一格", "Put a scene in this picture first"};
      if (!HasFixedSettings(level)) StartMessageFrame(std::string(kSceneFirst.In(services_.language)), hoveringFrame);
    } else if (story::Solver::GetAnchorQuantity(setting) == 0) {
      static constexpr levels::LocalText kMustBeEmpty{"这个场景必须空着", "This setting must be empty"};
      StartMessageFrame(std::string(kMustBeEmpty.In(services_.language)), hoveringFrame);
      CreateDroppedOutToolAnimation(*drag.bodySprite);
    } else if (anchor >= 0) {
      drag.actorSource.id = id;
      // The loop below removes and moves entries of placedChars, so it works on copies. Actors
      // fixed to the frame are left out and are not displaced.
      std::vector<Actor> inFrame;
      for (const Actor& p : level.config.placedChars)
        if (p.frame == hoveringFrame && !p.fixedToFrame) inFrame.push_back(p);
      for (const Actor& p : inFrame) {
        StopAllEraseAnimations(level, hoveringFrame);
        // The character can already stand here, for example when a second one is dragged from the
        // toolbox; the earlier one goes, so it appears once per frame.
        if (p.id == id) {
          if (ActorHolder* h = FindActorHolder(level, hoveringFrame, p.id)) {
            RemovePlacedActor(level, p.id, p.frame);
            if (!h->spec.invisible)
              CreateEraseActorAnimation(level.frames[static_cast<std::size_t>(hoveringFrame)].root, *h->body, p);
          }
        } else if (p.anchor == anchor) {
          // Within one frame the two trade places: A dragged from anchor 0 onto B at anchor 2
          // leaves B at 0 and A at 2. A character coming from elsewhere replaces the occupant.
          if (source.frame == hoveringFrame && source.anchor >= 0) {
            for (Actor& q : level.config.placedChars)
              if (q.id == p.id && q.frame == p.frame) q.anchor = source.anchor;
          } else {
            RemovePlacedActor(level, p.id, p.frame);
          }
        }
      }
      // Added only after the loop has freed the anchor.
      AddPlacedActor(level, id, hoveringFrame, anchor);
      InputEvent e = Event(InputEventType::PlacedActor, hoveringFrame, id);
      e.draggedIntoAnchor = story::Solver::GetAnchorType(setting, anchor);
      events.push_back(e);
      // Erasures still running on this very anchor are finished at once, or the old picture would
      // go on fading over the new character.
      for (const ObjectWatch& w : level.floatingAnimations) {
        SceneObject* o = w.Get();
        auto* anim = o ? animation::GameAnimation::Find(*o) : nullptr;
        if (anim && anim->isErase && anim->reference.frame == hoveringFrame && anim->reference.anchor == anchor)
          anim->SkipToEnd();
      }
      level.mustRecomputeStory = true;
    }
    // A drop inside a frame ends here, so the effects for a drop outside don't play as well.
    return;
  }
  if (blocked && hoveringFrame >= 0 && story) {
    // 4. The cage rattles in the last dungeon the prisoner is in, up to the drop's frame.
    for (int t = hoveringFrame; t >= 0; --t) {
      // For a drop in frame 3 with the prisoner last active in a dungeon in frame 1, frames 3 and
      // 2 are skipped, frame 1 rattles and the search stops.
      if (!story::Solver::IsActive(*story, t, id) || StorySetting(level, t) != Setting::Dungeon) continue;
      if (ActorHolder* h = FindActorHolder(level, t, id))
        QA::SetShakeAnimation(services_.animations, *h->Object(), {0.03f, 0, 0}, 0.4f);
      if (ActorHolder* cage = FindActorHolder(level, t, ActorId::Cage))
        QA::SetShakeAnimation(services_.animations, *cage->Object(), {0.03f, 0, 0}, 0.4f);
      EnqueueSound("cage_lever_closing");
      break;
    }
  }
  // 5. Dropped outside every frame (or held by the cage).
  CreateDroppedOutToolAnimation(*drag.bodySprite);
  if (source.frame < 0) {
    EnqueueSound("ui_dropped_actor_outside_frames");
  } else {
    // The arrangement was already changed in step 1; this event asks for the recomputation.
    events.push_back(Event(InputEventType::RemovedActor, source.frame, id));
    ShowRightClickHint(level);
    EnqueueSound("ui_did_something_wrong");
  }
}

// ---- Applying the result --------------------------------------------------------------------------

bool LevelPage::RestoreStep(LevelState& level, const std::optional<ArrangementStep>& step) {
  // An empty step means there was nothing to undo or redo, and the caller carries on as usual.
  if (!step) return true;
  // A paste opened another level on this page; taking it back opens the one before.
  if (step->level != level.spec.id) {
    LoadLevel(step->level, step->config);
    // False makes ApplyInputResult stop at once, before it uses a level that has just been
    // replaced.
    return false;
  }
  // The comparison needs the old arrangement, so it comes before the load that overwrites it.
  restored_ = CompareArrangements(level.config, step->config, level.spec.frames);
  // The same way in as any arrangement: repaired against the level, solved in this frame.
  LoadStoryConfiguration(level, step->config);
  return true;
}

bool LevelPage::ApplyInputResult(LevelState& level, const InputResult& result) {
  // One request is served per update: clearing comes before the editor, and the editor before undo
  // and redo.
  if (result.clearStory) {
    level.config.placedChars.clear();
    level.config.settings = level.spec.startingSettings;
    level.mustRecomputeStory = true;
  } else if (result.goToEditor) {
    // Copied first, because loading may replace the level that owns this configuration.
    const story::StoryConfig config = level.config;
    LoadLevel(story::LevelID::Editor_Level, config);
    return false;
  } else if (result.undo || result.redo) {
    if (!RestoreStep(level, result.undo ? history_.Undo() : history_.Redo())) return false;
  }
  // A drag outranks hovering. If none of the three applies, the cursor is not set here.
  if (level.draggedTool.IsDragging()) host_.SetCursor(CursorType::grab);
  else if (result.hoveringOverClickyItem) host_.SetCursor(CursorType::finger);
  else if (result.hoveringOverGrabbableItem) host_.SetCursor(CursorType::hand);
  for (const InputEvent& e : result.inputEvents) {
    switch (e.type) {
      case InputEventType::ReplaceTargetFrameWith: {
        const int t = e.frame, s = e.replacementFrame;
        // The target's characters must go before the source's are renumbered, or the moved ones
        // would be erased too. Moving frame 2 onto 0 drops those in 0, takes over the setting,
        // empties 2 and turns each frame number 2 into 0. With equal numbers this would wipe the
        // frame.
        std::erase_if(level.config.placedChars, [t](const Actor& a) { return a.frame == t; });
        ConfigSetting(level, t) = ConfigSetting(level, s);
        ConfigSetting(level, s) = Setting::Empty;
        for (Actor& a : level.config.placedChars)
          if (a.frame == s) a.frame = t;
        level.mustRecomputeStory = true;
        break;
      }
      // The character was already taken out of the arrangement when the event was raised.
      case InputEventType::RemovedActor: level.mustRecomputeStory = true; break;
      case InputEventType::ClearFrame:
        if (!HasFixedSettings(level) && e.frame >= 0) {
          ConfigSetting(level, e.frame) = Setting::Empty;
          level.mustRecomputeStory = true;
        }
        break;
      // Changes reported by the other events were made while the input was read.
      default: break;
    }
  }
  return true;
}

}  // namespace qh::levelpage
