/*
 * Stands in for an ads library by drawing placeholder banners and a full-screen card. Slots do not
 * answer a load or a show at once: they queue an entry in the shared state, and Step later
 * delivers those that are due to the slot's listener. Step also reads touches for the card's close
 * control, while Draw paints from the same slot flags. The state holds slots only weakly and slots
 * hold the state weakly, so either side may go first.
 */
#include "engine/services/DesktopAds.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/services/ServiceLog.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/UiPainter.h"

namespace engine {
namespace {

// Density-independent pixels to screen pixels: at 320 dpi, 12 becomes 24.
float Dp(float dp) { return dp * Screen::dpi / 160.f; }

const char* FormatName(AdFormat format) { return format == AdFormat::Banner ? "banner" : "interstitial"; }

// The left and top edges count as inside, the right and bottom ones do not: with x 10 and width 5,
// 10 is in and 15 is out.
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

}  // namespace

struct DesktopSlot;

// Shared by the service and its slots. Requests go into `pending` and are answered from Step;
// `slots` is what Step, Draw and CoversScreen walk, skipping entries whose slot has gone.
struct DesktopAds::State {
  std::function<bool()> reachable;
  bool serviceAvailable = true;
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
  std::map<int, bool> closePressed;  // finger id -> it went down on the close control

  /// White text in the UI's default font, made once per device, text and size.
  std::shared_ptr<Texture> Text(RenderDevice& device, const std::string& text, int pixelSize) {
    if (textDevice != &device) {
      texts.clear();
      textDevice = &device;
    }
    // The size is part of the key, so the same words at two sizes get two textures, for instance
    // "24|Advertisement" and "28|Advertisement".
    const std::string key = std::to_string(pixelSize) + "|" + text;
    if (auto it = texts.find(key); it != texts.end()) return it->second;
    std::shared_ptr<Texture> texture;
    const Image image = ui::FontLibrary::Render({}, text, std::max(6, pixelSize), false);
    if (!image.Empty()) texture = device.CreateTexture(image);
    texts.emplace(key, texture);  // a failure is kept too, so it is not retried every frame
    return texture;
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
  // Set by CreateSlot. Queued entries carry this weak reference, so a waiting answer does not keep
  // the slot alive; if it were left empty, Step would drop every answer.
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
    // With no reachability check given, the device counts as online. The outcome is settled here,
    // when the load is asked for, so a connection that changes during the wait does not alter the
    // answer.
    const bool online = !state->reachable || state->reachable();
    const bool ok = online && state->serviceAvailable;
    ServiceLog::Record("ads", Label() + " load requested (" + adUnitId + ")");
    // The message for a missing service wins over the offline one when both apply, since offline
    // is reported only while the service is available.
    state->pending.push_back({self, Time::time + DesktopAds::kLoadSeconds,
                              ok ? DesktopAds::State::Pending::Kind::Loaded : DesktopAds::State::Pending::Kind::Failed,
                              ok                         ? ""
                              : state->serviceAvailable ? DesktopAds::kOfflineMessage
                                                        : DesktopAds::kNoServiceMessage});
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
    // Due at once, but delivered by a Step and not from here, so the opening handler does not run
    // inside the caller's Show.
    state->pending.push_back({self, Time::time, DesktopAds::State::Pending::Kind::Opening, ""});
  }

  // Works on a banner that has not loaded yet too: loading leaves `visible` alone, so the banner
  // stays hidden until Show.
  void Hide() override {
    if (destroyed || format != AdFormat::Banner) return;
    ServiceLog::Record("ads", "banner hidden");
    visible = false;
  }

  // Only marks the slot. Answers still queued for it are dropped when Step reaches them, and Draw
  // and CoversScreen pass it over.
  void Destroy() override {
    if (destroyed) return;
    destroyed = true;
    showing = false;
    ServiceLog::Record("ads", Label() + " destroyed");
  }

  bool IsLoaded() const override { return !destroyed && loaded; }

