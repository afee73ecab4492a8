#include "game/persistence/SlotPicture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "engine/core/Core.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/build/BuildGuides.h"
#include "game/persistence/LoadBuilding.h"
#include "game/persistence/SaveBuilding.h"
#include "game/persistence/SlotStore.h"
#include "game/scenery/Sky.h"

namespace game {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Image;
using engine::Sprite;
using engine::Vector2;

/// One picture to lay down: where its pivot stands, how large, tinted how, in which order.
struct Layer {
  std::shared_ptr<Sprite> sprite;
  Vector2 position;
  Vector2 scale{1, 1};
  Color tint = Color::White();
  int sortingLayer = 0;
  int order = 0;
  float depth = 0;
  size_t sequence = 0;
  bool background = false;

  /// The corners in world units (a negative scale mirrors).
  void Corners(Vector2& lo, Vector2& hi) const {
    // The ends are sorted after scaling: with a scale of -1, local x from -1 to 3 becomes 1 to -3.
    const Vector2 a = sprite->LocalMin(), b = sprite->LocalMax();
    const float x0 = position.x + a.x * scale.x, x1 = position.x + b.x * scale.x;
    const float y0 = position.y + a.y * scale.y, y1 = position.y + b.y * scale.y;
    lo = {std::min(x0, x1), std::min(y0, y1)};
    hi = {std::max(x0, x1), std::max(y0, y1)};
  }
};

// The meadow the viewing screen stands a house without a sky on: drawn under everything.
constexpr const char* kMeadow = "Background/Meadow";
constexpr int kMeadowOrder = -100000;
// Around the house, and never so close that one flower fills the picture.
constexpr float kMargin = 0.6f;
constexpr float kMinHeight = 6.f;
constexpr float kCornerRadius = 16.f;
const Color kSky = kSkyColour;

void AddTemplate(std::vector<Layer>& layers, const GameObject& root, engine::Vector3 at, engine::Vector3 scale,
                 const Color* tint, const int* order, bool background) {
  const auto add = [&](const GameObject& o, Vector2 position, Vector2 size, float depth, bool takesTint,
                       bool isRoot) {
    const auto* renderer = o.GetComponent<engine::SpriteRenderer>();
    if (!renderer || !renderer->sprite || renderer->sprite->Empty()) return;
    Layer layer;
    layer.sprite = renderer->sprite;
    // A slot's picture shows the house as it is looked at: a base without its blueprint.
    if (const auto* guides = o.GetComponent<BuildGuides>(); guides && !guides->plain.empty())
      if (auto plain = Sprite::Load(guides->plain); plain && !plain->Empty()) layer.sprite = plain;
    layer.position = position;
    layer.scale = size;
    // The part's own renderer carries the saved tint and order; a "Colored" child takes the tint too.
    layer.tint = takesTint && tint ? *tint : renderer->color;
    layer.sortingLayer = renderer->sortingLayer;
    layer.order = isRoot && order ? *order : renderer->sortingOrder;
    layer.depth = depth;
    layer.sequence = layers.size();
    layer.background = background;
    layers.push_back(layer);
  };
  add(root, {at.x, at.y}, {scale.x, scale.y}, at.z, true, true);
  // Children stand at their local place, scaled with the part; parts are never turned in a file.
  // The painted child is the first one tagged "Colored", as the paint stroke finds it.
  // They are taken in the engine's own walk (each before its children, siblings in order),
  // so pictures tied in draw order are laid down as the game draws them.
  const GameObject* painted = root.ChildCount() > 0 && root.Child(0)->tag == "Colored" ? root.Child(0) : nullptr;
  const auto walk = [&](const auto& self, const GameObject& parent, engine::Vector3 origin, engine::Vector3 size) -> void {
    for (const auto& child : parent.Children()) {
      const GameObject& o = *child;
      if (!o.ActiveSelf()) continue;
      const engine::Vector3 position{origin.x + o.localPosition.x * size.x, origin.y + o.localPosition.y * size.y,
                                     origin.z + o.localPosition.z * size.z};
      const engine::Vector3 childScale{size.x * o.localScale.x, size.y * o.localScale.y, size.z * o.localScale.z};
      add(o, {position.x, position.y}, {childScale.x, childScale.y}, position.z, &o == painted, false);
      self(self, o, position, childScale);
    }
  };
  walk(walk, root, at, scale);
}

// A template already held in memory is used even if `files` does not list it. Otherwise the
// listing is asked first, so LoadTemplate is not called for names that are not in this folder.
// Null means that the folder has no such template.
const GameObject* TemplateIn(const std::string& location, const std::string& name,
                             const std::set<std::string>& files) {
  const std::string path = location + "/" + name;
  if (const GameObject* kept = engine::Resources::FindTemplate(path)) return kept;
  return files.contains(name + ".template.json") ? engine::Resources::LoadTemplate(path) : nullptr;
}

std::vector<Layer> LayersOf(const std::vector<GODetails>& records) {
  std::vector<Layer> layers;
  bool sky = false;
  for (const ObjectDetails& folder : LoadBuilding::DefaultFolders()) {
    const bool isBackground = folder._location == parts::kBackground.folder;
    // Every record is tried in every folder and most are not there: each folder is read once.
    const std::set<std::string> files = engine::Resources::FilesIn(folder._location);
    for (const GODetails& record : records) {
      if (!SlotStore::IsSafeName(record._name)) continue;
      if (folder._isSprite) {
        if (!files.contains(record._name + ".png")) continue;
        std::shared_ptr<Sprite> sprite = Sprite::Load(folder._location + "/" + record._name);
        if (!sprite || sprite->Empty()) continue;
        Layer layer;
        layer.sprite = sprite;
        layer.position = {record._position.x, record._position.y};
        layer.scale = {record._scale.x, record._scale.y};
        layer.tint = record._color;
        layer.order = record._layer;
        layer.depth = record._position.z;
        layer.sequence = layers.size();
        layer.background = isBackground;
        layers.push_back(layer);
      } else if (const GameObject* original = TemplateIn(folder._location, record._name, files)) {
        AddTemplate(layers, *original, record._position, record._scale, &record._color, &record._layer, isBackground);
        sky = sky || isBackground;
      }
    }
  }
  if (!sky)
    if (const GameObject* meadow = engine::Resources::LoadTemplate(kMeadow)) {
      const size_t first = layers.size();
      AddTemplate(layers, *meadow, {0, 0, 1}, {1, 1, 1}, nullptr, nullptr, true);
      for (size_t i = first; i < layers.size(); ++i) layers[i].order += kMeadowOrder;
    }
  return layers;
}

/// The part of the world the picture shows: the house with a margin, in the picture's shape.
void Frame(const std::vector<Layer>& layers, Vector2& lo, Vector2& hi) {
  // lo and hi hold no usable box until the first layer sets them; later layers only widen it.
  bool any = false;
  for (const Layer& layer : layers) {
    if (layer.background) continue;
    Vector2 a, b;
    layer.Corners(a, b);
    if (!any) {
      lo = a, hi = b;
      any = true;
    } else {
      lo = {std::min(lo.x, a.x), std::min(lo.y, a.y)};
      hi = {std::max(hi.x, b.x), std::max(hi.y, b.y)};
    }
  }
  if (!any) lo = {-4, -4}, hi = {4, 2};  // where a house would stand
  Vector2 centre{(lo.x + hi.x) / 2, (lo.y + hi.y) / 2};
  float w = hi.x - lo.x + 2 * kMargin, h = std::max(hi.y - lo.y + 2 * kMargin, kMinHeight);
  // The cast prevents an integer division, which would give 1 instead of about 1.41.
  const float aspect = static_cast<float>(SlotPicture::kWidth) / SlotPicture::kHeight;
  // The side that is too short grows, so nothing is cut off. A house 4 wide and 3 high gives w =
  // 5.2 and h = 6; 5.2 / 6 is below 1.41, so w becomes about 8.47.
  if (w / h > aspect)
    h = w / aspect;
  else
    w = h * aspect;
  lo = {centre.x - w / 2, centre.y - h / 2};
  hi = {centre.x + w / 2, centre.y + h / 2};
}

uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(engine::Clamp01(v) * 255.f)); }

