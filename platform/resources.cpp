/*
 * Turns resource paths into file names by joining a shared root, the path and an extension, and
 * reads the files whole. The root starts as "assets" under the working folder, and SetRoot affects
 * only later look-ups, as nothing is cached here. FindDefaultRoot merely returns a candidate; it
 * takes effect once passed to SetRoot.
 */
#include "platform/resources.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace qh::platform::Resources {
namespace fs = std::filesystem;

namespace {
std::string& RootDir() {
  static std::string root = "assets";
  return root;
}
std::string FileOf(const std::string& path, const std::string& extension) { return RootDir() + "/" + path + extension; }
}  // namespace

void SetRoot(const std::string& directory) { RootDir() = directory; }
const std::string& Root() { return RootDir(); }

std::string ProgramDirectory(const std::string& programPath) {
  // argv[0] alone misleads when the program was found on PATH ("quillhaven" from /usr/games)
  // or started through a link.
  if (char* base = SDL_GetBasePath()) {
    std::string dir = base;
    // SDL allocates this string for the caller, so it is copied first and then released with
    // SDL_free.
    SDL_free(base);
    if (!dir.empty()) return dir;
  }
  std::error_code ec;
  return fs::absolute(fs::path(programPath), ec).parent_path().string();
}

std::string AssetRootFor(const std::string& programDir) {
  std::error_code ec;
  fs::path dir = fs::path(programDir);
  // "dir/" has an empty last part; without it parent_path() would not climb.
  if (!dir.has_filename()) dir = dir.parent_path();
  // For /b/apps/quillhaven/ the loop tries /b/apps/quillhaven, /b/apps and /b, checking in each
  // for assets before the installed tree.
  for (int up = 0; up < 3 && !dir.empty(); ++up, dir = dir.parent_path()) {
    if (fs::is_directory(dir / "assets", ec)) return (dir / "assets").string();
    if (fs::is_directory(dir / "share/games/quillhaven", ec)) return (dir / "share/games/quillhaven").string();
    // A file system root is its own parent, so climbing further would only test it again.
    if (dir == dir.parent_path()) break;
  }
  return "assets";
}

std::string FindDefaultRoot(const std::string& programPath) {
  // The override is returned without checking that the folder exists.
  if (const char* env = std::getenv("QH_ASSETS"); env && *env) return env;
  return AssetRootFor(ProgramDirectory(programPath));
}

std::optional<std::vector<std::uint8_t>> LoadBytes(const std::string& path) {
  std::ifstream file(FileOf(path, ".bytes"), std::ios::binary);
  if (!file) return std::nullopt;
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(file), {});
}

std::optional<std::string> LoadText(const std::string& path) {
  std::ifstream file(FileOf(path, ".txt"), std::ios::binary);
  if (!file) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(file), {});
}

Texture LoadTexture(const std::string& path) {
  std::ifstream file(FileOf(path, ".png"), std::ios::binary);
  if (!file) return {};
  const std::vector<std::uint8_t> bytes(std::istreambuf_iterator<char>(file), {});
  Texture t = Texture::FromPNG(bytes, path);
  return t;
}

bool Exists(const std::string& path, const std::string& extension) {
  std::error_code ec;
  return fs::is_regular_file(FileOf(path, extension), ec);
}

std::optional<std::string> AudioFile(const std::string& path) {
  // The order decides when both files exist: .wav wins over .ogg.
  for (const char* ext : {".wav", ".ogg"})
    if (Exists(path, ext)) return FileOf(path, ext);
  return std::nullopt;
}

}  // namespace qh::platform::Resources
