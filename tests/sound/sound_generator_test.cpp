// The build's sound generator, run as the build runs it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/temp_dir.h"

namespace qh::sound {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, so a missing clip shows up as a failed
// size check.
std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Returns the generator's exit code, or -1 if the command did not end by a normal exit. Its output
// is discarded, and leak detection is switched off so that a leak report cannot change the exit
// code.
int Generate(const fs::path& catalogue, const fs::path& out) {
  const std::string command = "ASAN_OPTIONS=detect_leaks=0 " + std::string(QH_BINARY_DIR) + "/sound_generator " +
                              catalogue.string() + " " + out.string() + " >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(SoundGenerator, MakesEveryClipOfTheCatalogueAndTheSameBytesEachTime) {
  testing::TempDir dir;
  const std::string catalogue =
      "# one clip of each family\n"
      "placed_actor: sounds/place/actor_1, 70, 1, true\n"
      "pick_toolbox_setting_generic: Sounds/Pick/Setting, 55\n"
      "fallinginlove: sounds/story/love_1, 65, 3\n"
      "page_flip_next: sounds/ui/page_flip_1, 70, 5\n"
      "music_menu: music/index, 80\n"
      "broken line without a colon\n";
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // generator starts.
  std::ofstream(dir / "catalogue.txt") << catalogue;
  // Success is expected although the last line of the catalogue is malformed; the mixed-case path
  // must come out as a lower-case file name.
  ASSERT_EQ(Generate(dir / "catalogue.txt", dir / "first"), 0);
  ASSERT_EQ(Generate(dir / "catalogue.txt", dir / "second"), 0);
  for (const char* clip : {"sounds/place/actor_1.wav", "sounds/pick/setting.wav", "sounds/story/love_1.wav",
                           "sounds/ui/page_flip_1.wav", "music/index.wav"}) {
    SCOPED_TRACE(clip);
    const std::string bytes = Read(dir / "first" / clip);
    ASSERT_GT(bytes.size(), 44u + 1000u) << "a header and some sound";
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    EXPECT_EQ(bytes, Read(dir / "second" / clip));
  }
  // The copy is byte for byte, with the comment and the malformed line still in it.
  EXPECT_EQ(Read(dir / "first/sounds/catalogue.txt"), catalogue) << "the game reads the catalogue beside its clips";
}

TEST(SoundGenerator, RefusesAClipNoFamilyMakes) {
  testing::TempDir dir;
  std::ofstream(dir / "catalogue.txt") << "odd: sounds/elsewhere/thing, 50\n";
  // Exactly 1 is the generator's own refusal; a run that ended abnormally would give -1 and fail
  // here.
  EXPECT_EQ(Generate(dir / "catalogue.txt", dir / "out"), 1);
}

}  // namespace
}  // namespace qh::sound
