#include "engine/render/SdlRenderDevice.h"

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten/html5.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"

namespace engine {
namespace {

struct Box {
  float minX, minY, maxX, maxY;
};

Box Bounds(std::span<const SDL_Vertex> points) {
  Box b{points[0].position.x, points[0].position.y, points[0].position.x, points[0].position.y};
  for (const SDL_Vertex& v : points) {
    b.minX = std::min(b.minX, v.position.x);
    b.maxX = std::max(b.maxX, v.position.x);
    b.minY = std::min(b.minY, v.position.y);
    b.maxY = std::max(b.maxY, v.position.y);
  }
  return b;
}

// SDL draws an untilted, evenly tinted picture quad as a scaled copy, and the
// software renderer scales a copy that reaches past the screen's edge into a
// temporary surface of its whole size first (a background framed larger than the
// screen cost most of a frame that way). Cutting such a quad to the screen keeps
// the copy direct; the picture's coordinates follow the cut exactly, since they
// vary linearly along each side.
bool ClipQuadToScreen(std::vector<SDL_Vertex>& quad, float width, float height) {
  const auto [minX, minY, maxX, maxY] = Bounds(quad);
  if (maxX <= minX || maxY <= minY) return true;
  float u0 = 0, u1 = 0, v0 = 0, v1 = 0;
  bool haveU0 = false, haveU1 = false, haveV0 = false, haveV1 = false;
  for (const SDL_Vertex& v : quad) {
    const bool left = v.position.x == minX, right = v.position.x == maxX;
    const bool top = v.position.y == minY, bottom = v.position.y == maxY;
    if (!(left || right) || !(top || bottom)) return true;  // turned: drawn as it is
    float& u = left ? u0 : u1;
    bool& haveU = left ? haveU0 : haveU1;
    if (haveU && u != v.tex_coord.x) return true;
    u = v.tex_coord.x;
    haveU = true;
    float& t = top ? v0 : v1;
    bool& haveV = top ? haveV0 : haveV1;
    if (haveV && t != v.tex_coord.y) return true;
    t = v.tex_coord.y;
    haveV = true;
  }
  if (minX >= 0 && minY >= 0 && maxX <= width && maxY <= height) return true;
  const float x0 = std::max(minX, 0.f), x1 = std::min(maxX, width);
  const float y0 = std::max(minY, 0.f), y1 = std::min(maxY, height);
  if (x1 <= x0 || y1 <= y0) return false;  // wholly off the screen
  auto along = [](float a, float b, float ta, float tb, float at) { return ta + (tb - ta) * (at - a) / (b - a); };
  for (SDL_Vertex& v : quad) {
    const bool left = v.position.x == minX, top = v.position.y == minY;
    v.position.x = left ? x0 : x1;
    v.position.y = top ? y0 : y1;
    v.tex_coord.x = along(minX, maxX, u0, u1, v.position.x);
    v.tex_coord.y = along(minY, maxY, v0, v1, v.position.y);
  }
  return true;
}

// Calls `row(y, x0, x1)` for each row of pixels a flat triangle covers. A pixel
// belongs to it when its centre lies inside, left and top edges inclusive and
// right and bottom ones not, so triangles sharing an edge neither overlap nor
// leave a seam. Rows are cut to the screen.
template <class Row>
void ForEachTriangleRow(SDL_FPoint a, SDL_FPoint b, SDL_FPoint c, int width, int height, Row&& row) {
  if (a.y > b.y) std::swap(a, b);
  if (b.y > c.y) std::swap(b, c);
  if (a.y > b.y) std::swap(a, b);
  const int rowFrom = std::max(0, static_cast<int>(std::ceil(a.y - 0.5f)));
  const int rowTo = std::min(height, static_cast<int>(std::ceil(c.y - 0.5f)));
  auto xAt = [](SDL_FPoint p, SDL_FPoint q, float y) { return p.x + (q.x - p.x) * (y - p.y) / (q.y - p.y); };
  for (int y = rowFrom; y < rowTo; ++y) {
    const float centre = static_cast<float>(y) + 0.5f;
    const float along = xAt(a, c, centre);  // the long edge spans every row
    const float other = centre < b.y ? xAt(a, b, centre) : xAt(b, c, centre);
    const int x0 = std::max(0, static_cast<int>(std::ceil(std::min(along, other) - 0.5f)));
    const int x1 = std::min(width, static_cast<int>(std::ceil(std::max(along, other) - 0.5f)));
    if (x1 > x0) row(y, x0, x1);
  }
}

// A picture drawn within a pixel of its own size, untilted and unmirrored, is
// put on whole pixels at exactly its size: SDL then copies it pixel for pixel
// instead of resampling it through a temporary picture (and it stays sharp).
bool SnapQuadToPixels(std::vector<SDL_Vertex>& quad, int textureWidth, int textureHeight) {
  const auto [minX, minY, maxX, maxY] = Bounds(quad);
  if (std::abs(maxX - minX - static_cast<float>(textureWidth)) >= 1.f ||
      std::abs(maxY - minY - static_cast<float>(textureHeight)) >= 1.f)
    return false;
  for (const SDL_Vertex& v : quad) {
    const bool left = v.position.x == minX, right = v.position.x == maxX;
    const bool top = v.position.y == minY, bottom = v.position.y == maxY;
    if (!(left || right) || !(top || bottom)) return false;
    if (v.tex_coord.x != (left ? 0.f : 1.f) || v.tex_coord.y != (top ? 0.f : 1.f)) return false;
  }
  const float x0 = std::floor(minX + 0.5f), y0 = std::floor(minY + 0.5f);
  for (SDL_Vertex& v : quad) {
    v.position.x = v.position.x == minX ? x0 : x0 + static_cast<float>(textureWidth);
    v.position.y = v.position.y == minY ? y0 : y0 + static_cast<float>(textureHeight);
  }
  return true;
}

RenderDevice* currentDevice = nullptr;
uint64_t textureCounter = 0;
uint64_t deviceCounter = 0;

// Whether every one of `count` RGBA pixels has full alpha.
bool AllOpaque(const uint8_t* rgba, size_t count) {
  uint8_t all = 255;
  for (const uint8_t *p = rgba + 3, *end = rgba + count * 4; p < end && all == 255; p += 4) all &= *p;
  return all == 255;
}

uint8_t ToByte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); }

}  // namespace