/// Lays `source` (already the size it is drawn at) over `picture` at (x, y), multiplied by `tint`.
void Blend(Image& picture, const Image& source, int x, int y, bool mirrorX, bool mirrorY, Color tint) {
  for (int sy = 0; sy < source.height; ++sy) {
    const int py = y + sy;
    // x and y may be negative and the source may hang over an edge; the parts outside are skipped
    // here and in the column test.
    if (py < 0 || py >= picture.height) continue;
    for (int sx = 0; sx < source.width; ++sx) {
      const int px = x + sx;
      if (px < 0 || px >= picture.width) continue;
      // Mirroring reads from the far end: in a source 10 pixels wide, column 0 takes column 9. The
      // pixel is read as four channels with alpha last.
      const uint8_t* s = source.At(mirrorX ? source.width - 1 - sx : sx, mirrorY ? source.height - 1 - sy : sy);
      const float a = s[3] / 255.f * tint.a;
      if (a <= 0) continue;
      uint8_t* d = picture.At(px, py);
      const float rgb[3] = {s[0] / 255.f * tint.r, s[1] / 255.f * tint.g, s[2] / 255.f * tint.b};
      // Mixes the three colour channels and leaves the picture's alpha alone. White at alpha 0.5
      // over black gives 128.
      for (int k = 0; k < 3; ++k) d[k] = ToByte(rgb[k] * a + d[k] / 255.f * (1 - a));
    }
  }
}

