/*
 * Stores each key as a file of its own in one folder. Changes gather in pending_; Save writes them
 * on the caller's thread, while SaveInBackground hands them to a writer thread. Reads look through
 * the changes not yet written, newest first, before they turn to the disk. A change that failed
 * returns to pending_ through CollectBackgroundFailures, so the next save tries it again. The
 * mutex in Writer covers the lists the two threads share but not pending_, which belongs to the
 * owner's thread alone.
 */
#include "platform/preferences.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

#include "platform/log.h"
#include "util/text.h"

namespace qh::platform {
namespace fs = std::filesystem;

namespace {

// Call it straight after the failing call, as a later one may overwrite errno.
std::string ErrnoText(const char* what, const fs::path& path) {
  return std::string(what) + " " + path.string() + ": " + std::strerror(errno);
}

// A rename is only durable once the folder entry itself reached the disk.
bool SyncFolder(const fs::path& folder, std::string* error) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    if (error) *error = ErrnoText("cannot open folder", folder);
    return false;
  }
  const bool ok = ::fsync(fd) == 0;
  if (!ok && error) *error = ErrnoText("cannot sync folder", folder);
  ::close(fd);
  return ok;
}

bool WriteAll(int fd, std::string_view contents) {
  // write may take only a part: if it accepts 4 of 10 bytes, the loop goes on with the other 6.
  // After EINTR nothing was written and the same bytes are tried again.
  while (!contents.empty()) {
    const ssize_t n = ::write(fd, contents.data(), contents.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    contents.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

std::string UtcStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
  return buf;
}

const char* ProcessEnv(const char* name) { return std::getenv(name); }

}  // namespace

// The first usable source wins: the option, XDG_DATA_HOME, HOME, then a folder relative to the
// working directory. An empty option or HOME counts as unset.
fs::path ResolveDataDir(const std::optional<std::string>& dataDirOption, EnvLookup getEnv) {
  if (dataDirOption && !dataDirOption->empty()) return fs::path(*dataDirOption);
  if (!getEnv) getEnv = ProcessEnv;
  // Relative values of XDG_DATA_HOME are to be ignored, so a stray setting cannot scatter data
  // into whatever folder the game happened to start in.
  if (const char* xdg = getEnv("XDG_DATA_HOME"); xdg && xdg[0] == '/') return fs::path(xdg) / "quillhaven";
  if (const char* home = getEnv("HOME"); home && home[0] != '\0')
    return fs::path(home) / ".local" / "share" / "quillhaven";
  return fs::path("quillhaven-data");
}

// The rename swaps the folder entry in one step, so a reader of the path finds the old contents or
// the new, not a mixture. The data is synced before it, or a crash could leave the new name on
// bytes that never reached the disk. When only the final folder sync fails, the result is false
// although the file has already been replaced.
bool WriteFileAtomic(const fs::path& path, std::string_view contents, std::string* error) {
  static std::atomic<unsigned> counter{0};
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) {
    if (error) *error = "cannot create folder " + folder.string() + ": " + ec.message();
    return false;
  }
  // Built by appending: GCC 12 warns falsely (-Wrestrict) on a literal + string chain here.
  std::string tempName = ".";
  tempName.append(path.filename().string()).append(".tmp-").append(std::to_string(::getpid()));
  // The process id separates running instances and the counter separates writes within one:
  // process 42 first writes "deck" through ".deck.tmp-42-0". RemoveStaleTemporaries takes this
  // form apart, so the two must change together.
  tempName.append("-").append(std::to_string(counter++));
  // In the same folder, because a rename cannot cross file systems.
  const fs::path temp = folder / tempName;
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) {
    if (error) *error = ErrnoText("cannot create", temp);
    return false;
  }
  bool ok = WriteAll(fd, contents);
  if (!ok && error) *error = ErrnoText("cannot write", temp);
  if (ok && ::fsync(fd) != 0) {
    ok = false;
    if (error) *error = ErrnoText("cannot sync", temp);
  }
  // close can still report a failed write. An error found earlier is kept.
  if (::close(fd) != 0 && ok) {
    ok = false;
    if (error) *error = ErrnoText("cannot close", temp);
  }
  if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
    ok = false;
    if (error) *error = ErrnoText("cannot rename over", path);
  }
  if (!ok) {
    ::unlink(temp.c_str());
    return false;
  }
  return SyncFolder(folder, error);
}

