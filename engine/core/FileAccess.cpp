#include "engine/core/FileAccess.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <pwd.h>
#include <unistd.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/core/AppInfo.h"
#include "engine/core/Log.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

// The lead byte tells the length and each following byte carries six bits: U+20AC becomes E2 82
// AC.
void AppendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::string FromUtf16(std::string_view bytes, bool bigEndian) {
  std::string out;
  auto unit = [&](size_t i) -> uint32_t {
    const auto b0 = static_cast<uint8_t>(bytes[i]), b1 = static_cast<uint8_t>(bytes[i + 1]);
    return bigEndian ? (b0 << 8 | b1) : (b1 << 8 | b0);
  };
  // An odd byte at the end is dropped, since a unit needs two.
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    uint32_t cp = unit(i);
    if (cp >= 0xD800 && cp < 0xDC00 && i + 3 < bytes.size()) {
      const uint32_t lo = unit(i + 2);
      if (lo >= 0xDC00 && lo < 0xE000) {
        // Each half of a pair carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
        // U+1F600.
        cp = 0x10000 + ((cp - 0xD800) << 10) + (lo - 0xDC00);
        i += 2;
      }
    }
    AppendUtf8(out, cp);
  }
  return out;
}

// write may take only part of the data, so the loop goes on from where it stopped and retries when
// a signal interrupts it. On failure errno is left for the caller to report.
bool WriteFd(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

struct Folders {
  std::string data, cache, config;
};
Folders& TheFolders() {
  static Folders folders;
  return folders;
}

// A file-size limit must fail a write like a full disk, not end the game mid-save.
void IgnoreFileSizeSignal() {
  // Runs once per process. With the signal ignored, a write past the limit fails with an error
  // that WriteFd returns like any other.
  static const bool ignored = [] { return std::signal(SIGXFSZ, SIG_IGN) != SIG_ERR; }();
  (void)ignored;
}

// Test hook for the crash-during-save test: ZORVANTA_TEST_KILL_AT="STEP:N" kills
// the process at the Nth time any crash-safe write reaches STEP: "write" (half the
// file written), "sync" (before the file is flushed), "rename" (before the rename)
// or "syncdir" (after the rename, before the folder is flushed).
void KillPoint(std::string_view step) {
  struct Target {
    std::string step;
    int count = 0;
    int seen = 0;
  };
  // The variable is read once, at the first call. Without it, or without a colon in it, the count
  // stays 0 and each call returns at once.
  static Target target = [] {
    Target t;
    const char* v = std::getenv("ZORVANTA_TEST_KILL_AT");
    if (!v) return t;
    const std::string_view s(v);
    const size_t colon = s.find(':');
    if (colon == std::string_view::npos) return t;
    t.step = std::string(s.substr(0, colon));
    t.count = std::atoi(std::string(s.substr(colon + 1)).c_str());
    return t;
  }();
  if (target.count <= 0 || step != target.step) return;
  // SIGKILL cannot be caught, so no cleanup runs and the files stay as a real crash would leave
  // them.
  if (++target.seen == target.count) ::kill(::getpid(), SIGKILL);
}

// mkstemp needs the six X's at the very end and overwrites them. IsUnfinishedWriteName depends on
// this length, so change both together.
constexpr const char* kTempSuffix = ".XXXXXX";

// "." + target name + "." + six letters or digits: what mkstemp makes of our pattern.
bool IsUnfinishedWriteName(std::string_view name) {
  const size_t n = name.size();
  // Nine is the shortest match: a dot, one character of the target's name, a dot and six more, as
  // in ".a.Ab12Cd".
  if (n < 9 || name[0] != '.' || name[1] == '.' || name[n - 7] != '.') return false;
  for (size_t i = n - 6; i < n; ++i)
    if (!std::isalnum(static_cast<unsigned char>(name[i]))) return false;
  return true;
}

// The folders this process holds the lock of; the files stay open (and locked) until it ends.
std::map<std::string, int>& HeldLocks() {
  static std::map<std::string, int> held;
  return held;
}

enum class Lock { Taken, HeldElsewhere, Unsupported };

/// Takes the folder's lock without waiting; the file is kept open while taken.
Lock TakeLock(const std::string& folder) {
#ifdef __EMSCRIPTEN__
  // One page holds the browser's storage; its folders have no locks to take.
  (void)folder;
  return Lock::Unsupported;
#else
  if (HeldLocks().contains(folder)) return Lock::Taken;
  const std::string path = folder + "/" + AppFolders::kLockName;
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return Lock::Unsupported;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    ::close(fd);
    // A file system without locks cannot tell: the game goes on as it always did.
    return error == EWOULDBLOCK ? Lock::HeldElsewhere : Lock::Unsupported;
  }
  HeldLocks()[folder] = fd;
  return Lock::Taken;
#endif
}