// A layer drawn larger than this (on either side, in the picture's pixels) is not
// resized whole: only what falls inside the picture is sampled, so a part of any
// size costs no more than the picture itself.
constexpr double kMaxResizedSide = 4096;

/// What of `source`, drawn at `left`, `top` in `width` x `height` picture pixels
/// (mirrored as asked), falls inside the picture's `x0`..`x1`, `y0`..`y1`: the
/// nearest source pixel for each picture pixel.
Image Sampled(const Image& source, double left, double top, double width, double height, bool mirrorX, bool mirrorY,
              int x0, int y0, int x1, int y1) {
  Image out;
  out.width = x1 - x0;
  out.height = y1 - y0;
  out.channels = 4;
  out.pixels.resize(static_cast<size_t>(out.width) * out.height * 4);
  const auto column = [&](int x) {
    const double f = (x + 0.5 - left) / width;
    const int sx = std::clamp(static_cast<int>(f * source.width), 0, source.width - 1);
    return mirrorX ? source.width - 1 - sx : sx;
  };
  for (int y = y0; y < y1; ++y) {
    const double f = (y + 0.5 - top) / height;
    int sy = std::clamp(static_cast<int>(f * source.height), 0, source.height - 1);
    if (mirrorY) sy = source.height - 1 - sy;
    for (int x = x0; x < x1; ++x) {
      const uint8_t* p = source.At(column(x), sy);
      uint8_t* o = out.At(x - x0, y - y0);
      o[0] = p[0], o[1] = p[1], o[2] = p[2];
      o[3] = source.channels == 4 ? p[3] : 255;
    }
  }
  return out;
}

