#include "engine/render/Sprite.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <tuple>

#include "engine/core/FileAccess.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/render/PictureWorkers.h"
#include "nlohmann/json.hpp"

using nlohmann::json;

namespace engine {
namespace {

std::map<std::string, std::shared_ptr<Sprite>, std::less<>>& Cache() {
  static std::map<std::string, std::shared_ptr<Sprite>, std::less<>> cache;
  return cache;
}

/// Sprites holding pixels decoded from their file, to be let go of at the end of the frame.
std::set<const Sprite*>& Decoded() {
  // Never destroyed: cached sprites leave it in their destructors, which may run
  // at exit after any function-local set would already be gone.
  static auto* decoded = new std::set<const Sprite*>;
  return *decoded;
}

Sprite::ShapeTracer& Tracer() {
  static Sprite::ShapeTracer tracer;
  return tracer;
}

bool ReadPoint(const json& j, Vector2& out) {
  if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return false;
  out = {j[0].get<float>(), j[1].get<float>()};
  return std::isfinite(out.x) && std::isfinite(out.y);
}

/// Reads the sidecar's fields into the sprite; a bad field is logged and left at its
/// default. True when the sidecar says the sprite has a paint layer.
bool ReadSidecar(Sprite& sprite, const json& doc, const std::string& context) {
  if (!doc.is_object()) {
    Log::Error(context + " is not an object; the sprite keeps its defaults.");
    return false;
  }
  if (auto it = doc.find("pixelsPerUnit"); it != doc.end()) {
    if (it->is_number() && it->get<float>() > 0 && std::isfinite(it->get<float>()))
      sprite.pixelsPerUnit = it->get<float>();
    else
      Log::Error(context + ": \"pixelsPerUnit\" should be a positive number.");
  }
  if (auto it = doc.find("pivot"); it != doc.end()) {
    Vector2 pivot;
    if (ReadPoint(*it, pivot))
      sprite.pivot = pivot;
    else
      Log::Error(context + ": \"pivot\" should be two numbers.");
  }
  if (auto it = doc.find("physicsShape"); it != doc.end()) {
    std::vector<Path2D> paths;
    bool ok = it->is_array();
    if (ok)
      for (const json& p : *it) {
        if (!p.is_array()) {
          ok = false;
          break;
        }
        Path2D path;
        for (const json& point : p) {
          Vector2 v;
          if (!ReadPoint(point, v)) {
            ok = false;
            break;
          }
          path.push_back(v);
        }
        if (path.size() >= 3) paths.push_back(std::move(path));
      }
    if (ok && !paths.empty())
      sprite.SetPhysicsShape(std::move(paths), true);
    else
      Log::Error(context + ": \"physicsShape\" should be a list of paths of [x, y] points; it is traced instead.");
  }
  if (auto it = doc.find("paint"); it != doc.end()) {
    if (it->is_boolean()) return it->get<bool>();
    Log::Error(context + ": \"paint\" should be true or false.");
  }
  return false;
}

/// A soft halo: full strength near the opaque edge, fading out to `pad` pixels away.
Image MakeOutline(const Image& src, int pad) {
  const int w = src.width + 2 * pad, h = src.height + 2 * pad;
  // Chamfer distances (3 per straight step, 4 per diagonal) to the nearest opaque pixel.
  const int far = 1 << 28;
  std::vector<int> dist(static_cast<size_t>(w) * h, far);
  const auto at = [&](int x, int y) -> int& { return dist[static_cast<size_t>(y) * w + x]; };
  for (int y = 0; y < src.height; ++y)
    for (int x = 0; x < src.width; ++x)
      if (src.At(x, y)[3] >= 128) at(x + pad, y + pad) = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      int d = at(x, y);
      if (x > 0) d = std::min(d, at(x - 1, y) + 3);
      if (y > 0) d = std::min(d, at(x, y - 1) + 3);
      if (x > 0 && y > 0) d = std::min(d, at(x - 1, y - 1) + 4);
      if (x + 1 < w && y > 0) d = std::min(d, at(x + 1, y - 1) + 4);
      at(x, y) = d;
    }
  for (int y = h - 1; y >= 0; --y)
    for (int x = w - 1; x >= 0; --x) {
      int d = at(x, y);
      if (x + 1 < w) d = std::min(d, at(x + 1, y) + 3);
      if (y + 1 < h) d = std::min(d, at(x, y + 1) + 3);
      if (x + 1 < w && y + 1 < h) d = std::min(d, at(x + 1, y + 1) + 4);
      if (x > 0 && y + 1 < h) d = std::min(d, at(x - 1, y + 1) + 4);
      at(x, y) = d;
    }
  Image out;
  out.width = w;
  out.height = h;
  out.channels = 4;
  out.pixels.assign(static_cast<size_t>(w) * h * 4, 255);
  const float solid = pad * 0.45f;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float d = at(x, y) / 3.f;
      const float a = d <= solid ? 1.f : Clamp01(1.f - (d - solid) / (pad - solid));
      out.At(x, y)[3] = static_cast<uint8_t>(a * 255.f + 0.5f);
    }
  return out;
}

}  // namespace