RenderDevice::RenderDevice() : serial_(++deviceCounter) {}

std::shared_ptr<Texture> RenderDevice::CreateTextureInBands(int width, int height,
                                                           const std::function<bool(const Image::RowBand&)>& fill) {
  // A device without a way of its own gathers the bands into one picture.
  Image whole;
  whole.width = width;
  whole.height = height;
  whole.pixels.resize(static_cast<size_t>(std::max(width, 0)) * std::max(height, 0) * 4);
  int next = 0;
  bool fits = width > 0 && height > 0;
  const bool filled = fill([&](const Image& rows, int firstRow) {
    fits = fits && rows.width == width && rows.channels == 4 && firstRow == next && rows.height <= height - firstRow;
    if (!fits) return;
    std::copy_n(rows.pixels.data(), static_cast<size_t>(width) * rows.height * 4, whole.At(0, firstRow));
    next += rows.height;
  });
  if (!filled || !fits || next != height) return nullptr;
  return CreateTexture(whole);
}

RenderDevice* RenderDevice::Current() { return currentDevice; }
void RenderDevice::SetCurrent(RenderDevice* device) { currentDevice = device; }

SdlTexture::~SdlTexture() {
  // The frame still to be drawn may name it: that much is drawn now, while it exists.
  if (device) device->TextureGoing(id);
  if (page) {
    if (device) device->GiveBack(*this);
  } else if (handle) {
    SDL_DestroyTexture(handle);
  }
}

std::unique_ptr<SdlRenderDevice> SdlRenderDevice::CreateHeadless(int width, int height) {
  if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
    Log::Error("An offscreen screen of " + std::to_string(width) + "x" + std::to_string(height) +
               " pixels cannot be made.");
    return nullptr;
  }
  auto device = std::unique_ptr<SdlRenderDevice>(new SdlRenderDevice());
  device->surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!device->surface_) {
    Log::Error(std::string("The offscreen picture cannot be made: ") + SDL_GetError());
    return nullptr;
  }
  device->renderer_ = SDL_CreateSoftwareRenderer(device->surface_);
  if (!device->renderer_) {
    Log::Error(std::string("The software renderer cannot start: ") + SDL_GetError());
    return nullptr;
  }
  device->software_ = true;
  device->BecomeCurrent();
  return device;
}

std::unique_ptr<SdlRenderDevice> SdlRenderDevice::CreateWindow(const std::string& title, int width, int height) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    Log::Error(std::string("The video system cannot start: ") + SDL_GetError());
    return nullptr;
  }
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
  // A window larger than the desk it opens on is shrunk to fit, keeping its shape.
  if (SDL_Rect usable; SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
    const float fit = std::min(0.92f * static_cast<float>(usable.w) / static_cast<float>(width),
                               0.92f * static_cast<float>(usable.h) / static_cast<float>(height));
    if (fit < 1.f) {
      width = static_cast<int>(static_cast<float>(width) * fit);
      height = static_cast<int>(static_cast<float>(height) * fit);
    }
  }
  auto device = std::unique_ptr<SdlRenderDevice>(new SdlRenderDevice());
  device->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                     SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!device->window_) {
    Log::Error(std::string("The window cannot be opened: ") + SDL_GetError());
    return nullptr;
  }
  device->renderer_ =
      SDL_CreateRenderer(device->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!device->renderer_) {
    Log::Info(std::string("No accelerated renderer (") + SDL_GetError() + "); drawing in software.");
    device->renderer_ = SDL_CreateRenderer(device->window_, -1, SDL_RENDERER_SOFTWARE);
    device->software_ = device->renderer_ != nullptr;
  }
  if (!device->renderer_) {
    Log::Error(std::string("No renderer can draw into the window: ") + SDL_GetError());
    return nullptr;
  }
  // Pages no larger than the renderer takes (WebGL may allow less than a desktop).
  if (SDL_RendererInfo info; SDL_GetRendererInfo(device->renderer_, &info) == 0) {
    if (info.max_texture_width > 0) device->pageSide_ = std::min(device->pageSide_, info.max_texture_width);
    if (info.max_texture_height > 0) device->pageSide_ = std::min(device->pageSide_, info.max_texture_height);
  }
  device->UseAtlases(true);
  device->BecomeCurrent();
  return device;
}

void SdlRenderDevice::SetIcon(const Image& rgba) {
  if (!window_ || rgba.Empty() || rgba.channels != 4) return;
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba.pixels.data()), rgba.width,
                                                         rgba.height, 32, rgba.width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!icon) return;
  SDL_SetWindowIcon(window_, icon);  // SDL keeps its own copy
  SDL_FreeSurface(icon);
}

void SdlRenderDevice::BecomeCurrent() {
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SetCurrent(this);
}