/// Another running copy holds the folder's lock (looked at without keeping it).
bool HeldByAnotherCopy(const std::string& folder) {
#ifdef __EMSCRIPTEN__
  (void)folder;
  return false;
#else
  if (HeldLocks().contains(folder)) return false;
  const std::string path = folder + "/" + AppFolders::kLockName;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  ::close(fd);  // releases a lock taken just to look
  return held;
#endif
}

std::string HomeFolder() {
  if (const char* home = std::getenv("HOME"); home && home[0] == '/') return home;
  // No HOME (a service, a bare shell): the account's own home, never a shared folder.
  const struct passwd* account = ::getpwuid(::getuid());
  if (account && account->pw_dir && account->pw_dir[0] == '/') {
    Log::Info(std::string("HOME is not set to a folder; the account's home folder ") + account->pw_dir + " is used.");
    return account->pw_dir;
  }
  return {};
}

}  // namespace

// The error_code form makes an unreadable or missing path false instead of throwing. A folder is
// false too.
bool FileAccess::Exists(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

std::optional<std::string> FileAccess::ReadAllBytes(const std::string& path, size_t maxBytes, std::string* why) {
  const auto failed = [&](const std::string& reason) -> std::optional<std::string> {
    if (why) *why = path + " " + reason;
    return std::nullopt;
  };
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return failed(std::string("cannot be read: ") + std::strerror(errno));
  struct stat info {};
  if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
    const int error = errno;
    ::close(fd);
    return failed(std::string("cannot be read: ") + (S_ISDIR(info.st_mode) ? "it is a folder" : std::strerror(error)));
  }
  // A pipe has no size to look at: it is read up to the limit.
  const auto size = S_ISREG(info.st_mode) ? static_cast<uint64_t>(info.st_size) : 0;
  if (size > maxBytes) {
    ::close(fd);
    return failed("is too large to read (" + std::to_string(size) + " bytes; at most " + std::to_string(maxBytes) +
                  " are read)");
  }
  std::string bytes;
  bytes.resize(static_cast<size_t>(size));
  size_t got = 0;
  // A file that grows while it is read is still cut off at the limit.
  char more[4096];
  for (;;) {
    const bool intoBuffer = got < bytes.size();
    const ssize_t n = intoBuffer ? ::read(fd, bytes.data() + got, bytes.size() - got) : ::read(fd, more, sizeof more);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      ::close(fd);
      return failed(std::string("cannot be read: ") + std::strerror(error));
    }
    if (n == 0) break;
    if (!intoBuffer) {
      if (bytes.size() + static_cast<size_t>(n) > maxBytes) {
        ::close(fd);
        return failed("is too large to read (more than " + std::to_string(maxBytes) + " bytes)");
      }
      bytes.append(more, static_cast<size_t>(n));
    }
    got += static_cast<size_t>(n);
  }
  ::close(fd);
  bytes.resize(got);
  return bytes;
}

std::optional<std::string> FileAccess::ReadAllText(const std::string& path, size_t maxBytes, std::string* why) {
  auto bytes = ReadAllBytes(path, maxBytes, why);
  if (!bytes) return std::nullopt;
  std::string_view b = *bytes;
  if (b.starts_with("\xEF\xBB\xBF")) return std::string(b.substr(3));
  if (b.starts_with("\xFF\xFE")) return FromUtf16(b.substr(2), false);
  if (b.starts_with("\xFE\xFF")) return FromUtf16(b.substr(2), true);
  return bytes;
}

// The old content is gone as soon as the file opens, so a failed write can leave a partial file.
// Use ReplaceCrashSafe where the old content must survive.
bool FileAccess::WriteAllText(const std::string& path, std::string_view text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  // Flushing before the check brings out errors that would otherwise stay hidden in the buffer
  // until the stream closes.
  out.flush();
  return static_cast<bool>(out);
}

bool FileAccess::WriteAllBytes(const std::string& path, std::span<const uint8_t> bytes) {
  return WriteAllText(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// The order is write, flush the file, close, rename, flush the folder. Failures up to the rename
// remove the temporary file and leave the target untouched. The reason goes to `failure` when
// given, otherwise to the log.
bool FileAccess::ReplaceCrashSafe(const std::string& path, std::string_view bytes, std::string* failure) {
  IgnoreFileSizeSignal();
  auto fail = [&](int error, const char* tail) {
    const std::string reason = "Cannot write " + path + ": " + std::strerror(error) + tail;
    if (failure)
      *failure = reason;
    else
      Log::Error(reason);
    return false;
  };
  const fs::path target(path);
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  // The temporary file must share the target's folder, because rename is atomic only within one
  // file system.
  std::string temp = (folder / ("." + target.filename().string() + kTempSuffix)).string();
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return fail(errno, "");
  // Written in two halves so that the "write" kill point finds a partly filled file.
  const size_t half = bytes.size() / 2;
  bool ok = WriteFd(fd, bytes.data(), half);
  if (ok) KillPoint("write");
  ok = ok && WriteFd(fd, bytes.data() + half, bytes.size() - half);
  if (ok) KillPoint("sync");
  // The data must reach the disk before the rename, or a power cut could leave the new name on an
  // empty or partial file.
  ok = ok && ::fsync(fd) == 0;
  // Taken before close, which may overwrite errno. When close itself is what fails, this stays 0
  // and the error is read from errno further down.
  int savedErrno = ok ? 0 : errno;
  ok = (::close(fd) == 0) && ok;
  if (ok) KillPoint("rename");
  if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
    ok = false;
    savedErrno = errno;
  }
  if (!ok) {
    const int error = savedErrno ? savedErrno : errno;
    ::unlink(temp.c_str());
    return fail(error, "; the old file is kept.");
  }
  KillPoint("syncdir");
  // The rename itself is only durable once the folder is flushed.
  if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY); dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
#ifdef __EMSCRIPTEN__
  // In the browser the folder lives in memory until the page copies it to the
  // browser's storage: do that now, or a tab closed right after loses the save.
  EM_ASM({ if (Module.zorvantaPersist) Module.zorvantaPersist(); });
#endif
  return true;
}

