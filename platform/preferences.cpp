#include "platform/preferences.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>

#include "platform/log.h"
#include "util/text.h"

namespace qh::platform {
namespace fs = std::filesystem;

namespace {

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
  tempName.append("-").append(std::to_string(counter++));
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

bool IsValidKey(std::string_view key) {
  if (key.empty() || key.front() == '.') return false;
  return key.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

std::string AsideName(const fs::path& folder, const std::string& base) {
  const std::string stem = base + ".unreadable-" + UtcStamp();
  std::string name = stem;
  std::error_code ec;
  for (int n = 2; fs::exists(folder / name, ec); ++n) name = stem + "-" + std::to_string(n);
  return name;
}

namespace {

// A writer killed between creating its temporary file and renaming it leaves the file behind.
// Only files of processes that no longer run are removed: another instance may be mid-write.
void RemoveStaleTemporaries(const fs::path& folder) {
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    const std::size_t at = name.rfind(".tmp-");
    if (!name.starts_with('.') || at == std::string::npos) continue;
    const std::string_view rest = std::string_view(name).substr(at + 5);
    const auto pid = util::ParseInt(rest.substr(0, rest.find('-')));
    if (!pid || *pid <= 0) continue;
    if (::kill(static_cast<pid_t>(*pid), 0) == 0 || errno != ESRCH) continue;
    std::error_code removeError;
    fs::remove(it->path(), removeError);
  }
}

}  // namespace

Preferences::Preferences(fs::path folder) : folder_(std::move(folder)) { RemoveStaleTemporaries(folder_); }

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
  if (const Change* c = FindPending(key)) return c->value;
  std::error_code ec;
  if (!fs::is_regular_file(folder_ / key, ec)) return std::nullopt;
  auto text = ReadWholeFile(folder_ / key);
  if (!text) LogError("preferences: cannot read " + (folder_ / key).string());
  return text;
}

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
  pending_.push_back({key, std::nullopt});
}

bool Preferences::Apply(const Change& change) {
  const fs::path path = folder_ / change.key;
  std::string error;
  if (change.value) {
    if (WriteFileAtomic(path, *change.value, &error)) return true;
  } else {
    std::error_code ec;
    fs::remove(path, ec);
    if (ec) {
      error = "cannot remove " + path.string() + ": " + ec.message();
    } else if (!fs::exists(folder_, ec) || SyncFolder(folder_, &error)) {
      return true;
    }
  }
  LogError("preferences: " + error);
  return false;
}

bool Preferences::Save() {
  std::vector<Change> failed;
  for (Change& c : pending_)
    if (!Apply(c)) failed.push_back(std::move(c));
  pending_ = std::move(failed);
  return pending_.empty();
}

std::optional<std::string> Preferences::MoveAside(const std::string& key) {
  if (!IsValidKey(key)) {
    LogError("preferences: refused key \"" + key + "\"");
    return std::nullopt;
  }
  if (auto it = std::find_if(pending_.begin(), pending_.end(), [&](const Change& c) { return c.key == key; });
      it != pending_.end()) {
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
  if (!SyncFolder(folder_, &error)) LogError("preferences: " + error);
  return asideKey;
}

}  // namespace qh::platform
