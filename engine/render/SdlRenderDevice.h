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

#include "engine/render/AtlasPacker.h"
#include "engine/render/RenderDevice.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {

class SdlRenderDevice;

/// One shared texture in a window holding many small pictures, so that drawings
/// of different pictures one after another reach the GPU as one call.
struct AtlasPage {
  AtlasPage(SDL_Texture* texture, int width, int height, int gutter)
      : handle(texture), packer(width, height, gutter) {}
  SDL_Texture* handle;
  AtlasPacker packer;
};

class SdlTexture final : public Texture {
 public:
  ~SdlTexture() override;
  SdlRenderDevice* device = nullptr;  // null once the device is gone
  SDL_Texture* handle = nullptr;      // the page's, when it lives on one
  mutable bool copying = false;  // offscreen: its blending is off (opaque and untinted)
  uint64_t id = 0;       // never reused, unlike the address
  /// The page it lives on and where (its own pixels); null for a texture of its own.
  AtlasPage* page = nullptr;
  RectInt region;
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
  /// A texture on a page is gone: its place is free for another picture.
  void GiveBack(const SdlTexture& texture);

  /// In a window, pictures up to kAtlasLargest pixels a side made from now on
  /// share pages: the first of kAtlasFirstPageSide pixels a side, growing to
  /// kAtlasPageSide when full, then more of that side (less where the
  /// renderer's largest texture is smaller). Headless keeps a texture per picture, drawn
  /// the way its frames have always been drawn. On by default in a window.
  void UseAtlases(bool on) { atlases_ = on && !software_; }
  bool UsesAtlases() const { return atlases_; }
  static constexpr int kAtlasFirstPageSide = 1024;
  static constexpr int kAtlasPageSide = 2048;
  static constexpr int kAtlasLargest = 512;
  /// Edge pixels repeated around each picture on a page.
  static constexpr int kAtlasGutter = 2;
  /// Pages held now, and the calls that drew the last frame shown (SDL_RenderGeometry's).
  size_t AtlasPages() const { return pages_.size(); }
  int DrawCallsLastFrame() const { return callsLastFrame_; }
  /// Forgets what the frame has asked for so far (it is to be drawn again from its clear).
  void DiscardDrawn();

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
  /// The picture on a page with room for it (a new page when none has); null
  /// when it is too large for one or no page can be made.
  std::shared_ptr<Texture> OnPage(const Image& image, bool opaque);
  void LetGoOfEmptyPages();
  bool Grow(AtlasPage& page);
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
  bool atlases_ = false;
  int pageSide_ = kAtlasPageSide;
  std::vector<std::unique_ptr<AtlasPage>> pages_;
  int calls_ = 0, callsLastFrame_ = 0;
  struct Batch {
    bool open = false;
    bool copying = false;
    SDL_Texture* handle = nullptr;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
  } batch_;
};

}  // namespace engine
