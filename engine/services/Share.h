// Handing a file (a photo of the house) to the platform's share sheet. The
// desktop backend records the request and, in a window, opens the folder that
// holds the file so the grown-up can pick it up from there.
#pragma once

#include <string>

namespace engine {

class ShareService {
 public:
  virtual ~ShareService() = default;
  /// False (and one log line) when there is no such file.
  virtual bool ShareFile(const std::string& path, const std::string& subject, const std::string& text) = 0;
};

class DesktopShare final : public ShareService {
 public:
  explicit DesktopShare(bool window) : window_(window) {}
  bool ShareFile(const std::string& path, const std::string& subject, const std::string& text) override;

  /// A file:// address for a folder, every byte outside the unreserved set and
  /// '/' percent-encoded, so no part of the path can act as anything else.
  static std::string FolderUrl(const std::string& folder);

 private:
  bool window_;
};

}  // namespace engine