  // `showing` is cleared before the handler runs, because Load refuses while the card is up and a
  // closed handler may well ask for the next ad. Called from Step, so the event may be raised
  // directly.
  void Close() {
    showing = false;
    ServiceLog::Record("ads", "interstitial closed");
    if (listener.closed) listener.closed();
  }
};

DesktopAds::DesktopAds(std::function<bool()> reachable, bool serviceAvailable) : state_(std::make_shared<State>()) {
  state_->reachable = std::move(reachable);
  state_->serviceAvailable = serviceAvailable;
}

DesktopAds::~DesktopAds() = default;

void DesktopAds::Initialize(std::function<void()> onInitialized) {
  ServiceLog::Record("ads", "initialize");
  state_->initCallbacks.emplace_back(Time::time, std::move(onInitialized));
}

// The caller owns the slot; the state keeps a weak reference. An empty ad unit id is logged, but
// the slot is still made.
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
  // Clears out slots that have gone, so the list does not grow with each ad made over a long run.
  std::erase_if(state_->slots, [](const std::weak_ptr<DesktopSlot>& w) { return w.expired(); });
  state_->slots.push_back(slot);
  return slot;
}

bool DesktopAds::CoversScreen() const {
  for (auto& w : state_->slots)
    if (auto s = w.lock(); s && s->showing && !s->destroyed) return true;
  return false;
}

// Centred across the screen, with y counted down from the top. At 320 dpi a 320 x 50 banner is 640
// x 100 pixels; on a 1080 x 1920 screen it sits at x 220 and, at the bottom, y 1820.
RectInt DesktopAds::BannerRect(AdSize size, AdPosition position) {
  const int w = static_cast<int>(std::lround(Dp(static_cast<float>(size.width))));
  const int h = static_cast<int>(std::lround(Dp(static_cast<float>(size.height))));
  return {(Screen::width - w) / 2, position == AdPosition::Bottom ? Screen::height - h : 0, w, h};
}

// Step tests touches against this rectangle and Draw paints the control in it, so the two stay
// matched. At 320 dpi and 1080 wide, the side is 128 and the margin 56, giving x 896, unless the
// pixel minimum is larger.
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
        // A finger that was already down before the card came up has no entry, so it reads as
        // false and lifting it does not close the ad.
        const bool pressed = s.closePressed[t.fingerId];
        s.closePressed.erase(t.fingerId);
        // `showing` is checked again because two fingers may lift in the same frame, and the card
        // must close only once.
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
  // Due entries are moved out before any handler runs. A handler that loads or shows again appends
  // to `pending`, which would upset a walk over that list; its new entry waits for a later Step.
  // The small tolerance absorbs rounding in the summed times.
  std::erase_if(s.pending, [&](const State::Pending& p) {
    if (p.due > Time::time + 1e-9) return false;
    due.push_back(p);
    return true;
  });
  for (auto& p : due) {
    // The lock keeps the slot alive while its handler runs, even if the handler drops the view.
    // Checking `destroyed` for each entry also silences a slot that an earlier handler in this
    // batch destroyed.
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
        // `loaded` is left as it was, so an ad from an earlier successful load can still be shown.
        slot->loading = false;
        ServiceLog::Record("ads", slot->Label() + " failed: " + p.message);
        if (slot->listener.failed) slot->listener.failed(LoadAdError{p.message});
        break;
      case State::Pending::Kind::Opening:
        if (slot->listener.opening) slot->listener.opening();
        break;
    }
  }
  // Taken out first for the same reason as the answers: a callback that calls Initialize again
  // adds to the emptied list and is run by the next Step.
  auto callbacks = std::move(s.initCallbacks);
  s.initCallbacks.clear();
  for (auto& [at, callback] : callbacks)
    if (callback) callback();
}

