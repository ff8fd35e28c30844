/*
 * Builds sprites, measures and rescales scene objects, drives animators, draws outlines, saves a
 * rendered picture and picks a quality level. The functions keep no state of their own and work on
 * what they are given or on the platform's display and machine data. Several are thin layers over
 * another one here, as FitRendererIntoRect is over RescaleRendererToSize.
 */
#include "presentation/scene_utils.h"

#include <cstdio>

#include "platform/log.h"

namespace qh::presentation::Utils {

std::shared_ptr<Sprite> LoadSpriteFromPNG(std::span<const std::uint8_t> bytes, float pixelsPerUnit, Vector2 pivot) {
  platform::Texture t = platform::Texture::FromPNG(bytes, "PNG bytes");
  if (!t) return nullptr;
  return LoadSpriteFromTexture(std::move(t), pixelsPerUnit, pivot);
}

std::shared_ptr<Sprite> LoadSpriteFromTexture(platform::Texture texture, float pixelsPerUnit, Vector2 pivot) {
  return Sprite::Whole(std::move(texture), pixelsPerUnit, pivot);
}

SceneObject& CreateSprite(SceneObject& parent, const std::string& name, int layer, std::shared_ptr<const Sprite> sprite,
                          int sortingLayer, int layerOffset) {
  SceneObject& o = parent.AddChild(name);
  o.layer = layer;
  platform::SpriteRenderer& r = o.AddSprite(std::move(sprite));
  r.sortingLayer = sortingLayer;
  // layerOffset is stored as the order itself; nothing is added to it.
  r.sortingOrder = layerOffset;
  return o;
}

void DestroyChildren(SceneObject& object) { object.DestroyChildren(); }

Rect GetRecursiveRect(const SceneObject& object) {
  const Vector3 p = object.WorldPosition();
  // Starts from the object's own position, so the result includes that point: at x = 0 with one
  // sprite from 2 to 3, it runs from 0 to 3. Without sprites it has no size.
  Bounds b{p, p};
  object.VisitActive([&](const SceneObject& o) {
    if (auto sb = o.SpriteBounds()) b.Encapsulate(*sb);
  });
  return util::BoundsToRect(b);
}

Rect GetRectForBounds(const platform::Camera2D& camera, const Bounds& bounds) {
  const Vector2 a = camera.WorldToPixel(bounds.min), c = camera.WorldToPixel(bounds.max);
  return {a.x, a.y, c.x - a.x, c.y - a.y};
}

void RescaleRendererToSize(SceneObject& object, Vector3 size) {
  const auto b = object.SpriteBounds();
  if (!b) return;
  // Scales by wanted over measured size: bounds 2 wide at scale 1.5 and a wanted width of 4 give
  // 1.5 * 4 / 2 = 3. An axis without extent is skipped to avoid dividing by zero.
  const Vector3 s = b->size();
  if (s.x != 0) object.localScale.x *= size.x / s.x;
  if (s.y != 0) object.localScale.y *= size.y / s.y;
}

void FitRendererIntoRect(SceneObject& object, const Rect& rect) {
  RescaleRendererToSize(object, {rect.width, rect.height, 0});
  // The object's origin goes to the centre, so the picture covers the rectangle when its pivot is
  // in its middle. The rectangle's centre is taken as a local position, and z is kept.
  const Vector2 c = rect.center();
  object.localPosition.x = c.x;
  object.localPosition.y = c.y;
}

void ScaleOnX(SceneObject& object, float factor) { object.localScale.x *= factor; }

void PlayAnimationClip(platform::Animator& animator, std::shared_ptr<const platform::AnimationClip> clip, bool skipToEnd) {
  // Read before the move below, which leaves clip null.
  const float length = clip ? clip->length : 0;
  animator.Play(std::move(clip));
  if (skipToEnd) {
    animator.SetTime(length);
    animator.Evaluate();
  }
}

void StartPlayableFromClip(std::shared_ptr<const platform::AnimationClip> clip, platform::Animator& animator, float speed) {
  animator.Play(std::move(clip), speed);
}

// Not the exact opposite of IsAnimatorPlaying: at exactly maxRatio both are true, and without a
// clip both are false.
bool IsAnimatorFinished(const platform::Animator& animator, float maxRatio) {
  return animator.HasClip() && animator.NormalizedTime() >= maxRatio;
}

bool IsAnimatorPlaying(const platform::Animator& animator, float maxRatio) {
  return animator.HasClip() && animator.NormalizedTime() <= maxRatio;
}

bool IsAnimationStarted(const platform::Animator& animator) { return animator.NormalizedTime() > 0; }

bool IsAnimationStarted(const platform::Animator& animator, const std::string& stateName) {
  return IsAnimationStarted(animator) && animator.CurrentStateName() == stateName;
}

// The strips lie inside the rectangle: with x = 10, w = 100 and lineWidth 2, the right one covers
// 108 to 110.
void DrawRectangle(float x, float y, float w, float h, int lineWidth, util::Color color) {
  const float l = static_cast<float>(lineWidth);
  platform::Display::FillRect({x, y, w, l}, color);
  platform::Display::FillRect({x + w - l, y, l, h}, color);
  platform::Display::FillRect({x, y + h - l, w, l}, color);
  platform::Display::FillRect({x, y, l, h}, color);
}

bool DumpRenderTexture(const platform::Camera2D& camera, const SceneObject& root, const platform::Texture& renderTexture,
                       const std::string& path) {
  const int w = renderTexture ? renderTexture.Width() : platform::Display::Width();
  const int h = renderTexture ? renderTexture.Height() : platform::Display::Height();
  platform::Texture temporary = platform::Texture::CreateTarget(w, h, platform::TextureFormat::ARGB32, "dump");
  if (!temporary) {
    platform::LogError("DumpRenderTexture: no texture of " + std::to_string(w) + "x" + std::to_string(h));
    return false;
  }
  // A copy of the camera takes the new target, so the caller's camera keeps its own. renderTexture
  // supplies only the size.
  platform::Camera2D once = camera;
  once.target = temporary;
  once.Render(root);
  return temporary.SavePNG(path);
}

int ComputeBestQualityLevel(const platform::Quality::Capabilities& machine, int screenWidth, int screenHeight,
                            int definedLevels) {
  // The budget is a base from the shader level, multiplied for processors and adjusted for
  // graphics memory. Shader level 30, 4 processors and 512 MB give 3000 * 2 * 2 = 12000.
  int budget = machine.graphicsShaderLevel <= 9 ? 1000 : machine.graphicsShaderLevel < 20 ? 1300
               : machine.graphicsShaderLevel < 30                                      ? 2000
                                                                                       : 3000;
  if (machine.processorCount > 5)
    budget *= 3;
  else if (machine.processorCount >= 3)
    budget *= 2;
  if (machine.graphicsMemoryMB >= 512)
    budget *= 2;
  else if (machine.graphicsMemoryMB <= 128)
    budget /= 2;
  const float x = static_cast<float>(screenWidth * screenHeight + 120000) * 0.00002f;
  // Costs rise, so the climb stops at the first level that is too dear. At 1920x1080 x is about
  // 43.9; with a budget of 12000, level 4 needs about 8774 and fits, level 5 needs about 14039 and
  // does not. Level 0 is the floor and its cost is not tested.
  static constexpr int kCost[] = {5, 30, 80, 130, 200, 320};
  int level = 0;
  while (level + 1 < definedLevels && level + 1 < static_cast<int>(std::size(kCost)) &&
         x * static_cast<float>(kCost[level + 1]) < static_cast<float>(budget))
    ++level;
  char need[32];
  std::snprintf(need, sizeof need, "%g", x);
  platform::LogMessage(std::to_string(screenWidth) + "x" + std::to_string(screenHeight) + " need " + need + " has " +
                       std::to_string(budget) + " = " + platform::Quality::Name(level) + " level");
  return level;
}

int ComputeBestQualityLevelForThisComputer() {
  return ComputeBestQualityLevel(platform::Quality::MachineCapabilities(), platform::Display::WindowWidth(),
                                 platform::Display::WindowHeight(),
                                 static_cast<int>(platform::Quality::Names().size()));
}

}  // namespace qh::presentation::Utils
