#include "engine/services/DesktopAds.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/services/ServiceLog.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

float Dp(float dp) { return dp * Screen::dpi / 160.f; }

const char* FormatName(AdFormat format) { return format == AdFormat::Banner ? "banner" : "interstitial"; }

bool Inside(const RectInt& r, Vector2 p) {
  return p.x >= static_cast<float>(r.x) && p.x < static_cast<float>(r.x + r.width) && p.y >= static_cast<float>(r.y) &&
         p.y < static_cast<float>(r.y + r.height);
}

// Soft, quiet colours: the placeholder should read as "an ad goes here", not
// compete with the game or alarm a child.
constexpr Color kPanel{0.965f, 0.955f, 0.93f, 1.f};
constexpr Color kPanelEdge{0.80f, 0.78f, 0.74f, 1.f};
constexpr Color kLabel{0.45f, 0.44f, 0.42f, 1.f};
constexpr Color kBackdrop{0.12f, 0.14f, 0.19f, 0.72f};
constexpr Color kCard{0.98f, 0.975f, 0.96f, 1.f};
constexpr Color kShadow{0.f, 0.f, 0.f, 0.18f};
constexpr Color kCloseFace{1.f, 1.f, 1.f, 1.f};
constexpr Color kCloseMark{0.30f, 0.32f, 0.36f, 1.f};

/// Convex shapes as triangle fans, and text through SDL_ttf.
class Painter {
 public:
  explicit Painter(RenderDevice& device) : device_(device) {}

  void RoundRect(float x, float y, float w, float h, float radius, Color color) {
    radius = std::clamp(radius, 0.f, std::min(w, h) / 2);
    std::vector<Vertex> v;
    v.push_back({{x + w / 2, y + h / 2}, color, {}});
    constexpr int kSteps = 8;
    const Vector2 centres[4] = {{x + w - radius, y + radius}, {x + w - radius, y + h - radius},
                                {x + radius, y + h - radius}, {x + radius, y + radius}};
    for (int corner = 0; corner < 4; ++corner) {
      const float start = -90.f + 90.f * static_cast<float>(corner);
      for (int i = 0; i <= kSteps; ++i) {
        const float a = (start + 90.f * static_cast<float>(i) / kSteps) * DegToRad;
        v.push_back({{centres[corner].x + std::cos(a) * radius, centres[corner].y + std::sin(a) * radius}, color, {}});
      }
    }
    std::vector<int> idx;
    const int ring = static_cast<int>(v.size()) - 1;
    for (int i = 0; i < ring; ++i) {
      idx.push_back(0);
      idx.push_back(1 + i);
      idx.push_back(1 + (i + 1) % ring);
    }
    device_.DrawGeometry(nullptr, v, idx);
  }

  /// A bar of `thickness` from `a` to `b`.
  void Bar(Vector2 a, Vector2 b, float thickness, Color color) {
    Vector2 d = b - a;
    const float len = d.Length();
    if (len <= 0) return;
    const Vector2 n = Vector2{-d.y, d.x} * (thickness / 2 / len);
    const Vertex v[4] = {{a + n, color, {}}, {b + n, color, {}}, {b - n, color, {}}, {a - n, color, {}}};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    device_.DrawGeometry(nullptr, v, idx);
  }

  void Picture(const Texture* texture, float x, float y, float w, float h, Color tint) {
    const Vertex v[4] = {{{x, y}, tint, {0, 0}}, {{x + w, y}, tint, {1, 0}}, {{x + w, y + h}, tint, {1, 1}},
                         {{x, y + h}, tint, {0, 1}}};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    device_.DrawGeometry(texture, v, idx);
  }

 private:
  RenderDevice& device_;
};

std::string FontFile() {
  std::error_code ec;
  const fs::path folder = fs::path(Resources::Root()) / "Fonts";
  std::vector<std::string> found;
  for (const auto& entry : fs::directory_iterator(folder, ec))
    if (entry.path().extension() == ".ttf") found.push_back(entry.path().string());
  std::sort(found.begin(), found.end());
  if (!found.empty()) return found.front();
  return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

}  // namespace

struct DesktopSlot;

