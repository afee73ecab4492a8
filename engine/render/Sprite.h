// A picture placed in the world: its pixels, how many pixels make one world
// unit, its pivot, and the outline shapes that colliders take from it.
//
// Sprites load by "Folder/Name" (Name.png plus an optional Name.sprite.json:
// {"pixelsPerUnit": 200, "pivot": [0.5, 0], "physicsShape": [[[x, y], ...], ...],
//  "paint": true}) and are kept once loaded. Loading reads only the picture's size; its pixels
// are decoded when first needed (drawing, tracing a shape) and let go of again
// once drawing made its texture, or at the end of the frame, since the device
// keeps what it draws from (a large picture goes to it in bands, never whole). Textures
// are made at (or near) the size the picture is drawn at, so drawing copies
// pixels instead of stretching a large picture down every frame. A picture larger
// than the screen and seen close up (a background) keeps only the part of it on the
// screen, with a margin, since the rest of it does not show.
//
// A sprite with "paint" has a paint layer beside it (Name.paint.png, the picture's
// size, grey with alpha): its paintable surfaces, light where the picture is light.
// A tint then shows as that colour on those surfaces, laid over the picture, instead
// of being multiplied into every pixel; white still shows the picture as drawn.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Image.h"
#include "engine/render/RenderDevice.h"

namespace engine {

using Path2D = std::vector<Vector2>;
/// What a picture worker made of a picture for a sprite's texture (Sprite.cpp).
struct AsideResult;

class Sprite {
 public:
  static constexpr float kDefaultPixelsPerUnit = 100.f;
  /// Width of the outline highlight in world units.
  static constexpr float kOutlineWorldWidth = 0.06f;
  /// A picture drawn frame after frame at a size it had not been drawn at is
  /// changing size (a tween, a zoom): it draws from halved copies until it has been
  /// drawn at one size this many frames in a row, then gets an at-size copy.
  static constexpr long long kSettleFrames = 6;
  /// Pixels of pictures turned into at-size copies within one frame (at least one
  /// copy is made), so that a zoom coming to rest over many pictures spreads their
  /// copies over a few frames instead of stopping the game for one.
  static constexpr size_t kCopyPixelsPerFrame = size_t{1} << 20;
  /// At-size copies kept per picture (one picture may be shown at a few sizes).
  static constexpr size_t kSizedCopies = 3;

  Sprite() = default;
  ~Sprite();
  Sprite(const Sprite&) = delete;
  Sprite& operator=(const Sprite&) = delete;

  /// Loads (once) the sprite at "Folder/Name"; null with a log line when missing.
  static std::shared_ptr<Sprite> Load(std::string_view path);
  /// A sprite made in code from RGBA pixels (kept in memory: there is no file to read again).
  static std::shared_ptr<Sprite> FromImage(std::string name, Image image,
                                           float pixelsPerUnit = kDefaultPixelsPerUnit, Vector2 pivot = {0.5f, 0.5f});
  static void ClearCache();
  /// Forgets the loaded sprites nothing else holds (after a scene change); how many went.
  static size_t TrimCache();
  /// Lets go of decoded pixels that are not needed any more (end of every frame).
  static void ReleaseDecodedPixels();
  /// From here on, a texture whose picture must first be decoded from its file is
  /// not made where it is asked for (the draw gets none): the picture is decoded,
  /// and brought to the texture's size, on a picture worker, and one read in bands
  /// waits for FinishDecodingAside. A frame is drawn like this once to find its new
  /// pictures, then again once they are in.
  static void BeginDecodingAside();
  /// Makes the textures asked for since BeginDecodingAside (the pictures read in
  /// bands first, here, while the workers decode the others) and stops handing
  /// pictures aside; whether there were any, so that the frame must be drawn again.
  static bool FinishDecodingAside(RenderDevice& device);
  /// Pixels the workers may hand back at once for a frame; past it, pictures are decoded where asked for.
  /// (The first screens need a few; a big house coming back stays near its memory budget.)
  static constexpr size_t kAsideBytes = size_t{3} << 20;