std::optional<std::string> ReadWholeFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return std::move(text).str();
}

// A key is used as a file name, so it must not lead out of the folder. Refusing a leading dot
// rules out ".." and also keeps keys apart from the temporaries. The length 3 is spelled out
// because the literal contains a zero byte.
bool IsValidKey(std::string_view key) {
  if (key.empty() || key.front() == '.') return false;
  return key.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

std::string AsideName(const fs::path& folder, const std::string& base) {
  const std::string stem = base + ".unreadable-" + UtcStamp();
  std::string name = stem;
  std::error_code ec;
  // Two moves within one second share a stamp; the second then ends in "-2".
  for (int n = 2; fs::exists(folder / name, ec); ++n) name = stem + "-" + std::to_string(n);
  return name;
}

namespace {

// A writer killed between creating its temporary file and renaming it leaves the file behind.
// Only files of processes that no longer run are removed: another instance may be mid-write.
void RemoveStaleTemporaries(const fs::path& folder) {
  std::error_code ec;
  // A folder that does not exist yet sets ec and the loop does not run.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    const std::size_t at = name.rfind(".tmp-");
    if (!name.starts_with('.') || at == std::string::npos) continue;
    // 5 is the length of ".tmp-": ".deck.tmp-42-0" leaves "42-0", and the part before the dash is
    // the process id.
    const std::string_view rest = std::string_view(name).substr(at + 5);
    const auto pid = util::ParseInt(rest.substr(0, rest.find('-')));
    // kill takes zero and negative ids as process groups.
    if (!pid || *pid <= 0) continue;
    // Signal 0 only asks whether the process exists. An error other than ESRCH, such as EPERM for
    // another user's process, does not show that it is gone, so the file stays.
    if (::kill(static_cast<pid_t>(*pid), 0) == 0 || errno != ESRCH) continue;
    std::error_code removeError;
    fs::remove(it->path(), removeError);
  }
}

}  // namespace

// What the background thread has been handed and how it went. Changes wait in `queued`, the
// batch on its way to the disk is `writing`, and what failed waits in `failed` (its errors in
// `errors`) for the owner's thread to log and take back: the log is not the writer's to use.
struct Preferences::Writer {
  std::mutex mutex;
  // wake tells the writer of new work or of stop; idle tells WaitForWriter that a batch is done.
  std::condition_variable wake, idle;
  std::vector<Change> queued, writing, failed;
  std::vector<std::string> errors;
  bool stop = false;
  std::thread thread;
};

Preferences::Preferences(fs::path folder) : folder_(std::move(folder)) { RemoveStaleTemporaries(folder_); }

// Waits until the writer has emptied its queue, which can take as long as the disk does. Changes
// that were neither saved nor handed over end with the object.
Preferences::~Preferences() {
  if (!writer_) return;
  {
    std::lock_guard lock(writer_->mutex);
    // Set under the mutex, or the writer could miss it between testing its condition and going to
    // sleep.
    writer_->stop = true;
  }
  writer_->wake.notify_one();
  writer_->thread.join();
  CollectBackgroundFailures();
}

namespace {
bool SameKey(const std::string& key, const auto& change) { return change.key == key; }
}  // namespace

