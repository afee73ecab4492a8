/*
 * Parses JSON catalogues into the structs that panels and handlers read. For categories, Prepare
 * reads ahead and parks the result in a map, and Load takes it from there or reads the file on the
 * spot. Both loaders return an object even on failure: whatever cannot be read is left empty or
 * null, so callers check the fields and not the pointer.
 */
#include "game/build/Catalogue.h"

#include <map>
#include <set>

#include "engine/render/Sprite.h"
#include "nlohmann/json.hpp"

namespace game {
namespace {

using nlohmann::json;

// Gives either a JSON object or nothing. A name that does not resolve returns without a log line
// here, while a resolved file that cannot be read logs an error.
std::optional<json> ReadCatalogue(const std::string& name) {
  auto file = engine::Resources::Resolve("Catalogues", name, ".json");
  if (!file) return std::nullopt;
  auto text = engine::FileAccess::ReadAllText(*file);
  if (!text) {
    engine::Log::Error("There is no catalogue \"" + name + "\".");
    return std::nullopt;
  }
  auto doc = engine::ParseUntrustedJson(*text, "The catalogue " + name);
  if (!doc || !doc->is_object()) return std::nullopt;
  return doc;
}

const engine::GameObject* TemplateField(const json& doc, const char* key, const std::string& catalogue) {
  auto it = doc.find(key);
  // A key that is absent or null is a normal case and stays quiet; only a value of the wrong kind
  // is logged.
  if (it == doc.end() || it->is_null()) return nullptr;
  if (!it->is_string()) {
    engine::Log::Error("The catalogue " + catalogue + " names its " + key + " with something that is not a text.");
    return nullptr;
  }
  return engine::Resources::LoadTemplate(it->get<std::string>());
}

// Holds catalogues between Prepare and Load. The map has no lock, so calls to those two must not
// overlap on different threads.
std::map<std::string, std::shared_ptr<const CategoryObjectData>>& Prepared() {
  static std::map<std::string, std::shared_ptr<const CategoryObjectData>> prepared;
  return prepared;
}

std::shared_ptr<const CategoryObjectData> Read(const std::string& name) {
  auto data = std::make_shared<CategoryObjectData>();
  auto doc = ReadCatalogue(name);
  if (!doc) return data;
  data->spriteObject = TemplateField(*doc, "spriteObject", name);
  data->spriteCategoryButton = TemplateField(*doc, "spriteCategoryButton", name);
  data->currentPick = TemplateField(*doc, "currentPick", name);
  // Needs at least two elements; a missing third or a non-number counts as 0, so [1, 2] gives (1,
  // 2, 0).
  if (auto p = doc->find("position"); p != doc->end() && p->is_array() && p->size() >= 2) {
    auto num = [&](size_t i) { return i < p->size() && (*p)[i].is_number() ? (*p)[i].get<float>() : 0.f; };
    data->position = {num(0), num(1), num(2)};
  }
  // Each folder is listed once to learn which pictures have a thumbnail.
  std::map<std::string, std::set<std::string>, std::less<>> folders;
  // For the path "Walls/Barn" the folder is "Walls". The thumbnail is loaded only if the listing
  // has the sprite's name with ".thumb.png" added, which spares a failed load for each picture
  // without one.
  const auto thumbnailOf = [&](const engine::Sprite& sprite) -> std::shared_ptr<engine::Sprite> {
    const std::string folder = sprite.path.substr(0, sprite.path.find('/'));
    auto it = folders.find(folder);
    if (it == folders.end()) it = folders.emplace(folder, engine::Resources::FilesIn(folder)).first;
    if (!it->second.contains(sprite.name + std::string(kThumbnailSuffix) + ".png")) return nullptr;
    return engine::Sprite::Load(sprite.path + std::string(kThumbnailSuffix));
  };
  if (auto entries = doc->find("categoryType"); entries != doc->end() && entries->is_array()) {
    for (auto& e : *entries) {
      if (!e.is_object() || !e.contains("objectSprite") || !e["objectSprite"].is_string()) continue;
      CategoryType entry;
      // The index of the matching name becomes the enum value, so kContentTypeNames must keep the
      // order of ContentType: "Japanese" is at index 3. An unknown or missing type stays Default.
      if (auto t = e.find("type"); t != e.end() && t->is_string())
        for (size_t i = 0; i < kContentTypeNames.size(); ++i)
          if (kContentTypeNames[i] == t->get<std::string>()) entry.type = static_cast<ContentType>(i);
      entry.objectSprite = engine::Sprite::Load(e["objectSprite"].get<std::string>());
      if (!entry.objectSprite) {
        engine::Log::Error("The catalogue " + name + " lists the picture \"" + e["objectSprite"].get<std::string>() +
                           "\", which is missing; it is left out of the panel.");
        continue;
      }
      entry.thumbnail = thumbnailOf(*entry.objectSprite);
      data->categoryType.push_back(std::move(entry));
    }
  }
  return data;
}

}  // namespace

std::string PartName(const CategoryType& entry) { return entry.objectSprite ? entry.objectSprite->name : ""; }

std::shared_ptr<const CategoryObjectData> CategoryObjectData::Load(const std::string& name) {
  if (auto it = Prepared().find(name); it != Prepared().end()) {
    // Moved out before the erase destroys the map entry. A second Load of the same name therefore
    // reads the file again and returns a separate object.
    auto data = std::move(it->second);
    Prepared().erase(it);
    return data;
  }
  return Read(name);
}

void CategoryObjectData::Prepare(const std::string& name) {
  auto data = Read(name);
  // Thumbnails are small and all on view in their panels; full pictures wait to be drawn.
  for (const CategoryType& entry : data->categoryType)
    if (entry.thumbnail) entry.thumbnail->Warm();
  // Replaces a catalogue still waiting under this name.
  Prepared()[name] = std::move(data);
}

// The palette does not use the prepared map; each call reads the file.
std::shared_ptr<const ColorObjectData> ColorObjectData::Load(const std::string& name) {
  auto data = std::make_shared<ColorObjectData>();
  auto doc = ReadCatalogue(name);
  if (!doc) return data;
  data->colorButton = TemplateField(*doc, "colorButton", name);
  data->currentPick = TemplateField(*doc, "currentPick", name);
  if (auto entries = doc->find("objectColour"); entries != doc->end() && entries->is_array()) {
    for (auto& e : *entries) {
      // An entry that is not an object gets the end iterator, so the next test drops it together
      // with entries that have no colour.
      auto c = e.is_object() ? e.find("colour") : e.end();
      // Exactly four numbers are required; a colour with three is skipped and not given a default
      // alpha.
      if (c == e.end() || !c->is_array() || c->size() != 4) continue;
      bool numbers = true;
      for (auto& v : *c) numbers = numbers && v.is_number();
      if (!numbers) continue;
      data->objectColour.push_back({{(*c)[0].get<float>(), (*c)[1].get<float>(), (*c)[2].get<float>(),
                                     (*c)[3].get<float>()}});
    }
  }
  return data;
}

}  // namespace game
