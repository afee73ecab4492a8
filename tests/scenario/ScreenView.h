// One dump seen as a screen: its size and density, and which element a finger
// reaching a point would touch. Shared by the layout and first-play scenarios.
#pragma once

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "ScenarioRunner.h"

namespace scenario {

using json = nlohmann::json;

inline Box BoxOf(const json& r) { return {r["x"].get<float>(), r["y"].get<float>(), r["width"].get<float>(), r["height"].get<float>()}; }

struct Target {
  std::string path;
  Box box;
};

/// One dump seen as a screen: its size, density and the elements a finger can use.
class View {
 public:
  explicit View(const json& dump) : dump_(dump) {
    width_ = dump["screen"]["width"].get<float>();
    height_ = dump["screen"]["height"].get<float>();
    pxPerMm_ = dump["screen"]["dpi"].get<float>() / 25.4f;
    for (auto& o : dump["objects"]) byPath_[o["path"]] = &o;
  }

  float Mm(float px) const { return px / pxPerMm_; }
  float Px(float mm) const { return mm * pxPerMm_; }
  float Width() const { return width_; }
  float Height() const { return height_; }
  /// The banner: 320 x 50 density-independent pixels, centred at the bottom.
  Box Banner() const {
    const float w = Px(320.f / 160.f * 25.4f), h = Px(50.f / 160.f * 25.4f);
    return {(width_ - w) / 2, height_ - h, w, h};
  }

  const json* Find(const std::string& path) const {
    auto it = byPath_.find(path);
    return it == byPath_.end() ? nullptr : it->second;
  }
  /// The one object whose path ends with "/" + suffix.
  const json* Ending(const std::string& suffix) const {
    auto found = scenario::ObjectsEndingWith(dump_, suffix);
    return found.size() == 1 ? found[0] : nullptr;
  }

  /// Buttons, toggles and sliders that are shown, usable and not scrolled out of a
  /// masked well, under `root` (a path prefix).
  std::vector<Target> Targets(const std::string& root) const {
    std::vector<Target> out;
    for (auto& o : dump_["objects"]) {
      const std::string path = o["path"];
      if (!path.starts_with(root) || o["activeInHierarchy"] != true || !o.contains("ui")) continue;
      const auto& types = o["components"];
      const bool control = std::any_of(types.begin(), types.end(), [](const json& t) {
        return t == "Button" || t == "Toggle" || t == "Slider";
      });
      if (!control || o["ui"].value("interactable", true) != true || Faded(path)) continue;
      const Box box = BoxOf(o["ui"]["screenRect"]);
      if (ScrolledOut(path, box)) continue;
      out.push_back({path, box});
    }
    return out;
  }

  /// The element that catches a touch at a point: one canvas draws in hierarchy
  /// order, so the last one there is on top.
  std::string TopAt(float x, float y) const {
    std::string top;
    for (auto& o : dump_["objects"]) {
      if (o["activeInHierarchy"] != true || !o.contains("ui") || o["ui"].value("raycastTarget", false) != true) continue;
      const std::string path = o["path"];
      if (!Faded(path) && BoxOf(o["ui"]["screenRect"]).Contains(x, y)) top = path;
    }
    return top;
  }

 private:
  // Under a canvas group that lets touches through or is see-through.
  bool Faded(const std::string& path) const {
    for (size_t cut = path.find('/'); ; cut = path.find('/', cut + 1)) {
      const json* o = Find(cut == std::string::npos ? path : path.substr(0, cut));
      if (o && o->contains("ui") && (*o)["ui"].contains("blocksInput") &&
          ((*o)["ui"]["blocksInput"] == false || (*o)["ui"]["alpha"].get<float>() < 0.05f))
        return true;
      if (cut == std::string::npos) return false;
    }
  }
  bool ScrolledOut(const std::string& path, const Box& box) const {
    for (size_t cut = path.find('/'); cut != std::string::npos; cut = path.find('/', cut + 1)) {
      const json* o = Find(path.substr(0, cut));
      if (!o) continue;
      const auto& types = (*o)["components"];
      if (std::find(types.begin(), types.end(), "Mask") == types.end()) continue;
      const Box well = BoxOf((*o)["ui"]["screenRect"]);
      if (box.x < well.x - 1 || box.y < well.y - 1 || box.Right() > well.Right() + 1 || box.Bottom() > well.Bottom() + 1)
        return true;
    }
    return false;
  }
  const json& dump_;
  std::map<std::string, const json*> byPath_;
  float width_ = 0, height_ = 0, pxPerMm_ = 1;
};

}  // namespace scenario
