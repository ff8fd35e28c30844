#include "platform/resources.h"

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

std::string FindDefaultRoot(const std::string& programPath) {
  if (const char* env = std::getenv("QH_ASSETS")) return env;
  std::error_code ec;
  fs::path dir = fs::absolute(fs::path(programPath), ec).parent_path();
  for (int up = 0; up < 3 && !dir.empty(); ++up, dir = dir.parent_path()) {
    if (fs::is_directory(dir / "assets", ec)) return (dir / "assets").string();
    if (fs::is_directory(dir / "share/quillhaven/assets", ec)) return (dir / "share/quillhaven/assets").string();
  }
  return "assets";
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
  for (const char* ext : {".wav", ".ogg"})
    if (Exists(path, ext)) return FileOf(path, ext);
  return std::nullopt;
}

}  // namespace qh::platform::Resources