  /// Turns a sprite's alpha into shapes (set by the physics module).
  using ShapeTracer = std::function<std::vector<Path2D>(const Sprite&)>;
  static void SetShapeTracer(ShapeTracer tracer);

  /// The asset name (the part after the folder).
  std::string name;
  /// "Folder/Name" when loaded from assets.
  std::string path;
  float pixelsPerUnit = kDefaultPixelsPerUnit;
  /// Normalised, origin bottom-left, y up.
  Vector2 pivot{0.5f, 0.5f};

  /// The picture's full size in pixels (known without decoding it).
  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Empty() const { return width_ <= 0 || height_ <= 0; }
  /// The full pixels, decoded from the file when they are not in memory.
  const Image& Pixels() const;
  bool PixelsInMemory() const { return !image_.Empty(); }
  /// Decodes the pixels now and keeps them until the picture is first drawn (or
  /// kWarmFrames have gone by), so that a scene about to start does not decode
  /// everything in its first frame.
  void Warm() const;
  static constexpr long long kWarmFrames = 600;
  /// Decoded pixels held within a frame (warmed ones apart) before others are let go of.
  static constexpr size_t kDecodedBudget = size_t{48} << 20;
  /// A picture at least this large (decoded) goes to the device in bands of
  /// kBandRows rows when first drawn at full size, never decoded whole.
  static constexpr size_t kBandedBytes = size_t{4} << 20;
  static constexpr int kBandRows = 64;

  /// Size in world units.
  Vector2 WorldSize() const;
  /// The corners of the picture in world units about the pivot: min (bottom-left), max (top-right).
  Vector2 LocalMin() const;
  Vector2 LocalMax() const;

  /// Outline paths in world units relative to the pivot, y up: the authored ones,
  /// or traced from the alpha the first time they are asked for.
  const std::vector<Path2D>& PhysicsShape() const;
  bool HasAuthoredShape() const { return authoredShape_; }
  void SetPhysicsShape(std::vector<Path2D> paths, bool authored = true);

  /// The full-size texture on `device`, made on first use.
  const Texture* GetTexture(RenderDevice& device) const;
  /// A texture for drawing the picture `drawnWidth` x `drawnHeight` screen pixels
  /// large: an at-size copy when the size is steady, else the smallest halved copy
  /// at least that large; never larger than the full picture.
  const Texture* GetTexture(RenderDevice& device, float drawnWidth, float drawnHeight) const;
  /// The part of the picture a texture holds, in the picture's pixels (top row first).
  struct TexturePart {
    const Texture* texture = nullptr;
    RectInt pixels;
  };
  /// As GetTexture for drawing at `drawnWidth` x `drawnHeight`, given which of the
  /// picture's pixels the screen shows (`shown`, top row first). A picture larger than
  /// the screen (a background) keeps only the part that shows: seen close up (at its own
  /// size or larger) at its own resolution, seen smaller at the size it shows, while that
  /// size stays. The part is made again from the picture's rows when what shows leaves it.
  /// Other pictures come whole.
  TexturePart GetTexturePart(RenderDevice& device, float drawnWidth, float drawnHeight, RectInt shown) const;
  /// A part made again while the view moves has this margin on each side, as a share of
  /// what shows, so that moving on or zooming out a little stays inside it.
  static constexpr float kPartMargin = 0.25f;
  /// A close-up part this much of the whole picture or more is not worth it: the whole is kept.
  static constexpr float kWholeShare = 0.75f;
  /// A soft bright halo of the opaque edge, on `device`, made on first use.
  /// It covers OutlineMin()..OutlineMax().
  const Texture* GetOutlineTexture(RenderDevice& device) const;
  Vector2 OutlineMin() const;
  Vector2 OutlineMax() const;
  /// The outline halo as an RGBA picture (white, alpha is the halo).
  const Image& OutlineImage() const;