std::shared_ptr<Sprite> Sprite::Load(std::string_view path) {
  auto& cache = Cache();
  if (auto it = cache.find(path); it != cache.end()) return it->second;
  std::shared_ptr<Sprite> sprite;
  if (auto file = Resources::Resolve(path, ".png")) {
    if (!FileAccess::Exists(*file)) {
      Log::Error("There is no sprite \"" + std::string(path) + "\".");
    } else {
      // Only the size is read now; a file whose header cannot be read is decoded
      // at once so that it is refused here, with the decoder's reason.
      auto size = Image::ReadPngSize(*file);
      std::optional<Image> image;
      if (!size) {
        image = Image::LoadPng(*file);
        if (image) size = std::pair<int, int>{image->width, image->height};
      }
      if (size) {
        sprite = std::make_shared<Sprite>();
        sprite->path = std::string(path);
        sprite->name = sprite->path.substr(sprite->path.find('/') + 1);
        sprite->fromFile_ = true;
        sprite->width_ = size->first;
        sprite->height_ = size->second;
        if (image) {
          sprite->image_ = std::move(*image);
          sprite->KeepDecoded();
        }
        if (auto sidecar = Resources::Resolve(path, ".sprite.json"); sidecar && FileAccess::Exists(*sidecar)) {
          auto text = FileAccess::ReadAllText(*sidecar);
          auto doc = text ? ParseUntrustedJson(*text, *sidecar) : std::nullopt;
          // The paint layer sits beside the picture under the sprite's own name, so it stays in its folder.
          if (doc && ReadSidecar(*sprite, *doc, *sidecar)) sprite->paintPath_ = std::string(path) + ".paint";
        }
      }
    }
  }
  // Missing sprites are remembered too, so a bad name is reported once.
  cache.emplace(std::string(path), sprite);
  return sprite;
}

std::shared_ptr<Sprite> Sprite::FromImage(std::string name, Image image, float pixelsPerUnit, Vector2 pivot) {
  auto sprite = std::make_shared<Sprite>();
  sprite->name = std::move(name);
  if (image.channels != 4) {
    Image rgba;
    rgba.width = image.width;
    rgba.height = image.height;
    rgba.pixels.resize(static_cast<size_t>(image.width) * image.height * 4, 255);
    if (image.channels == 3)
      for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) std::copy_n(image.At(x, y), 3, rgba.At(x, y));
    image = std::move(rgba);
  }
  sprite->width_ = image.width;
  sprite->height_ = image.height;
  sprite->image_ = std::move(image);
  sprite->pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : kDefaultPixelsPerUnit;
  sprite->pivot = pivot;
  return sprite;
}

/// What a worker made of a picture: the texture's pixels, or why there are none.
struct AsideResult {
  std::optional<Image> pixels;
  int fullWidth = 0, fullHeight = 0;
  std::string failure;
};