struct DesktopAds::State {
  std::function<bool()> reachable;
  struct Pending {
    std::weak_ptr<DesktopSlot> slot;
    double due;
    enum class Kind { Loaded, Failed, Opening } kind;
    std::string message;
  };
  std::vector<Pending> pending;
  std::vector<std::pair<double, std::function<void()>>> initCallbacks;
  std::vector<std::weak_ptr<DesktopSlot>> slots;
  // Text textures belong to the device they were made on.
  RenderDevice* textDevice = nullptr;
  std::map<std::string, std::shared_ptr<Texture>> texts;
  bool ttfStarted = false;
  bool fontFailed = false;
  std::map<int, TTF_Font*> fonts;
  std::map<int, bool> closePressed;  // finger id -> it went down on the close control

  ~State() {
    for (auto& [size, font] : fonts) TTF_CloseFont(font);
    if (ttfStarted) TTF_Quit();
  }

  std::shared_ptr<Texture> Text(RenderDevice& device, const std::string& text, int pixelSize) {
    if (textDevice != &device) {
      texts.clear();
      textDevice = &device;
    }
    const std::string key = std::to_string(pixelSize) + "|" + text;
    if (auto it = texts.find(key); it != texts.end()) return it->second;
    std::shared_ptr<Texture> texture;
    if (TTF_Font* font = Font(pixelSize)) {
      if (SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255})) {
        if (SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0)) {
          engine::Image image;
          image.width = rgba->w;
          image.height = rgba->h;
          image.channels = 4;
          image.pixels.resize(static_cast<size_t>(rgba->w) * rgba->h * 4);
          SDL_LockSurface(rgba);
          for (int y = 0; y < rgba->h; ++y)
            std::copy_n(static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                        static_cast<size_t>(rgba->w) * 4, image.pixels.data() + static_cast<size_t>(y) * rgba->w * 4);
          SDL_UnlockSurface(rgba);
          texture = device.CreateTexture(image);
          SDL_FreeSurface(rgba);
        }
        SDL_FreeSurface(surface);
      }
    }
    texts.emplace(key, texture);  // a failure is kept too, so it is not retried every frame
    return texture;
  }

  TTF_Font* Font(int pixelSize) {
    if (auto it = fonts.find(pixelSize); it != fonts.end()) return it->second;
    if (fontFailed) return nullptr;
    if (!ttfStarted) {
      if (TTF_Init() != 0) {
        Log::Error(std::string("Text for the ad placeholder is unavailable (") + TTF_GetError() + ").");
        fontFailed = true;
        return nullptr;
      }
      ttfStarted = true;
    }
    const std::string file = FontFile();
    TTF_Font* font = TTF_OpenFont(file.c_str(), std::max(6, pixelSize));
    if (!font) {
      Log::Error("The font " + file + " could not be opened for the ad placeholder (" + TTF_GetError() + ").");
      fontFailed = true;
      return nullptr;
    }
    fonts.emplace(pixelSize, font);
    return font;
  }
};

struct DesktopSlot final : AdSlot {
  std::weak_ptr<DesktopAds::State> owner;
  AdFormat format = AdFormat::Banner;
  std::string adUnitId;
  AdSize size;
  AdPosition position = AdPosition::Bottom;
  bool loading = false;
  bool loaded = false;
  bool visible = true;  // a banner shows once loaded unless hidden, as on the phone
  bool showing = false;  // the interstitial's card is up
  bool destroyed = false;
  std::weak_ptr<DesktopSlot> self;

  std::string Label() const { return std::string(FormatName(format)); }

  void Load(const AdRequest&) override {
    auto state = owner.lock();
    if (destroyed || !state) return;
    if (showing) {
      Log::Error("The interstitial is on screen; a new load waits until it is closed.");
      return;
    }
    loading = true;
    const bool online = !state->reachable || state->reachable();
    ServiceLog::Record("ads", Label() + " load requested (" + adUnitId + ")");
    state->pending.push_back({self, Time::time + DesktopAds::kLoadSeconds,
                              online ? DesktopAds::State::Pending::Kind::Loaded : DesktopAds::State::Pending::Kind::Failed,
                              online ? "" : DesktopAds::kOfflineMessage});
  }