// Returns how many files were removed. A folder that cannot be opened yields no entries and gives
// 0. Call it only while no write into the folder is under way, since a live temporary file has the
// same kind of name.
int FileAccess::RemoveUnfinishedWrites(const std::string& folder) {
  int removed = 0;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    if (!IsUnfinishedWriteName(name) || !entry.is_regular_file(ec)) continue;
    if (fs::remove(entry.path(), ec)) ++removed;
  }
  if (removed > 0)
    Log::Info("Removed " + std::to_string(removed) + " unfinished temporary file(s) of an interrupted save from " +
              folder + ".");
  return removed;
}

// Each folder is chosen by itself: the given path as it stands, else the XDG variable plus the app
// id, else a default under the home folder. With id "app", XDG_CACHE_HOME=/c gives /c/app, and a
// home of /h gives /h/.cache/app. One folder without an answer fails the whole call.
std::optional<AppFolders::Overrides> AppFolders::Locate(const Overrides& o, std::string& problem) {
  std::optional<std::string> home;
  bool homeless = false;
  const std::string app = "/" + AppInfo::Current().id;
  auto pick = [&](const std::string& given, const char* variable, const char* underHome) -> std::string {
    if (!given.empty()) return given;
    // Relative XDG paths are invalid and ignored.
    if (const char* v = std::getenv(variable); v && v[0] == '/') return std::string(v) + app;
    // Looked up on first need and then kept, so the fallback message is logged at most once per
    // call, and no home is required when every folder is settled otherwise.
    if (!home) home = HomeFolder();
    if (home->empty()) {
      homeless = true;
      return {};
    }
    return *home + "/" + underHome + app;
  };
  Overrides f;
  f.dataDir = pick(o.dataDir, "XDG_DATA_HOME", ".local/share");
  f.cacheDir = pick(o.cacheDir, "XDG_CACHE_HOME", ".cache");
  f.configDir = pick(o.configDir, "XDG_CONFIG_HOME", ".config");
  if (homeless) {
    problem =
        "no home folder is known (HOME is not set and the account has none): set HOME, or give --data-dir, "
        "--cache-dir and --config-dir";
    return std::nullopt;
  }
  return f;
}

bool AppFolders::Init(const Overrides& o) {
  Folders& f = TheFolders();
  std::string problem;
  const auto located = Locate(o, problem);
  if (!located) {
    Log::Error("The game's folders cannot be found: " + problem + ".");
    f = {};
    return false;
  }
  f = {located->dataDir, located->cacheDir, located->configDir};
  for (const std::string* dir : {&f.data, &f.cache, &f.config}) {
    std::error_code ec;
    fs::create_directories(*dir, ec);
    if (ec) Log::Error("Cannot create the folder " + *dir + ": " + ec.message());
  }
  // A save killed between writing and renaming leaves its temporary file behind;
  // one of another running copy is a save in progress, and is left alone.
  for (const std::string* dir : {&f.data, &f.config}) {
    if (dir == &f.config && f.config == f.data) break;
    if (HeldByAnotherCopy(*dir))
      Log::Error("Another copy of the game is running on " + *dir + "; its files are left alone.");
    else
      FileAccess::RemoveUnfinishedWrites(*dir);
  }
  return true;
}

bool AppFolders::Claim(const Overrides& folders, std::string& problem) {
  for (const std::string* dir : {&folders.dataDir, &folders.configDir}) {
    if (dir->empty()) continue;
    std::error_code ec;
    fs::create_directories(*dir, ec);
    if (TakeLock(*dir) == Lock::HeldElsewhere) {
      problem = "another copy of the game is already running with the folder " + *dir +
                "; only one may use a set of folders at a time (close the other, or give this one its own "
                "--data-dir and --config-dir)";
      return false;
    }
  }
  return true;
}

const std::string& AppFolders::PersistentData() { return TheFolders().data; }
const std::string& AppFolders::TemporaryCache() { return TheFolders().cache; }
const std::string& AppFolders::Config() { return TheFolders().config; }

}  // namespace engine
