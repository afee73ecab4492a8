// The build vocabulary's part categories, in one table: the resource folder a part's
// picture comes from ("Walls"), the tag the part carries in the building ("Wall"),
// how a part is made (a sprite part from the picture, or a copy of the picture's
// template), whether a house holds one or many, and the anchor on the house base a
// wall or roof clicks onto. The spawner, the tutorial, the save, the draft, the
// loader and the slot pictures all read it.
#pragma once

#include <array>
#include <string_view>

namespace game {

struct PartCategory {
  const char* folder;
  const char* tag;
  /// Made as a sprite part from the picture in `folder`; else the picture's template is copied.
  bool isSprite;
  /// A house holds one: another pick replaces it.
  bool single;
  /// The tag of the base's anchor the part clicks onto, or null.
  const char* anchorTag = nullptr;
};

namespace parts {
inline constexpr PartCategory kBackground{"Background", "Background", false, true};
inline constexpr PartCategory kFoundation{"Foundation", "Foundation", true, true};
inline constexpr PartCategory kBase{"Base", "Base", false, true};
inline constexpr PartCategory kWall{"Walls", "Wall", true, true, "WallBase"};
inline constexpr PartCategory kRoof{"Roof", "Roof", true, true, "RoofBase"};
inline constexpr PartCategory kDoor{"Door", "Door", false, false};
inline constexpr PartCategory kWindow{"Window", "Window", false, false};
inline constexpr PartCategory kGarden{"Garden", "Garden", true, false};
}  // namespace parts

/// Every category, back to front as a child builds a house.
inline constexpr std::array<PartCategory, 8> kPartCategories = {parts::kBackground, parts::kFoundation, parts::kBase,
                                                                parts::kWall,       parts::kRoof,       parts::kDoor,
                                                                parts::kWindow,     parts::kGarden};

/// The first play's own catalogue of bases (the bungalow alone); the other
/// catalogues carry their category's folder name.
inline constexpr const char* kTutorialBaseCatalogue = "BaseTutorial";
/// The tag of the object every part of the building hangs under.
inline constexpr const char* kBuildingTag = "GameScene";

/// The category whose parts carry `tag`; null for a tag of no category.
constexpr const PartCategory* CategoryOfTag(std::string_view tag) {
  for (const PartCategory& c : kPartCategories)
    if (tag == c.tag) return &c;
  return nullptr;
}

}  // namespace game
