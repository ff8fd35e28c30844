/*
 * Tests for where the data folder is resolved and for a key-value store that keeps one file per
 * key in a folder. Changes are held as pending, are readable at once, and reach their files
 * through Save, SaveInBackground or MoveAside. Most tests check both sides: what the store
 * answers, and what really lies in the folder, read past the store. Failing disks and killed
 * writers are played in forked children, which hand their findings back through an exit code or
 * through the file they leave behind.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <thread>

#include "platform/preferences.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

namespace qh::platform {
namespace {

namespace fs = std::filesystem;
using qh::testing::LogCapture;
using qh::testing::TempDir;

// Sorted, because directory_iterator gives entries in no fixed order and the callers compare
// against an exact list. That exact comparison is also what catches a stray temporary file.
std::vector<std::string> FilesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(DataDir, OptionThenXdgThenHome) {
  struct Case {
    const char* name;
    std::optional<std::string> option;
    std::map<std::string, std::string> env;
    fs::path want;
  };
  // Each row pins one step of the precedence: option, then an absolute XDG_DATA_HOME, then HOME,
  // then a relative folder when nothing is set. The option is taken as it stands, while the XDG
  // and HOME results get a subfolder appended.
  const Case cases[] = {
      {"option wins", std::string("/tmp/mine"), {{"XDG_DATA_HOME", "/x"}, {"HOME", "/h"}}, "/tmp/mine"},
      {"empty option is no option", std::string(""), {{"XDG_DATA_HOME", "/x"}}, "/x/quillhaven"},
      {"xdg", std::nullopt, {{"XDG_DATA_HOME", "/x"}, {"HOME", "/h"}}, "/x/quillhaven"},
      {"relative xdg ignored", std::nullopt, {{"XDG_DATA_HOME", "rel"}, {"HOME", "/h"}}, "/h/.local/share/quillhaven"},
      {"home", std::nullopt, {{"HOME", "/h"}}, "/h/.local/share/quillhaven"},
      {"nothing", std::nullopt, {}, "quillhaven-data"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Static, so the lambda below can reach the current row without a capture. It must be pointed
    // at the row before ResolveDataDir runs.
    static const std::map<std::string, std::string>* env = nullptr;
    env = &c.env;
    const EnvLookup lookup = [](const char* name) -> const char* {
      auto it = env->find(name);
      // An unset variable reads as null, the way getenv reports it.
      return it == env->end() ? nullptr : it->second.c_str();
    };
    EXPECT_EQ(ResolveDataDir(c.option, lookup), c.want);
  }
}

TEST(Preferences, KeysThatCouldLeaveTheFolderAreRefusedAndLogged) {
  TempDir dir;
  Preferences prefs(dir / "prefs");
  for (const char* key : {"", "..", "../escape", "a/b", "/abs", "a\\b", ".hidden"}) {
    SCOPED_TRACE(key);
    // A fresh capture for each key keeps the count below to this key's calls alone.
    LogCapture log;
    prefs.SetString(key, "x");
    EXPECT_FALSE(prefs.GetString(key).has_value());
    prefs.DeleteKey(key);
    EXPECT_FALSE(prefs.MoveAside(key).has_value());
    // Four calls, four errors: SetString, GetString, DeleteKey and MoveAside each log the refusal
    // once.
    EXPECT_EQ(log.Texts(LogLevel::Error).size(), 4u);
  }
  EXPECT_FALSE(prefs.HasPendingChanges());
  // With nothing pending, Save succeeds and does not even create the folder, as the check on
  // "prefs" below shows.
  EXPECT_TRUE(prefs.Save());
  EXPECT_FALSE(fs::exists(dir / "escape"));
  EXPECT_FALSE(fs::exists(dir / "prefs"));
  // A name of the kind MoveAside produces has to be a valid key itself, or the moved text could
  // not be read back through GetString.
  EXPECT_TRUE(IsValidKey("SaveGame.unreadable-20260101T000000Z"));
}

TEST(Preferences, ChangesReachTheDiskOnlyOnSaveAndSurviveARestart) {
  TempDir dir;
  {
    Preferences prefs(dir / "prefs");
    prefs.SetString("SaveGame", "9\nlast_level:Envy\n");
    prefs.SetInt("Volume", -42);
    prefs.SetString("Gone", "soon");
    EXPECT_EQ(prefs.GetString("SaveGame"), "9\nlast_level:Envy\n");  // pending changes are visible
    EXPECT_FALSE(fs::exists(dir / "prefs" / "SaveGame"));
    ASSERT_TRUE(prefs.Save());
    // A delete is pending too: the key is gone for readers at once, but its file stays until the
    // next Save.
    prefs.DeleteKey("Gone");
    EXPECT_FALSE(prefs.HasKey("Gone"));
    EXPECT_TRUE(fs::exists(dir / "prefs" / "Gone"));
    ASSERT_TRUE(prefs.Save());
  }
  Preferences again(dir / "prefs");
  EXPECT_EQ(again.GetString("SaveGame"), "9\nlast_level:Envy\n");
  EXPECT_EQ(again.GetInt("Volume"), -42);
  EXPECT_FALSE(again.HasKey("Gone"));
  EXPECT_FALSE(again.HasKey("Never"));
  // No temporary file is left behind.
  EXPECT_EQ(FilesIn(dir / "prefs"), (std::vector<std::string>{"SaveGame", "Volume"}));

  LogCapture log;
  // The stored text begins with "9" and goes on after a newline, so a leading number is not
  // enough: the whole value has to be an integer, and a mismatch gives no value plus one warning.
  EXPECT_FALSE(again.GetInt("SaveGame").has_value());
  EXPECT_EQ(log.Texts(LogLevel::Warning).size(), 1u);
}

TEST(Preferences, AFailedSaveLogsKeepsTheChangePendingAndTheOldFileWhole) {
  TempDir dir;
  Preferences prefs(dir / "prefs");
  prefs.SetString("SaveGame", "old");
  ASSERT_TRUE(prefs.Save());
  // A full disk, played by a file size limit in a child (permissions do not stop root).
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    // The 4096-byte value cannot fit under 1024 bytes. With SIGXFSZ ignored, the write returns an
    // error instead of killing the process. The limit is set in the child so that the remaining
    // tests keep theirs.
    const rlimit limit{1024, 1024};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    LogCapture log;
    prefs.SetString("SaveGame", std::string(4096, 'n'));
    const bool saved = prefs.Save();
    // A gtest failure in the child would not reach the parent's results, so the verdict travels as
    // the exit code. Leaving by _exit also skips destructors, so the child does not tear down its
    // copy of dir.
    const bool ok = !saved && prefs.HasPendingChanges() && !log.Texts(LogLevel::Error).empty();
    ::_exit(ok ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "Save reported success or forgot the change";
  EXPECT_EQ(ReadWholeFile(dir / "prefs" / "SaveGame"), "old");
  EXPECT_EQ(FilesIn(dir / "prefs"), std::vector<std::string>{"SaveGame"});
}

TEST(Preferences, MoveAsideRenamesWithAFreeTimeStampedName) {
  TempDir dir;
  Preferences prefs(dir / "prefs");
  EXPECT_FALSE(prefs.MoveAside("SaveGame").has_value());  // nothing stored
  prefs.SetString("SaveGame", "first");                    // pending only: written, then moved
  const auto a = prefs.MoveAside("SaveGame");
  ASSERT_TRUE(a.has_value());
  EXPECT_TRUE(a->starts_with("SaveGame.unreadable-")) << *a;
  EXPECT_FALSE(prefs.HasKey("SaveGame"));
  prefs.SetString("SaveGame", "second");
  ASSERT_TRUE(prefs.Save());
  const auto b = prefs.MoveAside("SaveGame");
  ASSERT_TRUE(b.has_value());
  // Both moves can fall within the same second, so the time stamp alone may not tell the names
  // apart.
  EXPECT_NE(*a, *b);
  EXPECT_EQ(prefs.GetString(*a), "first");
  EXPECT_EQ(prefs.GetString(*b), "second");
}

TEST(Preferences, SavedInTheBackgroundTheChangesShowAtOnceAndTheLastOneReachesTheDisk) {
  TempDir dir;
  {
    Preferences prefs(dir / "prefs");
    prefs.SetString("Volume", "3");
    ASSERT_TRUE(prefs.Save());
    // A player dropping faster than the disk syncs: every value handed over, one after another.
    for (int n = 0; n < 40; ++n) {
      prefs.SetString("SaveGame", "drop " + std::to_string(n));
      prefs.SaveInBackground();
      EXPECT_EQ(prefs.GetString("SaveGame"), "drop " + std::to_string(n));
    }
    prefs.DeleteKey("Volume");
    prefs.SaveInBackground();
    EXPECT_FALSE(prefs.HasKey("Volume"));
    // A synchronous save after them cannot be overtaken by an older background write.
    prefs.SetString("Settings", "after");
    ASSERT_TRUE(prefs.Save());
    // The loop ends at n = 39. An earlier value here would mean that an older background write had
    // landed last.
    EXPECT_EQ(ReadWholeFile(dir / "prefs" / "SaveGame"), "drop 39");
    EXPECT_FALSE(fs::exists(dir / "prefs" / "Volume"));
    prefs.SetString("SaveGame", "on the way out");
    prefs.SaveInBackground();
    EXPECT_EQ(prefs.CollectBackgroundFailures(), 0);
  }
  // Closing waits for the write still under way.
  EXPECT_EQ(Preferences(dir / "prefs").GetString("SaveGame"), "on the way out");
  EXPECT_EQ(FilesIn(dir / "prefs"), (std::vector<std::string>{"SaveGame", "Settings"}));
}

TEST(Preferences, AFailedBackgroundWriteIsToldOnTheOwnersThreadAndSavedAgain) {
  TempDir dir;
  {
    // The inner scope closes this store before the fork. A forked child inherits just the calling
    // thread, so the child opens a store of its own to write in the background.
    Preferences prefs(dir / "prefs");
    prefs.SetString("SaveGame", "old");
    ASSERT_TRUE(prefs.Save());
  }
  // A full disk, as in the synchronous case; the child reports what it saw in its exit code.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    int failures = 0;
    bool sawNewValue = false, pendingAgain = false, logged = false;
    {
      Preferences prefs(dir / "prefs");
      const rlimit limit{1024, 1024};
      ::setrlimit(RLIMIT_FSIZE, &limit);
      LogCapture log;
      prefs.SetString("SaveGame", std::string(4096, 'n'));
      prefs.SaveInBackground();
      // The failure arrives at an unknown moment, so the loop polls for it. The deadline turns a
      // report that never comes into a failed test instead of a hang.
      const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      while (failures == 0 && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        failures = prefs.CollectBackgroundFailures();
      }
      // After the failure the new value must still be what readers get, and it must count as
      // pending again so that a later save can retry it. The results are kept outside the block so
      // that the store is closed, still under the limit, before _exit.
      sawNewValue = prefs.GetString("SaveGame") == std::string(4096, 'n');
      pendingAgain = prefs.HasPendingChanges();
      logged = !log.Texts(LogLevel::Error).empty();
    }
    ::_exit(failures == 1 && sawNewValue && pendingAgain && logged ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the failure went unreported, or the change was forgotten";
  EXPECT_EQ(ReadWholeFile(dir / "prefs" / "SaveGame"), "old");
  EXPECT_EQ(FilesIn(dir / "prefs"), std::vector<std::string>{"SaveGame"});
}

// The document a writer makes at step n: its length changes with n so that a torn write (a
// prefix of the new text, or old and new mixed) can never look like a whole document.
std::string Document(int n) {
  // Document(0) has 20000 letters 'a' and Document(6) has 74000 letters 'g'. Document(7) is back
  // to 20000, but with 'h' and its own number at both ends.
  std::string text = "document " + std::to_string(n) + "\n";
  const char fill = static_cast<char>('a' + n % 26);
  text.append(static_cast<std::size_t>(20000 + (n % 7) * 9000), fill);
  text += "\nend " + std::to_string(n) + "\n";
  return text;
}

// The number a whole document was made from, or -1.
int DocumentNumber(const std::string& text) {
  if (!text.starts_with("document ")) return -1;
  const auto n = std::stoi(text.substr(9));
  // Rebuilding the text and comparing all of it catches a cut or mixed body even when the first
  // line is intact.
  return Document(n) == text ? n : -1;
}

TEST(Preferences, KillingTheWriterAtAnyMomentLeavesAWholeDocument) {
  TempDir dir;
  const fs::path folder = dir / "prefs";
  {
    Preferences prefs(folder);
    // A whole document must exist before the first kill, since that child may die before finishing
    // any save.
    prefs.SetString("SaveGame", Document(0));
    ASSERT_TRUE(prefs.Save());
  }
  // The fixed seed repeats the same delays on each run, though where a kill lands still depends on
  // scheduling.
  std::mt19937 rng(12345);
  int last = 0;
  for (int round = 0; round < 25; ++round) {
    SCOPED_TRACE(round);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      Preferences prefs(folder);
      // Bounded, so a parent that dies early cannot leave it running.
      const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
      for (int n = last + 1; std::chrono::steady_clock::now() < until; ++n) {
        prefs.SetString("SaveGame", Document(n));
        prefs.Save();
      }
      ::_exit(0);
    }
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(200, 20000)(rng)));
    ::kill(child, SIGKILL);
    int status = 0;
    // Waiting for the child's end ensures that no writer is still changing the folder when the
    // file is read.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    const auto text = ReadWholeFile(folder / "SaveGame");
    ASSERT_TRUE(text.has_value());
    const int n = DocumentNumber(*text);
    // Equal to last is allowed, because a child may be killed before its first save completes. A
    // torn text gives -1 and fails, as last is never below 0.
    ASSERT_GE(n, last) << "torn or older document of " << text->size() << " bytes";
    // The next child starts one above what survived: if 15 is on disk, it writes 16 first, so a
    // lower number later on can only be an older document.
    last = n;
  }
  // The writers did get through some saves; otherwise the test proved nothing.
  EXPECT_GT(last, 0);
  // What the killed writers left half-made is cleared by the next store opened on the folder.
  Preferences reopened(folder);
  EXPECT_EQ(FilesIn(folder), std::vector<std::string>{"SaveGame"});
}

}  // namespace
}  // namespace qh::platform