namespace {

/// The pictures a frame met before they were decoded (Sprite::BeginDecodingAside).
struct Aside {
  bool on = false;
  size_t bytes = 0;  // of the pixels the workers hand back
  struct Picture {
    const Sprite* sprite;
    int width, height;
    bool halved;
    std::shared_ptr<PictureJob> job;
    std::shared_ptr<AsideResult> result;
  };
  std::vector<Picture> pictures;
  /// Made on the main thread once the frame is drawn (read in bands, straight to the device).
  std::vector<std::pair<const Sprite*, std::function<void(RenderDevice&)>>> here;
  /// Sprite, width, height, and 0 for a texture, 1 for a part: each is asked for once.
  std::set<std::tuple<const Sprite*, int, int, int>> asked;
};

Aside& TheAside() {
  static Aside aside;
  return aside;
}

}  // namespace

Sprite::~Sprite() {
  Decoded().erase(this);
  Aside& a = TheAside();
  std::erase_if(a.pictures, [this](const Aside::Picture& p) { return p.sprite == this; });
  std::erase_if(a.here, [this](const auto& h) { return h.first == this; });
}

void Sprite::BeginDecodingAside() { TheAside().on = true; }

bool Sprite::FinishDecodingAside(RenderDevice& device) {
  Aside& a = TheAside();
  a.on = false;
  a.asked.clear();
  a.bytes = 0;
  if (a.pictures.empty() && a.here.empty()) return false;
  auto here = std::move(a.here);
  auto pictures = std::move(a.pictures);
  a.here.clear();
  a.pictures.clear();
  // The pictures read in bands first, on this thread, while the workers decode the others.
  for (auto& [sprite, make] : here) {
    make(device);
    sprite->bandsAhead_.reset();  // read ahead for a texture that was not made after all
  }
  for (Aside::Picture& p : pictures) {
    p.job->Finish();
    p.sprite->TakeAside(device, p.width, p.height, p.halved, *p.result);
    p.result.reset();  // its pixels are the device's now
  }
  return true;
}

bool Sprite::MakeLater(int w, int h, int kind, std::function<void(RenderDevice&)> make) const {
  Aside& a = TheAside();
  if (!a.on) return false;
  if (!a.asked.emplace(this, w, h, kind).second) return true;
  a.here.emplace_back(this, std::move(make));
  // Its rows are read in bands on a worker from now on, while this thread resamples
  // and hands on the ones already read once the frame is drawn.
  if (!bandsAhead_)
    if (auto file = Resources::Resolve(path, ".png"))
      bandsAhead_ = Image::ReadPngInBandsAhead(*file, kBandRows, Image::kMaxPngBytes, Image::kMaxPngPixels,
                                               Image::Origin::Content);
  return true;
}

bool Sprite::ReadRows(const std::string& file, const Image::RowBand& band) const {
  if (auto ahead = std::move(bandsAhead_)) return Image::TakeBands(*ahead, band);
  return Image::ReadPngInBands(file, kBandRows, band, Image::kMaxPngBytes, Image::kMaxPngPixels,
                               Image::Origin::Content);
}

bool Sprite::AskedAside(int w, int h) const {
  const Aside& a = TheAside();
  return a.on && a.asked.contains({this, w, h, 0});
}

bool Sprite::HandAside(int w, int h, bool halved) const {
  Aside& a = TheAside();
  if (!a.on) return false;
  if (a.asked.contains({this, w, h, 0})) return true;
  // The workers hand back at most this much at once; beyond it the frame decodes as it goes.
  const size_t bytes = static_cast<size_t>(w) * h * 4;
  if (a.bytes + bytes > kAsideBytes) return false;
  auto file = Resources::Resolve(path, ".png");
  if (!file) return false;
  a.bytes += bytes;
  a.asked.emplace(this, w, h, 0);
  auto result = std::make_shared<AsideResult>();
  auto job = PictureWorkers::Run([result, file = *file, w, h] {
    auto full = Image::DecodePngFile(file, result->failure, Image::kMaxPngBytes, Image::kMaxPngPixels,
                                     Image::Origin::Content);
    if (!full) return;
    result->fullWidth = full->width;
    result->fullHeight = full->height;
    // The same copy at size as when decoded on the main thread, so the same pixels.
    if (w == full->width && h == full->height)
      result->pixels = std::move(full);
    else
      result->pixels = full->Resized(w, h);
  });
  a.pictures.push_back({this, w, h, halved, std::move(job), std::move(result)});
  return true;
}

