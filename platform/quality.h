// Quality levels with names, the current level, and what the machine can do (the figures
// the quality estimate weighs). The software renderer has no shader model and no graphics
// memory of its own: it reports shader level 0 and 0 MB, which the estimate treats as the
// weakest graphics.
#pragma once

#include <string>
#include <vector>

namespace qh::platform::Quality {

const std::vector<std::string>& Names();  // from level 0 up
int Level();
void SetLevel(int level);  // clamped to the defined levels
const std::string& Name(int level);

struct Capabilities {
  int graphicsShaderLevel = 0;
  int graphicsMemoryMB = 0;
  int processorCount = 1;
};
Capabilities MachineCapabilities();

}  // namespace qh::platform::Quality
