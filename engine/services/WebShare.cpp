/*
 * Checks that the path names a regular file, records the request, and in the Emscripten build
 * hands it to a function the page may have put on Module.
 */
#include "engine/services/WebShare.h"

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/services/ServiceLog.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// The file lives in the page's file system; the page turns it into a File.
EM_JS(void, ZvOfferFile, (const char* path, const char* subject, const char* text), {
  if (Module.zorvantaShare) Module.zorvantaShare(UTF8ToString(path), UTF8ToString(subject), UTF8ToString(text));
});
#endif

namespace engine {

bool WebShare::ShareFile(const std::string& path, const std::string& subject, const std::string& text) {
  std::error_code ec;
  // With the error_code a failed lookup counts as no file instead of throwing.
  if (path.empty() || !std::filesystem::is_regular_file(path, ec)) {
    Log::Error("There is no file \"" + path + "\" to share.");
    return false;
  }
  ServiceLog::Record("share", path + " | " + subject + " | " + text);
  Log::Info("Shared " + path);
#ifdef __EMSCRIPTEN__
  ZvOfferFile(path.c_str(), subject.c_str(), text.c_str());
#endif
  // True means the request was made; the page reports nothing back.
  return true;
}

}  // namespace engine
