// The scene-bound utilities: sprites from PNG bytes or textures, sprite objects, renderer
// bounds and fitting in the 2D page scene, the rectangle outline drawn on screen, the dump of
// a camera's picture to PNG and the quality estimate. The plain ones (text, enums,
// combinatorics, rectangles) live in util/.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/animation_clip.h"
#include "platform/cameras.h"
#include "platform/display.h"
#include "platform/quality.h"
#include "platform/scene.h"
#include "util/geometry.h"

namespace qh::presentation::Utils {

using platform::SceneObject;
using platform::Sprite;
using util::Bounds;
using util::Rect;
using util::Vector2;
using util::Vector3;

// A sprite covering the whole picture; null (and a log line) when the bytes do not decode.
std::shared_ptr<Sprite> LoadSpriteFromPNG(std::span<const std::uint8_t> bytes, float pixelsPerUnit, Vector2 pivot);
std::shared_ptr<Sprite> LoadSpriteFromTexture(platform::Texture texture, float pixelsPerUnit, Vector2 pivot);

// A new child of `parent` named `name` on render layer `layer`, showing the sprite at that
// sorting layer and order.
SceneObject& CreateSprite(SceneObject& parent, const std::string& name, int layer, std::shared_ptr<const Sprite> sprite,
                          int sortingLayer, int layerOffset);
void DestroyChildren(SceneObject& object);

// The box around the object's position and the sprite bounds of it and all its active
// descendants, as a rectangle.
Rect GetRecursiveRect(const SceneObject& object);
// Screen rectangle between the screen points of the bounds' corners (page camera pixels).
Rect GetRectForBounds(const platform::Camera2D& camera, const Bounds& bounds);
// Scales local x and y so that the sprite bounds get the given width and height.
void RescaleRendererToSize(SceneObject& object, Vector3 size);
void FitRendererIntoRect(SceneObject& object, const Rect& rect);
void ScaleOnX(SceneObject& object, float factor);

// Clip players. The animator advances with the frame time (speed 1) unless said otherwise.
// With skipToEnd the clip is set to its end and applied at once.
void PlayAnimationClip(platform::Animator& animator, std::shared_ptr<const platform::AnimationClip> clip, bool skipToEnd);
void StartPlayableFromClip(std::shared_ptr<const platform::AnimationClip> clip, platform::Animator& animator, float speed);
// The current clip has reached (at least) / not passed (at most) maxRatio of its length.
bool IsAnimatorFinished(const platform::Animator& animator, float maxRatio = 1);
bool IsAnimatorPlaying(const platform::Animator& animator, float maxRatio = 1);
bool IsAnimationStarted(const platform::Animator& animator);
bool IsAnimationStarted(const platform::Animator& animator, const std::string& stateName);

// An outline of lineWidth pixels on the current target.
void DrawRectangle(float x, float y, float w, float h, int lineWidth, util::Color color);

// Draws the camera's scene once into a fresh ARGB32 texture of the render texture's size and
// writes it as PNG to `path`; the display's target is put back. False when nothing could be
// written (logged).
bool DumpRenderTexture(const platform::Camera2D& camera, const SceneObject& root, const platform::Texture& renderTexture,
                       const std::string& path);

// The estimate, from what a machine reports; logs "{w}x{h} need {x} has {budget} = {name} level".
int ComputeBestQualityLevel(const platform::Quality::Capabilities& machine, int screenWidth, int screenHeight,
                            int definedLevels);
// The same for this machine and screen.
int ComputeBestQualityLevelForThisComputer();

}  // namespace qh::presentation::Utils
