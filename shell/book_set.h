// The 3D set the camera looks at: the table, the book with its two covers hinged at the spine,
// the page mesh that shows the page camera's texture, and the colliders the pointer ray meets
// (the closed book, the left and right page). World units equal page-scene units on the open
// pages: the spine runs along z at x = 0, the left page spans x from -1.692 to 0 and the right
// page 0 to 1.692, z from -1 (near the player) to 1.
#pragma once

#include "levels/language.h"

#include "platform/display.h"
#include "platform/physics.h"
#include "platform/scene.h"
#include "presentation/animation_loader.h"
#include "util/geometry.h"

namespace qh::shell {

struct BookSet {
  static constexpr float kPageWidth = 1.692f;
  static constexpr float kPageHalfHeight = 1.0f;
  static constexpr float kBlockHeight = 0.1f;  // the pages' thickness at the spine

  platform::SceneObject* table = nullptr;
  platform::SceneObject* book = nullptr;
  platform::SceneObject* shadow = nullptr;  // soft shadow of the book on the table
  platform::SceneObject* coverHinges = nullptr;  // turns the covers' own axes onto the spine
  platform::SceneObject* bookCoverLeft = nullptr;
  platform::SceneObject* bookCoverRight = nullptr;
  platform::SceneObject* closedBlock = nullptr;  // the page edges of the closed book
  platform::SceneObject* pageMesh = nullptr;
  platform::SceneObject* bookCollider = nullptr;
  platform::SceneObject* pageColliderLeft = nullptr;
  platform::SceneObject* pageColliderRight = nullptr;

  platform::Texture pageTexture;  // what the open pages show: the page camera's texture
  float leftCoverAngle = 180, rightCoverAngle = 0;

  // Builds the set under `root`, with the pictures of `pictures`.
  void Build(platform::SceneObject& root, presentation::AnimationLoader& pictures);
  // The front board's title in the book's language.
  void SetCoverLanguage(presentation::AnimationLoader& pictures, levels::Language language);
  // Swings the covers (degrees above the table: the left one from 180 folded shut over the
  // pages to 0 flat, the right one from 0 up) and lays the pages along them.
  void SetCoverAngles(float left, float right);
  // Lays each page along its cover, opened that many degrees above the table (0 flat, 90
  // upright), and shows `texture` on them.
  void LayPages(float leftAngle, float rightAngle, const platform::Texture& texture);
  // Closed: the block and the closed-book collider; open: the pages and their colliders.
  void ShowClosed(bool closed);

  // The book's reactions to the pointer on its pages (the tilt and the nod) belong to the
  // index pages' book; until those arrive a touch moves nothing.
  void BeginFingerSlide(const platform::RaycastHit&) {}
  void SmallPoke(const platform::RaycastHit&) {}
  void EndFingerSlide() {}
};

}  // namespace qh::shell