  void Show() override {
    auto state = owner.lock();
    if (destroyed || !state) return;
    if (format == AdFormat::Banner) {
      ServiceLog::Record("ads", "banner shown");
      visible = true;
      return;
    }
    if (!loaded) {
      Log::Error("The interstitial is not loaded yet; nothing is shown.");
      return;
    }
    loaded = false;  // each load shows once
    showing = true;
    ServiceLog::Record("ads", "interstitial shown");
    state->pending.push_back({self, Time::time, DesktopAds::State::Pending::Kind::Opening, ""});
  }

  void Hide() override {
    if (destroyed || format != AdFormat::Banner) return;
    ServiceLog::Record("ads", "banner hidden");
    visible = false;
  }

  void Destroy() override {
    if (destroyed) return;
    destroyed = true;
    showing = false;
    ServiceLog::Record("ads", Label() + " destroyed");
  }

  bool IsLoaded() const override { return !destroyed && loaded; }

  void Close() {
    showing = false;
    ServiceLog::Record("ads", "interstitial closed");
    if (listener.closed) listener.closed();
  }
};

DesktopAds::DesktopAds(std::function<bool()> reachable) : state_(std::make_shared<State>()) {
  state_->reachable = std::move(reachable);
}

DesktopAds::~DesktopAds() = default;

void DesktopAds::Initialize(std::function<void()> onInitialized) {
  ServiceLog::Record("ads", "initialize");
  state_->initCallbacks.emplace_back(Time::time, std::move(onInitialized));
}

std::shared_ptr<AdSlot> DesktopAds::CreateSlot(AdFormat format, const std::string& adUnitId, AdSize size,
                                               AdPosition position) {
  auto slot = std::make_shared<DesktopSlot>();
  slot->owner = state_;
  slot->self = slot;
  slot->format = format;
  slot->adUnitId = adUnitId;
  slot->size = size;
  slot->position = position;
  if (adUnitId.empty()) Log::Error(std::string("An ") + FormatName(format) + " was made without an ad unit id.");
  std::erase_if(state_->slots, [](const std::weak_ptr<DesktopSlot>& w) { return w.expired(); });
  state_->slots.push_back(slot);
  return slot;
}

bool DesktopAds::CoversScreen() const {
  for (auto& w : state_->slots)
    if (auto s = w.lock(); s && s->showing && !s->destroyed) return true;
  return false;
}

RectInt DesktopAds::BannerRect(AdSize size, AdPosition position) {
  const int w = static_cast<int>(std::lround(Dp(static_cast<float>(size.width))));
  const int h = static_cast<int>(std::lround(Dp(static_cast<float>(size.height))));
  return {(Screen::width - w) / 2, position == AdPosition::Bottom ? Screen::height - h : 0, w, h};
}

RectInt DesktopAds::CloseControlRect() {
  const int side = std::max(kMinCloseControlPixels, static_cast<int>(std::lround(Dp(64))));
  const int margin = static_cast<int>(std::lround(Dp(28)));
  return {Screen::width - margin - side, margin, side, side};
}

void DesktopAds::Step() {
  State& s = *state_;
  // The close control: a touch that goes down on it and lifts on it.
  std::shared_ptr<DesktopSlot> card;
  for (auto& w : s.slots)
    if (auto slot = w.lock(); slot && slot->showing && !slot->destroyed) card = slot;
  if (card) {
    const RectInt close = CloseControlRect();
    for (const Touch& t : Input::Touches()) {
      if (t.phase == TouchPhase::Began) s.closePressed[t.fingerId] = Inside(close, t.position);
      if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
        const bool pressed = s.closePressed[t.fingerId];
        s.closePressed.erase(t.fingerId);
        if (pressed && t.phase == TouchPhase::Ended && Inside(close, t.position) && card->showing) card->Close();
      }
    }
    // The card covers the game: what lies under it must not feel the touches.
    if (CoversScreen()) Input::SwallowTouches();
  } else {
    s.closePressed.clear();
  }

  // Answers that are due, in the order asked; a handler may ask again.
  std::vector<State::Pending> due;
  std::erase_if(s.pending, [&](const State::Pending& p) {
    if (p.due > Time::time + 1e-9) return false;
    due.push_back(p);
    return true;
  });
  for (auto& p : due) {
    auto slot = p.slot.lock();
    if (!slot || slot->destroyed) continue;
    switch (p.kind) {
      case State::Pending::Kind::Loaded:
        slot->loading = false;
        slot->loaded = true;
        ServiceLog::Record("ads", slot->Label() + " loaded");
        if (slot->listener.loaded) slot->listener.loaded();
        break;
      case State::Pending::Kind::Failed:
        slot->loading = false;
        ServiceLog::Record("ads", slot->Label() + " failed: " + p.message);
        if (slot->listener.failed) slot->listener.failed(LoadAdError{p.message});
        break;
      case State::Pending::Kind::Opening:
        if (slot->listener.opening) slot->listener.opening();
        break;
    }
  }
  auto callbacks = std::move(s.initCallbacks);
  s.initCallbacks.clear();
  for (auto& [at, callback] : callbacks)
    if (callback) callback();
}

