// The records the book shares with its pages: the book's state, the cursor kinds, one frame's
// input snapshot and the page scene's metrics.
#pragma once

#include <vector>

#include "platform/math3d.h"
#include "platform/physics.h"
#include "util/enum.h"
#include "util/geometry.h"

namespace qh::shell {

#define QH_GAME_STATES(X)                                                                     \
  X(Initialize) X(ClosedBook) X(OpeningBook) X(OpenOnPage) X(GoingFromLevelToIndex)           \
  X(GoingFromIndexToLevel) X(GoingFromIndexToIndex) X(EndOfDemo)
QH_ENUM(GameState, QH_GAME_STATES)

#define QH_CURSOR_TYPES(X) X(none) X(arrow) X(hand) X(grab) X(finger)
QH_ENUM(CursorType, QH_CURSOR_TYPES)

// One frame's input, fresh from every CollectInput.
struct QuillhavenInput {
  bool mousePressed = false;
  bool mouseJustPressed = false;
  bool rightMouseJustPressed = false;
  bool rightMousePressed = false;
  util::Vector3 mouse3d;  // the pointer at depth 4 in front of the 3D camera
  util::Vector3 mouse2d;  // the pointer on the page, page-scene units (valid when isMouseOverPage)
  bool pressedCopy = false;
  bool pressedPaste = false;
  bool pressedUndo = false;  // Ctrl+Z
  bool pressedRedo = false;  // Ctrl+Y or Ctrl+Shift+Z
  bool hoveringOnBookmarkGoToMenu = false;
  bool hoveringOnBookmarkExitGame = false;
  bool isMouseOverPage = false;
  platform::Ray mouseRay;
  std::vector<platform::RaycastHit> hitStuff;  // every collider the ray meets, nearest first
};

struct ScreenMetrics {
  util::Rect scene2d;               // the page scene, world units
  util::Vector2 renderTextureSize;  // pixels
  bool isWide = true;
};

}  // namespace qh::shell
