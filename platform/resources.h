// Resources by path under one asset root: "sprites_768/swf/romeo" names the file
// ROOT/sprites_768/swf/romeo plus the extension of its kind (.png pictures, .bytes raw data,
// .txt texts, .wav/.ogg audio). Missing resources are an empty result, never an error here:
// callers decide whether a missing one is worth a log line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/display.h"

namespace qh::platform::Resources {

void SetRoot(const std::string& directory);
const std::string& Root();

// The asset folder next to the program (or an install's share folder), or QH_ASSETS.
std::string FindDefaultRoot(const std::string& programPath);

std::optional<std::vector<std::uint8_t>> LoadBytes(const std::string& path);
std::optional<std::string> LoadText(const std::string& path);
// Decoded picture; empty Texture when there is none (or it does not decode, which is logged).
Texture LoadTexture(const std::string& path);
bool Exists(const std::string& path, const std::string& extension);
// The file an audio resource lives in, when one exists.
std::optional<std::string> AudioFile(const std::string& path);

}  // namespace qh::platform::Resources