SdlRenderDevice::~SdlRenderDevice() {
  // Textures may outlive the device (sprites are cached); they let go of their
  // handles now, while the renderer that made them still exists.
  for (auto& weak : textures_)
    if (auto t = weak.lock()) {
      t->device = nullptr;
      if (t->handle && !t->page) SDL_DestroyTexture(t->handle);
      t->handle = nullptr;
      t->page = nullptr;
    }
  for (auto& page : pages_) SDL_DestroyTexture(page->handle);
  if (screenCopy_.picture) SDL_DestroyTexture(screenCopy_.picture);
  if (canvas_.picture) SDL_DestroyTexture(canvas_.picture);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
  if (window_) {
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  }
  if (Current() == this) SetCurrent(nullptr);
}

int SdlRenderDevice::Width() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return w;
}

int SdlRenderDevice::Height() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return h;
}

float SdlRenderDevice::DisplayDpi() const {
  constexpr float kFallbackDpi = 160.f;
#ifdef __EMSCRIPTEN__
  // A browser reports no density; a CSS pixel is one density-independent pixel.
  return kFallbackDpi * static_cast<float>(emscripten_get_device_pixel_ratio());
#else
  if (!window_) return kFallbackDpi;
  float ddpi = 0;
  const int display = SDL_GetWindowDisplayIndex(window_);
  if (display >= 0 && SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) == 0 && ddpi >= 50.f && ddpi <= 1000.f)
    return ddpi;
  static bool logged = false;
  if (!logged) {
    logged = true;
    Log::Info("The display does not report a usable density; using 160 dpi.");
  }
  return kFallbackDpi;
#endif
}

float SdlRenderDevice::PointScaleX() const {
  if (!window_) return 1.f;
  int ww = 0, wh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  return ww > 0 ? static_cast<float>(Width()) / ww : 1.f;
}

float SdlRenderDevice::PointScaleY() const {
  if (!window_) return 1.f;
  int ww = 0, wh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  return wh > 0 ? static_cast<float>(Height()) / wh : 1.f;
}

std::shared_ptr<Texture> SdlRenderDevice::CreateTexture(const Image& image) {
  if (image.Empty() || (image.channels != 4 && image.channels != 3) ||
      image.pixels.size() < static_cast<size_t>(image.width) * image.height * image.channels) {
    Log::Error("A texture cannot be made from an empty or malformed picture.");
    return nullptr;
  }
  bool opaque = image.channels == 3;
  if (image.channels == 4) opaque = AllOpaque(image.pixels.data(), static_cast<size_t>(image.width) * image.height);
  if (atlases_ && image.width <= kAtlasLargest && image.height <= kAtlasLargest)
    if (auto onPage = OnPage(image, opaque)) return onPage;
  const Uint32 format = image.channels == 4 ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB24;
  SDL_Texture* handle = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STATIC, image.width, image.height);
  if (!handle) {
    Log::Error(std::string("A texture cannot be made: ") + SDL_GetError());
    return nullptr;
  }
  SDL_UpdateTexture(handle, nullptr, image.pixels.data(), image.width * image.channels);
  return Adopt(handle, image.width, image.height, opaque);
}

std::shared_ptr<Texture> SdlRenderDevice::CreateTextureInBands(int width, int height,
                                                              const std::function<bool(const Image::RowBand&)>& fill) {
  if (width <= 0 || height <= 0) {
    Log::Error("A texture cannot be made from an empty or malformed picture.");
    return nullptr;
  }
  SDL_Texture* handle = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width, height);
  if (!handle) {
    Log::Error(std::string("A texture cannot be made: ") + SDL_GetError());
    return nullptr;
  }
  int next = 0;
  bool fits = true, opaque = true;
  const bool filled = fill([&](const Image& rows, int firstRow) {
    fits = fits && rows.width == width && rows.channels == 4 && firstRow == next && rows.height > 0 &&
           rows.height <= height - firstRow;
    if (!fits) return;
    const SDL_Rect band{0, firstRow, width, rows.height};
    SDL_UpdateTexture(handle, &band, rows.pixels.data(), width * 4);
    opaque = opaque && AllOpaque(rows.pixels.data(), static_cast<size_t>(width) * rows.height);
    next += rows.height;
  });
  if (!filled || !fits || next != height) {
    if (filled) Log::Error("A texture cannot be made: its rows are not the picture's.");
    SDL_DestroyTexture(handle);
    return nullptr;
  }
  return Adopt(handle, width, height, opaque);
}

// A picture on a page is copied in with its edge pixels repeated into the
// gutter around it: a drawing's filtering at the picture's edge then reads
// what a texture of its own gives there (its edge, clamped), never a neighbour.
std::shared_ptr<Texture> SdlRenderDevice::OnPage(const Image& image, bool opaque) {
  const int g = kAtlasGutter, w = image.width, h = image.height;
  AtlasPage* page = nullptr;
  std::optional<RectInt> at;
  for (auto& p : pages_)
    if ((at = p->packer.Place(w, h))) {
      page = p.get();
      break;
    }
  // The first page is small (a screen of labels and buttons fits on it) and grows
  // when it is full: a second page would break the batches wherever drawings
  // alternate between the two.
  if (!page && !pages_.empty() && pages_.back()->packer.Width() < pageSide_ && Grow(*pages_.back()))
    if ((at = pages_.back()->packer.Place(w, h))) page = pages_.back().get();
  if (!page) {
    const int side = pages_.empty() ? std::min(pageSide_, kAtlasFirstPageSide) : pageSide_;
    if (w + 2 * g > side || h + 2 * g > side) return nullptr;
    SDL_Texture* handle = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, side, side);
    if (!handle) {
      Log::Error(std::string("An atlas page cannot be made (") + SDL_GetError() + "); pictures get textures of their own.");
      atlases_ = false;
      return nullptr;
    }
    SDL_SetTextureBlendMode(handle, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(handle, SDL_ScaleModeLinear);
    pages_.push_back(std::make_unique<AtlasPage>(handle, side, side, g));
    page = pages_.back().get();
    at = page->packer.Place(w, h);
    if (!at) return nullptr;
  }
  const int pw = w + 2 * g, ph = h + 2 * g, channels = image.channels;
  thread_local std::vector<uint8_t> padded;
  padded.resize(static_cast<size_t>(pw) * ph * 4);
  for (int y = 0; y < ph; ++y) {
    const uint8_t* from = image.pixels.data() + static_cast<size_t>(std::clamp(y - g, 0, h - 1)) * w * channels;
    uint8_t* to = padded.data() + static_cast<size_t>(y) * pw * 4;
    for (int x = 0; x < pw; ++x, to += 4) {
      const uint8_t* p = from + static_cast<size_t>(std::clamp(x - g, 0, w - 1)) * channels;
      to[0] = p[0];
      to[1] = p[1];
      to[2] = p[2];
      to[3] = channels == 4 ? p[3] : 255;
    }
  }
  const SDL_Rect rows{at->x - g, at->y - g, pw, ph};
  if (SDL_UpdateTexture(page->handle, &rows, padded.data(), pw * 4) != 0) {
    page->packer.Free(*at);
    return nullptr;  // a texture of its own, then
  }
  auto texture = std::static_pointer_cast<SdlTexture>(Adopt(nullptr, w, h, opaque));
  texture->handle = page->handle;
  texture->page = page;
  texture->region = *at;
  return texture;
}

