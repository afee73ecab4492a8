// The SDL drawing device: offscreen through SDL's software renderer (headless)
// or a window with the best renderer the machine has. Only RenderSystem makes it.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <SDL_render.h>

#include "engine/render/RenderDevice.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {

class SdlTexture final : public Texture {
 public:
  ~SdlTexture() override;
  SDL_Texture* handle = nullptr;
  mutable bool copying = false;  // drawn with blending off (opaque and untinted)
  uint64_t id = 0;       // never reused, unlike the address
};

class SdlRenderDevice final : public RenderDevice {
 public:
  /// Null (with a log line) when no device could be made.
  static std::unique_ptr<SdlRenderDevice> CreateHeadless(int width, int height);
  static std::unique_ptr<SdlRenderDevice> CreateWindow(const std::string& title, int width, int height);
  ~SdlRenderDevice() override;

  int Width() const override;
  int Height() const override;
  std::shared_ptr<Texture> CreateTexture(const Image& rgba) override;
  void Clear(Color color) override;
  void DrawGeometry(const Texture* texture, std::span<const Vertex> vertices, std::span<const int> indices) override;
  void SetClip(std::optional<RectInt> clip) override;
  Image Capture() override;
  void Present() override;

  bool IsWindow() const { return window_ != nullptr; }
  /// The window's icon in the title bar and task switcher (RGBA).
  void SetIcon(const Image& rgba);
  SDL_Window* Window() const { return window_; }
  /// The density of the display the window is on; 160 (said once in the log)
  /// where it reports none that is believable. Headless: 160.
  float DisplayDpi() const;
  /// Window points to renderer pixels (they differ on high-density displays).
  float PointScaleX() const;
  float PointScaleY() const;

 private:
  SdlRenderDevice() = default;
  void BecomeCurrent();
  bool FillFlat(std::span<const SDL_Vertex> vertices, std::span<const int> indices);
  void FillIntoScreen(std::span<const SDL_Rect> rects, SDL_Color color);
  void ApplyPendingClear();
  bool CoversScreen(std::span<const SDL_Vertex> quad) const;
  bool DrawScreenCopy(const SdlTexture& texture, std::span<const SDL_Vertex, 4> quad);

  SDL_Window* window_ = nullptr;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  bool software_ = false;  // SDL's own rasteriser: flat shapes are filled as rectangles
  std::vector<std::weak_ptr<SdlTexture>> textures_;
  std::optional<SDL_Color> pendingClear_;
  struct ScreenCopy {
    uint64_t textureId = 0;
    std::array<SDL_Vertex, 4> quad{};  // as last drawn
    SDL_Texture* picture = nullptr;
    bool ready = false;
  } screenCopy_;
};

}  // namespace engine
