// The catalogue data: what each category's selection panel offers, which
// templates its buttons, markers and parts are made from, and where new parts
// appear; and the palette of colours. Read-only content from assets/Catalogues.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Core.h"

namespace engine {
class Sprite;
}

namespace game {

/// The themed set a picture belongs to.
enum class ContentType : int32_t { Default = 0, Barn = 1, Gingerbread = 2, Japanese = 3, Patisserie = 4 };
inline constexpr std::array<std::string_view, 5> kContentTypeNames = {"Default", "Barn", "Gingerbread", "Japanese",
                                                                        "Patisserie"};

/// Ends the name of a picture's thumbnail ("Walls/Barn.thumb" for "Walls/Barn").
inline constexpr std::string_view kThumbnailSuffix = ".thumb";

/// One picture of a catalogue. The sprite's name is the part name.
struct CategoryType {
  ContentType type = ContentType::Default;
  std::shared_ptr<engine::Sprite> objectSprite;
  /// The small copy the panel shows ("Name.thumb.png" beside the picture), or
  /// null: the panel then shows the picture itself, drawn from a copy at the
  /// button's size.
  std::shared_ptr<engine::Sprite> thumbnail;

  /// What the picture's button shows.
  const std::shared_ptr<engine::Sprite>& PanelPicture() const { return thumbnail ? thumbnail : objectSprite; }
};

/// One category's catalogue.
struct CategoryObjectData {
  /// The generic sprite part copied for sprite categories (null for template ones).
  const engine::GameObject* spriteObject = nullptr;
  /// One picture button of the panel: the root is the button, its first child
  /// holds the picture and the category's handler.
  const engine::GameObject* spriteCategoryButton = nullptr;
  /// The selection marker put on a picture button when its part is spawned.
  const engine::GameObject* currentPick = nullptr;
  /// Spawn point of new parts (x and y used; the handler gives the depth).
  engine::Vector3 position;
  std::vector<CategoryType> categoryType;

  /// Reads assets/Catalogues/<name>.json. Entries whose picture is missing are
  /// skipped with a log line; a missing or damaged file gives an empty catalogue.
  /// A catalogue read by Prepare is handed out (once) instead of being read again.
  static std::shared_ptr<const CategoryObjectData> Load(const std::string& name);
  /// Reads a catalogue ahead of the scene that uses it and decodes its
  /// thumbnails (a step of a background scene load).
  static void Prepare(const std::string& name);
};

/// One colour of the palette.
struct Colors {
  engine::Color colour;
};

/// The palette.
struct ColorObjectData {
  /// One swatch button: the root has the button and a Colour component, its
  /// first child the swatch image.
  const engine::GameObject* colorButton = nullptr;
  /// The marker put on the picked swatch.
  const engine::GameObject* currentPick = nullptr;
  std::vector<Colors> objectColour;

  static std::shared_ptr<const ColorObjectData> Load(const std::string& name);
};

/// The name of a picture (its part name), or empty.
std::string PartName(const CategoryType& entry);

}  // namespace game
