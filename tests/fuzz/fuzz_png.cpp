// A picture from outside (a slot's picture beside its file): decode it. Whatever
// decodes is within the reader's limits, of the size its header declares, with
// every pixel there.
#include "FuzzSupport.h"
#include "engine/render/Image.h"

namespace {

// Far below the game's own limit, so the run spends its time on the format.
constexpr size_t kMaxPixels = size_t{1} << 20;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog();
  const std::string_view bytes = fuzz::Text(data, size);
  (void)engine::Image::PngText(bytes, "Zorvanta slot");
  const auto image = engine::Image::FromPng(bytes, "picture", kMaxPixels);
  if (!image) return 0;
  FUZZ_CHECK(image->width > 0 && image->height > 0 && image->channels == 4);
  const size_t pixels = static_cast<size_t>(image->width) * static_cast<size_t>(image->height);
  FUZZ_CHECK(pixels <= kMaxPixels);
  FUZZ_CHECK(image->pixels.size() == pixels * 4);
  // A header read alone (only where it opens the file) says the same size.
  if (const auto declared = engine::Image::PngSize(bytes))
    FUZZ_CHECK(declared->first == image->width && declared->second == image->height);
  return 0;
}
