#include "engine/services/UrlOpener.h"

#include <SDL.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstring>
#include <vector>

#include "engine/core/Log.h"
#include "engine/services/ServiceLog.h"
#include "engine/services/Services.h"
#include "engine/services/Settings.h"

namespace engine {
namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  return true;
}

}  // namespace

bool UrlOpener::IsWebAddress(std::string_view url) {
  size_t rest = 0;
  if (StartsWithNoCase(url, "https://"))
    rest = 8;
  else if (StartsWithNoCase(url, "http://"))
    rest = 7;
  else
    return false;
  if (rest >= url.size() || url[rest] == '/' || url[rest] == '?' || url[rest] == '#') return false;  // no host
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f) return false;
  return true;
}

#if defined(__linux__) && !defined(__ANDROID__)
namespace {

// Runs of xdg-open still going when we stopped waiting; reaped on a later call.
std::vector<pid_t>& Stragglers() {
  static std::vector<pid_t> pids;
  return pids;
}

/// Hands the address to the desktop with xdg-open, the address as its one
/// argument (no shell sees it). Empty when it went well; else what failed.
std::string OpenOnDesktop(const std::string& url) {
  std::erase_if(Stragglers(), [](pid_t pid) { return ::waitpid(pid, nullptr, WNOHANG) != 0; });
  char* const argv[] = {const_cast<char*>("xdg-open"), const_cast<char*>(url.c_str()), nullptr};
  pid_t pid = 0;
  if (const int error = ::posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ); error != 0)
    return std::string("xdg-open cannot be started: ") + std::strerror(error);
  // xdg-open passes the address on and ends at once; when it runs a browser
  // itself it keeps going, which means the page is open.
  constexpr int kWaitMs = 3000, kStepMs = 10;
  for (int waited = 0; waited < kWaitMs; waited += kStepMs) {
    int status = 0;
    const pid_t done = ::waitpid(pid, &status, WNOHANG);
    if (done == pid) {
      if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return {};
      if (WIFEXITED(status)) return "xdg-open ended with status " + std::to_string(WEXITSTATUS(status));
      return "xdg-open was stopped by signal " + std::to_string(WTERMSIG(status));
    }
    if (done < 0) return {};  // someone else reaped it; it was started
    ::usleep(kStepMs * 1000);
  }
  Stragglers().push_back(pid);
  return {};
}

}  // namespace
#else
namespace {
std::string OpenOnDesktop(const std::string& url) {
  if (SDL_OpenURL(url.c_str()) != 0) return SDL_GetError();
  return {};
}
}  // namespace
#endif

bool DesktopUrlOpener::OpenURL(const std::string& url) {
  if (!IsWebAddress(url)) {
    Log::Error("Only web addresses (http or https) are opened; \"" + url + "\" is not one.");
    return false;
  }
  ServiceLog::Record("url", url);
  if (!window_) return true;  // headless: the request is only recorded
  if (const std::string failure = OpenOnDesktop(url); !failure.empty()) {
    Log::Error("The address " + url + " could not be opened (" + failure + ").");
    return false;
  }
  return true;
}

std::string StorePage::Url() { return Settings::GetString("store", "storePageUrl"); }

bool StorePage::Open() {
  const std::string url = Url();
  if (url.empty()) return false;
  return Services::Urls().OpenURL(url);
}

}  // namespace engine
