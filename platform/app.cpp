/*
 * Connects the game to SDL and the operating system. PumpEvents drains the SDL queue and turns the
 * events it knows into calls on the input state, converting mouse positions from window to drawing
 * pixels on the way. A close request goes to the input state's quit flag, while Quit sets a
 * separate flag here that IsQuitting reads. The remaining functions work independently of each
 * other.
 */
#include "platform/app.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/display.h"
#include "platform/log.h"

namespace qh::platform::Application {

namespace {
bool& Quitting() {
  static bool quitting = false;
  return quitting;
}

// The arithmetic needs the Key values of letters, digits and function keys to be consecutive, as
// SDL's are: SDLK_c is 2 past SDLK_a and gives the key 2 past Key::A.
Key KeyOf(SDL_Keycode k) {
  if (k >= SDLK_a && k <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Alpha0) + (k - SDLK_0));
  if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (k - SDLK_F1));
  switch (k) {
    case SDLK_ESCAPE: return Key::Escape;
    case SDLK_RETURN: return Key::Return;
    case SDLK_SPACE: return Key::Space;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_LCTRL: return Key::LeftControl;
    case SDLK_RCTRL: return Key::RightControl;
    case SDLK_LSHIFT: return Key::LeftShift;
    case SDLK_RSHIFT: return Key::RightShift;
    case SDLK_SEMICOLON: return Key::Semicolon;
    default: return Key::None;
  }
}
}  // namespace

void PumpEvents(InputState& input) {
  // A change of resolution moves the pointer in drawing pixels, though the mouse stays put.
  static float scale = 1;
  // Runs before the events, whose positions are converted afresh. Going from scale 1 to 1.5 takes
  // a pointer at (300, 200) to (450, 300).
  if (Display::DrawingScale() != scale && Display::IsOpen()) {
    const float before = scale;
    scale = Display::DrawingScale();
    const Vector2 p = input.Snapshot().pointer;
    input.MoveTo({p.x * scale / before, p.y * scale / before});
  }
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT: input.RequestQuit(); break;
      case SDL_MOUSEMOTION:
        input.MoveTo(Display::WindowToDrawing({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)}));
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        if (e.button.button != SDL_BUTTON_LEFT && e.button.button != SDL_BUTTON_RIGHT) break;
        const MouseButton b = e.button.button == SDL_BUTTON_LEFT ? MouseButton::Primary : MouseButton::Secondary;
        // The pointer moves first, so that the press or release happens where the button was used,
        // even without a motion event before it.
        input.MoveTo(Display::WindowToDrawing({static_cast<float>(e.button.x), static_cast<float>(e.button.y)}));
        if (e.type == SDL_MOUSEBUTTONDOWN) input.Press(b); else input.Release(b);
        break;
      }
      case SDL_KEYDOWN:
        // SDL repeats key-down events while a key is held; only the first is a press.
        if (!e.key.repeat) input.PressKey(KeyOf(e.key.keysym.sym));
        break;
      case SDL_KEYUP: input.ReleaseKey(KeyOf(e.key.keysym.sym)); break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) input.SetPaused(true);
        if (e.window.event == SDL_WINDOWEVENT_RESTORED) input.SetPaused(false);
        // The window's pixels may be gone: the next frame is drawn even if nothing changed.
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
            e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN)
          Display::InvalidateWindow();
        break;
      default: break;
    }
  }
}

void Quit() { Quitting() = true; }
bool IsQuitting() { return Quitting(); }

void OpenURL(const std::string& url) {
  if (SDL_OpenURL(url.c_str()) != 0) LogWarning("cannot open " + url + ": " + SDL_GetError());
}

std::string DesktopFolder() {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (const char* home = std::getenv("HOME")) {
    if (fs::is_directory(fs::path(home) / "Desktop", ec)) return (fs::path(home) / "Desktop").string();
    return home;
  }
  return ".";
}

bool IsDevelopmentBuild() {
#ifdef NDEBUG
  // Any value turns it on, even 0 or an empty one.
  return std::getenv("QH_DEVELOPMENT") != nullptr;
#else
  return true;
#endif
}

void Sleep(double seconds) {
  // Fractions of a millisecond are cut off: 0.0167 s waits 16 ms. The test keeps a negative time
  // from being converted to an unsigned number.
  if (seconds > 0) SDL_Delay(static_cast<Uint32>(seconds * 1000));
}

double WallSeconds() {
  return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

int ProcessorCount() { return SDL_GetCPUCount(); }
int SystemMemoryMB() { return SDL_GetSystemRAM(); }

long PeakResidentKB() {
  std::ifstream status("/proc/self/status");
  // The line reads like "VmHWM:  51200 kB": the 6 skips the label, and strtol passes over the
  // blanks and stops before the unit. Where the file cannot be opened the loop never runs.
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  return 0;
}

}  // namespace qh::platform::Application
