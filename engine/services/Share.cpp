/*
 * Checks that the file exists, records the request and, with a window, opens the containing folder
 * through SDL as a percent-encoded file address.
 */
#include "engine/services/Share.h"

#include <SDL.h>

#include <filesystem>

#include "engine/core/FileAccess.h"
#include "engine/core/Log.h"
#include "engine/services/ServiceLog.h"

namespace fs = std::filesystem;

namespace engine {

std::string DesktopShare::FolderUrl(const std::string& folder) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string url = "file://";
  // Reading bytes as unsigned keeps the shift below within 0 to 15; a negative char would index
  // outside kHex.
  for (unsigned char c : folder) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                       c == '.' || c == '_' || c == '~' || c == '/';
    if (plain) {
      url += static_cast<char>(c);
    } else {
      // High half first: a space (0x20) becomes %20, and the byte 0xC3 becomes %C3.
      url += '%';
      url += kHex[c >> 4];
      url += kHex[c & 15];
    }
  }
  return url;
}

bool DesktopShare::ShareFile(const std::string& path, const std::string& subject, const std::string& text) {
  std::error_code ec;
  if (path.empty() || !fs::is_regular_file(path, ec)) {
    Log::Error("There is no file \"" + path + "\" to share.");
    return false;
  }
  ServiceLog::Record("share", path + " | " + subject + " | " + text);
  Log::Info("Shared " + path);
  if (window_) {
    // Made absolute first, because a bare file name has an empty parent path.
    const fs::path folder = fs::absolute(path, ec).parent_path();
    if (!ec && SDL_OpenURL(FolderUrl(folder.string()).c_str()) != 0)
      Log::Error(std::string("The folder of the shared file could not be opened (") + SDL_GetError() + ").");
  }
  // Still true when the folder could not be opened: the result only tells whether the file was
  // there.
  return true;
}

}  // namespace engine