// The page's pictures are copied as they are into a page twice its side, in
// the same places, and the textures on it draw from the new one.
bool SdlRenderDevice::Grow(AtlasPage& page) {
  const int from = page.packer.Width(), side = std::min(pageSide_, from * 2);
  SDL_Texture* bigger = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, side, side);
  if (!bigger) return false;
  SDL_Texture* target = SDL_GetRenderTarget(renderer_);
  if (SDL_SetRenderTarget(renderer_, bigger) != 0) {
    SDL_DestroyTexture(bigger);
    return false;
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetTextureBlendMode(page.handle, SDL_BLENDMODE_NONE);
  const SDL_Rect all{0, 0, from, page.packer.Height()};
  const bool copied = SDL_RenderCopy(renderer_, page.handle, &all, &all) == 0;
  SDL_SetRenderTarget(renderer_, target);
  ApplyClip();
  if (!copied) {
    SDL_DestroyTexture(bigger);
    return false;
  }
  SDL_SetTextureBlendMode(bigger, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(bigger, SDL_ScaleModeLinear);
  for (auto& weak : textures_)
    if (auto t = weak.lock(); t && t->page == &page) t->handle = bigger;
  SDL_DestroyTexture(page.handle);
  page.handle = bigger;
  page.packer.Grow(side, side);
  return true;
}

void SdlRenderDevice::GiveBack(const SdlTexture& texture) {
  if (texture.page && !texture.page->packer.Free(texture.region))
    Log::Error("A picture's place on its atlas page was not its own; the page keeps it.");
}

// Emptied pages go once the frame is drawn, so that a picture dropped for
// another (a part's copy at a new size) does not make a page go and come back.
void SdlRenderDevice::LetGoOfEmptyPages() {
  std::erase_if(pages_, [](const std::unique_ptr<AtlasPage>& page) {
    if (!page->packer.Empty()) return false;
    SDL_DestroyTexture(page->handle);
    return true;
  });
}

std::shared_ptr<Texture> SdlRenderDevice::Adopt(SDL_Texture* handle, int width, int height, bool opaque) {
  if (handle) {
    SDL_SetTextureBlendMode(handle, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(handle, SDL_ScaleModeLinear);
  }
  auto texture = std::make_shared<SdlTexture>();
  texture->device = this;
  texture->handle = handle;
  texture->id = ++textureCounter;
  texture->width = width;
  texture->height = height;
  texture->opaque = opaque;
  std::erase_if(textures_, [](const std::weak_ptr<SdlTexture>& w) { return w.expired(); });
  textures_.push_back(texture);
  return texture;
}

void SdlRenderDevice::Clear(Color color) {
  recordingClipped_ = false;
  Command c;
  c.kind = Command::Kind::Clear;
  c.color = SDL_Color{ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
  frame_.commands.push_back(c);
}

void SdlRenderDevice::ClearNow(SDL_Color color) {
  FlushBatch();
  ownClip_.reset();
  ApplyClip();
  // Done with the first drawing, unless that covers the whole screen anyway.
  pendingClear_ = color;
}

void SdlRenderDevice::ApplyPendingClear() {
  if (!pendingClear_) return;
  const SDL_Color c = *pendingClear_;
  pendingClear_.reset();
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
  if (only_) {
    // Drawing one rectangle again: the clear is cut to it (SDL's ignores the clip).
    SDL_Rect r = *only_;
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_RenderFillRect(renderer_, &r);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    ApplyClip();
    return;
  }
  SDL_RenderClear(renderer_);  // the clear ignores the clip
}

bool SdlRenderDevice::CoversScreen(std::span<const SDL_Vertex> quad) const {
  const float width = static_cast<float>(Width()), height = static_cast<float>(Height());
  return std::all_of(quad.begin(), quad.end(), [&](const SDL_Vertex& v) {
    return (v.position.x == 0 || v.position.x == width) && (v.position.y == 0 || v.position.y == height);
  }) && !ownClip_;
}

// A background filling the screen is resampled into a screen-sized picture once
// it has been drawn the same way twice running, and that picture is copied while
// the view stays still: the resampling cost most of a still frame.
bool SdlRenderDevice::DrawScreenCopy(const SdlTexture& texture, std::span<const SDL_Vertex, 4> quad) {
  if (!surface_) return false;  // a window draws with its own hardware
  ScreenCopy& c = screenCopy_;
  const bool same = c.textureId == texture.id && std::memcmp(c.quad.data(), quad.data(), sizeof c.quad) == 0;
  if (!same) {
    c.textureId = texture.id;
    std::copy_n(quad.begin(), c.quad.size(), c.quad.begin());
    c.ready = false;
    return false;
  }
  if (!c.ready) {
    if (!c.picture) {
      c.picture = SDL_CreateTexture(renderer_, surface_->format->format, SDL_TEXTUREACCESS_TARGET, Width(), Height());
      if (!c.picture) return false;
      SDL_SetTextureBlendMode(c.picture, SDL_BLENDMODE_NONE);
    }
    SDL_SetRenderTarget(renderer_, c.picture);
    static constexpr int kQuad[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, texture.handle, c.quad.data(), 4, kQuad, 6);
    SDL_SetRenderTarget(renderer_, nullptr);
    ApplyClip();
    c.ready = true;
  }
  SDL_RenderCopy(renderer_, c.picture, nullptr, nullptr);
  return true;
}

void SdlRenderDevice::DrawGeometry(const Texture* texture, std::span<const Vertex> vertices,
                                   std::span<const int> indices) {
  if (vertices.empty()) return;
  const SdlTexture* sdlTexture = static_cast<const SdlTexture*>(texture);
  if (texture && !sdlTexture->handle) return;  // its device is gone
  for (int index : indices)
    if (index < 0 || index >= static_cast<int>(vertices.size())) {
      Log::Error("A drawing names a corner it does not have; it is skipped.");
      return;
    }
  Command c;
  c.kind = Command::Kind::Draw;
  c.texture = sdlTexture;
  c.textureId = sdlTexture ? sdlTexture->id : 0;
  c.vertexFrom = static_cast<uint32_t>(frame_.vertices.size());
  c.vertexCount = static_cast<uint32_t>(vertices.size());
  c.indexFrom = static_cast<uint32_t>(frame_.indices.size());
  c.indexCount = static_cast<uint32_t>(indices.size());
  for (const Vertex& v : vertices)
    frame_.vertices.push_back({{v.position.x, v.position.y},
                               {ToByte(v.color.r), ToByte(v.color.g), ToByte(v.color.b), ToByte(v.color.a)},
                               {v.uv.x, v.uv.y}});
  frame_.indices.insert(frame_.indices.end(), indices.begin(), indices.end());
  // Where it may touch the screen: a picture is put on whole pixels and filtered
  // at its edge, so a little more than its corners.
  const Box b = Bounds(std::span(frame_.vertices).subspan(c.vertexFrom, c.vertexCount));
  constexpr float kMargin = 2.f, kFar = 1e6f;
  const float x0 = std::clamp(std::floor(b.minX) - kMargin, -kFar, kFar), y0 = std::clamp(std::floor(b.minY) - kMargin, -kFar, kFar);
  const float x1 = std::clamp(std::ceil(b.maxX) + kMargin, -kFar, kFar), y1 = std::clamp(std::ceil(b.maxY) + kMargin, -kFar, kFar);
  c.bounds = {static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0), static_cast<int>(y1 - y0)};
  // SDL resamples a picture drawn at another size through the clip, so where it
  // is cut its pixels may fall a row or a column apart: such a drawing is only
  // ever drawn again whole. Flat shapes and pictures copied at their size are
  // the same pixels however they are cut.
  // A window's renderer cuts with a scissor, after the picture is sampled: any
  // drawing is the same pixels however it is cut.
  if (sdlTexture && software_) {
    thread_local std::vector<SDL_Vertex> probe;
    probe.assign(frame_.vertices.begin() + c.vertexFrom, frame_.vertices.end());
    c.cutsExactly = probe.size() == 4 && indices.size() == 6 &&
                    SnapQuadToPixels(probe, sdlTexture->width, sdlTexture->height);
    // A still background is copied from its screen-sized picture (DrawScreenCopy),
    // pixel for pixel, once it has been drawn the same way before.
    const auto evenAndOpaque = [&] {
      return std::all_of(probe.begin(), probe.end(), [&](const SDL_Vertex& v) {
        return std::memcmp(&v.color, &probe[0].color, sizeof v.color) == 0 && v.color.a == 255;
      });
    };
    if (!c.cutsExactly && probe.size() == 4 && indices.size() == 6 && !recordingClipped_ && sdlTexture->opaque &&
        evenAndOpaque() && screenCopy_.ready &&
        screenCopy_.textureId == sdlTexture->id &&
        ClipQuadToScreen(probe, static_cast<float>(Width()), static_cast<float>(Height())) &&
        std::memcmp(probe.data(), screenCopy_.quad.data(), sizeof screenCopy_.quad) == 0)
      c.cutsExactly = true;
  }
  frame_.commands.push_back(c);
}

void SdlRenderDevice::DrawNow(const SdlTexture* sdlTexture, std::span<const SDL_Vertex> vertices,
                              std::span<const int> indices) {
  SDL_Texture* handle = sdlTexture ? sdlTexture->handle : nullptr;
  if (sdlTexture && !handle) return;
  const Texture* texture = sdlTexture;
  thread_local std::vector<SDL_Vertex> converted;
  converted.assign(vertices.begin(), vertices.end());
  const bool quad = handle && converted.size() == 4 && indices.size() == 6;
  const bool snapped = quad && SnapQuadToPixels(converted, texture->width, texture->height);
  if (quad && !snapped && !ownClip_ &&
      !ClipQuadToScreen(converted, static_cast<float>(Width()), static_cast<float>(Height())))
    return;
  const SDL_Color first = converted[0].color;
  const bool even = std::all_of(converted.begin(), converted.end(), [&](const SDL_Vertex& v) {
    return v.color.r == first.r && v.color.g == first.g && v.color.b == first.b && v.color.a == first.a;
  });
  // An opaque picture drawn untinted and unfaded is copied: blending it costs
  // a second pass over every pixel for nothing.
  const bool copy = handle && texture->opaque && even && first.a == 255;
  if (handle) {
    // A window sets it per batch (pictures on one page may differ).
    if (software_ && copy != sdlTexture->copying) {
      SDL_SetTextureBlendMode(handle, copy ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
      sdlTexture->copying = copy;
    }
    if (copy && quad && !snapped && CoversScreen(converted)) {
      // It hides whatever the frame was cleared to.
      pendingClear_.reset();
      if (DrawScreenCopy(*sdlTexture, std::span<const SDL_Vertex, 4>(converted.data(), 4))) return;
    }
  }
  ApplyPendingClear();
  if (!handle && software_ && even && !indices.empty() && FillFlat(converted, indices)) return;
  if (!software_) {
    // A window's renderer pays for every call: drawings that follow one another
    // from the same picture go to it as one.
    // Pictures on one page are one picture to it.
    if (batch_.open && (batch_.handle != handle || batch_.copying != copy)) FlushBatch();
    batch_.open = true;
    batch_.handle = handle;
    batch_.copying = copy;
    const int base = static_cast<int>(batch_.vertices.size());
    if (sdlTexture && sdlTexture->page) {
      // Where the picture sits on its page.
      const RectInt& r = sdlTexture->region;
      const float pw = static_cast<float>(sdlTexture->page->packer.Width());
      const float ph = static_cast<float>(sdlTexture->page->packer.Height());
      for (SDL_Vertex& v : converted) {
        v.tex_coord.x = (static_cast<float>(r.x) + v.tex_coord.x * static_cast<float>(r.width)) / pw;
        v.tex_coord.y = (static_cast<float>(r.y) + v.tex_coord.y * static_cast<float>(r.height)) / ph;
      }
    }
    batch_.vertices.insert(batch_.vertices.end(), converted.begin(), converted.end());
    if (indices.empty())
      for (int i = 0; i < static_cast<int>(converted.size()); ++i) batch_.indices.push_back(base + i);
    else
      for (int index : indices) batch_.indices.push_back(base + index);
    return;
  }
  ++calls_;
  SDL_RenderGeometry(renderer_, handle, converted.data(), static_cast<int>(converted.size()),
                     indices.empty() ? nullptr : indices.data(), static_cast<int>(indices.size()));
}

void SdlRenderDevice::FlushBatch() {
  if (!batch_.open) return;
  batch_.open = false;
  if (batch_.handle) SDL_SetTextureBlendMode(batch_.handle, batch_.copying ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  if (!batch_.indices.empty()) ++calls_;
  if (!batch_.indices.empty())
    SDL_RenderGeometry(renderer_, batch_.handle, batch_.vertices.data(), static_cast<int>(batch_.vertices.size()),
                       batch_.indices.data(), static_cast<int>(batch_.indices.size()));
  batch_.vertices.clear();
  batch_.indices.clear();
}

// The frame is drawn when it is shown or read, and only where it differs from
// the last one: each drawing that moved, changed or is new marks the screen
// under where it was and where it is now; those rectangles are drawn again with
// every drawing that reaches into them, and the rest of the screen keeps its
// pixels. A still building with a drifting cloud then costs the cloud's corner
// of the screen, not a thousand parts. Offscreen the screen keeps its pixels by
// itself; a window draws into a picture of the screen's size, copied out each frame.
void SdlRenderDevice::DrawFrame(bool frameEnds) {
  Frame& f = frame_;
  if (f.commands.empty()) return;
  const bool whole = frameEnds && f.commands.front().kind == Command::Kind::Clear;
  const int width = Width(), height = Height();
  const bool onCanvas = whole && UseCanvas(width, height);
  std::vector<SDL_Rect> dirty;
  const bool partly = onCanvas && canvas_.holdsLast && canvas_.width == width && canvas_.height == height &&
                      Changes(f, last_, width, height, dirty);
  if (partly) {
    for (const SDL_Rect& r : dirty) Replay(&r);
  } else {
    Replay(nullptr);
  }
  FinishDrawing();
  if (canvas_.picture && onCanvas) {
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderCopy(renderer_, canvas_.picture, nullptr, nullptr);
  }
  canvas_.holdsLast = onCanvas;
  canvas_.width = width;
  canvas_.height = height;
  if (frameEnds) {
    callsLastFrame_ = calls_;
    calls_ = 0;
  }
  std::swap(last_, f);
  f.Reset();
}

bool SdlRenderDevice::UseCanvas(int width, int height) {
  if (software_) return surface_ != nullptr;
  if (canvas_.picture && (canvas_.width != width || canvas_.height != height)) {
    SDL_DestroyTexture(canvas_.picture);
    canvas_.picture = nullptr;
    canvas_.holdsLast = false;
  }
  if (!canvas_.picture) {
    canvas_.picture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!canvas_.picture) return false;
    SDL_SetTextureBlendMode(canvas_.picture, SDL_BLENDMODE_NONE);
    canvas_.holdsLast = false;
  }
  return SDL_SetRenderTarget(renderer_, canvas_.picture) == 0;
}

void SdlRenderDevice::FinishDrawing() {
  FlushBatch();
  ApplyPendingClear();
}

namespace {

SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
  SDL_Rect u;
  SDL_UnionRect(&a, &b, &u);
  return u;
}

// A few rectangles, merged where they touch or come close; many become one.
void AddDirty(std::vector<SDL_Rect>& rects, SDL_Rect r) {
  constexpr int kNear = 16;
  constexpr size_t kMost = 8;
  for (;;) {
    bool merged = false;
    for (size_t i = 0; i < rects.size(); ++i) {
      const SDL_Rect grown{rects[i].x - kNear, rects[i].y - kNear, rects[i].w + 2 * kNear, rects[i].h + 2 * kNear};
      if (SDL_HasIntersection(&grown, &r)) {
        r = Union(rects[i], r);
        rects.erase(rects.begin() + static_cast<ptrdiff_t>(i));
        merged = true;
        break;
      }
    }
    if (!merged) break;
  }
  rects.push_back(r);
  if (rects.size() > kMost) {
    SDL_Rect all = rects[0];
    for (const SDL_Rect& x : rects) all = Union(all, x);
    rects.assign(1, all);
  }
}

}  // namespace

bool SdlRenderDevice::Changes(const Frame& now, const Frame& before, int width, int height,
                              std::vector<SDL_Rect>& dirty) {
  if (now.commands.size() != before.commands.size()) return false;
  const SDL_Rect screen{0, 0, width, height};
  for (size_t i = 0; i < now.commands.size(); ++i) {
    const Command& x = now.commands[i];
    const Command& y = before.commands[i];
    if (x.kind != y.kind) return false;
    switch (x.kind) {
      case Command::Kind::Clear:
        if (std::memcmp(&x.color, &y.color, sizeof x.color) != 0) return false;
        break;
      case Command::Kind::Clip:
        if (x.clipped != y.clipped || (x.clipped && std::memcmp(&x.clip, &y.clip, sizeof x.clip) != 0)) return false;
        break;
      case Command::Kind::Draw:
        if (x.textureId == y.textureId && x.vertexCount == y.vertexCount && x.indexCount == y.indexCount &&
            std::memcmp(&now.vertices[x.vertexFrom], &before.vertices[y.vertexFrom],
                        x.vertexCount * sizeof(SDL_Vertex)) == 0 &&
            (!x.indexCount ||
             std::memcmp(&now.indices[x.indexFrom], &before.indices[y.indexFrom], x.indexCount * sizeof(int)) == 0))
          break;
        for (const SDL_Rect* r : {&x.bounds, &y.bounds}) {
          SDL_Rect cut;
          if (SDL_IntersectRect(r, &screen, &cut)) AddDirty(dirty, cut);
        }
        break;
    }
  }
  // A drawing that must be drawn whole widens any rectangle it reaches into.
  for (SDL_Rect& r : dirty)
    for (bool grew = true; grew;) {
      grew = false;
      for (const Command& c : now.commands) {
        SDL_Rect reach, inside;
        if (c.kind != Command::Kind::Draw || c.cutsExactly || !SDL_IntersectRect(&c.bounds, &screen, &reach) ||
            !SDL_IntersectRect(&reach, &r, &inside))
          continue;
        if (inside.w == reach.w && inside.h == reach.h) continue;
        r = Union(r, reach);
        grew = true;
      }
    }
  // Most of the screen changed: drawing it all is as quick and needs no cutting.
  long long area = 0;
  for (const SDL_Rect& r : dirty) area += static_cast<long long>(r.w) * r.h;
  return area * 2 < static_cast<long long>(width) * height;
}

void SdlRenderDevice::Replay(const SDL_Rect* only) {
  const Frame& f = frame_;
  only_ = only ? std::optional<SDL_Rect>(*only) : std::nullopt;
  ownClip_.reset();
  ApplyClip();
  for (const Command& c : f.commands) {
    switch (c.kind) {
      case Command::Kind::Clear:
        ClearNow(c.color);
        break;
      case Command::Kind::Clip:
        FlushBatch();
        ownClip_ = c.clipped ? std::optional<SDL_Rect>(c.clip) : std::nullopt;
        ApplyClip();
        break;
      case Command::Kind::Draw:
        if (only_ && !SDL_HasIntersection(&c.bounds, &*only_)) break;
        if (nothingShows_) break;
        DrawNow(c.texture, std::span(f.vertices).subspan(c.vertexFrom, c.vertexCount),
                std::span(f.indices).subspan(c.indexFrom, c.indexCount));
        break;
    }
  }
  FinishDrawing();
  only_.reset();
}

// The clip SDL is given: the drawing's own, cut to the rectangle being drawn again.
void SdlRenderDevice::ApplyClip() {
  nothingShows_ = false;
  if (!only_) {
    if (ownClip_)
      SDL_RenderSetClipRect(renderer_, &*ownClip_);
    else
      SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  SDL_Rect r = *only_;
  if (ownClip_ && !SDL_IntersectRect(&*ownClip_, &*only_, &r)) {
    nothingShows_ = true;
    return;
  }
  SDL_RenderSetClipRect(renderer_, &r);
}

void SdlRenderDevice::DiscardDrawn() {
  frame_.Reset();
  recordingClipped_ = false;
}

void SdlRenderDevice::TextureGoing(uint64_t id) {
  for (const Command& c : frame_.commands)
    if (c.kind == Command::Kind::Draw && c.textureId == id) {
      DrawFrame(false);
      return;
    }
}

// SDL's software rasteriser walks a flat triangle pixel by pixel; the same
// pixels as rows, and runs of equal rows as one rectangle, cost a fraction.
// Shapes with more than one run in a row (a ring, like the veil around a hole)
// are left to SDL.
bool SdlRenderDevice::FillFlat(std::span<const SDL_Vertex> vertices, std::span<const int> indices) {
  const int width = Width(), height = Height();
  const Box box = Bounds(vertices);
  const int rowFrom = std::clamp(static_cast<int>(std::floor(box.minY)), 0, height);
  const int rowTo = std::clamp(static_cast<int>(std::ceil(box.maxY)) + 1, rowFrom, height);
  // Per row the outermost pixels and how many the triangles gave: one run when
  // those agree (the triangles of a convex shape, in whatever order they come).
  struct Run {
    int x0 = 0, x1 = 0, pixels = 0;
  };
  thread_local std::vector<Run> rows;
  rows.assign(static_cast<size_t>(rowTo - rowFrom), Run{});
  for (size_t i = 0; i + 2 < indices.size(); i += 3)
    ForEachTriangleRow(vertices[indices[i]].position, vertices[indices[i + 1]].position,
                       vertices[indices[i + 2]].position, width, height, [&](int y, int x0, int x1) {
                         if (y < rowFrom || y >= rowTo) return;
                         Run& run = rows[static_cast<size_t>(y - rowFrom)];
                         run.x0 = run.pixels ? std::min(run.x0, x0) : x0;
                         run.x1 = run.pixels ? std::max(run.x1, x1) : x1;
                         run.pixels += x1 - x0;
                       });
  for (const Run& run : rows)
    if (run.pixels != run.x1 - run.x0) return false;
  thread_local std::vector<SDL_Rect> rects;
  rects.clear();
  for (int y = rowFrom; y < rowTo; ++y) {
    const Run& run = rows[static_cast<size_t>(y - rowFrom)];
    if (run.pixels == 0) continue;
    if (!rects.empty() && rects.back().y + rects.back().h == y && rects.back().x == run.x0 &&
        rects.back().w == run.x1 - run.x0)
      ++rects.back().h;
    else
      rects.push_back({run.x0, y, run.x1 - run.x0, 1});
  }
  if (rects.empty()) return true;
  const SDL_Color c = vertices[0].color;
  if (surface_) {
    FillIntoScreen(rects, c);
    return true;
  }
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
  if (c.a == 255) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_RenderFillRects(renderer_, rects.data(), static_cast<int>(rects.size()));
  if (c.a == 255) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  return true;
}

// Offscreen, rectangles are filled straight into the picture: SDL blends a fill
// one pixel at a time through its general pixel code. The blend is SDL's own
// (colour scaled by its alpha, plus what is under it scaled by the rest, both
// rounded down), so the pixels are the same; it only looks the products up.
void SdlRenderDevice::FillIntoScreen(std::span<const SDL_Rect> rects, SDL_Color c) {
  SDL_RenderFlush(renderer_);  // what was drawn before lands first
  SDL_Rect bounds{0, 0, surface_->w, surface_->h};
  if (SDL_RenderIsClipEnabled(renderer_)) {
    SDL_Rect clip;
    SDL_RenderGetClipRect(renderer_, &clip);
    if (!SDL_IntersectRect(&bounds, &clip, &bounds)) return;
  }
  auto* base = static_cast<uint8_t*>(surface_->pixels);
  const int pitch = surface_->pitch;
  if (c.a == 255) {
    uint32_t pixel = 0;
    const uint8_t bytes[4] = {c.r, c.g, c.b, c.a};  // the picture is RGBA in memory
    std::memcpy(&pixel, bytes, 4);
    for (const SDL_Rect& r : rects) {
      SDL_Rect cut;
      if (!SDL_IntersectRect(&r, &bounds, &cut)) continue;
      for (int y = cut.y; y < cut.y + cut.h; ++y)
        std::fill_n(reinterpret_cast<uint32_t*>(base + static_cast<ptrdiff_t>(y) * pitch) + cut.x, cut.w, pixel);
    }
    return;
  }
  const unsigned keep = 255u - c.a;
  uint8_t under[256];
  for (unsigned v = 0; v < 256; ++v) under[v] = static_cast<uint8_t>(v * keep / 255u);
  const uint8_t add[4] = {static_cast<uint8_t>(c.r * c.a / 255u), static_cast<uint8_t>(c.g * c.a / 255u),
                          static_cast<uint8_t>(c.b * c.a / 255u), c.a};
  for (const SDL_Rect& r : rects) {
    SDL_Rect cut;
    if (!SDL_IntersectRect(&r, &bounds, &cut)) continue;
    for (int y = cut.y; y < cut.y + cut.h; ++y) {
      uint8_t* p = base + static_cast<ptrdiff_t>(y) * pitch + static_cast<ptrdiff_t>(cut.x) * 4;
      for (int x = 0; x < cut.w; ++x, p += 4) {
        p[0] = static_cast<uint8_t>(under[p[0]] + add[0]);
        p[1] = static_cast<uint8_t>(under[p[1]] + add[1]);
        p[2] = static_cast<uint8_t>(under[p[2]] + add[2]);
        p[3] = static_cast<uint8_t>(under[p[3]] + add[3]);
      }
    }
  }
}

void SdlRenderDevice::SetClip(std::optional<RectInt> clip) {
  recordingClipped_ = clip.has_value();
  Command c;
  c.kind = Command::Kind::Clip;
  c.clipped = clip.has_value();
  if (clip) c.clip = SDL_Rect{clip->x, clip->y, std::max(0, clip->width), std::max(0, clip->height)};
  frame_.commands.push_back(c);
}

Image SdlRenderDevice::Capture() {
  DrawFrame(true);
  ApplyPendingClear();
  LetGoOfEmptyPages();
  Image image;
  image.width = Width();
  image.height = Height();
  image.channels = 3;
  image.pixels.assign(static_cast<size_t>(image.width) * image.height * 3, 0);
  if (image.Empty()) return image;
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB24, image.pixels.data(), image.width * 3) != 0)
    Log::Error(std::string("The screen cannot be read back: ") + SDL_GetError());
  return image;
}

void SdlRenderDevice::Present() {
  DrawFrame(true);
  ApplyPendingClear();
  LetGoOfEmptyPages();
  if (!window_) return;
  SDL_RenderPresent(renderer_);
}

}  // namespace engine