  /// Whether the sprite has a paint layer (named by its sidecar, or set in code).
  bool HasPaintLayer() const { return !paintPath_.empty() || paint_; }
  /// The paint layer, a picture of its own (decoded and copied at size like any
  /// other), found on first use; null when there is none or it is not the picture's size.
  const Sprite* PaintLayer() const;
  /// A paint layer made in code; it must be the picture's size.
  void SetPaintLayer(std::shared_ptr<Sprite> layer);
  /// How strongly a tint shows through the paint layer: not at all for white (the
  /// picture as drawn), fully for any clear colour, and fading in between so that a
  /// colour fading away from white changes smoothly.
  static float PaintStrength(Color tint);

 private:
  struct SizedTexture {
    int width = 0, height = 0;
    bool halved = false;  // one of the halved copies, not an at-size one
    std::shared_ptr<Texture> texture;
    long long usedFrame = 0;
  };

  /// Takes `pixels` from this frame's copy budget; false when it is spent.
  static bool SpendCopyBudget(size_t pixels);
  int OutlinePadding() const;
  const Texture* TextureOfSize(RenderDevice& device, int w, int h, bool halved) const;
  /// Keeps a texture just made at `w` x `h` among the sprite's copies.
  const Texture* KeepTexture(int w, int h, bool halved, std::shared_ptr<Texture> texture) const;
  /// While decoding aside: leaves `make` for FinishDecodingAside (once for each size and `kind`).
  bool MakeLater(int w, int h, int kind, std::function<void(RenderDevice&)> make) const;
  /// While decoding aside: hands the picture at `w` x `h` to a worker.
  bool HandAside(int w, int h, bool halved) const;
  bool AskedAside(int w, int h) const;
  /// The picture's rows in bands: from the worker reading them ahead, else read here.
  bool ReadRows(const std::string& file, const Image::RowBand& band) const;
  void TakeAside(RenderDevice& device, int w, int h, bool halved, AsideResult& result) const;
  void KeepDecoded() const;
  std::shared_ptr<Texture> BandedTexture(RenderDevice& device) const;
  std::shared_ptr<Texture> PartTexture(RenderDevice& device, RectInt part, int toWidth, int toHeight) const;

  mutable int width_ = 0, height_ = 0;
  /// Loaded from a file, so its pixels can be decoded again after letting go.
  bool fromFile_ = false;
  mutable Image image_;
  mutable long long warmUntil_ = -1;
  mutable std::vector<Path2D> shape_;
  mutable bool shapeKnown_ = false;
  bool authoredShape_ = false;
  mutable std::vector<SizedTexture> textures_;
  /// The picture's rows being read ahead for a texture made in bands (decoding aside).
  mutable std::shared_ptr<Image::BandsAhead> bandsAhead_;
  mutable uint64_t textureDevice_ = 0;
  /// The part of a picture drawn larger than the screen (GetTexturePart).
  mutable RectInt partPixels_;
  mutable std::shared_ptr<Texture> partTexture_;
  mutable uint64_t partDevice_ = 0;
  mutable long long partUsedFrame_ = 0;
  // The sizes lately asked for that have no copy yet: since when, and last asked when.
  struct AskedSize {
    int width = 0, height = 0;
    long long since = 0, last = 0;
  };
  mutable std::vector<AskedSize> asked_;
  mutable long long lastAsked_ = -1000000;
  mutable long long partMadeFrame_ = -1000000;
  mutable int partDrawnWidth_ = 0, partDrawnHeight_ = 0;
  mutable Image outline_;
  mutable std::shared_ptr<Texture> outlineTexture_;
  mutable uint64_t outlineDevice_ = 0;
  std::string paintPath_;
  mutable std::shared_ptr<Sprite> paint_;
  mutable bool paintLooked_ = false;
};

}  // namespace engine
