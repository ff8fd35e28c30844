/*
 * Turns input calls into per-frame flags, and replays a text script through those same calls.
 * Parse makes a command of each usable line; Apply feeds the commands of one frame into an
 * InputState, so it has to run after BeginFrame, which would wipe the new flags, and before the
 * snapshot is read. Screenshot commands pass through Apply without effect and are fetched with
 * ScreenshotsAt. Clipboard text goes to SDL and is also kept in a copy of our own.
 */
#include "platform/input.h"

#include <SDL.h>

#include <fstream>
#include <sstream>

#include "platform/log.h"
#include "util/text.h"

namespace qh::platform {

// The held flags, the pointer and quitRequested carry over from frame to frame.
void InputState::BeginFrame() {
  snapshot_.buttonDown = {};
  snapshot_.buttonUp = {};
  snapshot_.keyDown = {};
  snapshot_.pauseChanged.reset();
}

void InputState::MoveTo(util::Vector2 p) { snapshot_.pointer = p; }

void InputState::Press(MouseButton b) {
  const int i = static_cast<int>(b);
  // Only the change from up to down counts, so pressing a held button again raises no new edge. A
  // press and release within one frame leave both edges set and the button not held.
  if (!snapshot_.buttonHeld[i]) snapshot_.buttonDown[i] = true;
  snapshot_.buttonHeld[i] = true;
}

void InputState::Release(MouseButton b) {
  const int i = static_cast<int>(b);
  if (snapshot_.buttonHeld[i]) snapshot_.buttonUp[i] = true;
  snapshot_.buttonHeld[i] = false;
}

void InputState::PressKey(Key k) {
  const auto i = static_cast<std::size_t>(k);
  if (k == Key::None || i >= snapshot_.keyHeld.size()) return;
  if (!snapshot_.keyHeld[i]) snapshot_.keyDown[i] = true;
  snapshot_.keyHeld[i] = true;
}

// Leaves keyDown alone, so a key pressed and released within one frame still reads as down in that
// frame.
void InputState::ReleaseKey(Key k) {
  const auto i = static_cast<std::size_t>(k);
  if (i < snapshot_.keyHeld.size()) snapshot_.keyHeld[i] = false;
}

InputState& Input() {
  static InputState input;
  return input;
}

InputScript InputScript::Parse(std::string_view text) {
  InputScript script;
  int lineNumber = 0;
  std::istringstream in{std::string(text)};
  for (std::string line; std::getline(in, line);) {
    ++lineNumber;
    // With CRLF line ends the '\r' would otherwise become part of a path or clipboard text.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream words(line);
    std::string frameText, verb;
    if (!(words >> frameText) || frameText[0] == '#') continue;
    auto bad = [&](const char* why) {
      LogWarning("input script line " + std::to_string(lineNumber) + " skipped (" + why + "): " + line);
    };
    ScriptCommand c;
    const auto frame = util::ParseInt(frameText);
    if (!frame || *frame < 0) { bad("frame is not a number"); continue; }
    c.frame = *frame;
    if (!(words >> verb)) { bad("no command"); continue; }
    if (verb == "move") {
      float x = 0, y = 0;
      if (!(words >> x >> y)) { bad("move needs X Y"); continue; }
      c.kind = ScriptCommand::Kind::Move;
      c.position = {x, y};
    } else if (verb == "down") {
      c.kind = ScriptCommand::Kind::Down;
    } else if (verb == "up") {
      c.kind = ScriptCommand::Kind::Up;
    } else if (verb == "rdown") {
      c.kind = ScriptCommand::Kind::RightDown;
    } else if (verb == "rup") {
      c.kind = ScriptCommand::Kind::RightUp;
    } else if (verb == "key") {
      std::string name;
      if (!(words >> name)) { bad("key needs a name"); continue; }
      c.kind = ScriptCommand::Kind::KeyTap;
      c.key = util::ParseEnum(name, Key::None);
      if (c.key == Key::None) { bad("unknown key"); continue; }
    } else if (verb == "shot") {
      std::string path;
      std::getline(words, path);
      // The space after the verb is still in front: "5 shot a.png" gives " a.png" here, and
      // substr(1) makes it "a.png". Fewer than two characters leave no file name.
      if (path.size() < 2) { bad("shot needs a file"); continue; }
      c.kind = ScriptCommand::Kind::Screenshot;
      c.text = path.substr(1);
    } else if (verb == "clip") {
      // The rest of the line, as another program would have copied it.
      std::string rest;
      std::getline(words, rest);
      c.kind = ScriptCommand::Kind::SetClipboard;
      // Only the one separating character goes; further leading spaces belong to the text, and a
      // bare "clip" sets an empty text.
      c.text = rest.empty() ? rest : rest.substr(1);
    } else {
      bad("unknown command");
      continue;
    }
    script.commands_.push_back(c);
  }
  return script;
}

std::optional<InputScript> InputScript::Load(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    LogError("cannot read input script " + path);
    return std::nullopt;
  }
  std::stringstream text;
  text << file.rdbuf();
  return Parse(text.str());
}

void InputScript::Apply(int frame, InputState& input) const {
  for (const ScriptCommand& c : commands_) {
    // A key tapped on frame 10 is pressed by Apply(10) and released by Apply(11), so skipping
    // frame 11 would leave it held. For taps of one key on both frames the script must list frame
    // 10 first, or the release comes after the new press.
    if (c.kind == ScriptCommand::Kind::KeyTap && c.frame == frame - 1) input.ReleaseKey(c.key);
    if (c.frame != frame) continue;
    switch (c.kind) {
      case ScriptCommand::Kind::Move: input.MoveTo(c.position); break;
      case ScriptCommand::Kind::Down: input.Press(MouseButton::Primary); break;
      case ScriptCommand::Kind::Up: input.Release(MouseButton::Primary); break;
      case ScriptCommand::Kind::RightDown: input.Press(MouseButton::Secondary); break;
      case ScriptCommand::Kind::RightUp: input.Release(MouseButton::Secondary); break;
      case ScriptCommand::Kind::KeyTap: input.PressKey(c.key); break;
      case ScriptCommand::Kind::SetClipboard: Clipboard::Set(c.text); break;
      case ScriptCommand::Kind::Screenshot: break;  // after the frame is drawn
    }
  }
}

std::vector<std::string> InputScript::ScreenshotsAt(int frame) const {
  std::vector<std::string> out;
  for (const ScriptCommand& c : commands_)
    if (c.kind == ScriptCommand::Kind::Screenshot && c.frame == frame) out.push_back(c.text);
  return out;
}

int InputScript::LastFrame() const {
  // Lines need not be in frame order, hence the maximum; a script without commands gives -1.
  int last = -1;
  for (const ScriptCommand& c : commands_) last = std::max(last, c.frame);
  return last;
}

namespace Clipboard {
namespace {
// What the game itself put there, for a system without a clipboard (a headless run).
std::string& OwnCopy() {
  static std::string text;
  return text;
}
}  // namespace
std::string Get() {
  char* text = SDL_GetClipboardText();
  std::string result = text ? text : "";
  SDL_free(text);
  // An empty clipboard and a failed read look the same here, and both fall back to the last text
  // given to Set.
  return result.empty() ? OwnCopy() : result;
}
void Set(const std::string& text) {
  // Stored before SDL is asked, so Get can still return it when SDL refuses.
  OwnCopy() = text;
  if (SDL_SetClipboardText(text.c_str()) != 0) LogWarning(std::string("clipboard not set: ") + SDL_GetError());
}
}  // namespace Clipboard

}  // namespace qh::platform