void Preferences::RunWriter() {
  Writer& w = *writer_;
  std::unique_lock lock(w.mutex);
  for (;;) {
    w.wake.wait(lock, [&] { return w.stop || !w.queued.empty(); });
    // Stopping still writes what was handed over.
    if (w.queued.empty()) break;
    // The batch stays visible in `writing` while it is on its way, so GetString still finds its
    // values.
    w.writing = std::move(w.queued);
    w.queued.clear();
    // The disk work runs unlocked so the owner can go on reading and queueing. This thread alone
    // changes `writing`, so it may loop over it without the lock.
    lock.unlock();
    std::vector<Change> failed;
    std::vector<std::string> errors;
    for (const Change& c : w.writing) {
      std::string error;
      if (!Write(c, error)) {
        failed.push_back(c);
        errors.push_back(std::move(error));
      }
    }
    lock.lock();
    for (Change& c : failed) {
      // A newer value handed over meanwhile stands instead of the one that failed.
      if (std::any_of(w.queued.begin(), w.queued.end(), [&](const Change& q) { return SameKey(c.key, q); })) continue;
      std::erase_if(w.failed, [&](const Change& f) { return SameKey(c.key, f); });
      w.failed.push_back(std::move(c));
    }
    w.errors.insert(w.errors.end(), errors.begin(), errors.end());
    w.writing.clear();
    w.idle.notify_all();
  }
}

void Preferences::SaveInBackground() {
  if (pending_.empty()) return;
  if (!writer_) {
    writer_ = std::make_unique<Writer>();
    // Started only once writer_ is set, since RunWriter dereferences it at once.
    writer_->thread = std::thread([this] { RunWriter(); });
  }
  {
    std::lock_guard lock(writer_->mutex);
    for (Change& c : pending_) {
      // One entry for each key: if "a" = 1 is still queued when "a" = 2 arrives, only 2 is
      // written. An older failure of the key goes too, or its retry would bring back the old
      // value.
      std::erase_if(writer_->queued, [&](const Change& q) { return SameKey(c.key, q); });
      std::erase_if(writer_->failed, [&](const Change& f) { return SameKey(c.key, f); });
      writer_->queued.push_back(std::move(c));
    }
  }
  pending_.clear();
  writer_->wake.notify_one();
}

// A failed change counts as done here, so callers that need the outcome collect the failures next.
void Preferences::WaitForWriter() {
  if (!writer_) return;
  std::unique_lock lock(writer_->mutex);
  writer_->idle.wait(lock, [&] { return writer_->queued.empty() && writer_->writing.empty(); });
}

int Preferences::CollectBackgroundFailures() {
  if (!writer_) return 0;
  std::vector<Change> failed;
  std::vector<std::string> errors;
  {
    std::lock_guard lock(writer_->mutex);
    // Taken out under the lock and logged after it, so a slow sink does not hold up the writer.
    failed = std::move(writer_->failed);
    errors = std::move(writer_->errors);
    writer_->failed.clear();
    writer_->errors.clear();
  }
  for (const std::string& e : errors) LogError("preferences: " + e);
  // Changed again since: the newer value is the one to save.
  for (Change& c : failed)
    if (!FindPending(c.key)) pending_.push_back(std::move(c));
  // Counts failed writes, including those whose key has a newer value and that were not taken
  // back.
  return static_cast<int>(errors.size());
}

bool Preferences::HasPendingChanges() const {
  if (!pending_.empty()) return true;
  if (!writer_) return false;
  std::lock_guard lock(writer_->mutex);
  // Failed changes count as well: they are not on the disk and still wait to be collected.
  return !writer_->queued.empty() || !writer_->writing.empty() || !writer_->failed.empty();
}

const Preferences::Change* Preferences::FindPending(const std::string& key) const {
  for (const Change& c : pending_)
    if (c.key == key) return &c;
  return nullptr;
}

bool Preferences::HasKey(const std::string& key) const { return GetString(key).has_value(); }

std::optional<std::string> Preferences::GetString(const std::string& key) const {
  if (!IsValidKey(key)) {
    LogError("preferences: refused key \"" + key + "\"");
    return std::nullopt;
  }
  // A pending deletion has no value, so it hides the file that is still on the disk.
  if (const Change* c = FindPending(key)) return c->value;
  if (writer_) {
    // Handed to the background and maybe not on disk yet: the newest first.
    std::lock_guard lock(writer_->mutex);
    for (const std::vector<Change>* list : {&writer_->queued, &writer_->writing, &writer_->failed})
      for (const Change& c : *list)
        if (c.key == key) return c.value;
  }
  std::error_code ec;
  // A missing key is an ordinary result and stays silent; a file that is there but cannot be read
  // is logged.
  if (!fs::is_regular_file(folder_ / key, ec)) return std::nullopt;
  auto text = ReadWholeFile(folder_ / key);
  if (!text) LogError("preferences: cannot read " + (folder_ / key).string());
  return text;
}