namespace {

/// A bar of `thickness` from `a` to `b`.
void Bar(ui::UiPainter& paint, Vector2 a, Vector2 b, float thickness, Color color) {
  const Vector2 d = b - a;
  const float len = d.Length();
  if (len <= 0) return;
  // The sideways offset from the centre line, half the thickness long. From (0, 0) to (10, 0) with
  // thickness 4 it is (0, 2), so the corners lie at y 2 and -2. A zero length has returned above,
  // as it would divide by zero here.
  const Vector2 n = Vector2{-d.y, d.x} * (thickness / 2 / len);
  static constexpr int kQuad[6] = {0, 1, 2, 0, 2, 3};
  paint.DrawMesh(nullptr, {{a + n, color, {}}, {b + n, color, {}}, {b - n, color, {}}, {a - n, color, {}}}, kQuad);
}

void Label(ui::UiPainter& paint, const Texture* text, float x, float y) {
  if (!text) return;
  paint.DrawTexture(text, {x, y, static_cast<float>(text->width), static_cast<float>(text->height)}, {0, 0, 1, 1},
                    kLabel);
}

Rect ToRect(const RectInt& r) {
  return {static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.width), static_cast<float>(r.height)};
}

}  // namespace

// Banners are painted during the walk and the card after it, so the card covers them whatever the
// slot order. If several cards are up the last one is drawn, the same one Step closes.
void DesktopAds::Draw(RenderDevice& device) {
  State& s = *state_;
  ui::UiPainter paint(&device);
  std::shared_ptr<DesktopSlot> card;
  for (auto& w : s.slots) {
    auto slot = w.lock();
    if (!slot || slot->destroyed) continue;
    if (slot->showing) card = slot;
    if (slot->format != AdFormat::Banner || !slot->loaded || !slot->visible) continue;
    const Rect r = ToRect(BannerRect(slot->size, slot->position));
    // At least one pixel, so the rim does not vanish at low density: at 120 dpi, one unit would be
    // only 0.75.
    const float edge = std::max(1.f, Dp(1));
    paint.FillRect(r, kPanelEdge, Dp(6));
    paint.FillRect({r.x + edge, r.y + edge, r.width - 2 * edge, r.height - 2 * edge}, kPanel, Dp(5));
    // The text may be null when rendering gave no image; the panel is then drawn without it.
    // Positions are rounded to whole pixels so that the text is not blurred by falling between
    // them.
    if (auto text = s.Text(device, "Advertisement", static_cast<int>(std::lround(Dp(12)))))
      Label(paint, text.get(), std::round(r.x + (r.width - static_cast<float>(text->width)) / 2),
            std::round(r.y + (r.height - static_cast<float>(text->height)) / 2));
  }
  if (!card) return;

  const float w = static_cast<float>(device.Width()), h = static_cast<float>(device.Height());
  paint.FillRect({0, 0, w, h}, kBackdrop);
  const float m = Dp(16);
  paint.FillRect({m, m, w - 2 * m, h - 2 * m}, kCard, Dp(16));
  Label(paint, s.Text(device, "Advertisement", static_cast<int>(std::lround(Dp(14)))).get(), m + Dp(20), m + Dp(16));
  if (auto big = s.Text(device, "Test advertisement", static_cast<int>(std::lround(Dp(28)))))
    Label(paint, big.get(), std::round((w - static_cast<float>(big->width)) / 2),
          std::round((h - static_cast<float>(big->height)) / 2));

  const Rect c = ToRect(CloseControlRect());
  const float cx = c.x + c.width / 2, cy = c.y + c.height / 2, radius = c.width / 2;
  // The same disc moved down a little and painted first, so that only its lower rim shows as a
  // shadow under the face.
  paint.FillRect({cx - radius, cy - radius + Dp(2), 2 * radius, 2 * radius}, kShadow, radius);
  paint.FillRect({cx - radius, cy - radius, 2 * radius, 2 * radius}, kCloseFace, radius);
  // Both scale with the control: a radius of 64 gives arms of about 24 and strokes of about 9
  // pixels, with 3 as the least thickness.
  const float arm = radius * 0.38f, thickness = std::max(3.f, radius * 0.14f);
  Bar(paint, {cx - arm, cy - arm}, {cx + arm, cy + arm}, thickness, kCloseMark);
  Bar(paint, {cx - arm, cy + arm}, {cx + arm, cy - arm}, thickness, kCloseMark);
}

// With the device forgotten as well, the next Text call takes whichever device it is given and
// makes its textures afresh.
void DesktopAds::ReleaseGraphics() {
  state_->texts.clear();
  state_->textDevice = nullptr;
}

}  // namespace engine
