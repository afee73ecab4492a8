// Opening web addresses (the store page, the studio's site) in the desktop's
// browser or, on Android, through an intent. Only http and https addresses are
// opened; anything else is refused with a log line.
#pragma once

#include <string>
#include <string_view>

namespace engine {

class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  /// False (and one log line) for an address that is not plain http(s), or
  /// when the platform could not open it.
  virtual bool OpenURL(const std::string& url) = 0;

  /// True for an http:// or https:// address with a host and no spaces or
  /// control characters.
  static bool IsWebAddress(std::string_view url);
};

/// In a window: xdg-open on Linux (its failure is reported), SDL elsewhere.
/// Headless: the request is only recorded.
class DesktopUrlOpener final : public UrlOpener {
 public:
  explicit DesktopUrlOpener(bool window) : window_(window) {}
  bool OpenURL(const std::string& url) override;

 private:
  bool window_;
};

/// The game's page in the store, from assets/Settings/store.json.
class StorePage {
 public:
  static std::string Url();
  /// Opens it through Services::Urls().
  static bool Open();
};

}  // namespace engine