void Draw(Image& picture, const Layer& layer, Vector2 lo, Vector2 hi) {
  Vector2 a, b;
  layer.Corners(a, b);
  const bool mirrorX = layer.scale.x < 0, mirrorY = layer.scale.y < 0;
  const Color tint = layer.tint;
  const float paint = layer.sprite->HasPaintLayer() ? Sprite::PaintStrength(tint) : 0.f;
  const Sprite* paintLayer = paint > 0 ? layer.sprite->PaintLayer() : nullptr;
  // As the game paints: the picture as drawn, then the paint layer in the colour over it.
  const Color under = paintLayer ? Color{1, 1, 1, tint.a} : tint;
  const Color over{tint.r, tint.g, tint.b, tint.a * paint};
  // Worked out in double first: a part of any size stays a number here.
  const double kk = picture.width / (static_cast<double>(hi.x) - lo.x);
  const double width = (static_cast<double>(b.x) - a.x) * kk, height = (static_cast<double>(b.y) - a.y) * kk;
  const double reach = std::fabs((static_cast<double>(a.x) - lo.x) * kk) + std::fabs((static_cast<double>(hi.y) - b.y) * kk);
  if (!std::isfinite(width + height + reach)) return;
  if (width > kMaxResizedSide || height > kMaxResizedSide) {
    const double left = (static_cast<double>(a.x) - lo.x) * kk, top = (static_cast<double>(hi.y) - b.y) * kk;
    const int x0 = static_cast<int>(std::clamp(std::floor(left), 0.0, static_cast<double>(picture.width)));
    const int y0 = static_cast<int>(std::clamp(std::floor(top), 0.0, static_cast<double>(picture.height)));
    const int x1 = static_cast<int>(std::clamp(std::ceil(left + width), 0.0, static_cast<double>(picture.width)));
    const int y1 = static_cast<int>(std::clamp(std::ceil(top + height), 0.0, static_cast<double>(picture.height)));
    if (x1 <= x0 || y1 <= y0) return;
    const auto shown = [&](const Image& source) {
      return Sampled(source, left, top, width, height, mirrorX, mirrorY, x0, y0, x1, y1);
    };
    Blend(picture, shown(layer.sprite->Pixels()), x0, y0, false, false, under);
    if (paintLayer) Blend(picture, shown(paintLayer->Pixels()), x0, y0, false, false, over);
    return;
  }
  const float k = picture.width / (hi.x - lo.x);
  const float left = (a.x - lo.x) * k, top = (hi.y - b.y) * k;
  const int w = static_cast<int>(std::lround((b.x - a.x) * k)), h = static_cast<int>(std::lround((b.y - a.y) * k));
  if (w <= 0 || h <= 0 || left >= picture.width || top >= picture.height || left + w <= 0 || top + h <= 0) return;
  const int x = static_cast<int>(std::lround(left)), y = static_cast<int>(std::lround(top));
  Blend(picture, layer.sprite->Pixels().Resized(w, h), x, y, mirrorX, mirrorY, under);
  if (paintLayer) Blend(picture, paintLayer->Pixels().Resized(w, h), x, y, mirrorX, mirrorY, over);
}

void RoundCorners(Image& picture, float radius) {
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) {
      // Finds the nearest point of the rectangle inset by the radius, measured from pixel centres.
      // std::clamp needs its lower bound not above the upper one, so both sides must be at least
      // twice the radius.
      const float cx = std::clamp(x + 0.5f, radius, picture.width - radius);
      const float cy = std::clamp(y + 0.5f, radius, picture.height - radius);
      const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
      // Alpha falls from full at radius - 1 to nothing at radius. Pixel (0, 0) lies about 21.9
      // from the centre (16, 16) and becomes fully transparent.
      if (d > radius - 1) picture.At(x, y)[3] = ToByte(std::max(0.f, radius - d) * (picture.At(x, y)[3] / 255.f));
    }
}

}  // namespace

std::string SlotPicture::PicturePath(std::string_view slotName) {
  return engine::AppFolders::PersistentData() + "/" + std::string(slotName) + ".png";
}

