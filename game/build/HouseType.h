// The house styles and their text forms, which part names are built from.
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace game {

enum class HouseType : int32_t {
  Bungalow = 0,
  Cottage = 1,
  Duplex = 2,
  Townhouse = 3,
  TwoStory = 4,
  Barn = 5,
  Gingerbread = 6,
  Japanese = 7,
  Patisserie = 8,
};

inline constexpr std::array<std::string_view, 9> kHouseTypeNames = {
    "Bungalow", "Cottage", "Duplex", "Townhouse", "TwoStory", "Barn", "Gingerbread", "Japanese", "Patisserie"};

/// The style's text form, or nothing for a value outside the nine styles.
inline std::optional<std::string_view> HouseTypeName(HouseType type) {
  const auto i = static_cast<int32_t>(type);
  if (i < 0 || i >= static_cast<int32_t>(kHouseTypeNames.size())) return std::nullopt;
  return kHouseTypeNames[static_cast<size_t>(i)];
}

}  // namespace game
