#include "engine/render/SdlRenderDevice.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/input/Input.h"

namespace engine {
namespace {

// SDL draws an untilted, evenly tinted picture quad as a scaled copy, and the
// software renderer scales a copy that reaches past the screen's edge into a
// temporary surface of its whole size first (a background framed larger than the
// screen cost most of a frame that way). Cutting such a quad to the screen keeps
// the copy direct; the picture's coordinates follow the cut exactly, since they
// vary linearly along each side.
bool ClipQuadToScreen(std::vector<SDL_Vertex>& quad, float width, float height) {
  float minX = quad[0].position.x, maxX = minX, minY = quad[0].position.y, maxY = minY;
  for (const SDL_Vertex& v : quad) {
    minX = std::min(minX, v.position.x);
    maxX = std::max(maxX, v.position.x);
    minY = std::min(minY, v.position.y);
    maxY = std::max(maxY, v.position.y);
  }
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

RenderDevice* currentDevice = nullptr;
uint64_t deviceCounter = 0;

uint8_t ToByte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); }

}  // namespace

RenderDevice::RenderDevice() : serial_(++deviceCounter) {}

RenderDevice* RenderDevice::Current() { return currentDevice; }
void RenderDevice::SetCurrent(RenderDevice* device) { currentDevice = device; }

SdlTexture::~SdlTexture() {
  if (handle) SDL_DestroyTexture(handle);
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
  device->BecomeCurrent();
  return device;
}

std::unique_ptr<SdlRenderDevice> SdlRenderDevice::CreateWindow(const std::string& title, int width, int height) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    Log::Error(std::string("The video system cannot start: ") + SDL_GetError());
    return nullptr;
  }
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
  // The mouse stays a mouse (it is made the first finger by us, once).
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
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
  }
  if (!device->renderer_) {
    Log::Error(std::string("No renderer can draw into the window: ") + SDL_GetError());
    return nullptr;
  }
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
    if (auto t = weak.lock(); t && t->handle) {
      SDL_DestroyTexture(t->handle);
      t->handle = nullptr;
    }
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
  const Uint32 format = image.channels == 4 ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB24;
  SDL_Texture* handle = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STATIC, image.width, image.height);
  if (!handle) {
    Log::Error(std::string("A texture cannot be made: ") + SDL_GetError());
    return nullptr;
  }
  SDL_UpdateTexture(handle, nullptr, image.pixels.data(), image.width * image.channels);
  SDL_SetTextureBlendMode(handle, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(handle, SDL_ScaleModeLinear);
  auto texture = std::make_shared<SdlTexture>();
  texture->handle = handle;
  texture->width = image.width;
  texture->height = image.height;
  std::erase_if(textures_, [](const std::weak_ptr<SdlTexture>& w) { return w.expired(); });
  textures_.push_back(texture);
  return texture;
}

void SdlRenderDevice::Clear(Color color) {
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a));
  SDL_RenderClear(renderer_);
}

void SdlRenderDevice::DrawGeometry(const Texture* texture, std::span<const Vertex> vertices,
                                   std::span<const int> indices) {
  if (vertices.empty()) return;
  SDL_Texture* handle = nullptr;
  if (texture) {
    handle = static_cast<const SdlTexture*>(texture)->handle;
    if (!handle) return;  // its device is gone
  }
  thread_local std::vector<SDL_Vertex> converted;
  converted.resize(vertices.size());
  for (size_t i = 0; i < vertices.size(); ++i) {
    const Vertex& v = vertices[i];
    converted[i].position = {v.position.x, v.position.y};
    converted[i].color = {ToByte(v.color.r), ToByte(v.color.g), ToByte(v.color.b), ToByte(v.color.a)};
    converted[i].tex_coord = {v.uv.x, v.uv.y};
  }
  for (int index : indices)
    if (index < 0 || index >= static_cast<int>(vertices.size())) {
      Log::Error("A drawing names a corner it does not have; it is skipped.");
      return;
    }
  if (handle && converted.size() == 4 && indices.size() == 6 && !SDL_RenderIsClipEnabled(renderer_) &&
      !ClipQuadToScreen(converted, static_cast<float>(Width()), static_cast<float>(Height())))
    return;
  SDL_RenderGeometry(renderer_, handle, converted.data(), static_cast<int>(converted.size()),
                     indices.empty() ? nullptr : indices.data(), static_cast<int>(indices.size()));
}

void SdlRenderDevice::SetClip(std::optional<RectInt> clip) {
  if (!clip) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  const SDL_Rect r{clip->x, clip->y, std::max(0, clip->width), std::max(0, clip->height)};
  SDL_RenderSetClipRect(renderer_, &r);
}

Image SdlRenderDevice::Capture() {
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
  if (!window_) return;
  SDL_RenderPresent(renderer_);
  // Vsync may be missing or faster than wanted: hold the frame to the target rate.
  const int rate = Application::targetFrameRate;
  if (rate > 0) {
    const uint64_t frequency = SDL_GetPerformanceFrequency();
    const uint64_t frameTicks = frequency / static_cast<uint64_t>(rate);
    const uint64_t now = SDL_GetPerformanceCounter();
    if (lastPresentTicks_ != 0 && now - lastPresentTicks_ < frameTicks) {
      const uint64_t waitMs = (frameTicks - (now - lastPresentTicks_)) * 1000 / frequency;
      if (waitMs > 0) SDL_Delay(static_cast<Uint32>(waitMs));
    }
    lastPresentTicks_ = SDL_GetPerformanceCounter();
  }
}

}  // namespace engine