void DesktopAds::Draw(RenderDevice& device) {
  State& s = *state_;
  Painter paint(device);
  std::shared_ptr<DesktopSlot> card;
  for (auto& w : s.slots) {
    auto slot = w.lock();
    if (!slot || slot->destroyed) continue;
    if (slot->showing) card = slot;
    if (slot->format != AdFormat::Banner || !slot->loaded || !slot->visible) continue;
    const RectInt r = BannerRect(slot->size, slot->position);
    const float edge = std::max(1.f, Dp(1));
    paint.RoundRect(static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.width),
                    static_cast<float>(r.height), Dp(6), kPanelEdge);
    paint.RoundRect(static_cast<float>(r.x) + edge, static_cast<float>(r.y) + edge,
                    static_cast<float>(r.width) - 2 * edge, static_cast<float>(r.height) - 2 * edge, Dp(5), kPanel);
    if (auto text = s.Text(device, "Advertisement", static_cast<int>(std::lround(Dp(12)))))
      paint.Picture(text.get(), static_cast<float>(r.x + (r.width - text->width) / 2),
                  static_cast<float>(r.y + (r.height - text->height) / 2), static_cast<float>(text->width),
                  static_cast<float>(text->height), kLabel);
  }
  if (!card) return;

  const float w = static_cast<float>(device.Width()), h = static_cast<float>(device.Height());
  paint.RoundRect(0, 0, w, h, 0, kBackdrop);
  const float m = Dp(16);
  paint.RoundRect(m, m, w - 2 * m, h - 2 * m, Dp(16), kCard);
  if (auto small = s.Text(device, "Advertisement", static_cast<int>(std::lround(Dp(14)))))
    paint.Picture(small.get(), m + Dp(20), m + Dp(16), static_cast<float>(small->width),
                static_cast<float>(small->height), kLabel);
  if (auto big = s.Text(device, "Test advertisement", static_cast<int>(std::lround(Dp(28)))))
    paint.Picture(big.get(), (w - static_cast<float>(big->width)) / 2, (h - static_cast<float>(big->height)) / 2,
                static_cast<float>(big->width), static_cast<float>(big->height), kLabel);

  const RectInt c = CloseControlRect();
  const float cx = static_cast<float>(c.x) + static_cast<float>(c.width) / 2;
  const float cy = static_cast<float>(c.y) + static_cast<float>(c.height) / 2;
  const float radius = static_cast<float>(c.width) / 2;
  paint.RoundRect(cx - radius, cy - radius + Dp(2), 2 * radius, 2 * radius, radius, kShadow);
  paint.RoundRect(cx - radius, cy - radius, 2 * radius, 2 * radius, radius, kCloseFace);
  const float arm = radius * 0.38f;
  paint.Bar({cx - arm, cy - arm}, {cx + arm, cy + arm}, std::max(3.f, radius * 0.14f), kCloseMark);
  paint.Bar({cx - arm, cy + arm}, {cx + arm, cy - arm}, std::max(3.f, radius * 0.14f), kCloseMark);
}

void DesktopAds::ReleaseGraphics() {
  state_->texts.clear();
  state_->textDevice = nullptr;
}

}  // namespace engine
