// The 3D set the camera looks at: the table, the book with its two covers hinged at the spine,
// the page mesh that shows the page camera's texture, and the colliders the pointer ray meets
// (the closed book, the left and right page). World units equal page-scene units on the open
// pages: the spine runs along z at x = 0, the left page spans x from -1.692 to 0 and the right
// page 0 to 1.692, z from -1 (near the player) to 1.
#pragma once

#include "platform/display.h"
#include "platform/scene.h"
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

  // Builds the set under `root`, with the pictures from the asset store.
  void Build(platform::SceneObject& root);
  // Lays each page along its cover, opened that many degrees above the table (0 flat, 90
  // upright), and shows `pageTexture` on them.
  void LayPages(float leftAngle, float rightAngle, const platform::Texture& pageTexture);
  // Closed: the block and the closed-book collider; open: the pages and their colliders.
  void ShowClosed(bool closed);
};

}  // namespace qh::shell