void Sprite::TakeAside(RenderDevice& device, int w, int h, bool halved, AsideResult& result) const {
  if (Empty()) return;
  for (const SizedTexture& t : textures_)
    if (t.width == w && t.height == h) return;
  if (!result.pixels) {
    // As when decoded here: a picture that cannot be decoded is not tried again every frame.
    Log::Error(result.failure);
    width_ = height_ = 0;
    return;
  }
  if (result.fullWidth != width_ || result.fullHeight != height_) {
    Log::Error("The picture of \"" + path + "\" changed size while the game ran; it is not drawn.");
    width_ = height_ = 0;
    return;
  }
  KeepTexture(w, h, halved, device.CreateTexture(*result.pixels));
}

void Sprite::ClearCache() { Cache().clear(); }

size_t Sprite::TrimCache() {
  return std::erase_if(Cache(), [](const auto& entry) { return entry.second && entry.second.use_count() == 1; });
}

void Sprite::ReleaseDecodedPixels() {
  auto& decoded = Decoded();
  for (auto it = decoded.begin(); it != decoded.end();) {
    const Sprite* s = *it;
    if (Time::frameCount <= s->warmUntil_) {
      ++it;
      continue;
    }
    s->image_ = Image{};
    it = decoded.erase(it);
  }
}

void Sprite::KeepDecoded() const {
  if (!fromFile_) return;
  auto& decoded = Decoded();
  decoded.insert(this);
  // What a frame holds is bounded: one that first draws many pictures (a big
  // saved house coming back) lets go of the others' pixels as it goes, rather
  // than holding them all to its end. Nobody keeps a picture's pixels across
  // another one's decoding, so only warmed ones must stay.
  size_t held = 0;
  for (const Sprite* s : decoded) held += s->image_.pixels.size();
  for (auto it = decoded.begin(); it != decoded.end() && held > kDecodedBudget;) {
    const Sprite* s = *it;
    if (s == this || Time::frameCount <= s->warmUntil_) {
      ++it;
      continue;
    }
    held -= s->image_.pixels.size();
    s->image_ = Image{};
    it = decoded.erase(it);
  }
}

const Image& Sprite::Pixels() const {
  if (image_.Empty() && fromFile_ && !Empty()) {
    if (auto file = Resources::Resolve(path, ".png")) {
      if (auto image = Image::LoadPng(*file, Image::kMaxPngBytes, Image::kMaxPngPixels, Image::Origin::Content)) {
        if (image->width == width_ && image->height == height_) {
          image_ = std::move(*image);
        } else {
          Log::Error("The picture of \"" + path + "\" changed size while the game ran; it is not drawn.");
          width_ = height_ = 0;
        }
      } else {
        // A picture that cannot be decoded is not tried again every frame.
        width_ = height_ = 0;
      }
    }
    KeepDecoded();
  }
  return image_;
}

std::shared_ptr<Texture> Sprite::BandedTexture(RenderDevice& device) const {
  auto file = Resources::Resolve(path, ".png");
  if (!file) return nullptr;
  bool sized = true;
  auto texture = device.CreateTextureInBands(width_, height_, [&](const Image::RowBand& toDevice) {
    const auto band = [&](const Image& rows, int firstRow) {
      sized = sized && rows.width == width_ && firstRow + rows.height <= height_;
      if (sized) toDevice(rows, firstRow);
    };
    return ReadRows(*file, band) &&
           sized;
  });
  // As when decoding whole: a picture that cannot be read (or changed size) is not tried again every frame.
  if (!texture) {
    if (!sized) Log::Error("The picture of \"" + path + "\" changed size while the game ran; it is not drawn.");
    width_ = height_ = 0;
  }
  return texture;
}

