// Sharing in the browser build: the page offers the photo through the
// browser's share interface where there is one, else as a download.
#pragma once

#include <string>

#include "engine/services/Share.h"

namespace engine {

class WebShare final : public ShareService {
 public:
  bool ShareFile(const std::string& path, const std::string& subject, const std::string& text) override;
};

}  // namespace engine