// nullopt stands for a missing key as well as for text that is not an integer.
std::optional<int> Preferences::GetInt(const std::string& key) const {
  const auto text = GetString(key);
  if (!text) return std::nullopt;
  const auto value = util::ParseInt(*text);
  if (!value) LogWarning("preferences: value of \"" + key + "\" is not an integer");
  return value;
}

void Preferences::SetString(const std::string& key, std::string value) {
  if (!IsValidKey(key)) {
    LogError("preferences: refused key \"" + key + "\"");
    return;
  }
  // Keeps one entry for each key; FindPending returns the first match and would otherwise find the
  // old value.
  std::erase_if(pending_, [&](const Change& c) { return c.key == key; });
  pending_.push_back({key, std::move(value)});
}

void Preferences::SetInt(const std::string& key, int value) { SetString(key, std::to_string(value)); }

void Preferences::DeleteKey(const std::string& key) {
  if (!IsValidKey(key)) {
    LogError("preferences: refused key \"" + key + "\"");
    return;
  }
  std::erase_if(pending_, [&](const Change& c) { return c.key == key; });
  // No value marks a deletion; the file stays until a save runs.
  pending_.push_back({key, std::nullopt});
}

// Runs on either thread, so it hands the error text back instead of logging it; Apply does the
// logging for the owner's thread.
bool Preferences::Write(const Change& change, std::string& error) const {
  const fs::path path = folder_ / change.key;
  if (change.value) return WriteFileAtomic(path, *change.value, &error);
  std::error_code ec;
  // Removing a file that is not there sets no error, so deleting an unknown key succeeds.
  fs::remove(path, ec);
  if (ec) {
    error = "cannot remove " + path.string() + ": " + ec.message();
    return false;
  }
  // Without a folder there is no entry to sync and the deletion is done.
  return !fs::exists(folder_, ec) || SyncFolder(folder_, &error);
}

bool Preferences::Apply(const Change& change) {
  std::string error;
  if (Write(change, error)) return true;
  LogError("preferences: " + error);
  return false;
}

bool Preferences::Save() {
  // An older background write that finished later would overwrite what is written here. Its
  // failures are collected next so that the same pass retries them.
  WaitForWriter();
  CollectBackgroundFailures();
  std::vector<Change> failed;
  for (Change& c : pending_)
    if (!Apply(c)) failed.push_back(std::move(c));
  // One failure does not stop the others; what failed stays pending for the next call.
  pending_ = std::move(failed);
  return pending_.empty();
}

std::optional<std::string> Preferences::MoveAside(const std::string& key) {
  if (!IsValidKey(key)) {
    LogError("preferences: refused key \"" + key + "\"");
    return std::nullopt;
  }
  WaitForWriter();
  CollectBackgroundFailures();
  // The pending change goes to the disk first, so that the file moved holds the latest value.
  // After a pending deletion there is no file left, and the result is nullopt.
  if (auto it = std::find_if(pending_.begin(), pending_.end(), [&](const Change& c) { return c.key == key; });
      it != pending_.end()) {
    // A copy, because erase ends the life of the entry while a failed write has to put it back.
    const Change change = *it;
    pending_.erase(it);
    if (!Apply(change)) {
      pending_.push_back(change);
      return std::nullopt;
    }
  }
  const fs::path from = folder_ / key;
  std::error_code ec;
  if (!fs::is_regular_file(from, ec)) return std::nullopt;
  const std::string asideKey = AsideName(folder_, key);
  const fs::path to = folder_ / asideKey;
  std::string error;
  if (::rename(from.c_str(), to.c_str()) != 0) {
    LogError("preferences: " + ErrnoText("cannot rename", from));
    return std::nullopt;
  }
  // The file already has its new name, so a failed sync is only logged. The name returned is
  // itself a valid key for GetString.
  if (!SyncFolder(folder_, &error)) LogError("preferences: " + error);
  return asideKey;
}

}  // namespace qh::platform