std::shared_ptr<Texture> Sprite::PartTexture(RenderDevice& device, RectInt part, int toWidth, int toHeight) const {
  const auto cut = [&](const Image& rows, int firstRow, int from, int to) {
    Image out;
    out.width = part.width;
    out.height = to - from;
    out.pixels.resize(static_cast<size_t>(out.width) * out.height * 4);
    for (int y = from; y < to; ++y)
      std::copy_n(rows.At(part.x, y - firstRow), static_cast<size_t>(part.width) * 4, out.At(0, y - from));
    return out;
  };
  // The part's rows, cut from the picture's, handed over top to bottom.
  bool sized = true;
  std::optional<std::string> file;
  const bool inMemory = PixelsInMemory() || !fromFile_;
  if (!inMemory && !(file = Resources::Resolve(path, ".png"))) return nullptr;
  const auto partRows = [&](const Image::RowBand& into) {
    const auto band = [&](const Image& rows, int firstRow) {
      sized = sized && rows.width == width_ && rows.channels == 4 && firstRow + rows.height <= height_;
      const int from = std::max(firstRow, part.y), to = std::min(firstRow + rows.height, part.y + part.height);
      if (sized && to > from) into(cut(rows, firstRow, from, to), from - part.y);
    };
    if (inMemory) {
      // Pixels already in memory (made in code, or warmed for this scene) are cut from there.
      const Image& full = Pixels();
      if (full.Empty()) return false;
      band(full, 0);
      return sized;
    }
    return ReadRows(*file, band) &&
           sized;
  };
  std::shared_ptr<Texture> texture;
  if (toWidth == part.width && toHeight == part.height)
    texture = device.CreateTextureInBands(part.width, part.height, partRows);
  else
    texture = device.CreateTextureInBands(toWidth, toHeight, [&](const Image::RowBand& toDevice) {
      return Image::ResizeInBands(part.width, part.height, toWidth, toHeight, partRows, toDevice, kBandRows);
    });
  if (inMemory) warmUntil_ = -1;  // what warmed pixels were kept for
  if (!texture && !inMemory) {
    if (!sized) Log::Error("The picture of \"" + path + "\" changed size while the game ran; it is not drawn.");
    width_ = height_ = 0;
  }
  return texture;
}

Sprite::TexturePart Sprite::GetTexturePart(RenderDevice& device, float drawnWidth, float drawnHeight,
                                           RectInt shown) const {
  const RectInt whole{0, 0, width_, height_};
  if (Empty()) return {};
  const int w = static_cast<int>(std::lround(drawnWidth)), h = static_cast<int>(std::lround(drawnHeight));
  const long long frame = Time::frameCount;
  if (partDevice_ != device.Serial()) {
    partTexture_.reset();
    partDevice_ = device.Serial();
  }
  const bool beyondScreen = w > device.Width() || h > device.Height();
  const bool shrunk = w < width_ && h < height_, closeUp = w >= width_ && h >= height_;
  // Made again soon after the last part, the view is moving or zooming.
  const bool moving = frame - partMadeFrame_ < kSettleFrames;
  const bool sameSize = closeUp || (partDrawnWidth_ == w && partDrawnHeight_ == h);
  const auto asAWhole = [&] {
    // Seen whole (or changing size): the part it was drawn from last goes.
    if (partUsedFrame_ < frame) partTexture_.reset();
    return TexturePart{GetTexture(device, drawnWidth, drawnHeight), whole};
  };
  if (!beyondScreen || !(shrunk || closeUp) || (shrunk && moving && !sameSize)) return asAWhole();
  const int x0 = std::max(shown.x, 0), y0 = std::max(shown.y, 0);
  const int x1 = std::min(shown.x + shown.width, width_), y1 = std::min(shown.y + shown.height, height_);
  if (x1 <= x0 || y1 <= y0) return {};  // none of it shows
  // The filter reads a pixel beyond each edge of what shows.
  const int nx0 = std::max(0, x0 - 1), ny0 = std::max(0, y0 - 1);
  const int nx1 = std::min(width_, x1 + 1), ny1 = std::min(height_, y1 + 1);
  const RectInt& p = partPixels_;
  if (partTexture_ && sameSize && p.x <= nx0 && p.y <= ny0 && p.x + p.width >= nx1 && p.y + p.height >= ny1) {
    partUsedFrame_ = frame;
    return {partTexture_.get(), partPixels_};
  }
  // A still view keeps just what shows; a moving one a margin, so the next frames stay inside.
  const float margin = moving ? kPartMargin : 0.f;
  const int mx = static_cast<int>(std::ceil(static_cast<float>(x1 - x0) * margin));
  const int my = static_cast<int>(std::ceil(static_cast<float>(y1 - y0) * margin));
  const int px0 = std::max(0, nx0 - mx), py0 = std::max(0, ny0 - my);
  const RectInt part{px0, py0, std::min(width_, nx1 + mx) - px0, std::min(height_, ny1 + my) - py0};
  // One part at a time, and never beside the whole picture it stands for. Close up, a part
  // nearly the whole picture is not worth making again and again; shrunk, any part is at
  // the size it shows, so it is copied, not resampled every frame.
  partTexture_.reset();
  if (closeUp && static_cast<double>(part.width) * part.height >= kWholeShare * static_cast<double>(width_) * height_)
    return asAWhole();
  std::erase_if(textures_, [frame](const SizedTexture& t) { return t.usedFrame < frame; });
  const int toWidth = closeUp ? part.width
                              : std::max(1, static_cast<int>(std::lround(part.width * drawnWidth / static_cast<float>(width_))));
  const int toHeight = closeUp ? part.height
                               : std::max(1, static_cast<int>(std::lround(part.height * drawnHeight / static_cast<float>(height_))));
  if (fromFile_ && !PixelsInMemory() &&
      MakeLater(w, h, 1, [this, drawnWidth, drawnHeight, shown](RenderDevice& d) {
        GetTexturePart(d, drawnWidth, drawnHeight, shown);
      }))
    return {};
  partTexture_ = PartTexture(device, part, toWidth, toHeight);
  partMadeFrame_ = frame;
  if (!partTexture_) return {};
  partPixels_ = part;
  partUsedFrame_ = frame;
  partDrawnWidth_ = w;
  partDrawnHeight_ = h;
  return {partTexture_.get(), part};
}

