// The player's stored preferences and the data folder they live in.
//
// One file per key under DATA_DIR/prefs/, holding the value's text (integers as decimal text).
// Changes stay in memory until Save(), which writes each changed key atomically: the new text
// goes to a temporary file in the same folder, is synced, renamed over the old file, and the
// folder is synced. A crash at any moment leaves every key with either its old or its new value.
// SaveInBackground hands the writes to a thread of the preferences' own instead, for callers
// that must not wait for the disk (a synced write can take tens of milliseconds).
// Keys that could leave the folder (path separators, "..", a leading dot, NUL) are refused
// with a logged error. Pure C++ (std::filesystem and POSIX); no SDL.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qh::platform {

// The data folder: the --data-dir option when given and not empty, else $XDG_DATA_HOME/quillhaven
// when that is set to an absolute path, else ~/.local/share/quillhaven ($HOME), else
// ./quillhaven-data as a last resort. `getEnv` answers environment look-ups (null when unset);
// the default reads the process environment.
using EnvLookup = const char* (*)(const char* name);
std::filesystem::path ResolveDataDir(const std::optional<std::string>& dataDirOption,
                                     EnvLookup getEnv = nullptr);

// Where the stored preferences of a data folder live: DATA_DIR/prefs.
inline std::filesystem::path PrefsFolder(const std::filesystem::path& dataDir) { return dataDir / "prefs"; }

// Replaces `path` with `contents` atomically (temporary file in the same folder, fsync, rename,
// fsync of the folder). Creates the folder when missing. On failure the old file is untouched,
// the temporary file removed, and `error` (when given) says what failed.
bool WriteFileAtomic(const std::filesystem::path& path, std::string_view contents,
                     std::string* error = nullptr);

// The whole file, or nullopt when it cannot be read.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path);

// A key that stays inside its folder: not empty, no '/', '\\' or NUL, not starting with '.'.
// (The leading dot also keeps keys apart from the temporary files of atomic writes.)
bool IsValidKey(std::string_view key);

// A free name "<base>.unreadable-<UTC time>" (with "-2", "-3", ... when taken) in `folder`,
// for keeping a document that could not be used next to the one that replaces it.
std::string AsideName(const std::filesystem::path& folder, const std::string& base);

class Preferences {
 public:
  // `folder` is DATA_DIR/prefs; it is created on the first Save().
  explicit Preferences(std::filesystem::path folder);
  // Waits for the writes handed to the background (changes never saved are not written).
  ~Preferences();
  Preferences(const Preferences&) = delete;
  Preferences& operator=(const Preferences&) = delete;

  const std::filesystem::path& Folder() const { return folder_; }

  bool HasKey(const std::string& key) const;
  std::optional<std::string> GetString(const std::string& key) const;
  // Nullopt when missing or when the stored text is not a whole decimal integer (logged).
  std::optional<int> GetInt(const std::string& key) const;

  void SetString(const std::string& key, std::string value);
  void SetInt(const std::string& key, int value);
  void DeleteKey(const std::string& key);

  // Writes every change since the last Save, in the order they were made. Returns false (and
  // logs) when any write failed; the keys that failed stay pending for the next Save.
  bool Save();
  // Like Save, but the files are written on the preferences' own thread and the call returns at
  // once; reads see the changes meanwhile. Save, MoveAside and the destructor first wait for
  // what was handed over. A failed write is not logged from that thread: see
  // CollectBackgroundFailures.
  void SaveInBackground();
  // Logs the background writes that failed since the last call (on the caller's thread) and
  // returns how many failed; their changes are pending again, for the next save.
  int CollectBackgroundFailures();

  // Renames the stored file of `key` to the free aside name for it (AsideName) at once, after
  // writing any pending value of `key`. Returns the new key, or nullopt when there was nothing
  // stored or the rename failed (logged).
  std::optional<std::string> MoveAside(const std::string& key);

  // Changes not yet on disk, also those handed to the background.
  bool HasPendingChanges() const;

 private:
  struct Change {
    std::string key;
    std::optional<std::string> value;  // nullopt: delete
  };
  struct Writer;
  const Change* FindPending(const std::string& key) const;
  // Writes one change; false and `error` set when it failed.
  bool Write(const Change& change, std::string& error) const;
  bool Apply(const Change& change);
  // Waits until the background writer has written (or failed) everything handed to it.
  void WaitForWriter();
  void RunWriter();

  std::filesystem::path folder_;
  std::vector<Change> pending_;  // one entry per key, in the order first changed
  std::unique_ptr<Writer> writer_;  // made on the first SaveInBackground
};

}  // namespace qh::platform
