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

class SdlRenderDevice;

class SdlTexture final : public Texture {
 public:
  ~SdlTexture() override;
  SdlRenderDevice* device = nullptr;  // null once the device is gone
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
  std::shared_ptr<Texture> CreateTextureInBands(int width, int height,
                                                const std::function<bool(const Image::RowBand&)>& fill) override;
  void Clear(Color color) override;
  void DrawGeometry(const Texture* texture, std::span<const Vertex> vertices, std::span<const int> indices) override;
  void SetClip(std::optional<RectInt> clip) override;
  Image Capture() override;
  void Present() override;
  /// A texture is about to go: drawings of this frame that use it are drawn first.
  void TextureGoing(uint64_t id);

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
  // What the frame asks for, kept until the frame is shown or read, so that a
  // frame like the last one need not be drawn again.
  struct Command {
    enum class Kind : uint8_t { Clear, Clip, Draw } kind = Kind::Draw;
    bool clipped = false;
    SDL_Color color{};
    SDL_Rect clip{};
    const SdlTexture* texture = nullptr;  // alive until the frame is drawn (TextureGoing)
    uint64_t textureId = 0;
    uint32_t vertexFrom = 0, vertexCount = 0, indexFrom = 0, indexCount = 0;
    SDL_Rect bounds{};  // the pixels it may touch
    bool cutsExactly = true;  // drawn cut by a clip, its pixels stay the same
  };
  struct Frame {
    std::vector<Command> commands;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    void Reset() {
      commands.clear();
      vertices.clear();
      indices.clear();
    }
  };

  SdlRenderDevice() = default;
  void BecomeCurrent();
  void DrawFrame(bool frameEnds);
  bool UseCanvas(int width, int height);
  static bool Changes(const Frame& now, const Frame& before, int width, int height, std::vector<SDL_Rect>& dirty);
  void Replay(const SDL_Rect* only);
  void ApplyClip();
  void FinishDrawing();
  void ClearNow(SDL_Color color);
  /// Wraps a filled texture for the caller, kept in the device's list.
  std::shared_ptr<Texture> Adopt(SDL_Texture* handle, int width, int height, bool opaque);
  void DrawNow(const SdlTexture* texture, std::span<const SDL_Vertex> vertices, std::span<const int> indices);
  void FlushBatch();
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
  Frame frame_, last_;
  // Where frames are drawn: the screen itself offscreen, a picture in a window.
  struct Canvas {
    bool holdsLast = false;  // the last whole frame, and nothing drawn since
    int width = 0, height = 0;
    SDL_Texture* picture = nullptr;
  } canvas_;
  std::optional<SDL_Rect> only_;     // the rectangle being drawn again
  std::optional<SDL_Rect> ownClip_;  // the clip the frame asked for
  bool nothingShows_ = false;
  bool recordingClipped_ = false;  // the frame asked for a clip, as far as it is recorded
  struct Batch {
    bool open = false;
    SDL_Texture* handle = nullptr;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
  } batch_;
};

}  // namespace engine