void Sprite::Warm() const {
  if (Pixels().Empty()) return;
  warmUntil_ = Time::frameCount + kWarmFrames;
}

void Sprite::SetShapeTracer(ShapeTracer tracer) { Tracer() = std::move(tracer); }

Vector2 Sprite::WorldSize() const { return {width_ / pixelsPerUnit, height_ / pixelsPerUnit}; }
Vector2 Sprite::LocalMin() const {
  const Vector2 s = WorldSize();
  return {-pivot.x * s.x, -pivot.y * s.y};
}
Vector2 Sprite::LocalMax() const {
  const Vector2 s = WorldSize();
  return {(1 - pivot.x) * s.x, (1 - pivot.y) * s.y};
}

const std::vector<Path2D>& Sprite::PhysicsShape() const {
  if (!shapeKnown_) {
    shapeKnown_ = true;
    if (Tracer() && !Empty()) shape_ = Tracer()(*this);
  }
  return shape_;
}

void Sprite::SetPhysicsShape(std::vector<Path2D> paths, bool authored) {
  shape_ = std::move(paths);
  shapeKnown_ = true;
  authoredShape_ = authored;
}

const Texture* Sprite::GetTexture(RenderDevice& device) const {
  return GetTexture(device, static_cast<float>(width_), static_cast<float>(height_));
}

const Texture* Sprite::TextureOfSize(RenderDevice& device, int w, int h, bool halved) const {
  const long long frame = Time::frameCount;
  for (SizedTexture& t : textures_)
    if (t.width == w && t.height == h) {
      t.usedFrame = frame;
      return t.texture.get();
    }
  // Pixels decoded only for this texture are let go of as soon as it is made:
  // the device keeps what it draws from, and a frame that first draws many
  // pictures then holds one decoded picture at a time, not all of them.
  const bool decodedHere = fromFile_ && !PixelsInMemory();
  const bool banded = decodedHere && w == width_ && h == height_ && static_cast<size_t>(width_) * height_ * 4 >= kBandedBytes;
  // A frame drawn to find its new pictures: decoded on a worker, or made once the frame is drawn.
  if (decodedHere && banded &&
      MakeLater(w, h, 0, [this, w, h, halved](RenderDevice& d) { TextureOfSize(d, w, h, halved); }))
    return nullptr;
  if (decodedHere && !banded && HandAside(w, h, halved)) return nullptr;
  std::shared_ptr<Texture> texture;
  if (banded) {
    // A large picture at full size goes to the device band by band, never whole beside it.
    texture = BandedTexture(device);
  } else {
    const Image& full = Pixels();
    if (full.Empty()) return nullptr;
    texture = (w == width_ && h == height_) ? device.CreateTexture(full) : device.CreateTexture(full.Resized(w, h));
    if (decodedHere) {
      image_ = Image{};
      Decoded().erase(this);
    }
  }
  return KeepTexture(w, h, halved, std::move(texture));
}

