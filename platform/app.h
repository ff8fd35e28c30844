// The application around the game: SDL start-up, the event pump that feeds the input state,
// quitting, the browser, the desktop folder, and whether this is a development build.
#pragma once

#include <string>

#include "platform/input.h"

namespace qh::platform::Application {

// Moves every pending window event into `input`; a close request sets its quit flag.
void PumpEvents(InputState& input);
void Quit();
bool IsQuitting();
void OpenURL(const std::string& url);
// Where developer screenshots go: ~/Desktop when it exists, else the home folder, else ".".
std::string DesktopFolder();
bool IsDevelopmentBuild();
// Pauses this thread.
void Sleep(double seconds);
// Seconds of wall time since an arbitrary start, for frame measurements.
double WallSeconds();
int ProcessorCount();
int SystemMemoryMB();
// The most memory the process has held so far (resident, kB); 0 where the system does not say.
long PeakResidentKB();

}  // namespace qh::platform::Application
