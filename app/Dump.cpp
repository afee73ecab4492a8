// The scene dump: one JSON document of everything a scenario test checks.
#include <algorithm>
#include <fstream>

#include "app/ScriptRunner.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Core.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/services/ServiceLog.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "nlohmann/json.hpp"

namespace app {
namespace {

using nlohmann::json;
using nlohmann::ordered_json;

// JSON numbers are held as doubles, so a float is widened before printing: 0.1f comes out as
// 0.10000000149011612. Compare dumped positions with a tolerance.
ordered_json Vec(engine::Vector3 v) { return ordered_json::array({v.x, v.y, v.z}); }
ordered_json Col(engine::Color c) { return ordered_json::array({c.r, c.g, c.b, c.a}); }

// A key appears only when something on the object supplies it, so a missing key does not mean zero
// or false. Some components write the same key and the later write wins, so the order of these
// blocks decides what the dump shows.
ordered_json UiFields(const engine::GameObject& o) {
  ordered_json ui = ordered_json::object();
  if (auto* rect = o.GetComponent<engine::RectTransform>()) {
    const engine::Rect r = rect->ScreenRect();
    ui["screenRect"] = {{"x", r.x}, {"y", r.y}, {"width", r.width}, {"height", r.height}};
  }
  if (auto* group = o.GetComponent<engine::CanvasGroup>()) {
    ui["alpha"] = group->alpha;
    ui["interactable"] = group->interactable;
    ui["blocksInput"] = group->blocksRaycasts;
  }
  // On an object with both, this flag replaces the one from the CanvasGroup.
  if (auto* selectable = o.GetComponent<engine::ui::Selectable>()) ui["interactable"] = selectable->interactable;
  // Whether a touch on it stops here (or falls through to what lies under it).
  if (auto* graphic = o.GetComponent<engine::ui::Graphic>()) ui["raycastTarget"] = graphic->raycastTarget;
  if (auto* toggle = o.GetComponent<engine::ui::Toggle>()) ui["isOn"] = toggle->IsOn();
  if (auto* slider = o.GetComponent<engine::ui::Slider>()) ui["value"] = slider->Value();
  if (auto* text = o.GetComponent<engine::ui::Text>()) {
    ui["text"] = text->text;
    ui["color"] = Col(text->color);
  }
  if (auto* image = o.GetComponent<engine::ui::Image>()) {
    // Replaces the colour a Text on the same object wrote.
    ui["color"] = Col(image->color);
    // The alpha of a CanvasGroup has precedence. Without this test, a group faded to 0 with an
    // opaque image on the same object would be dumped as 1.
    if (!ui.contains("alpha")) ui["alpha"] = image->color.a;
    if (image->sprite) ui["sprite"] = image->sprite->name;
  }
  return ui;
}

/// Where a sprite is seen on the screen through the main camera, in pixels from the top-left.
ordered_json SpriteScreenRect(const engine::GameObject& o, const engine::SpriteRenderer& sprite) {
  const engine::Camera* camera = engine::Camera::Main();
  // Without a camera or a picture, screenRect is null in the dump instead of an object.
  if (!camera || !sprite.sprite) return nullptr;
  const engine::Affine2D world = o.WorldMatrix();
  const engine::Vector2 lo = sprite.LocalMin(), hi = sprite.LocalMax();
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  // All four corners count because the object may be turned. A square from (-1,-1) to (1,1) turned
  // by 45 degrees has lo and hi at about (0,-1.41) and (0,1.41): those two alone would give a
  // width of 0, where the other two give 2.83.
  for (engine::Vector2 corner : {lo, hi, engine::Vector2{lo.x, hi.y}, engine::Vector2{hi.x, lo.y}}) {
    const engine::Vector3 s = camera->WorldToScreen(world.Apply({corner.x, corner.y, 0}));
    x0 = std::min(x0, s.x), y0 = std::min(y0, s.y), x1 = std::max(x1, s.x), y1 = std::max(y1, s.y);
  }
  return {{"x", x0}, {"y", y0}, {"width", x1 - x0}, {"height", y1 - y0}};
}

}  // namespace

// Gathers the whole document in memory and opens the file last, replacing what was at the path;
// false when it cannot be opened. The JSON keeps keys in the order they are assigned, so moving a
// block here moves it in the file.
bool WriteDump(const std::string& path) {
  ordered_json dump;
  engine::World& world = engine::World::Current();
  dump["scene"] = world.SceneName();
  dump["frame"] = engine::Time::frameCount;
  dump["time"] = engine::Time::time;
  // With the density, sizes in the dump can be checked in millimetres.
  dump["screen"] = {{"width", engine::Screen::width}, {"height", engine::Screen::height}, {"dpi", engine::Screen::dpi}};
  ordered_json objects = ordered_json::array();
  world.Walk([&](engine::GameObject* o) {
    ordered_json e;
    e["path"] = o->Path();
    e["name"] = o->name;
    e["tag"] = o->tag;
    e["active"] = o->ActiveSelf();
    e["activeInHierarchy"] = o->ActiveInHierarchy();
    e["position"] = Vec(o->Position());
    e["localPosition"] = Vec(o->localPosition);
    e["localScale"] = Vec(o->localScale);
    e["rotation"] = o->Angle();
    ordered_json types = ordered_json::array();
    for (auto& c : o->Components()) types.push_back(std::string(c->TypeName()));
    e["components"] = types;
    if (auto* sprite = o->GetComponent<engine::SpriteRenderer>()) {
      // A renderer with no picture still gets this entry, with an empty name and a null
      // screenRect. The material's enum value is the index into kMaterialNames, so that table must
      // follow the enum's order.
      e["sprite"] = {{"name", sprite->sprite ? sprite->sprite->name : ""},
                     {"color", Col(sprite->color)},
                     {"sortingOrder", sprite->sortingOrder},
                     {"material", std::string(engine::SpriteRenderer::kMaterialNames[static_cast<size_t>(
                                      sprite->material)])},
                     {"screenRect", SpriteScreenRect(*o, *sprite)}};
    }
    // Without a RectTransform there is no "ui" entry, even if the object carries other UI
    // components.
    if (o->GetComponent<engine::RectTransform>()) e["ui"] = UiFields(*o);
    objects.push_back(std::move(e));
  });
  dump["objects"] = std::move(objects);

  ordered_json prefs = ordered_json::object();
  // Each value keeps its stored type: the integer 1 is dumped as 1, the text 1 as "1".
  for (auto& entry : engine::Prefs::All())
    std::visit([&](auto& v) { prefs[entry.first] = v; }, entry.second);
  dump["prefs"] = std::move(prefs);

  ordered_json log = ordered_json::array();
  for (auto& line : engine::Log::Lines())
    log.push_back({{"level", line.level == engine::Log::Level::Error ? "error" : "info"},
                   {"text", line.text},
                   {"frame", line.frame}});
  dump["log"] = std::move(log);
  // The log and the sound record keep only the recent past; say how much fell out.
  dump["logDropped"] = engine::Log::Dropped();

  ordered_json audio = ordered_json::array();
  // A group other than Music is written as SFX.
  for (auto& p : engine::AudioSystem::Played())
    audio.push_back({{"clip", p.clip},
                     {"group", p.group == engine::AudioGroup::Music ? "Music" : "SFX"},
                     {"volume", p.volumeScale},
                     {"gain", p.effectiveGain},
                     {"time", p.time},
                     {"loop", p.loop},
                     {"length", p.length},
                     {"holdsMusic", p.holdsMusic}});
  dump["audio"] = std::move(audio);
  dump["audioDropped"] = engine::AudioSystem::PlayedDropped();

  ordered_json mixer = ordered_json::object();
  for (auto& [name, db] : engine::AudioMixer::Main().ExposedParameters()) mixer[name] = db;
  dump["mixer"] = std::move(mixer);
  // How far each group is held below its volume now (the music while Tobrik speaks).
  ordered_json held = ordered_json::object();
  for (auto group : {engine::AudioGroup::Master, engine::AudioGroup::Music, engine::AudioGroup::SFX})
    held[std::string(engine::AudioGroupName(group))] = engine::AudioMixer::Main().Held(group);
  dump["mixerHeld"] = std::move(held);

  ordered_json services = ordered_json::array();
  for (auto& s : engine::ServiceLog::Entries())
    services.push_back({{"kind", s.kind}, {"details", s.details}, {"time", s.time}});
  dump["services"] = std::move(services);

  std::ofstream out(path, std::ios::trunc);
  if (!out) return false;
  out << dump.dump(2) << '\n';
  return static_cast<bool>(out);
}

namespace {
// The path waiting for a picture, empty when none is wanted. There is one slot: a second request
// before the next Render phase replaces the first.
std::string pendingScreenshot;
}

// Writes nothing yet: the hook below takes the picture in the Render phase of a later Step, so the
// caller must step the engine afterwards. Frames may be drawn only when asked for, hence the
// request.
void RequestScreenshot(const std::string& path) {
  pendingScreenshot = path;
  engine::RenderSystem::RequestFrame();
}
// Turns false once the hook has taken the path, whether or not the picture could then be written.
bool ScreenshotPending() { return !pendingScreenshot.empty(); }

void InstallScreenshotHook(engine::Engine& engine) {
  // Added after the renderer's own hook, so the frame has been drawn.
  engine.AddHook(engine::Engine::Phase::Render, [] {
    if (pendingScreenshot.empty()) return;
    std::string path;
    // Emptied before anything can fail, so a failing screenshot is tried once and not again on
    // each frame.
    path.swap(pendingScreenshot);
    engine::RenderDevice* device = engine::RenderDevice::Current();
    if (!device) {
      engine::Log::Error("There is no screen to take a picture of.");
      return;
    }
    // A failure to encode or to write ends up in the log alone; whoever asked for the picture is
    // not told.
    auto png = device->Capture().EncodePng();
    if (!png || !engine::FileAccess::WriteAllBytes(path, *png)) {
      engine::Log::Error("The screenshot " + path + " could not be written.");
      return;
    }
  });
}

}  // namespace app