const Texture* Sprite::KeepTexture(int w, int h, bool halved, std::shared_ptr<Texture> texture) const {
  const long long frame = Time::frameCount;
  // The first texture made from warmed pixels is what they were kept for.
  warmUntil_ = -1;
  if (!texture) return nullptr;
  if (!halved && (w != width_ || h != height_)) {
    // The least recently drawn at-size copy makes room for the new one.
    std::vector<SizedTexture*> sized;
    for (SizedTexture& t : textures_)
      if (!t.halved && (t.width != width_ || t.height != height_)) sized.push_back(&t);
    if (sized.size() >= kSizedCopies) {
      auto oldest = std::min_element(sized.begin(), sized.end(),
                                     [](auto* a, auto* b) { return a->usedFrame < b->usedFrame; });
      const SizedTexture* gone = *oldest;
      std::erase_if(textures_, [gone](const SizedTexture& t) { return &t == gone; });
    }
  }
  textures_.push_back({w, h, halved, std::move(texture), frame});
  return textures_.back().texture.get();
}

const Texture* Sprite::GetTexture(RenderDevice& device, float drawnWidth, float drawnHeight) const {
  if (Empty()) return nullptr;
  if (textureDevice_ != device.Serial()) {
    textures_.clear();
    textureDevice_ = device.Serial();
  }
  const int w = static_cast<int>(std::lround(drawnWidth)), h = static_cast<int>(std::lround(drawnHeight));
  // Not drawn in the frame before (first shown, shown again, or a frame drawn only
  // when asked): nothing is seen changing size, so a new copy is made at once.
  const long long frame = Time::frameCount;
  const bool drawnJustBefore = frame - lastAsked_ <= 1;
  lastAsked_ = frame;
  // Drawn at full size or larger (or mirrored to a size of nothing): the picture itself.
  // A texture of that size, made now unless this frame's copies are made: then, for a
  // few frames, the smallest there is that still covers the drawn size, else the largest
  // (a little soft).
  auto madeOrStandIn = [&](int tw, int th, bool budgeted) {
    const bool made = std::any_of(textures_.begin(), textures_.end(), [&](auto& t) { return t.width == tw && t.height == th; });
    if (budgeted && !made && !SpendCopyBudget(static_cast<size_t>(width_) * height_)) {
      const SizedTexture *cover = nullptr, *largest = nullptr;
      for (const SizedTexture& t : textures_) {
        if (t.width >= w && t.height >= h && (!cover || t.width < cover->width)) cover = &t;
        if (!largest || t.width > largest->width) largest = &t;
      }
      if (!cover) cover = largest;
      if (cover) return TextureOfSize(device, cover->width, cover->height, cover->halved);
    }
    return TextureOfSize(device, tw, th, tw != width_ || th != height_);
  };
  if (w >= width_ || h >= height_ || w <= 0 || h <= 0) return madeOrStandIn(width_, height_, drawnJustBefore);
  // The smallest halving that is still at least as large as drawn.
  auto halving = [&](bool budgeted) {
    int hw = width_, hh = height_;
    while ((hw + 1) / 2 >= w && (hh + 1) / 2 >= h && hw > 1 && hh > 1) {
      hw = (hw + 1) / 2;
      hh = (hh + 1) / 2;
    }
    return madeOrStandIn(hw, hh, budgeted);
  };
  // Drawn larger than the screen (a background): only a screen's worth shows,
  // and the device resamples just that, so an at-size copy would be slow to
  // make and mostly unseen.
  if (w > device.Width() || h > device.Height()) return halving(false);
  for (const SizedTexture& t : textures_)
    if (t.width == w && t.height == h) return TextureOfSize(device, w, h, t.halved);
  // Already handed to a worker at this size this frame: as if its copy were made.
  if (AskedAside(w, h)) return nullptr;
  auto size = std::find_if(asked_.begin(), asked_.end(), [&](const AskedSize& a) { return a.width == w && a.height == h; });
  if (size == asked_.end()) {
    if (asked_.size() >= kSizedCopies + 1)
      asked_.erase(std::min_element(asked_.begin(), asked_.end(), [](auto& a, auto& b) { return a.last < b.last; }));
    size = asked_.insert(asked_.end(), {w, h, frame, frame});
  } else if (frame - size->last > 1) {
    size->since = frame;  // asked again after a pause: it starts settling anew
  }
  size->last = frame;
  // Every at-size copy still being drawn (a picture shown at more sizes than it keeps
  // copies of): the new size draws from a halving rather than push one out, which
  // would only be made again a moment later.
  const auto busy = std::count_if(textures_.begin(), textures_.end(), [&](const SizedTexture& t) {
    return !t.halved && (t.width != width_ || t.height != height_) && frame - t.usedFrame < kSettleFrames;
  });
  if (!drawnJustBefore || (frame - size->since >= kSettleFrames && busy < static_cast<long>(kSizedCopies) &&
                           SpendCopyBudget(static_cast<size_t>(width_) * height_))) {
    asked_.erase(size);
    return TextureOfSize(device, w, h, false);
  }
  return halving(true);  // changing size, or this frame's copies are made
}

