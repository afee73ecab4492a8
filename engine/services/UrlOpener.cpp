#include "engine/services/UrlOpener.h"

#include <SDL.h>

#include <cctype>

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

bool DesktopUrlOpener::OpenURL(const std::string& url) {
  if (!IsWebAddress(url)) {
    Log::Error("Only web addresses (http or https) are opened; \"" + url + "\" is not one.");
    return false;
  }
  ServiceLog::Record("url", url);
  if (window_ && SDL_OpenURL(url.c_str()) != 0)
    Log::Error(std::string("The address could not be opened (") + SDL_GetError() + ").");
  return true;
}

std::string StorePage::Url() { return Settings::GetString("store", "storePageUrl"); }

bool StorePage::Open() {
  const std::string url = Url();
  if (url.empty()) return false;
  return Services::Urls().OpenURL(url);
}

}  // namespace engine