std::string SlotPicture::Fingerprint(std::string_view slotText) {
  // The result is compared with marks stored in existing picture files. Changing the seed, the
  // factor or the xor-then-multiply order makes those files count as stale.
  uint64_t hash = 0xcbf29ce484222325ull;
  for (const char c : slotText) {
    // Where char is signed, a byte above 127 would otherwise be sign-extended and disturb the
    // upper bits of the hash too.
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001b3ull;
  }
  // Sixteen hex digits and the closing null; the zero padding keeps the length fixed.
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

Image SlotPicture::Draw(const std::vector<GODetails>& records) {
  Image picture;
  picture.width = kWidth;
  picture.height = kHeight;
  picture.channels = 4;
  picture.pixels.resize(static_cast<size_t>(kWidth) * kHeight * 4);
  for (size_t i = 0; i < picture.pixels.size(); i += 4) {
    picture.pixels[i] = ToByte(kSky.r), picture.pixels[i + 1] = ToByte(kSky.g), picture.pixels[i + 2] = ToByte(kSky.b);
    picture.pixels[i + 3] = 255;
  }
  std::vector<Layer> layers = LayersOf(records);
  Vector2 lo, hi;
  Frame(layers, lo, hi);
  // The game's own draw order.
  std::sort(layers.begin(), layers.end(), [](const Layer& a, const Layer& b) {
    return engine::Renderer::DrawsBefore({a.sortingLayer, a.order, a.depth, a.sequence},
                                         {b.sortingLayer, b.order, b.depth, b.sequence});
  });
  for (const Layer& layer : layers) game::Draw(picture, layer, lo, hi);
  RoundCorners(picture, kCornerRadius);
  return picture;
}

// `slotText` must be the text saved for these very records. It is only hashed, never compared with
// them, so a mismatched pair could make ForSlot accept a picture of another house.
bool SlotPicture::Write(std::string_view slotName, const std::vector<GODetails>& records, std::string_view slotText) {
  return WriteImage(slotName, Draw(records), slotText);
}

bool SlotPicture::WriteImage(std::string_view slotName, const Image& picture, std::string_view slotText) {
  if (!SlotStore::IsSafeName(slotName)) return false;
  const auto png = picture.EncodePng({{kTextKey, Fingerprint(slotText)}});
  std::string failure;
  const std::string path = PicturePath(slotName);
  if (!png || !engine::FileAccess::ReplaceCrashSafe(
                  path, std::string_view(reinterpret_cast<const char*>(png->data()), png->size()), &failure)) {
    engine::Log::Info("The picture of " + std::string(slotName) + " could not be written (" +
                      (failure.empty() ? std::string("no picture") : failure) + "); it is drawn again next time.");
    return false;
  }
  return true;
}

std::shared_ptr<Sprite> SlotPicture::ForSlot(std::string_view slotName) {
  return ForSlot(slotName, SlotStore::Read(slotName));
}

std::shared_ptr<Sprite> SlotPicture::ForSlot(std::string_view slotName, const SlotStore::Slot& slot) {
  // A free or damaged slot has no house to show.
  if (slot.state != SlotStore::State::Full) return nullptr;
  const std::string path = PicturePath(slotName);
  const std::string name = std::string(slotName) + " picture";
  // The picture file is outside input too: only a file of ours, no larger than one of
  // ours, of the expected size and made from this very slot text, is decoded.
  if (engine::FileAccess::Exists(path)) {
    std::string why;
    const auto bytes = engine::FileAccess::ReadAllBytes(path, kMaxBytes, &why);
    const auto size = bytes ? Image::PngSize(*bytes) : std::nullopt;
    if (size && *size == std::pair<int, int>{kWidth, kHeight} &&
        Image::PngText(*bytes, kTextKey) == Fingerprint(slot.text)) {
      if (auto image = Image::FromPng(*bytes, path, static_cast<size_t>(kWidth) * kHeight);
          image && image->width == kWidth && image->height == kHeight)
        return Sprite::FromImage(name, std::move(*image));
    }
    engine::Log::Info("The picture of " + std::string(slotName) + (bytes ? " does not show the house in it" : " " + why.substr(std::min(why.size(), path.size() + 1))) + "; it is drawn again.");
  } else {
    engine::Log::Info("The picture of " + std::string(slotName) + " is missing; it is drawn again.");
  }
  Image picture = Draw(slot.records);
  WriteImage(slotName, picture, slot.text);
  return Sprite::FromImage(name, std::move(picture));
}

}  // namespace game