bool Sprite::SpendCopyBudget(size_t pixels) {
  static long long frame = -1;
  static size_t spent = 0;
  if (frame != Time::frameCount) {
    frame = Time::frameCount;
    spent = 0;
  }
  if (spent > 0 && spent + pixels > kCopyPixelsPerFrame) return false;
  spent += pixels;
  return true;
}

int Sprite::OutlinePadding() const {
  return std::max(2, static_cast<int>(std::lround(kOutlineWorldWidth * pixelsPerUnit)));
}

const Image& Sprite::OutlineImage() const {
  if (outline_.Empty() && !Empty() && !Pixels().Empty()) outline_ = MakeOutline(Pixels(), OutlinePadding());
  return outline_;
}

const Texture* Sprite::GetOutlineTexture(RenderDevice& device) const {
  if (!outlineTexture_ || outlineDevice_ != device.Serial()) {
    outlineTexture_ = device.CreateTexture(OutlineImage());
    outlineDevice_ = device.Serial();
  }
  return outlineTexture_.get();
}

const Sprite* Sprite::PaintLayer() const {
  if (!paintLooked_ && !paint_ && !paintPath_.empty()) {
    paintLooked_ = true;
    std::shared_ptr<Sprite> layer = Load(paintPath_);
    if (layer && (layer->Width() != width_ || layer->Height() != height_))
      Log::Error("The paint layer of \"" + path + "\" is not the size of its picture; the part is tinted instead.");
    else
      paint_ = std::move(layer);
  }
  return paint_.get();
}

void Sprite::SetPaintLayer(std::shared_ptr<Sprite> layer) {
  if (!layer || layer->Width() != width_ || layer->Height() != height_) {
    Log::Error("A paint layer must be the size of its picture; \"" + name + "\" keeps none.");
    return;
  }
  paint_ = std::move(layer);
}

float Sprite::PaintStrength(Color tint) {
  // Every palette colour is at least this far from white in its weakest channel.
  constexpr float kFullAt = 0.1f;
  const float away = 1.f - std::min({tint.r, tint.g, tint.b});
  return Clamp01(away / kFullAt);
}

Vector2 Sprite::OutlineMin() const {
  const float pad = OutlinePadding() / pixelsPerUnit;
  return LocalMin() - Vector2{pad, pad};
}

Vector2 Sprite::OutlineMax() const {
  const float pad = OutlinePadding() / pixelsPerUnit;
  return LocalMax() + Vector2{pad, pad};
}

}  // namespace engine
