// Input as one snapshot per engine frame: pointer position in window pixels (origin top
// left, y down), the two buttons and the keys the game uses, each with "held" and "went down
// this frame". The main loop feeds it SDL's events and the scripted input of a test run;
// nothing reads SDL's own mouse state, which synthetic events never update.
#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "util/enum.h"
#include "util/geometry.h"

namespace qh::platform {

#define QH_KEYS(X)                                                                            \
  X(None) X(Escape) X(Return) X(Space) X(Left) X(Right) X(Up) X(Down) X(LeftControl)          \
  X(RightControl) X(LeftShift) X(RightShift) X(A) X(B) X(C) X(D) X(E) X(F) X(G) X(H) X(I) X(J) \
  X(K) X(L) X(M) X(N) X(O) X(P) X(Q) X(R) X(S) X(T) X(U) X(V) X(W) X(X) X(Y) X(Z) X(Alpha0)   \
  X(Alpha1) X(Alpha2) X(Alpha3) X(Alpha4) X(Alpha5) X(Alpha6) X(Alpha7) X(Alpha8) X(Alpha9)   \
  X(Semicolon) X(F1) X(F2) X(F3) X(F4) X(F5) X(F6) X(F7) X(F8) X(F9) X(F10) X(F11) X(F12)
QH_ENUM(Key, QH_KEYS)

enum class MouseButton { Primary = 0, Secondary = 1 };

struct InputSnapshot {
  util::Vector2 pointer;                 // window pixels
  std::array<bool, 2> buttonHeld{};      // by MouseButton
  std::array<bool, 2> buttonDown{};      // went down this frame
  std::array<bool, 2> buttonUp{};        // went up this frame
  std::array<bool, util::EnumCount<Key>()> keyHeld{};
  std::array<bool, util::EnumCount<Key>()> keyDown{};
  bool quitRequested = false;
  std::optional<bool> pauseChanged;      // the window was hidden (true) or shown again (false)

  bool Held(MouseButton b) const { return buttonHeld[static_cast<int>(b)]; }
  bool Down(MouseButton b) const { return buttonDown[static_cast<int>(b)]; }
  bool Up(MouseButton b) const { return buttonUp[static_cast<int>(b)]; }
  bool Held(Key k) const { return keyHeld[static_cast<std::size_t>(k)]; }
  bool Down(Key k) const { return keyDown[static_cast<std::size_t>(k)]; }
};

// Builds the snapshot: BeginFrame clears the "this frame" flags, the feeding calls between
// BeginFrame and the frame's update set them.
class InputState {
 public:
  void BeginFrame();
  void MoveTo(util::Vector2 windowPixels);
  void Press(MouseButton b);
  void Release(MouseButton b);
  void PressKey(Key k);
  void ReleaseKey(Key k);
  void RequestQuit() { snapshot_.quitRequested = true; }
  void SetPaused(bool paused) { snapshot_.pauseChanged = paused; }
  const InputSnapshot& Snapshot() const { return snapshot_; }

 private:
  InputSnapshot snapshot_;
};

// The game's one input state, read by every page through the controller.
InputState& Input();

// Synthetic input of a test run, one command per line: "FRAME move X Y", "FRAME down",
// "FRAME up", "FRAME rdown", "FRAME rup", "FRAME key NAME" (a key taps: down on FRAME, up on
// the next frame), "FRAME clip TEXT" (the rest of the line goes to the clipboard), "FRAME shot
// PATH" (the window as that frame shows it goes to a PNG; the main loop writes it). Blank lines
// and lines starting with '#' are skipped.
struct ScriptCommand {
  enum class Kind { Move, Down, Up, RightDown, RightUp, KeyTap, SetClipboard, Screenshot };
  int frame = 0;
  Kind kind = Kind::Move;
  util::Vector2 position;
  Key key = Key::None;
  std::string text;  // SetClipboard: the text; Screenshot: the file
};

class InputScript {
 public:
  // Lines that do not parse are logged with their number and skipped.
  static InputScript Parse(std::string_view text);
  static std::optional<InputScript> Load(const std::string& path);
  // Feeds the commands of `frame` (and releases the keys tapped on the frame before).
  void Apply(int frame, InputState& input) const;
  // The screenshots asked for at the end of `frame`.
  std::vector<std::string> ScreenshotsAt(int frame) const;
  const std::vector<ScriptCommand>& Commands() const { return commands_; }
  int LastFrame() const;

 private:
  std::vector<ScriptCommand> commands_;
};

// The system clipboard (text, UTF-8).
namespace Clipboard {
std::string Get();
void Set(const std::string& text);
}  // namespace Clipboard

}  // namespace qh::platform
