// The sorting layers of the page scene by id, resolved from their names once at start-up by
// the main controller; the level page draws with these.
#pragma once

namespace qh::levelpage {

struct ZLayer {
  static inline int UnderFrame = 0;
  static inline int FrameContainers = 0;
  static inline int FrameForegrounds = 0;
  static inline int FrameActors = 0;
  static inline int HUD = 0;
  static inline int SecretGoalsHUD = 0;
  static inline int DraggedActors = 0;
  static inline int FrameBorder = 0;
  static inline int MenuHUD = 0;
};

}  // namespace qh::levelpage
