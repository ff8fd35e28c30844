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

// The folder the running program lives in, found through symlinks and PATH; the folder of
// `programPath` as given when the system cannot say.
std::string ProgramDirectory(const std::string& programPath);
// Where the assets are for a program in `programDir`: an "assets" folder beside it or up to two
// levels above (a build tree: build/NAME/apps/quillhaven finds build/NAME/assets), else an
// installed tree's share/games/quillhaven beside its games folder (PREFIX/games/quillhaven finds
// PREFIX/share/games/quillhaven whatever PREFIX is, so an unpacked package runs where it lies).
// "assets", under the working folder, when there is neither.
std::string AssetRootFor(const std::string& programDir);
// QH_ASSETS when it is set and not empty, else AssetRootFor(ProgramDirectory(programPath)).
std::string FindDefaultRoot(const std::string& programPath);

std::optional<std::vector<std::uint8_t>> LoadBytes(const std::string& path);
std::optional<std::string> LoadText(const std::string& path);
// Decoded picture; empty Texture when there is none (or it does not decode, which is logged).
Texture LoadTexture(const std::string& path);
bool Exists(const std::string& path, const std::string& extension);
// The file an audio resource lives in, when one exists.
std::optional<std::string> AudioFile(const std::string& path);

}  // namespace qh::platform::Resources
